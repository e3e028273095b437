// Work handed over from the command line while the player works in the
// window: the lists take what arrived in place, the game, race, pages, rows
// and the editor being typed into stay as they were, and the status bar says
// what came. The window's own import still goes to the last filed report.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "app/ini_file.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/session/session.h"
#include "database/fields.h"
#include "reports/report_fixture.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "support/fake_session.h"
#include "ui/bound_fields.h"
#include "ui/main_window.h"
#include "two_race_game.h"
#include "two_race_game.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

// Where the player is, as the window shows it.
struct Place {
  // The session's own names, kept beside the grid rows below so that a window and session that
  // disagree show up as a difference.
  QString game, race;
  int gamePage = -1, racePage = -1;
  // -1 stands for a grid with no current cell, which is what an invalid QModelIndex gives as its
  // row.
  int gameRow = -1, raceRow = -1, mailRow = -1;
  bool operator==(const Place&) const = default;
};

// QCOMPARE finds this overload by argument-dependent lookup and prints both places when they
// differ. QtTest frees the result with delete[], so it has to come from qstrdup. The two names go
// through the two-string arg(), which fills %1 and %2 in one pass, so a percent sign in a game's
// name is not taken for a later placeholder.
char* toString(const Place& p) {
  return qstrdup(qPrintable(QStringLiteral("%1/%2 pages %3,%4 rows %5,%6,%7")
                                .arg(p.game, p.race)
                                .arg(p.gamePage)
                                .arg(p.racePage)
                                .arg(p.gameRow)
                                .arg(p.raceRow)
                                .arg(p.mailRow)));
}

// Two games: Andromeda (Orion, Draco; the player's race Draco) and Pegasus
// (Cygnus, Lyra, Vega; the player's race Vega), three letters from Lyra.
struct Window : test::WindowOnWorkspace {
  // Builds the two games through the window's own action, then adds races and letters straight
  // through the session. The window is shown first, so its grids follow these changes as they
  // would in use.
  Window() {
    window.show();
    const QList<QPair<QString, QStringList>> games{
        {QStringLiteral("Andromeda"), {QStringLiteral("Orion"), QStringLiteral("Draco")}},
        {QStringLiteral("Pegasus"), {QStringLiteral("Cygnus"), QStringLiteral("Lyra"), QStringLiteral("Vega")}}};
    for (const auto& [game, races] : games) {
      // The game's name is queued before the action is triggered, because the action asks for it
      // while it runs.
      fake.dialogs.inputs.push_back(game);
      ActionNamed(window, "newGame")->trigger();
      // Rows are appended to the races table directly here, so inserting is allowed just for this
      // loop and closed again before the next command runs.
      s.insertAllowed = true;
      for (const QString& race : races) s.tables.races.Append({game, race});
      s.insertAllowed = false;
      WriteIniString(s.workspace.GameSettingsFile(game), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"),
                     races.last());
    }
    // Chosen anew, each game reads the player's race.
    RunCommand(s, [&] { s.tables.games.MoveTo(RowOf(s.tables.games, fields::kGame, QStringLiteral("Andromeda"))); });
    for (int i = 1; i <= 3; ++i)
      RunCommand(s, [&] {
        RecordIncomingLetterFor(s, QStringLiteral("Pegasus"), QStringLiteral("Lyra"), QStringLiteral("Письмо %1").arg(i));
      });
    // Forgets what the setup said, so a later check for an empty list speaks of the handed-over
    // verb alone.
    fake.dialogs.shown.clear();
  }

  template <typename W>
  W* Find(const char* name) {
    return Named<W>(window, name);
  }
  // Moves the grid's current cell as a player's click would, so the session follows through the
  // view and not by a direct call on the table.
  void SelectRow(const char* grid, int row) {
    auto* view = Find<QTableView>(grid);
    view->setCurrentIndex(view->model()->index(row, 0));
  }
  int RowOf(Table& table, const QString& field, const QString& value) { return table.FindRow(field, value); }
  // The game goes first: the race's row is looked up among the races of the game just chosen.
  void Choose(const QString& game, const QString& race) {
    SelectRow("gamesGrid", RowOf(s.tables.games, fields::kGame, game));
    SelectRow("racesGrid", RowOf(s.tables.races, fields::kRace, race));
  }
  Place Now() {
    return {s.Game(),
            s.Race(),
            Find<QTabWidget>("gameNotebook")->currentIndex(),
            Find<QTabWidget>("raceNotebook")->currentIndex(),
            Find<QTableView>("gamesGrid")->currentIndex().row(),
            Find<QTableView>("racesGrid")->currentIndex().row(),
            Find<QTableView>("mailGrid")->currentIndex().row()};
  }
  // The verb as the window takes it from the command line.
  int HandOver(const QString& verb, const QStringList& words) {
    // Collects what the verb prints. On a non-zero status the error lines go out as a warning, so
    // the failed comparison in the caller comes with its reason.
    KeptConsole console;
    const int status = RunHandedOverVerb(s, verb, words, console);
    if (status != 0) qWarning("%s", qPrintable(console.err.join(u'\n')));
    return status;
  }
  // Writes a report to the workspace's "in" folder under the race's name in lower case, then hands
  // its path to the import verb. -1 means the file could not be opened, which callers catch by
  // comparing with 0.
  int ImportReport(const QString& race, const QString& game, int turn) {
    QDir().mkpath(dir.path() + QStringLiteral("/in"));
    const QString file = dir.path() + QStringLiteral("/in/%1.rep").arg(race.toLower());
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return -1;
    out.write(ReportText(race, game, turn));
    // Closed before the verb runs, since buffered text might not have reached the disk yet.
    out.close();
    return HandOver(QStringLiteral("import"), {file});
  }
  QString StatusText() { return Find<QLabel>("arrivalLabel")->text(); }
  // Asks the database itself and not the session's tables, so an edit still pending does not show.
  // The marker for no row keeps a missing record apart from an empty value.
  QString Stored(const QString& sql) {
    QSqlQuery q = s.store->Run(sql);
    return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
  }
};

}  // namespace

class HandedOverTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aLetterAndAnImportLeaveTheLetterBeingTyped();
  void anImportAndAnOrderLeaveTheOrderBeingTyped();
  void aHalfTypedDateIsNeitherStoredNorInTheWay();
  void eachVerbSaysWhatItBrought();
};

void HandedOverTest::aLetterAndAnImportLeaveTheLetterBeingTyped() {
  Window w;
  // A widget reports focus only in an active window, so the focus checks below mean nothing until
  // this has happened.
  w.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.window));
  w.Choose(QStringLiteral("Pegasus"), QStringLiteral("Lyra"));
  w.Find<QTabWidget>("gameNotebook")->setCurrentIndex(3);  // "Wall"
  w.Find<QTabWidget>("raceNotebook")->setCurrentIndex(1);  // "Почта"
  w.SelectRow("mailGrid", 1);
  QCOMPARE(w.s.tables.mails.Text(fields::kMail), QStringLiteral("Письмо 2"));
  // The memo is recognised by the text of the letter selected above, so the row has to be chosen
  // before the search.
  BoundMemo* memo = nullptr;
  for (BoundMemo* m : w.window.findChildren<BoundMemo*>())
    if (m->toPlainText() == QStringLiteral("Письмо 2")) memo = m;
  QVERIFY(memo);
  memo->setFocus();
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(6);  // after "Письмо"
  memo->setTextCursor(cursor);
  QTest::keyClicks(memo, QStringLiteral(" nomer"));
  const QString typed = QStringLiteral("Письмо nomer 2");
  QCOMPARE(memo->toPlainText(), typed);
  const Place place = w.Now();
  // Rows count from 0: Pegasus is the second game, Lyra stands between Cygnus and Vega, and
  // "Письмо 2" is the second of three letters.
  QCOMPARE(place, (Place{QStringLiteral("Pegasus"), QStringLiteral("Lyra"), 3, 1, 1, 1, 1}));

  // The verb is held as a closure so that it runs inside the loop, one case after another on the
  // same window, with the place checked after each.
  struct Case {
    const char* what;
    std::function<int()> handOver;
    QString status;
  };
  // The inner closure takes the three pointers by value: it is called after this one has returned,
  // when references to the parameters would dangle. The literals they point to live on.
  const auto letter = [&w](const char* game, const char* race, const char* text) {
    return [&w, game, race, text] {
      return w.HandOver(QStringLiteral("letter"), {QStringLiteral("incoming"), QString::fromUtf8(game),
                                                   QString::fromUtf8(race), QStringLiteral("--text"),
                                                   QString::fromUtf8(text)});
    };
  };
  const QList<Case> cases{
      {"a letter to the other game", letter("Andromeda", "Orion", "Привет от Orion"),
       QStringLiteral("Новое письмо: Orion (Andromeda)")},
      {"a letter from another race of the game", letter("Pegasus", "Cygnus", "Привет от Cygnus"),
       QStringLiteral("Новое письмо: Cygnus (Pegasus)")},
      {"a letter from the race shown", letter("Pegasus", "Lyra", "Письмо 4"),
       QStringLiteral("Новое письмо: Lyra (Pegasus)")},
      {"a report of the other game",
       [&] { return w.ImportReport(QStringLiteral("Orion"), QStringLiteral("Andromeda"), 4); },
       QStringLiteral("Новый отчет: Orion (Andromeda)")},
      {"a report of the race shown",
       [&] { return w.ImportReport(QStringLiteral("Lyra"), QStringLiteral("Pegasus"), 7); },
       QStringLiteral("Новый отчет: Lyra (Pegasus)")},
  };
  for (const Case& c : cases) {
    const QString what = QString::fromLatin1(c.what);
    QCOMPARE(c.handOver(), 0);
    QCOMPARE(w.Now(), place);
    QVERIFY2(memo->hasFocus(), qPrintable(what));
    QCOMPARE(memo->toPlainText(), typed);
    // Six letters of "Письмо" plus the six characters of " nomer" put the cursor at 12. A memo
    // filled anew would have lost it.
    QCOMPARE(memo->textCursor().position(), 12);
    QCOMPARE(w.s.tables.mails.Text(fields::kMail), typed);  // the letter being typed, not stored yet
    QCOMPARE(w.StatusText(), c.status);
  }
  QCOMPARE(w.Stored(QStringLiteral("SELECT COUNT(*) FROM Mails WHERE RACESLAVE = 'Orion'")), QStringLiteral("1"));
  // The filed name is the turn in three digits before the name of the file handed over: turn 4 and
  // orion.rep give 004-orion.rep.
  QVERIFY(QFileInfo::exists(w.dir.path() + QStringLiteral("/Andromeda/Orion/004-orion.rep")));
  // The race shown grew in place: its fourth letter in the grid, its first
  // report in the list.
  QCOMPARE(w.Find<QTableView>("mailGrid")->model()->rowCount(), 4);
  QCOMPARE(w.Find<QListWidget>("reportList")->count(), 1);
  QCOMPARE(w.Find<QListWidget>("reportList")->item(0)->text(), QStringLiteral("007-lyra.rep"));

  // Typing goes on where it was; the letter is stored as typed.
  QTest::keyClicks(memo, QStringLiteral(" i"));
  // Leaving the row stores the pending letter. The two characters went in at position 12, between
  // "nomer" and " 2".
  w.SelectRow("mailGrid", 0);
  QCOMPARE(w.Stored(QStringLiteral("SELECT MAIL FROM Mails WHERE GAME = 'Pegasus' AND NUM = 2")),
           QStringLiteral("Письмо nomer i 2"));

  // The window's own import goes to the last filed report.
  QFile report(w.dir.path() + QStringLiteral("/!!Import/draco.rep"));
  QVERIFY(report.open(QIODevice::WriteOnly));
  report.write(ReportText(QStringLiteral("Draco"), QStringLiteral("Andromeda"), 5));
  report.close();
  // Triggering the action does not return while its modal dialog is open, so the timer is started
  // beforehand and accepts the dialog from within the dialog's own event loop.
  QTimer accept;
  QObject::connect(&accept, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
  });
  accept.start(20);
  ActionNamed(w.window, "importReports")->trigger();
  accept.stop();
  // The window stood at Pegasus and Lyra until now, so this move comes from the window's import
  // and shows the contrast with the handed-over ones.
  QCOMPARE(w.s.Game(), QStringLiteral("Andromeda"));
  QCOMPARE(w.s.Race(), QStringLiteral("Draco"));
}

void HandedOverTest::anImportAndAnOrderLeaveTheOrderBeingTyped() {
  Window w;
  w.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.window));
  // The report is put in the race's folder before the race is chosen, so the lists already hold
  // turn 5 when the new order is made.
  const QString vega = w.dir.path() + QStringLiteral("/Pegasus/Vega/");
  QVERIFY(QDir().mkpath(vega));
  QFile report(vega + QStringLiteral("005-Vega.rep"));
  QVERIFY(report.open(QIODevice::WriteOnly));
  report.write(ReportText(QStringLiteral("Vega"), QStringLiteral("Pegasus"), 5));
  report.close();
  w.Choose(QStringLiteral("Pegasus"), QStringLiteral("Vega"));
  ActionNamed(w.window, "newEmptyOrder")->trigger();
  auto* orders = w.Find<QListWidget>("orderList");
  QCOMPARE(orders->count(), 1);
  auto* editor = w.Find<QPlainTextEdit>("orderText");
  editor->setFocus();
  editor->moveCursor(QTextCursor::End);
  QTest::keyClicks(editor, QStringLiteral("; typed"));
  // One step back from the end leaves the cursor between "type" and "d", a spot that neither a
  // jump to the start nor one to the end would match.
  editor->moveCursor(QTextCursor::Left);
  const QString typed = editor->toPlainText();
  const int at = editor->textCursor().position();
  const Place place = w.Now();

  // An order for the same race and turn as the one being edited: it must come as a second entry
  // and leave Vega05.ord and its unsaved text alone.
  QCOMPARE(w.HandOver(QStringLiteral("order"), {QStringLiteral("new"), QStringLiteral("Pegasus"), QStringLiteral("Vega"),
                                                 QStringLiteral("5")}),
           0);
  QCOMPARE(w.StatusText(), QStringLiteral("Новый приказ: Vega, ход 5 (Pegasus)"));
  // A later turn than the one selected, which would tempt the lists to jump to it.
  QCOMPARE(w.ImportReport(QStringLiteral("Vega"), QStringLiteral("Pegasus"), 6), 0);
  QCOMPARE(w.StatusText(), QStringLiteral("Новый отчет: Vega (Pegasus)"));

  QCOMPARE(w.Now(), place);
  QVERIFY(editor->hasFocus());
  QCOMPARE(editor->toPlainText(), typed);
  QCOMPARE(editor->textCursor().position(), at);
  // Each list has what came, its selection where the player left it.
  auto* reports = w.Find<QListWidget>("reportList");
  QCOMPARE(reports->count(), 2);
  QCOMPARE(reports->currentItem()->text(), QStringLiteral("005-Vega.rep"));
  auto* turns = w.Find<QListWidget>("turnList");
  QCOMPARE(turns->count(), 2);
  QCOMPARE(turns->currentItem()->text(), QStringLiteral("Turn=005"));
  QCOMPARE(orders->count(), 2);
  QCOMPARE(orders->currentItem()->text(), QStringLiteral("Vega05.ord"));
  // The game's turn advanced in its row.
  QCOMPARE(w.Find<QTableView>("gamesGrid")->model()->index(place.gameRow, 1).data().toString(), QStringLiteral("6"));

  // Typing goes on where it was, into the order it was typed into.
  QTest::keyClicks(editor, QStringLiteral("!"));
  // Opens the file afresh at each call, since it is polled. The "!" typed at the kept cursor turns
  // "; typed" into "; type!d".
  const auto saved = [&] {
    QFile f(vega + QStringLiteral("!!ORD/Vega05.ord"));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("; type!d");
  };
  // The editor's text reaches the file some time after the key, so the check waits up to two
  // seconds.
  QTRY_VERIFY_WITH_TIMEOUT(saved(), 2000);
}

// A date half typed into a field is the player's business: the letter
// handed over meanwhile is recorded, and the field is as it was.
void HandedOverTest::aHalfTypedDateIsNeitherStoredNorInTheWay() {
  Window w;
  w.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.window));
  // The date field is on this page, and a field on a hidden page could not take the focus.
  w.Find<QTabWidget>("gameNotebook")->setCurrentIndex(6);
  auto* field = w.Find<QLineEdit>("fieldDATESTART");
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("12.0"));
  QCOMPARE(w.HandOver(QStringLiteral("letter"), {QStringLiteral("incoming"), QStringLiteral("Andromeda"),
                                                  QStringLiteral("Orion"), QStringLiteral("--text"),
                                                  QStringLiteral("Привет")}),
           0);
  QVERIFY(w.fake.dialogs.shown.isEmpty());
  QCOMPARE(field->text(), QStringLiteral("12.0"));
  QCOMPARE(field->cursorPosition(), 4);
  QVERIFY(field->hasFocus());
  // The unfinished text is still held as typed, neither turned into a date nor dropped.
  QCOMPARE(w.s.tables.games.PendingText(fields::kDateStart), std::optional<QString>(QStringLiteral("12.0")));
  QCOMPARE(w.Stored(QStringLiteral("SELECT COUNT(*) FROM Mails WHERE RACESLAVE = 'Orion'")), QStringLiteral("1"));
}

// Runs the verbs one after another on one window and compares with the place taken at the start,
// so a drift in any step fails there. In the expected texts "incoming" reads as something new
// received and "new" for a letter, wall or team message as something outgoing.
void HandedOverTest::eachVerbSaysWhatItBrought() {
  Window w;
  const Place place = w.Now();
  const struct {
    QStringList words;
    const char* status;
  } cases[] = {
      {{"wall", "incoming", "Pegasus", "Lyra", "--text", "Всем"}, "Новая стенка: Lyra (Pegasus)"},
      {{"team", "incoming", "Pegasus", "Bob", "--text", "Нашим"}, "Новое сообщение команды: Bob (Pegasus)"},
      {{"treaty", "new", "Pegasus", "Cygnus", "12"}, "Новый договор: Cygnus до хода 12 (Pegasus)"},
      {{"order", "new", "Andromeda", "Draco", "3"}, "Новый приказ: Draco, ход 3 (Andromeda)"},
      {{"remind", "add", "21.12.2026", "09:30", "Сдать", "ход"}, "Новое напоминание: 21.12.2026 09:30 Сдать ход"},
      {{"letter", "new", "Andromeda", "Orion"}, "Исходящее письмо: Orion (Andromeda)"},
      {{"wall", "new", "Andromeda"}, "Исходящая стенка (Andromeda)"},
      {{"team", "new", "Pegasus"}, "Исходящее сообщение команды (Pegasus)"},
  };
  for (const auto& c : cases) {
    // The first word is the verb and the rest its arguments. For the reminder, the loose words
    // after date and time come back joined as "Сдать ход".
    QCOMPARE(w.HandOver(c.words.first(), c.words.mid(1)), 0);
    QCOMPARE(w.StatusText(), QString::fromUtf8(c.status));
    QCOMPARE(w.Now(), place);
  }
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(HandedOverTest)
#include "handed_over_test.moc"
