// How often the pages re-read their state: an idle window reads none as the
// clock runs, and work handed over from the command line reads only the
// pages that show what it changed.
#include <QtTest>
#include <cxxabi.h>
#include <typeinfo>

#include "commands/session/session.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui/pages/page.h"
#include "two_race_game.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

QString ClassName(const Page& page) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(page).name(), nullptr, nullptr, &status);
  const QString result = status == 0 ? QString::fromLatin1(name) : QString::fromLatin1(typeid(page).name());
  std::free(name);
  return result.section(QStringLiteral("::"), -1);
}

// Each page's re-reads so far, by its class.
QMap<QString, int> ReReads(QWidget& window) {
  QMap<QString, int> counts;
  for (QWidget* w : window.findChildren<QWidget*>())
    if (auto* page = dynamic_cast<Page*>(w)) counts[ClassName(*page)] += page->ReReads();
  return counts;
}

// The pages that re-read between the two counts, with how often.
QMap<QString, int> Since(const QMap<QString, int>& before, const QMap<QString, int>& after) {
  QMap<QString, int> grown;
  for (auto it = after.begin(); it != after.end(); ++it)
    if (it.value() != before.value(it.key())) grown[it.key()] = it.value() - before.value(it.key());
  return grown;
}

// A window with the game "G" of the races Lyra and Vega, Vega the player's
// race and Lyra selected, a reminder pending, and the start-up done.
struct Window : test::WindowOnWorkspace {
  Window() {
    fake.clock.now = QDateTime(QDate(2026, 12, 20), QTime(10, 0, 30));
    ShowWithGameOfTwoRaces(window, fake);
    MakeVegaYourRace(window, fake);
    window.Tick();
    fake.dialogs.shown.clear();
  }
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) {
      fake.clock.now = fake.clock.now.addSecs(1);
      window.Tick();
    }
  }
};

}  // namespace

class PageRefreshTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void anIdleMinuteReReadsNoPage();
  void aLetterHandedOverReReadsOnlyThePagesOfLetters();
};

void PageRefreshTest::anIdleMinuteReReadsNoPage() {
  Window w;
  QCOMPARE(w.s.Race(), QStringLiteral("Lyra"));
  const auto before = ReReads(w.window);
  QVERIFY(before.size() >= 10);
  w.Seconds(90);  // past a minute's due check
  QCOMPARE(Since(before, ReReads(w.window)), (QMap<QString, int>{}));
  QCOMPARE(w.fake.dialogs.shown, QStringList());
}

void PageRefreshTest::aLetterHandedOverReReadsOnlyThePagesOfLetters() {
  Window w;
  const auto before = ReReads(w.window);
  KeptConsole console;
  const int status = RunHandedOverVerb(
      w.s, QStringLiteral("letter"),
      {QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra"), QStringLiteral("--text"),
       QStringLiteral("Привет")},
      console);
  QCOMPARE(status, 0);
  QCOMPARE(w.s.tables.mails.Count(), 1);
  // The mail page, and the races list, which shows the race's letter mark;
  // the game stays selected, so nothing of the game is read anew.
  QCOMPARE(Since(before, ReReads(w.window)),
           (QMap<QString, int>{{QStringLiteral("RaceMailPage"), 1}, {QStringLiteral("RacesBox"), 1}}));
}

QTEST_MAIN(PageRefreshTest)
#include "page_refresh_test.moc"
