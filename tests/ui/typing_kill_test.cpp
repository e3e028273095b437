// Nothing typed is lost to a crash: the window runs in a child process (this
// program started again with --type), keys are typed into one editor, and
// the child is killed with SIGKILL about a second after the last key, or
// while keys still come one after another. The store or file must hold
// what was typed: all of it after the pause, all but the last second of it
// during steady typing.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdio>

#include "app/text_files.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/message_commands.h"
#include "commands/correspondence/treaty_commands.h"
#include "commands/games/games.h"
#include "commands/games/races.h"
#include "commands/orders/order_commands.h"
#include "commands/session/session.h"
#include "correspondence/letter_templates.h"
#include "database/fields.h"
#include "reports/report_fixture.h"
#include "shell/lifecycle.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

const QString kGame = QStringLiteral("G");
const QString kRace = QStringLiteral("Vega");

// What the pause case types: two lines, Cyrillic too.
const QString kTyped = QStringLiteral(" набрано 1\nи ещё строка");

// What steady typing types, key after key: lines of 30 characters.
QString SteadyText() {
  QString text;
  for (int i = 0; text.size() < 4000; ++i) {
    text += QStringLiteral("строка %1 ").arg(i, 3, 10, QChar(u'0')).leftJustified(29, u'.');
    text += u'\n';
  }
  return text;
}

// The editor's page in front, in every notebook it is in.
void ShowPageOf(QWidget* editor) {
  for (QWidget* w = editor; w && w->parentWidget(); w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
        tabs && qobject_cast<QStackedWidget*>(w->parentWidget()))
      tabs->setCurrentWidget(w);
}

// One key as the keyboard gives it, for any letter.
void TypeKey(QWidget* editor, QChar c) {
  if (c == u'\n')
    QTest::keyClick(editor, Qt::Key_Return);
  else
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

void Say(const QByteArray& line) {
  std::fputs((line + '\n').constData(), stdout);
  std::fflush(stdout);
}

// The child: the window over the workspace, the keys into the editor, then
// the window goes on until it is killed.
int RunTypist(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[2]);
  const QString editorName = QString::fromLatin1(argv[3]);
  const bool steady = argc > 4 && qstrcmp(argv[4], "steady") == 0;
  FakeSession fake(folder);
  MainWindow window(fake.session);
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return Say("window not active"), 2;
  // The start-up done, and the layout settled a moment after it (that step
  // stores what is pending, as a command does): from now on only the
  // typing itself saves.
  QEventLoop started;
  QObject::connect(&window, &MainWindow::StartUpDone, &started, &QEventLoop::quit);
  QTimer::singleShot(0, &window, &MainWindow::FinishStartUp);
  started.exec();
  QTest::qWait(1000);
  auto* editor = FoundMakingPages<QPlainTextEdit>(window, editorName.toLatin1().constData());
  if (!editor) return Say("no editor " + editorName.toLatin1()), 2;
  ShowPageOf(editor);
  editor->setFocus();
  if (!editor->hasFocus() || editor->isReadOnly()) return Say("editor cannot be typed into"), 2;
  editor->moveCursor(QTextCursor::End);
  if (!steady) {
    for (QChar c : kTyped) TypeKey(editor, c);
    Say("typed");
  } else {
    // A key every 20 ms, the count said after each, so the test knows
    // what was typed when.
    auto* keys = new QTimer(&window);
    const QString text = SteadyText();
    auto typed = std::make_shared<int>(0);
    QObject::connect(keys, &QTimer::timeout, &window, [=] {
      if (*typed == text.size()) return;
      TypeKey(editor, text[*typed]);
      Say(QByteArray::number(++*typed));
    });
    keys->start(20);
  }
  return QApplication::exec();
}

// The text as an editor shows it: lines joined with LF.
QString Shown(const QStringList& lines) { return lines.join(u'\n'); }

// The next line the child says, or empty when it ended or said nothing in
// a minute.
QByteArray NextLine(QProcess* child) {
  while (!child->canReadLine())
    if (!child->waitForReadyRead(60000)) return {};
  return child->readLine().trimmed();
}

void KillHard(QProcess* child) {
  QVERIFY(::kill(pid_t(child->processId()), SIGKILL) == 0);
  QVERIFY(child->waitForFinished(60000));
  QCOMPARE(child->exitStatus(), QProcess::CrashExit);
}

// Where an editor's text is kept: a memo field of the store's table (the
// record chosen by the bound value), and for some a file.
struct Kept {
  QString sql;
  QString value;  // bound to the query's one mark, if any
  QString file;   // relative to the workspace
};

}  // namespace

Q_DECLARE_METATYPE(Kept)

class TypingKillTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // A check that failed leaves no child behind.
  void cleanup() {
    if (child_) {
      child_->kill();
      child_->waitForFinished();
      delete child_;
      child_ = nullptr;
    }
    dir_.reset();
  }
  void typedTextSurvivesAKillASecondLater_data();
  void typedTextSurvivesAKillASecondLater();
  void steadyTypingLosesAtMostASecond_data();
  void steadyTypingLosesAtMostASecond();

 private:
  void AllEditors();
  void Prepare(const QString& folder);
  static QStringList KeptTexts(const QString& folder, const Kept& kept);
  // A workspace prepared, the editor's kept texts as they are before, and
  // the child typing into the editor.
  QStringList StartTypist(const QString& editor, const Kept& kept, bool steady);
  QString Folder() const { return dir_->path(); }
  std::unique_ptr<QTemporaryDir> dir_;
  QProcess* child_ = nullptr;
};

// Every editor of the window the player types into, and where it keeps its text.
void TypingKillTest::AllEditors() {
  QTest::addColumn<QString>("editor");
  QTest::addColumn<Kept>("kept");
  const QString order = kGame + u'/' + kRace + QStringLiteral("/!!ORD/Vega05.ord");
  const QString raceTemplate = kGame + u'/' + kRace + QStringLiteral("/!!SYS/Vega_Letter.txt");
  QTest::newRow("order") << QStringLiteral("orderText") << Kept{{}, {}, order};
  QTest::newRow("letter") << QStringLiteral("letterText") << Kept{QStringLiteral("SELECT MAIL FROM Mails"), {}, {}};
  QTest::newRow("wall") << QStringLiteral("wallText") << Kept{QStringLiteral("SELECT WALL FROM Wall"), {}, {}};
  QTest::newRow("team") << QStringLiteral("teamText") << Kept{QStringLiteral("SELECT MAIL FROM Team"), {}, {}};
  QTest::newRow("team member") << QStringLiteral("rosterInfo") << Kept{QStringLiteral("SELECT INFO FROM LTeam"), {}, {}};
  QTest::newRow("treaty") << QStringLiteral("treatyText") << Kept{QStringLiteral("SELECT TRUST FROM trusts"), {}, {}};
  QTest::newRow("race information")
      << QStringLiteral("raceMemoINFO") << Kept{QStringLiteral("SELECT INFO FROM Races WHERE RACE = ?"), kRace, {}};
  QTest::newRow("race template") << QStringLiteral("raceMemoLETTER")
                                 << Kept{QStringLiteral("SELECT LETTER FROM Races WHERE RACE = ?"), kRace, raceTemplate};
  QTest::newRow("game information") << QStringLiteral("gameInfo") << Kept{QStringLiteral("SELECT INFO FROM games"), {}, {}};
  QTest::newRow("game master's information")
      << QStringLiteral("gameInfoGM") << Kept{QStringLiteral("SELECT INFOGM FROM games"), {}, {}};
  QTest::newRow("game template") << QStringLiteral("gameLetterMemo")
                                 << Kept{QStringLiteral("SELECT LETTER FROM games"), {}, {}};
}

// A game G with the races Lyra and Vega, Vega the player's with a report of
// turn 5 and its order, and one record of each kind, every text with a line.
void TypingKillTest::Prepare(const QString& folder) {
  FakeSession fake(folder);
  Session& s = fake.session;
  const auto run = [&](const std::function<void()>& command) {
    QVERIFY2(RunCommand(s, command), qPrintable(fake.dialogs.shown.join(u'\n')));
  };
  run([&] { StartSession(s); });
  fake.dialogs.inputs.push_back(kGame);
  run([&] { NewGame(s); });
  Table& races = s.tables.races;
  s.insertAllowed = true;
  for (const QString& race : {QStringLiteral("Lyra"), kRace}) races.Append({kGame, race, race});
  s.insertAllowed = false;
  const QString raceFolder = s.workspace.RaceFolder(kGame, kRace);
  QVERIFY(QDir().mkpath(raceFolder));
  QFile report(raceFolder + QStringLiteral("005-Vega.rep"));
  QVERIFY(report.open(QIODevice::WriteOnly));
  report.write(ReportText(kRace, kGame, 5));
  report.close();
  run([&] {
    races.MoveTo(races.FindRow(fields::kRace, kRace));
    races.SetValue(fields::kPassword, QStringLiteral("pw"));
    races.SetLines(fields::kInfo, {QStringLiteral("о расе")});
    races.Post();
  });
  fake.dialogs.okCancel = {false};  // the client's password stays
  run([&] { MakeYourRace(s); });
  run([&] { NewOrder(s, OrderSkeleton::Empty); });
  run([&] { NewLetter(s); });
  run([&] { NewOwnMessage(s, Channel::Wall); });
  run([&] { NickTyped(s, QStringLiteral("Bob")); });
  run([&] { NewOwnMessage(s, Channel::Team); });
  run([&] { QVERIFY(AddTreaty(s, 9)); });
  run([&] {
    s.tables.roster.Insert();
    s.tables.roster.SetValue(fields::kNick, QStringLiteral("Ann"));
    s.tables.roster.SetLines(fields::kInfo, {QStringLiteral("об Ann")});
    Table& games = s.tables.games;
    games.SetLines(fields::kInfo, {QStringLiteral("моё")});
    games.SetLines(fields::kInfoGM, {QStringLiteral("от GM")});
  });
  run([] {});  // stores what is left in editing
}

QStringList TypingKillTest::KeptTexts(const QString& folder, const Kept& kept) {
  QStringList texts;
  if (!kept.sql.isEmpty()) {
    const std::unique_ptr<Store> store = Store::OpenForReading(folder + u'/' + kStoreFileName);
    QSqlQuery q = store->Run(kept.sql, kept.value.isEmpty() ? QVariantList() : QVariantList{kept.value});
    texts << (q.next() ? Shown(SplitTextLines(q.value(0).toString())) : QStringLiteral("<no record>"));
  }
  if (!kept.file.isEmpty())
    texts << Shown(ReadTextLines(folder + u'/' + kept.file).value_or(QStringList{QStringLiteral("<no file>")}));
  return texts;
}

QStringList TypingKillTest::StartTypist(const QString& editor, const Kept& kept, bool steady) {
  dir_ = std::make_unique<QTemporaryDir>();
  Prepare(Folder());
  if (QTest::currentTestFailed()) return {};
  const QStringList before = KeptTexts(Folder(), kept);
  child_ = new QProcess(this);
  child_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QStringList arguments{QStringLiteral("--type"), Folder(), editor};
  if (steady) arguments << QStringLiteral("steady");
  child_->start(QCoreApplication::applicationFilePath(), arguments);
  return before;
}

void TypingKillTest::typedTextSurvivesAKillASecondLater_data() { AllEditors(); }

void TypingKillTest::typedTextSurvivesAKillASecondLater() {
  QFETCH(QString, editor);
  QFETCH(Kept, kept);
  const QStringList before = StartTypist(editor, kept, false);
  QVERIFY(child_);
  QCOMPARE(NextLine(child_), QByteArray("typed"));
  QTest::qSleep(1000);
  KillHard(child_);
  QStringList wanted;
  for (const QString& text : before) wanted << text + kTyped;
  QCOMPARE(KeptTexts(Folder(), kept), wanted);
}

void TypingKillTest::steadyTypingLosesAtMostASecond_data() { AllEditors(); }

// The keys never pause for long: only the longest wait saves, at least once
// a second. What is kept is what was typed up to a moment at most a second
// and a half before the kill (a generous margin for a loaded machine); a
// save that waited for a pause would keep nothing, and a memo that moved
// its cursor while it was stored would keep the keys out of order.
void TypingKillTest::steadyTypingLosesAtMostASecond() {
  QFETCH(QString, editor);
  QFETCH(Kept, kept);
  const QStringList before = StartTypist(editor, kept, true);
  QVERIFY(child_);
  QProcess* child = child_;
  QElapsedTimer clock;
  QList<QPair<qint64, int>> said;  // when, how many keys typed by then
  const QByteArray first = NextLine(child);
  QCOMPARE(first, QByteArray("1"));
  clock.start();
  said.append({0, 1});
  while (clock.elapsed() < 4000) {
    const QByteArray line = NextLine(child);
    QVERIFY2(!line.isEmpty(), "the typist stopped");
    said.append({clock.elapsed(), line.toInt()});
  }
  const qint64 killedAt = clock.elapsed();
  KillHard(child);
  int typedEarlier = 0;
  for (const auto& [at, count] : said)
    if (at <= killedAt - 1500) typedEarlier = count;
  QVERIFY(typedEarlier > 0);
  const QString all = SteadyText();
  const QStringList after = KeptTexts(Folder(), kept);
  QCOMPARE(after.size(), before.size());
  for (qsizetype i = 0; i < after.size(); ++i) {
    QVERIFY2(after[i].startsWith(before[i]), qPrintable(after[i]));
    const QString keptKeys = after[i].mid(before[i].size());
    QVERIFY2(all.startsWith(keptKeys), qPrintable(keptKeys));
    // A last key Return is no line of its own yet in what is kept.
    QString earlier = all.left(typedEarlier);
    if (earlier.endsWith(u'\n')) earlier.chop(1);
    QVERIFY2(keptKeys.size() >= earlier.size(),
             qPrintable(QStringLiteral("kept %1 keys of the %2 typed 1.5 s before the kill")
                            .arg(keptKeys.size())
                            .arg(typedEarlier)));
  }
}

int main(int argc, char** argv) {
  if (argc > 3 && qstrcmp(argv[1], "--type") == 0) return RunTypist(argc, argv);
  QApplication app(argc, argv);
  TypingKillTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "typing_kill_test.moc"
