#pragma once
// A window test's starting point: the game "G" made through its menu, with
// the races Lyra and Vega in its list.
#include <QTemporaryDir>

#include "commands/session/session.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

namespace zunt::test {

inline void ShowWithGameOfTwoRaces(MainWindow& window, FakeSession& fake) {
  window.show();
  Session& s = fake.session;
  fake.dialogs.inputs.push_back(QStringLiteral("G"));
  ActionNamed(window, "newGame")->trigger();
  s.insertAllowed = true;
  for (const char* race : {"Lyra", "Vega"})
    s.tables.races.Append({s.Game(), QString::fromLatin1(race), QString::fromLatin1(race)});
  s.insertAllowed = false;
}

// Vega, the last race, made the player's race ("Это Ваша раса", password
// "pw", the client left alone); the races cursor back on Lyra.
inline void MakeVegaYourRace(MainWindow& window, FakeSession& fake) {
  Session& s = fake.session;
  s.tables.races.Last();
  fake.dialogs.inputs.push_back(QStringLiteral("pw"));
  fake.dialogs.okCancel = {false};
  ActionNamed(window, "makeYourRace")->trigger();
  s.tables.races.First();
}

// A window over a workspace of its own; and one showing such a game.
struct WindowOnWorkspace {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  Session& s = fake.session;
};

struct WindowOfTwoRaces : WindowOnWorkspace {
  WindowOfTwoRaces() { ShowWithGameOfTwoRaces(window, fake); }
};

}  // namespace zunt::test
