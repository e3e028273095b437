#pragma once
// A started session over a fresh workspace in a temporary folder, with the
// scripted seams, and helpers that add records the way the commands do.
#include <QSqlQuery>

#include "shell/lifecycle.h"
#include "app/workspace.h"
#include "database/fields.h"
#include "commands/games/games.h"
#include "commands/session/session.h"
#include "support/fake_clock.h"
#include "support/fake_desktop.h"
#include "support/fake_dialogs.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt::test {

class SessionTest : public ::testing::Test {
 protected:
  TempFolder dir;
  Workspace ws{dir.path()};
  FakeDialogs dialogs;
  FakeDesktop desktop;
  FakeClock clock;
  FakeLocale locale;
  std::unique_ptr<Session> session;

  // Starts the session; files the test puts into the workspace before are found.
  void Start() {
    Build();
    StartSession(*session);
  }
  // A session as the program builds it, not yet started.
  void Build() { session = BuildSession(ws, Session::Seams{dialogs, desktop, clock, locale}); }
  void SetUp() override { Start(); }

  Session& S() { return *session; }
  Tables& T() { return session->tables; }

  // "Новая Игра" answered with the name.
  void NewGameNamed(const QString& name) {
    dialogs.inputs.push_back(name);
    ASSERT_TRUE(RunCommand(S(), [&] { NewGame(S()); })) << dialogs.shown.join(u'\n').toStdString();
  }

  // A race of the selected game, inserted as the race-list commands do.
  void AddRace(const QString& race, const QString& inReport = {}, const QString& password = {}) {
    S().insertAllowed = true;
    T().races.Append({S().Game(), race, inReport.isEmpty() ? race : inReport});
    S().insertAllowed = false;
    if (!password.isEmpty()) {
      T().races.SetValue(fields::kPassword, password);
      T().races.Post();
    }
  }

  // Selects the game of that name in the games list.
  void SelectGame(const QString& game) {
    Table& g = T().games;
    for (int i = 0; i < g.Count(); ++i)
      if (g.ValueAt(i, fields::kGame).toString() == game) return g.MoveTo(i);
    ADD_FAILURE() << "no game " << game.toStdString();
  }

  // Moves the races cursor to the race of that name.
  void SelectRace(const QString& race) {
    Table& r = T().races;
    for (int i = 0; i < r.Count(); ++i)
      if (r.ValueAt(i, fields::kRace).toString() == race) return r.MoveTo(i);
    ADD_FAILURE() << "no race " << race.toStdString();
  }

  int CountRows(const QString& table, const QString& where = {}, const QVariantList& values = {}) {
    QSqlQuery q = S().store->Run(QStringLiteral("SELECT COUNT(*) FROM \"%1\" %2").arg(table, where), values);
    return q.next() ? q.value(0).toInt() : -1;
  }

  // Clears what the dialogs showed so far.
  void ClearShown() { dialogs.shown.clear(); }
};

}  // namespace zunt::test
