// The real program: a copy taken while another run writes letters into the
// store, a full disk during a copy, and the verbs' exit statuses and texts.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>

#include "support/printers.h"
#include "tests/backup/backup_support.h"

namespace zunt {
namespace {

using namespace test::backup;
using namespace test::process;

const QRegularExpression kLetterNumber(QStringLiteral("Письмо (\\d+)"));

// The numbers of the writer's letters among the rows.
QSet<int> LetterNumbers(const QStringList& rows) {
  QSet<int> numbers;
  for (const QString& row : rows)
    for (auto it = kLetterNumber.globalMatch(row); it.hasNext();) numbers.insert(it.next().captured(1).toInt());
  return numbers;
}

// A file of random bytes, which no packer makes smaller.
void AddNoise(const QString& path, int megabytes, quint32 seed) {
  QByteArray noise(megabytes * 1024 * 1024, Qt::Uninitialized);
  QRandomGenerator generator(seed);
  for (char& c : noise) c = char(generator.bounded(256));
  QFile big(path);
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  ASSERT_EQ(big.write(noise), noise.size());
}

int StoredLetters(const QString& workspace) {
  return int(LetterNumbers(StoreRows(workspace + QStringLiteral("Zunt.db")).value(QStringLiteral("Mails"))).size());
}

TEST(BackupProgram, ACopyTakenWhileAnotherRunWritesLettersRestoresToOneMomentOfTheWorkspace) {
  test::TempFolder dir, runtime;
  const QString w = dir(QStringLiteral("w/"));
  MakeCorpusWorkspace(w, runtime.path());
  // Another run of the program records letter after letter, each under the
  // workspace lock, until told to stop.
  QProcess writer;
  writer.setProcessEnvironment(ZuntEnvironment(runtime.path()));
  writer.start(QStringLiteral("bash"),
               {QStringLiteral("-c"),
                QStringLiteral("i=0; while [ ! -e \"$2/stop\" ]; do i=$((i+1)); "
                               "\"$0\" --workspace \"$1\" letter incoming Andromeda Lupus --text \"Письмо $i\" "
                               ">/dev/null || exit 1; done"),
                QStringLiteral(ZUNT_BINARY), w, dir.path()});
  ASSERT_TRUE(writer.waitForStarted());
  for (int i = 0; i < 600 && StoredLetters(w) < 3; ++i) QThread::msleep(100);
  ASSERT_GE(StoredLetters(w), 3);

  const QStringList names{QStringLiteral("b0.tar.zst"), QStringLiteral("b1.zip"), QStringLiteral("b2.tar.zst")};
  for (const QString& name : names) {
    const Ran r = Zunt({QStringLiteral("--workspace"), w, QStringLiteral("backup"), dir(name)}, runtime.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Резервная копия записана : \"%1\"").arg(dir(name))))
        << r.out.toStdString();
  }
  // The copies were taken beside the writer, which never stopped.
  EXPECT_EQ(writer.state(), QProcess::Running);
  QFile(dir(QStringLiteral("stop"))).open(QIODevice::WriteOnly);
  ASSERT_TRUE(writer.waitForFinished(120000));
  EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();

  const QMap<QString, QStringList> final = StoreRows(w + QStringLiteral("Zunt.db"));
  const QSet<int> written = LetterNumbers(final.value(QStringLiteral("Mails")));
  int previous = 0;
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString restored = dir(name + QStringLiteral("-r/"));
    const Ran r = Zunt({QStringLiteral("restore"), dir(name), restored}, runtime.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("база данных открыта и проверена"))) << r.out.toStdString();
    EXPECT_EQ(WorkspaceTree(restored), WorkspaceTree(w));
    const QMap<QString, QStringList> rows = StoreRows(restored + QStringLiteral("Zunt.db"));
    ASSERT_EQ(rows.keys(), final.keys());
    // The letters and the search index that follows them grew after the
    // copy; every other table is as it was.
    for (const QString& table : final.keys()) {
      if (table == QLatin1String("Mails") || table.startsWith(QLatin1String("search_index"))) continue;
      EXPECT_EQ(rows[table], final[table]) << table.toStdString();
    }
    // One moment: the letters 1..k recorded by then, each as it is stored,
    // no later one, none half-written; later copies hold as many or more.
    const QStringList letters = rows.value(QStringLiteral("Mails"));
    const QSet<int> numbers = LetterNumbers(letters);
    const int k = int(numbers.size());
    EXPECT_GE(k, std::max(3, previous));
    for (int i = 1; i <= k; ++i) EXPECT_TRUE(numbers.contains(i)) << i;
    for (const QString& row : letters) EXPECT_TRUE(final[QStringLiteral("Mails")].contains(row)) << row.toStdString();
    // The index was copied at the same moment: it finds those letters, no
    // more and no fewer.
    Ran found = Zunt({QStringLiteral("--workspace"), restored, QStringLiteral("search"), QStringLiteral("--all"),
                            QStringLiteral("--kind"), QStringLiteral("письмо"), QStringLiteral("Письмо")},
                           runtime.path());
    EXPECT_EQ(LetterNumbers(found.out.remove(u'[').remove(u']').split(u'\n', Qt::SkipEmptyParts)), numbers)
        << found.out.toStdString() << found.err.toStdString();
    previous = k;
  }
  EXPECT_GE(int(written.size()), previous);

  // With the writer gone, a copy is the workspace exactly.
  ASSERT_EQ(Zunt({QStringLiteral("backup"), QStringLiteral("--workspace"), w, dir(QStringLiteral("last.tar.zst"))},
                 runtime.path())
                .status,
            0);
  ASSERT_EQ(Zunt({QStringLiteral("restore"), dir(QStringLiteral("last.tar.zst")), dir(QStringLiteral("last/"))},
                 runtime.path())
                .status,
            0);
  EXPECT_EQ(WorkspaceTree(dir(QStringLiteral("last/"))), WorkspaceTree(w));
  EXPECT_EQ(StoreRows(dir(QStringLiteral("last/Zunt.db"))), final);
  // And the restored workspace is one the program works in.
  const Ran more = Zunt({QStringLiteral("--workspace"), dir(QStringLiteral("last/")), QStringLiteral("letter"),
                         QStringLiteral("incoming"), QStringLiteral("Andromeda"), QStringLiteral("Lupus"),
                         QStringLiteral("--text"), QStringLiteral("после восстановления")},
                        runtime.path());
  EXPECT_EQ(more.status, 0) << more.err.toStdString();
}

TEST(BackupProgram, AFullDiskDuringACopyLeavesNoHalfArchiveAndSaysSo) {
  test::TempFolder dir, runtime;
  const QString w = dir(QStringLiteral("w/"));
  MakeCorpusWorkspace(w, runtime.path());
  // Two megabytes that do not pack: the archive outgrows a limit the
  // store's copy stays under.
  AddNoise(w + QStringLiteral("Andromeda/big.bin"), 2, 25);
  ASSERT_LT(QFileInfo(w + QStringLiteral("Zunt.db")).size(), 1024 * 1024);

  struct Case {
    const char* what;
    qint64 limitKb;
    bool signalIgnored;  // by the shell, or left to the program
  };
  for (const Case c : {Case{"while the store is copied", 1, true}, Case{"while the archive is written", 1024, true},
                       Case{"the size-limit signal not ignored by the shell", 1024, false}}) {
    SCOPED_TRACE(c.what);
    test::TempFolder into, temporary;
    // The store's copy is made in the temporary folder, which is watched too.
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const QString archive = into(QStringLiteral("copy.tar.zst"));
    const QStringList words{QStringLiteral("--workspace"), w, QStringLiteral("backup"), archive};
    Ran r;
    if (c.signalIgnored) {
      r = Zunt(words, runtime.path(), c.limitKb);
    } else {
      QProcess p;
      p.setProcessEnvironment(ZuntEnvironment(runtime.path()));
      p.start(QStringLiteral("bash"), QStringList{QStringLiteral("-c"),
                                                 QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(c.limitKb),
                                                 QStringLiteral(ZUNT_BINARY)} + words);
      r = Finished(p);
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    }
    qunsetenv("TMPDIR");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Ошибка записи файла : \""))) << r.err.toStdString();
    if (c.limitKb > 1) EXPECT_TRUE(r.err.contains(archive)) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(QDir(into.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  }
}

// The folders of one kind the runs left in a folder.
int LeftFolders(const QString& in, const QString& prefix) {
  return int(QDir(in).entryList({prefix + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).size());
}

TEST(BackupProgram, RunsKilledMidwayLeaveNoFolderBehindTheNextRun) {
  test::TempFolder dir, runtime, temporary;
  const QString w = dir(QStringLiteral("w/"));
  MakeCorpusWorkspace(w, runtime.path());
  // Eight megabytes that do not pack keep each run long enough to be hit.
  AddNoise(w + QStringLiteral("Andromeda/big.bin"), 8, 26);
  QDir().mkpath(dir(QStringLiteral("out")));
  QDir().mkpath(dir(QStringLiteral("into")));
  QProcessEnvironment env = ZuntEnvironment(runtime.path());
  // The store's copy is made in the temporary folder.
  env.insert(QStringLiteral("TMPDIR"), temporary.path());
  const QString archive = dir(QStringLiteral("copy.tar.zst"));

  struct Case {
    const char* what;
    QStringList words;
    QString leftIn, prefix;
  };
  const Case cases[] = {
      {"backup", {QStringLiteral("--workspace"), w, QStringLiteral("backup"), dir(QStringLiteral("out/k.tar.zst"))},
       temporary.path(), QStringLiteral("zunt-backup-")},
      {"restore", {QStringLiteral("restore"), archive, dir(QStringLiteral("into/r"))}, dir(QStringLiteral("into")),
       QStringLiteral(".zunt-restore-")},
  };
  const auto run = [&](const QStringList& words, qint64 killAfterMs) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZUNT_BINARY), words);
    EXPECT_TRUE(p.waitForStarted());
    if (killAfterMs >= 0 && p.waitForFinished(int(killAfterMs))) return p.exitCode();
    if (killAfterMs >= 0) p.kill();
    EXPECT_TRUE(p.waitForFinished(120000));
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() != 0) ADD_FAILURE() << p.readAllStandardError().toStdString();
    return p.exitCode();
  };
  ASSERT_EQ(run({QStringLiteral("--workspace"), w, QStringLiteral("backup"), archive}, -1), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A whole run's time spreads the kills over it.
    QElapsedTimer whole;
    whole.start();
    QStringList once = c.words;
    once.last() += QStringLiteral("-whole");
    ASSERT_EQ(run(once, -1), 0);
    const qint64 wholeMs = whole.elapsed();
    QFile::remove(once.last());
    int mostLeft = 0;
    for (int i = 1; i <= 12; ++i) {
      run(c.words, wholeMs * i / 14);
      mostLeft = std::max(mostLeft, LeftFolders(c.leftIn, c.prefix));
    }
    // Else no kill fell while a folder was there, and the test shows nothing.
    ASSERT_GT(mostLeft, 0);
    // Past the few seconds a folder just made is spared for.
    QThread::sleep(6);
    QStringList last = c.words;
    last.last() += QStringLiteral("-last");
    EXPECT_EQ(run(last, -1), 0);
    EXPECT_EQ(LeftFolders(c.leftIn, c.prefix), 0);
  }
  // A killed copy leaves no part of an archive either.
  for (const QString& name : QDir(dir(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    EXPECT_TRUE(name == QLatin1String("k.tar.zst") || name == QLatin1String("k.tar.zst-last")) << name.toStdString();
}

TEST(BackupProgram, TheVerbsSayWhatTheyFoundAndEndWithTheirStatus) {
  test::TempFolder dir, runtime;
  const QString w = dir(QStringLiteral("w/"));
  MakeCorpusWorkspace(w, runtime.path());
  const QString archive = dir(QStringLiteral("copy.zip"));
  Ran r = Zunt({QStringLiteral("backup"), archive, QStringLiteral("--workspace"), w}, runtime.path());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  r = Zunt({QStringLiteral("backup"), QStringLiteral("--verify"), archive}, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("Резервная копия \"%1\" цела : файлов ").arg(archive)))
      << r.out.toStdString();

  // A file of the copy changed: the check names the archive and the entry.
  const QString changed = dir(QStringLiteral("changed.tar.zst"));
  QList<Entry> entries{{"workspace/Zunt.ini", "[COMMON]\r\n"}};
  QByteArray list = ManifestOf(entries);
  entries[0].content = "[COMMON]\r\nX";
  entries.append({"manifest.json", list.replace("\"size\": 10", "\"size\": 11")});
  Pack(changed, entries);
  r = Zunt({QStringLiteral("backup"), QStringLiteral("--verify"), changed}, runtime.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Резервная копия \"%1\" повреждена или не годится : запись \"workspace/Zunt.ini\" — "
                                  "SHA-256 не совпадает с описью\n")
                       .arg(changed));
  r = Zunt({QStringLiteral("restore"), changed, dir(QStringLiteral("r"))}, runtime.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(dir.Exists(QStringLiteral("r")));

  // Never over a workspace.
  r = Zunt({QStringLiteral("restore"), archive, w}, runtime.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Каталог \"%1\" не пуст : копия восстанавливается только в пустой или новый каталог\n")
                       .arg(QDir::cleanPath(w)));
  // The folder is the second word; without it the command is wrong.
  r = Zunt({QStringLiteral("restore"), archive}, runtime.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("restore ФАЙЛ КАТАЛОГ"))) << r.err.toStdString();
  r = Zunt({QStringLiteral("backup"), QStringLiteral("--verify"), dir(QStringLiteral("none.zip"))}, runtime.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.contains(dir(QStringLiteral("none.zip")))) << r.err.toStdString();
}

}  // namespace
}  // namespace zunt
