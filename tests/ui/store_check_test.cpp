// When the window checks the store for damage. The real program is killed
// (SIGKILL) or closed (SIGTERM) over a workspace; the lock it leaves decides
// how the next start checks; then bytes are overwritten in pages of the
// store on disk and a window starts over it: after a dead run the damage is
// told before any work, after a clean end by the check in the background,
// with the same texts and the same offer.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>

#include "commands/games/games.h"
#include "commands/session/session.h"
#include "database/fields.h"
#include "database/search_index.h"
#include "mail/mail_parser.h"
#include "shell/lifecycle.h"
#include "shell/start_store_check.h"
#include "shell/workspace_lock.h"
#include "support/fake_session.h"
#include "ui/main_window.h"

using namespace zunt;
using namespace zunt::test;

namespace {

constexpr int kPage = 4096;

// Selects the game of that name in the games list.
void SelectGame(Session& s, const QString& game) {
  Table& g = s.tables.games;
  for (int i = 0; i < g.Count(); ++i)
    if (g.ValueAt(i, fields::kGame).toString() == game) return g.MoveTo(i);
  QFAIL("no such game");
}

// Two games: the first, shown at start, with one race; the second with 300
// long letters, which fill most of the file's pages.
void MakeWorkspace(const QString& folder) {
  FakeSession fake(folder);
  Session& s = fake.session;
  StartSession(s);
  for (const char* game : {"A", "B"}) {
    fake.dialogs.inputs.push_back(QString::fromLatin1(game));
    QVERIFY(RunCommand(s, [&] { NewGame(s); }));
  }
  s.yourRace = QStringLiteral("Vega");
  s.insertAllowed = true;
  for (int i = 0; i < 300; ++i)
    s.tables.mails.Append({QStringLiteral("B"), i + 1, QStringLiteral("Vega"), QStringLiteral("Lyra"),
                           QStringLiteral("Lyra"), QStringLiteral("Vega"), 1, QDate(2002, 4, 6), QString(), 1,
                           QStringLiteral("строка ").repeated(300)});
  s.insertAllowed = false;
  QVERIFY(RunCommand(s, [&] { SelectGame(s, QStringLiteral("A")); }));
  CloseSession(s, {});
}

// Where the bytes are overwritten.
enum Damage {
  None,
  Middle,  // four pages in the middle: the second game's letters, not read at start
  AllButHeader,  // every page after the first: the start's own reads meet it
};

void DamageStore(const QString& path, int damage) {
  if (damage == None) return;
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadWrite));
  const qint64 size = f.size();
  const qint64 at = damage == Middle ? size / 2 / kPage * kPage : kPage;
  const qint64 length = damage == Middle ? 4 * kPage : size - kPage;
  QVERIFY(f.seek(at));
  QCOMPARE(f.write(QByteArray(length, '\x5A')), length);
}

// The real program's window over the workspace, from when it holds the
// workspace to a moment after; then killed, or closed as a desktop closes it.
void RunRealWindow(const QString& workspace, const QString& runtime, bool kill) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  p.setProcessEnvironment(env);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start(QStringLiteral(ZUNT_BINARY), {QStringLiteral("--workspace"), workspace});
  QVERIFY(p.waitForStarted());
  // Once it holds the workspace (the lock names it), at a moment of its
  // start or after.
  const auto holds = [&] {
    QFile lock(workspace + QStringLiteral("/Zunt.lock"));
    return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == QByteArray::number(p.processId());
  };
  QTRY_VERIFY_WITH_TIMEOUT(holds(), 120000);
  QTest::qWait(QRandomGenerator::global()->bounded(500));
  QCOMPARE(::kill(pid_t(p.processId()), kill ? SIGKILL : SIGTERM), 0);
  QVERIFY(p.waitForFinished(120000));
  QCOMPARE(p.exitStatus(), kill ? QProcess::CrashExit : QProcess::NormalExit);
  if (!kill) QCOMPARE(p.exitCode(), 0);
}

// How the next start checks, from the lock the real run left.
Store::Check CheckAfter(const QString& workspace, const QString& runtime, bool kill) {
  RunRealWindow(workspace, runtime, kill);
  WorkspaceLock lock{Workspace(workspace)};
  if (!lock.Acquire()) return Store::Check::None;
  return StoreCheckAtStart(lock);
}

// Shows the window and waits until its start-up is done; the timer of its
// background check, nothing when the start-up did not end.
QTimer* Settle(MainWindow& window) {
  QSignalSpy started(&window, &MainWindow::StartUpDone);
  window.show();
  window.FinishStartUp();
  if (started.count() == 0 && !started.wait(30000)) return nullptr;
  return window.findChild<QTimer*>(QStringLiteral("storeCheckTimer"));
}

// Starts the background check at once; true once it has ended and what it
// found was told.
bool CheckNow(MainWindow& window, QTimer* timer) {
  QSignalSpy checked(&window, &MainWindow::StoreChecked);
  timer->start(0);
  return checked.wait(60000);
}

const QString kOffer = QStringLiteral("\n\nСохранить копию поврежденного файла и восстановить из него все, что удастся ?");

}  // namespace

class StoreCheckTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theLockOfADeadRunMeansTheCheckBeforeWork();
  void aCleanEndLeavesTheCheckForLater();
  void damageIsToldBeforeWorkOrFromTheBackground_data();
  void damageIsToldBeforeWorkOrFromTheBackground();
  void theBackgroundFindingOffersTheRecoveryAndKeepsThePlace();
  void theStartLoadsNeitherTheMailModuleNorLibarchive();
  void theRowsVerbsLeftAreIndexedOnceTheStoreIsKnownSound();
};

// Killed at random moments after its start: every time the lock is taken
// over, and the start checks first.
void StoreCheckTest::theLockOfADeadRunMeansTheCheckBeforeWork() {
  QTemporaryDir ws, runtime;
  MakeWorkspace(ws.path());
  for (int kill = 0; kill < 5; ++kill) QCOMPARE(CheckAfter(ws.path(), runtime.path(), true), Store::Check::Whole);
}

void StoreCheckTest::aCleanEndLeavesTheCheckForLater() {
  QTemporaryDir ws, runtime;
  MakeWorkspace(ws.path());
  for (int run = 0; run < 2; ++run) QCOMPARE(CheckAfter(ws.path(), runtime.path(), false), Store::Check::None);
}

void StoreCheckTest::damageIsToldBeforeWorkOrFromTheBackground_data() {
  QTest::addColumn<bool>("killed");
  QTest::addColumn<int>("damage");
  QTest::addColumn<bool>("toldAtStart");
  QTest::addColumn<bool>("toldLater");
  QTest::newRow("dead run, damage where the start does not read") << true << int(Middle) << true << false;
  QTest::newRow("clean end, damage where the start does not read") << false << int(Middle) << false << true;
  QTest::newRow("clean end, damage the start's reads meet") << false << int(AllButHeader) << true << false;
  QTest::newRow("clean end, no damage") << false << int(None) << false << false;
}

void StoreCheckTest::damageIsToldBeforeWorkOrFromTheBackground() {
  QFETCH(bool, killed);
  QFETCH(int, damage);
  QFETCH(bool, toldAtStart);
  QFETCH(bool, toldLater);
  QTemporaryDir ws, runtime;
  MakeWorkspace(ws.path());
  const Store::Check check = CheckAfter(ws.path(), runtime.path(), killed);
  const QString store = ws.filePath(QStringLiteral("Zunt.db"));
  DamageStore(store, damage);
  QFile f(store);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray before = f.readAll();
  f.close();
  const QString told = QStringLiteral("YesNo(warning): База данных \"%1\" повреждена : ").arg(store);

  FakeSession fake(ws.path());
  fake.session.startCheck = check;
  fake.dialogs.yesNo = {false, false};
  MainWindow window(fake.session);
  const QStringList atStart = fake.dialogs.shown;
  if (toldAtStart) {
    QCOMPARE(atStart.size(), 2);
    QVERIFY2(atStart[0].startsWith(told) && atStart[0].endsWith(kOffer), qPrintable(atStart[0]));
    QVERIFY(atStart[1].startsWith(QStringLiteral("ErrorBox: База данных")));
    QVERIFY(!fake.session.tablesOpened);
  } else {
    QVERIFY2(atStart.isEmpty(), qPrintable(atStart.join(u'\n')));
    QVERIFY(fake.session.tablesOpened);
  }

  QTimer* timer = Settle(window);
  QVERIFY(timer);
  // A check in the background only where none was made before work, and
  // only over a store that opened.
  QCOMPARE(timer->isActive(), !toldAtStart && check == Store::Check::None);
  if (timer->isActive()) QVERIFY(CheckNow(window, timer));
  const QStringList later = fake.dialogs.shown.mid(atStart.size());
  if (toldLater) {
    QCOMPARE(later.size(), 2);
    QVERIFY2(later[0].startsWith(told) && later[0].endsWith(kOffer), qPrintable(later[0]));
    QVERIFY(later[1].endsWith(QStringLiteral("\nФайл оставлен как есть, база данных не открыта. При запуске "
                                             "программа предложит сохранить его копию и восстановить из него "
                                             "все, что удастся.")));
    QVERIFY(!fake.session.tablesOpened);
  } else {
    QVERIFY2(later.isEmpty(), qPrintable(later.join(u'\n')));
  }
  // Declined: nothing was written over the damaged file.
  if (damage != None) {
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
  }
}

// "Да" to the background finding: a copy kept, what could be read opened,
// and the window back on the game the player was on.
void StoreCheckTest::theBackgroundFindingOffersTheRecoveryAndKeepsThePlace() {
  QTemporaryDir ws, runtime;
  MakeWorkspace(ws.path());
  const QString store = ws.filePath(QStringLiteral("Zunt.db"));
  DamageStore(store, Middle);
  FakeSession fake(ws.path());
  fake.session.startCheck = Store::Check::None;
  fake.dialogs.yesNo = {true};
  MainWindow window(fake.session);
  QVERIFY(fake.session.tablesOpened);
  QVERIFY(RunCommand(fake.session, [&] { SelectGame(fake.session, QStringLiteral("B")); }));
  QCOMPARE(fake.session.Game(), QStringLiteral("B"));
  QTimer* timer = Settle(window);
  QVERIFY(timer && timer->isActive());
  QVERIFY(CheckNow(window, timer));
  const QStringList shown = fake.dialogs.shown;
  QCOMPARE(shown.size(), 2);
  QVERIFY(shown[0].endsWith(kOffer));
  QVERIFY2(shown[1].startsWith(QStringLiteral("Message: База данных \"%1\" восстановлена (").arg(store)),
           qPrintable(shown[1]));
  QVERIFY(fake.session.tablesOpened);
  QCOMPARE(fake.session.Game(), QStringLiteral("B"));
  QSqlQuery letters = fake.session.store->Run(QStringLiteral("SELECT COUNT(*) FROM Mails"));
  QVERIFY(letters.next());
  QVERIFY(letters.value(0).toInt() > 100);
  QVERIFY(QDir(ws.path()).entryList({QStringLiteral("Zunt.db.damaged-*")}).size() == 1);
}

// The rows command-line verbs leave for the search index (the workspace
// made above writes its letters outside a command) are taken in at the
// start after the whole check, else when the check in the background has
// found the store sound, and not before.
void StoreCheckTest::theRowsVerbsLeftAreIndexedOnceTheStoreIsKnownSound() {
  for (const Store::Check check : {Store::Check::Whole, Store::Check::None}) {
    QTemporaryDir ws;
    MakeWorkspace(ws.path());
    FakeSession fake(ws.path());
    fake.session.startCheck = check;
    MainWindow window(fake.session);
    QVERIFY(fake.session.tablesOpened);
    QCOMPARE(search_index::HasPending(*fake.session.store), check == Store::Check::None);
    QTimer* timer = Settle(window);
    QVERIFY(timer);
    if (timer->isActive()) QVERIFY(CheckNow(window, timer));
    QVERIFY(!search_index::HasPending(*fake.session.store));
    QVERIFY2(fake.dialogs.shown.isEmpty(), qPrintable(fake.dialogs.shown.join(u'\n')));
  }
}

// The libraries mapped into this process now.
QByteArray Mapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// They are loaded on first use: a settled window has neither; the first
// mail message read loads the module and GMime.
void StoreCheckTest::theStartLoadsNeitherTheMailModuleNorLibarchive() {
  QTemporaryDir ws;
  MakeWorkspace(ws.path());
  FakeSession fake(ws.path());
  MainWindow window(fake.session);
  QVERIFY(Settle(window));
  for (const char* library : {"zunt_mime.so", "libgmime", "libarchive"})
    QVERIFY2(!Mapped().contains(library), library);
  const std::optional<MailMessage> mail = ParseMessage("Subject: =?UTF-8?B?0L/QuNGB0YzQvNC+?=\r\n\r\nтекст\r\n");
  QVERIFY(mail);
  QCOMPARE(mail->subject, QStringLiteral("письмо"));
  QVERIFY(Mapped().contains("zunt_mime.so"));
  QVERIFY(Mapped().contains("libgmime"));
}

QTEST_MAIN(StoreCheckTest)
#include "store_check_test.moc"
