// The window opens where the player closed it: the game, the race, the
// pages of both notebooks and the selected rows of the grids; a page or a
// game gone since leaves what a first start shows.
#include <QTableView>
#include <QtTest>

#include "app/ini_file.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/session/session.h"
#include "database/fields.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

// A window over the workspace folder, shown.
struct Window {
  explicit Window(const QString& folder) : fake(folder), window(fake.session) { window.show(); }
  FakeSession fake;
  MainWindow window;
  Session& s = fake.session;

  int Page(const char* notebook) { return Named<QTabWidget>(window, notebook)->currentIndex(); }
  int Row(const char* grid) { return Named<QTableView>(window, grid)->currentIndex().row(); }
  void Select(const char* grid, int row) {
    auto* view = Named<QTableView>(window, grid);
    view->setCurrentIndex(view->model()->index(row, 0));
  }
};

}  // namespace

class LastViewTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theWindowOpensWhereItWasClosed();
};

void LastViewTest::theWindowOpensWhereItWasClosed() {
  QTemporaryDir dir;
  {
    Window w(dir.path());
    for (const char* game : {"Andromeda", "Pegasus"}) {
      w.fake.dialogs.inputs.push_back(QString::fromLatin1(game));
      ActionNamed(w.window, "newGame")->trigger();
      w.s.insertAllowed = true;
      for (const char* race : {"Cygnus", "Lyra", "Vega"}) w.s.tables.races.Append({w.s.Game(), QString::fromLatin1(race)});
      w.s.insertAllowed = false;
      WriteIniString(w.s.workspace.GameSettingsFile(w.s.Game()), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"),
                     QStringLiteral("Vega"));
    }
    w.Select("gamesGrid", 0);
    for (int i = 1; i <= 3; ++i)
      RunCommand(w.s, [&] {
        RecordIncomingLetterFor(w.s, QStringLiteral("Pegasus"), QStringLiteral("Lyra"), QStringLiteral("Письмо %1").arg(i));
      });
    QCOMPARE(w.s.Game(), QStringLiteral("Pegasus"));
    QCOMPARE(w.Row("gamesGrid"), 1);
    QCOMPARE(w.Row("racesGrid"), 1);  // Lyra
    w.Select("mailGrid", 0);
    Named<QTabWidget>(w.window, "gameNotebook")->setCurrentIndex(3);
    Named<QTabWidget>(w.window, "raceNotebook")->setCurrentIndex(1);
    w.window.close();
  }
  {
    Window w(dir.path());
    QCOMPARE(w.s.Game(), QStringLiteral("Pegasus"));
    QCOMPARE(w.s.Race(), QStringLiteral("Lyra"));
    QCOMPARE(w.Row("gamesGrid"), 1);
    QCOMPARE(w.Row("racesGrid"), 1);
    QCOMPARE(w.Row("mailGrid"), 0);
    QCOMPARE(w.s.tables.mails.Lines(fields::kMail).value(0), QStringLiteral("Письмо 1"));
    QCOMPARE(w.Page("gameNotebook"), 3);
    QCOMPARE(w.Page("raceNotebook"), 1);
    QVERIFY(w.fake.dialogs.shown.isEmpty());
    w.window.close();
  }
  // The game renamed outside, a page that never opens: as a first start.
  const QString ini = dir.path() + QStringLiteral("/Zunt.ini");
  WriteIniString(ini, QStringLiteral("LASTVIEW"), QStringLiteral("Game"), QStringLiteral("Lupus"));
  WriteIniString(ini, QStringLiteral("LASTVIEW"), QStringLiteral("GamePage"), QStringLiteral("7"));
  WriteIniString(ini, QStringLiteral("LASTVIEW"), QStringLiteral("RacePage"), QStringLiteral("12"));
  {
    Window w(dir.path());
    QCOMPARE(w.s.Game(), QStringLiteral("Andromeda"));
    QCOMPARE(w.s.Race(), QStringLiteral("Vega"));  // the player's race, as choosing the game shows it
    QCOMPARE(w.Row("gamesGrid"), 0);
    QCOMPARE(w.Page("gameNotebook"), 1);  // "Договора"
    QCOMPARE(w.Page("raceNotebook"), 0);
    QVERIFY(w.fake.dialogs.shown.isEmpty());  // no word about the service page
  }
}

QTEST_MAIN(LastViewTest)
#include "last_view_test.moc"
