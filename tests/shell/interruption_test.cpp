// The real program killed at random moments, traced for the syncs of what it
// acknowledges, on a disk that runs out, and on a workspace whose path is
// too long for a socket: nothing locks the workspace, nothing is left
// behind, nothing acknowledged is lost, and a full disk is said as such.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>

#include <map>
#include <memory>

#include "app/atomic_file.h"
#include "app/workspace.h"
#include "reports/report_fixture.h"
#include "shell/hand_over.h"
#include "shell/workspace_lock.h"
#include "support/environment.h"
#include "support/full_disk.h"
#include "support/session_fixture.h"
#include "support/zunt_process.h"

namespace zunt {
namespace {

using namespace test::process;

// Whether the store's log counts: a verb leaves it to the next run (each
// commit in it is on the disk), the window folds it into the store at its
// close.
enum class Log { Leftover, LeftByVerbs };

// What a run may leave in the workspace only while it runs.
QStringList Leftovers(const QString& workspace, Log log = Log::Leftover) {
  static const QRegularExpression kept(
      QStringLiteral("(^\\.zunt-.*\\.part$)|(^Zunt\\.lock)|(^Zunt\\.socket$)|(-wal$)|(-shm$)|(-journal$)"));
  static const QRegularExpression storeLog(QStringLiteral("^Zunt\\.db-(wal|shm)$"));
  QStringList found;
  QDirIterator it(workspace, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (log == Log::LeftByVerbs && storeLog.match(QDir(workspace).relativeFilePath(path)).hasMatch()) continue;
    if (kept.match(it.fileName()).hasMatch()) found << path.mid(workspace.size());
  }
  return found;
}

// A workspace with a game "G", races Vega (the player's) and Lyra.
class Interruption : public test::SessionTest {
 protected:
  void SetUp() override {
    Start();
    NewGameNamed(QStringLiteral("G"));
    for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
    session.reset();
    dir.Write(QStringLiteral("G/G.ini"), "[NOW]\r\nYouRaceNow=Vega\r\n");
  }

  // The writing verbs a mail filter, cron or the player run, each with what
  // it reads on standard input; turn makes each run's report and text new.
  struct Verb {
    QStringList words;
    std::optional<QByteArray> input;
  };
  std::vector<Verb> WritingVerbs(int turn) {
    dir.Write(QStringLiteral("!!Import/lyra%1.rep").arg(turn),
              test::ReportText(QStringLiteral("Lyra"), QStringLiteral("G"), turn));
    const QByteArray text = "Письмо " + QByteArray::number(turn) + '\n' + QByteArray(8 * 1024, 'x') + '\n';
    return {
        {{QStringLiteral("import")}, std::nullopt},
        {{QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra")}, text},
        {{QStringLiteral("wall"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra")}, text},
        {{QStringLiteral("remind"), QStringLiteral("add"), QStringLiteral("01.01.2030"), QStringLiteral("10:00"),
          QStringLiteral("Напоминание %1").arg(turn)},
         std::nullopt},
        {{QStringLiteral("export"), QStringLiteral("letters"), QStringLiteral("G"), QStringLiteral("Lyra")}, std::nullopt},
    };
  }

  void Run(QProcess& p, const Verb& verb, const QProcessEnvironment& env) {
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZUNT_BINARY), verb.words + QStringList{QStringLiteral("--workspace"), dir.path()});
    ASSERT_TRUE(p.waitForStarted());
    if (verb.input) p.write(*verb.input);
    p.closeWriteChannel();
  }

  test::TempFolder runtime;
};

// Hundreds of writing verbs killed (SIGKILL) at random moments of their
// run: whatever a kill left, the next writing verb takes the workspace at
// once (it is not let wait), and afterwards the window starts; neither
// leaves a lock or a half-written file behind, nor the window the store's
// logs (a verb leaves the log to the next run).
TEST_F(Interruption, KilledWritingVerbsLockNothingAndLeaveNothing) {
  // Nobody may wait for the workspace: a lock left by a killed run is taken
  // over at once, or the verb says the workspace is busy.
  const QProcessEnvironment env = ZuntEnvironment(runtime.path(), QStringLiteral("0"));
  // How long each verb runs when let finish: kills fall anywhere in it.
  std::vector<qint64> lasts;
  for (const Verb& verb : WritingVerbs(1)) {
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    Run(p, verb, env);
    const Ran r = Finished(p);
    ASSERT_EQ(r.status, 0) << verb.words.join(u' ').toStdString() << ": " << r.err.toStdString();
    lasts.push_back(timer.elapsed());
  }
  const quint32 seed = QRandomGenerator::global()->generate();
  SCOPED_TRACE("seed " + std::to_string(seed));
  QRandomGenerator random(seed);
  constexpr int kKills = 250;
  int locksLeft = 0, halfWrittenLeft = 0;
  for (int i = 0; i < kKills; ++i) {
    const int turn = i + 2;
    const std::vector<Verb> verbs = WritingVerbs(turn);
    const size_t which = random.bounded(quint32(verbs.size()));
    QProcess p;
    Run(p, verbs[which], env);
    QThread::usleep(random.bounded(quint32(lasts[which] * 1000 + 1)));
    p.kill();
    ASSERT_TRUE(p.waitForFinished(30000));
    if (p.exitStatus() == QProcess::NormalExit) {
      EXPECT_EQ(p.exitCode(), 0) << verbs[which].words.join(u' ').toStdString() << ": "
                                 << p.readAllStandardError().toStdString();
    }
    locksLeft += dir.Exists(QStringLiteral("Zunt.lock")) ? 1 : 0;
    halfWrittenLeft += Leftovers(dir.path()).filter(QStringLiteral(".part")).isEmpty() ? 0 : 1;
    // Now and then a run let finish: it must find the workspace free.
    if (i % 10 == 9) {
      const Verb& next = verbs[random.bounded(quint32(verbs.size()))];
      QProcess finished;
      Run(finished, next, env);
      const Ran r = Finished(finished);
      ASSERT_EQ(r.status, 0) << "after kill " << i << ", " << next.words.join(u' ').toStdString() << ": "
                             << r.err.toStdString();
      EXPECT_EQ(Leftovers(dir.path(), Log::LeftByVerbs), QStringList()) << "after kill " << i;
    }
  }
  std::cout << kKills << " kills left the lock " << locksLeft << " times, a half-written file " << halfWrittenLeft
            << " times\n";
  // The kills fell while the workspace was held, or the loop proved nothing.
  EXPECT_GT(locksLeft, 0);

  const Ran r = Zunt({QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra"),
                      QStringLiteral("--workspace"), dir.path()},
                     runtime.path(), 0, QByteArray("после всех убийств\n"), QStringLiteral("0"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(Leftovers(dir.path(), Log::LeftByVerbs), QStringList());

  QProcess window;
  ASSERT_TRUE(StartWindow(window, dir.path(), runtime.path())) << window.readAllStandardError().toStdString();
  window.terminate();
  ASSERT_TRUE(window.waitForFinished(60000));
  EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
  EXPECT_EQ(Leftovers(dir.path()), QStringList());
}

// The letters holding the words in a copy of only the workspace's files
// named: what stays of the store when the rest is lost.
int LettersIn(const test::TempFolder& workspace, const QStringList& files, const QString& words) {
  const test::TempFolder copy;
  for (const QString& f : files)
    if (QFileInfo::exists(workspace(f))) EXPECT_TRUE(QFile::copy(workspace(f), copy(f))) << f.toStdString();
  const QStringList n = StoreSql(copy.path(), QStringLiteral("SELECT count(*) FROM Mails WHERE MAIL LIKE '%") + words +
                                                  QStringLiteral("%'"));
  return n.isEmpty() ? -1 : n.first().toInt();
}

// A verb leaves its commits in the store's log, synced, for the next run to
// read: the store and its log hold the letter once the verb says it is
// stored, without SQLite's index of the log; a window killed as it starts
// loses nothing of it, and the window's close folds the log into the store.
TEST_F(Interruption, ALetterLeftInTheStoresLogIsKeptAndTheWindowFoldsItIn) {
  const Ran r = Zunt({QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra"),
                      QStringLiteral("--workspace"), dir.path()},
                     runtime.path(), 0, QByteArray("Предлагаю мир до хода 40\n"), QStringLiteral("0"));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QString words = QStringLiteral("мир до хода 40");
  const QStringList store{QStringLiteral("Zunt.db")}, withLog{QStringLiteral("Zunt.db"), QStringLiteral("Zunt.db-wal")};
  EXPECT_GT(QFileInfo(dir(QStringLiteral("Zunt.db-wal"))).size(), 0);
  EXPECT_EQ(LettersIn(dir, store, words), 0);
  EXPECT_EQ(LettersIn(dir, withLog, words), 1);

  QProcess killed;
  ASSERT_TRUE(StartWindow(killed, dir.path(), runtime.path())) << killed.readAllStandardError().toStdString();
  killed.kill();
  ASSERT_TRUE(killed.waitForFinished(60000));
  EXPECT_EQ(LettersIn(dir, withLog, words), 1);
  // The killed window's socket: the next one is up once it has made its own.
  QFile::remove(dir(QStringLiteral("Zunt.socket")));

  QProcess window;
  ASSERT_TRUE(StartWindow(window, dir.path(), runtime.path())) << window.readAllStandardError().toStdString();
  window.terminate();
  ASSERT_TRUE(window.waitForFinished(60000));
  EXPECT_EQ(window.exitCode(), 0) << window.readAllStandardError().toStdString();
  EXPECT_FALSE(dir.Exists(QStringLiteral("Zunt.db-wal")));
  EXPECT_EQ(LettersIn(dir, store, words), 1);
}

// The half-written files a killed copy left (they may hold a letter's text),
// and the socket of a killed window, are removed by the next copy that takes
// the workspace over from it; the half-written files by every start of the
// window too, once it is shown (or at its close, if that comes first). A
// player's file of a like name stays.
TEST_F(Interruption, HalfWrittenFilesOfAKilledCopyAreRemovedAtStart) {
  const QStringList halfWritten{QStringLiteral(".zunt-Ab12Cd.part"), QStringLiteral("G/.zunt-Ef34Gh.part"),
                                QStringLiteral("G/Lyra/.zunt-Ij56Kl.part"), QStringLiteral("G/Lyra/!!SYS/.zunt-Mn78Op.part"),
                                QStringLiteral("!!Export/.zunt-Qr90St.part")};
  const QStringList players{QStringLiteral("G/Lyra/zunt-notes.part"), QStringLiteral("G/Lyra/.zunt-notes.txt")};
  const QByteArray killedHolder = "999999999\nzunt\n" + QSysInfo::machineHostName().toUtf8() + '\n';
  struct Case {
    const char* what;
    bool lockLeft;
    bool window;
    bool whileShown;  // looked at while the window still runs
  } cases[] = {
      {"a verb after a killed copy", true, false, false},
      {"the window after a killed copy", true, true, false},
      {"the window after a clean close", false, true, false},
      {"the window shown", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& name : halfWritten + players) dir.Write(name, "Письмо, записанное наполовину");
    if (c.lockLeft) dir.Write(QStringLiteral("Zunt.lock"), killedHolder);
    // A killed window's socket (a window makes its own anew).
    if (c.lockLeft && !c.window) dir.Write(QStringLiteral("Zunt.socket"), {});
    if (c.window) {
      QProcess window;
      ASSERT_TRUE(StartWindow(window, dir.path(), runtime.path()));
      if (c.whileShown) {
        for (int i = 0; i < 600 && !Leftovers(dir.path()).filter(QStringLiteral(".part")).isEmpty(); ++i)
          QThread::msleep(100);
        EXPECT_EQ(window.state(), QProcess::Running);
        EXPECT_EQ(Leftovers(dir.path()).filter(QStringLiteral(".part")), QStringList());
      }
      window.terminate();
      ASSERT_TRUE(window.waitForFinished(60000));
    } else {
      const Ran r = Zunt({QStringLiteral("remind"), QStringLiteral("add"), QStringLiteral("01.01.2030"),
                          QStringLiteral("10:00"), QStringLiteral("x"), QStringLiteral("--workspace"), dir.path()},
                         runtime.path(), 0, std::nullopt, QStringLiteral("0"));
      EXPECT_EQ(r.status, 0) << r.err.toStdString();
    }
    EXPECT_EQ(Leftovers(dir.path(), c.window ? Log::Leftover : Log::LeftByVerbs), QStringList());
    for (const QString& name : players) EXPECT_TRUE(dir.Exists(name)) << name.toStdString();
  }
}

// What strace saw a run do to the files and folders of the workspace, and
// what of it was not on the disk when it mattered: at the exit, and each
// time the window answered a handed-over verb.
struct Syncs {
  int status = -1;
  int storeCommits = 0;  // writes to the store's log
  int renames = 0;  // and links naming files written unnamed
  int answers = 0;  // of the window to handed-over verbs
  QStringList unsynced;  // "where: file or folder"
};

class SyncTrace {
 public:
  explicit SyncTrace(const QString& workspace) : workspace_(QDir::cleanPath(workspace)) {}

  static QStringList Arguments(const QString& log) {
    // -yy: descriptors shown with their paths, a socket as such.
    return {QStringLiteral("-f"), QStringLiteral("-q"), QStringLiteral("-yy"), QStringLiteral("-o"), log,
            QStringLiteral("-e"),
            QStringLiteral("trace=write,pwrite64,writev,sendto,sendmsg,fsync,fdatasync,syncfs,rename,renameat,"
                           "renameat2,linkat,unlink,unlinkat")};
  }

  Syncs Read(const QString& log) {
    Syncs syncs;
    QFile file(log);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << log.toStdString();
    static const QRegularExpression call(QStringLiteral("^\\d+\\s+(\\w+)\\((.*)$"));
    static const QRegularExpression descriptor(QStringLiteral("^\\d+<([^>]*)>"));
    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    static const QRegularExpression exited(QStringLiteral("^\\d+\\s+\\+\\+\\+ exited with (\\d+) \\+\\+\\+"));
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine()).trimmed();
      // Threads end on their own; the process's end is the log's last.
      if (const auto m = exited.match(line); m.hasMatch()) {
        syncs.status = m.captured(1).toInt();
        continue;
      }
      const auto m = call.match(line);
      if (!m.hasMatch()) continue;
      const QString name = m.captured(1), args = m.captured(2);
      const QString fd = descriptor.match(args).captured(1);
      QStringList paths;
      for (auto it = quoted.globalMatch(args); it.hasNext();) paths << it.next().captured(1);
      // A file written unnamed is named by linking its descriptor's /proc
      // entry: the link names the file that descriptor wrote.
      const QString pid = line.section(u' ', 0, 0);
      if (!fd.isEmpty()) fileOf_[pid + u' ' + args.section(u'<', 0, 0)] = fd;
      if (name == QLatin1String("linkat") && !paths.isEmpty() && paths[0].startsWith(QLatin1String("/proc/self/fd/")))
        paths[0] = fileOf_.value(pid + u' ' + paths[0].mid(14));
      if (name == QLatin1String("write") || name == QLatin1String("pwrite64") || name == QLatin1String("writev") ||
          name == QLatin1String("sendto") || name == QLatin1String("sendmsg")) {
        // The window answering a verb over its socket (its reply begins so):
        // the verb's work is done.
        if (fd.startsWith(QLatin1String("UNIX")) && args.contains(QLatin1String("\"{\\\"err\\\":"))) {
          ++syncs.answers;
          Check(QStringLiteral("when the window answered"), syncs);
        } else if (Ours(fd)) {
          dirtyFiles_.insert(fd);
          if (fd.endsWith(QLatin1String("Zunt.db-wal"))) ++syncs.storeCommits;
        }
      } else if (name == QLatin1String("fsync") || name == QLatin1String("fdatasync")) {
        dirtyFiles_.remove(fd);
        dirtyFolders_.remove(fd);
      } else if (name == QLatin1String("syncfs")) {
        dirtyFiles_.clear();
        dirtyFolders_.clear();
      } else if ((name.startsWith(QLatin1String("rename")) || name == QLatin1String("linkat")) && paths.size() == 2 &&
                 Ours(paths[1])) {
        // A rename, or the link that names a file written unnamed.
        ++syncs.renames;
        if (dirtyFiles_.remove(paths[0])) dirtyFiles_.insert(paths[1]);
        dirtyFolders_.insert(QFileInfo(paths[1]).path());
      } else if (name.startsWith(QLatin1String("unlink")) && !paths.isEmpty()) {
        // A file removed needs no sync (the store's log goes once copied
        // into the synced store).
        dirtyFiles_.remove(paths.last());
      }
    }
    Check(QStringLiteral("at the exit"), syncs);
    return syncs;
  }

 private:
  // A file of the workspace whose content matters: not the lock, nor the
  // store's shared memory (made again at every start).
  bool Ours(const QString& path) const {
    return path.startsWith(workspace_ + u'/') && !path.endsWith(QLatin1String("-shm")) &&
           !QFileInfo(path).fileName().startsWith(QLatin1String("Zunt.lock"));
  }
  void Check(const QString& when, Syncs& syncs) {
    for (const QString& f : dirtyFiles_) syncs.unsynced << when + QStringLiteral(": file ") + f;
    for (const QString& f : dirtyFolders_) syncs.unsynced << when + QStringLiteral(": folder ") + f;
  }
  QString workspace_;
  QSet<QString> dirtyFiles_, dirtyFolders_;
  QHash<QString, QString> fileOf_;  // "pid fd": the file the descriptor was last seen on
};

// A write acknowledged (exit 0, or the window's answer to a handed-over
// verb) is on the disk: every file written was synced, the folder of every
// rename was synced after it, and the store's log was synced after its last
// write, in the verbs and in the window, which keeps the store open.
TEST_F(Interruption, WhatIsAcknowledgedIsOnTheDisk) {
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  ASSERT_FALSE(strace.isEmpty()) << "scripts/deps installs strace";
  QProcessEnvironment env = ZuntEnvironment(runtime.path(), QStringLiteral("0"));
  // LeakSanitizer cannot run under a tracer.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
  const test::TempFolder logs;
  struct Case {
    const char* what;
    size_t verb;  // of WritingVerbs
    bool commits, renames;
  } cases[] = {
      {"a report imported", 0, true, true},
      {"a letter recorded", 1, true, false},
      {"a wall message recorded", 2, true, false},
      {"a reminder added", 3, false, true},
      {"letters exported", 4, false, true},
  };
  int turn = 1;
  for (const bool window : {false, true}) {
    QProcess traced;
    if (window) {
      ASSERT_TRUE(StartWindowAs(traced, strace,
                                SyncTrace::Arguments(logs(QStringLiteral("window"))) +
                                    QStringList{QStringLiteral(ZUNT_BINARY), QStringLiteral("--workspace"), dir.path()},
                                env, dir(QStringLiteral("Zunt.socket"))));
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (window ? ", handed over to the window" : ", by the verb"));
      const Verb verb = WritingVerbs(turn++)[c.verb];
      const QString log = logs(QStringLiteral("verb%1").arg(turn));
      QProcess p;
      p.setProcessEnvironment(env);
      const QStringList words = verb.words + QStringList{QStringLiteral("--workspace"), dir.path()};
      if (window)
        p.start(QStringLiteral(ZUNT_BINARY), words);
      else
        p.start(strace, SyncTrace::Arguments(log) + QStringList{QStringLiteral(ZUNT_BINARY)} + words);
      ASSERT_TRUE(p.waitForStarted());
      if (verb.input) p.write(*verb.input);
      p.closeWriteChannel();
      const Ran r = Finished(p);
      ASSERT_EQ(r.status, 0) << r.err.toStdString();
      if (window) continue;
      const Syncs syncs = SyncTrace(dir.path()).Read(log);
      EXPECT_EQ(syncs.status, 0);
      if (c.commits) EXPECT_GT(syncs.storeCommits, 0);
      if (c.renames) EXPECT_GT(syncs.renames, 0);
      EXPECT_EQ(syncs.unsynced, QStringList());
    }
    if (!window) continue;
    // The window closes on SIGTERM as on the player's close; the tracer
    // ends with it.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(traced.processId()));
    ASSERT_TRUE(children.open(QIODevice::ReadOnly));
    const qint64 windowPid = children.readAll().trimmed().toLongLong();
    ASSERT_GT(windowPid, 0);
    ASSERT_EQ(::kill(pid_t(windowPid), SIGTERM), 0);
    ASSERT_TRUE(traced.waitForFinished(60000));
    const Syncs syncs = SyncTrace(dir.path()).Read(logs(QStringLiteral("window")));
    EXPECT_EQ(syncs.answers, int(std::size(cases)));
    EXPECT_GT(syncs.storeCommits, 0);
    EXPECT_GT(syncs.renames, 0);
    EXPECT_EQ(syncs.unsynced, QStringList());
  }
}

// A disk that runs out, at the lock or under the store, or a file-size
// limit: the verb fails (exit 1, so a mail filter delivers again) naming the
// file and the reason, never as a busy workspace (75) nor in SQLite's words,
// and leaves nothing behind.
TEST_F(Interruption, AFullDiskIsSaidAsSuchNotAsABusyWorkspace) {
  const test::SmallDisk disk(1024 * 1024);
  const QByteArray letter = "Письмо\n" + QByteArray(400 * 1024, 'x') + '\n';
  enum class Room { None, ForTheLockOnly, UnderAFileSizeLimit };
  struct Case {
    const char* what;
    Room room;
    const char* file;
  } cases[] = {
      {"no room for the lock", Room::None, "Zunt.lock"},
      {"room for the lock, not for the letter", Room::ForTheLockOnly, "Zunt.db"},
      {"past a file-size limit", Room::UnderAFileSizeLimit, "Zunt.db"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString workspace = dir.path();
    qint64 limitKb = 0;
    if (c.room == Room::UnderAFileSizeLimit) {
      limitKb = 256;
    } else {
      if (!disk.mounted()) {
        std::cout << "skipped without root (a small disk): " << c.what << '\n';
        continue;
      }
      workspace = disk.path() + QStringLiteral("ws/");
      QDir(workspace).removeRecursively();
      QFile::remove(disk.path() + QStringLiteral("filler"));
      ASSERT_TRUE(QDir().mkpath(workspace));
      for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(dir(name), workspace + name)) << name.toStdString();
      ASSERT_TRUE(QDir().mkpath(workspace + QStringLiteral("G")));
      ASSERT_TRUE(QFile::copy(dir(QStringLiteral("G/G.ini")), workspace + QStringLiteral("G/G.ini")));
      // The disk filled to the last page, then given back what the lock needs.
      QFile filler(disk.path() + QStringLiteral("filler"));
      ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
      const QByteArray block(64 * 1024, 'f');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
      filler.close();
      if (c.room == Room::ForTheLockOnly) ASSERT_TRUE(filler.resize(filler.size() - 16 * 1024));
    }
    const Ran r = Zunt({QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra"),
                        QStringLiteral("--workspace"), workspace},
                       runtime.path(), limitKb, letter, QStringLiteral("0"));
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QString reason = c.room == Room::UnderAFileSizeLimit ? SystemErrorText(EFBIG) : QStringLiteral("Нет места на диске");
    EXPECT_TRUE(r.err.startsWith(WriteErrorText(workspace + QString::fromLatin1(c.file), reason)))
        << r.err.toStdString();
    for (const char* sqlite : {"disk I/O error", "database or disk is full"})
      EXPECT_FALSE(r.err.contains(QLatin1String(sqlite))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(WorkspaceBusyText()));
    EXPECT_EQ(Leftovers(workspace).filter(QRegularExpression(QStringLiteral("part$|lock"))), QStringList());
  }
}

// A workspace whose path is too long for a socket of its own: the window
// listens in the folders of the user's alone, and a verb run with or without
// the session's runtime folder (a mail filter has none), even when another
// user planted Qt's runtime folder, is handed over to it.
TEST_F(Interruption, AWorkspaceWithALongPathIsHandedOverToTheWindow) {
  const QString workspace = dir(QString(110, u'w') + u'/');
  ASSERT_TRUE(QDir().mkpath(workspace));
  const test::TempFolder temp, cache;
  struct Case {
    const char* what;
    bool windowHasRuntime, verbHasRuntime, qtsPlanted;
  } cases[] = {
      {"both in the session", true, true, false},
      {"a mail filter without the session's runtime folder", true, false, false},
      {"neither with one", false, false, false},
      {"neither with one, Qt's planted by another user", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.qtsPlanted) {
      if (::geteuid() != 0) {
        std::cout << "skipped without root (a folder of another user): " << c.what << '\n';
        continue;
      }
      const QString qts = temp(QStringLiteral("runtime-root"));
      ASSERT_TRUE(QDir().mkpath(qts));
      ASSERT_EQ(::chown(QFile::encodeName(qts).constData(), 65534, 65534), 0);
    }
    const auto environment = [&](bool withRuntime) {
      QProcessEnvironment env = ZuntEnvironment(withRuntime ? runtime.path() : QString(), QStringLiteral("0"));
      if (!withRuntime) env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
      env.insert(QStringLiteral("TMPDIR"), temp.path());
      env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
      return env;
    };
    // Where the window will listen first, as it finds it.
    QString socket;
    {
      test::Environment here;
      here.Set("XDG_RUNTIME_DIR", c.windowHasRuntime ? std::optional(runtime.path()) : std::nullopt);
      here.Set("TMPDIR", temp.path());
      here.Set("XDG_CACHE_HOME", cache.path());
      const QStringList names = HandOverSocketNames(Workspace(workspace));
      ASSERT_FALSE(names.isEmpty());
      socket = names.first();
    }
    EXPECT_FALSE(socket.startsWith(workspace));
    QProcess window;
    ASSERT_TRUE(StartWindowAs(window, QStringLiteral(ZUNT_BINARY), {QStringLiteral("--workspace"), workspace},
                              environment(c.windowHasRuntime), socket))
        << window.readAllStandardError().toStdString();
    QProcess verb;
    verb.setProcessEnvironment(environment(c.verbHasRuntime));
    verb.start(QStringLiteral(ZUNT_BINARY), {QStringLiteral("remind"), QStringLiteral("add"), QStringLiteral("01.01.2030"),
                                             QStringLiteral("10:00"), QString::fromLatin1(c.what),
                                             QStringLiteral("--workspace"), workspace});
    const Ran r = Finished(verb);
    // The window holds the workspace and nobody waits for it: done there.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.what))) << r.out.toStdString();
    window.terminate();
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(socket));
  }
}

}  // namespace
}  // namespace zunt
