#include "app/atomic_file.h"

#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>

#include <gtest/gtest.h>

#include "app/errors.h"
#include "app/file_routines.h"
#include "app/ini_file.h"
#include "support/full_disk.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

QStringList AllEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A settings file of many sections, as years of play make it.
QByteArray BigIni() {
  QByteArray text;
  for (int i = 0; i < 400; ++i) text += "[Game" + QByteArray::number(i) + "]\r\nDateTurn=2001-01-15\r\nPassword=x\r\n";
  return text;
}

struct Writer {
  const char* title;
  QString target;  // the file name written
  std::function<void(const QString& source, const QString& target)> write;
};

std::vector<Writer> Writers() {
  return {
      {"whole content", QStringLiteral("report.rep"),
       [](const QString&, const QString& target) { WriteFileAtomically(target, QByteArray(600 * 1024, 'n')); }},
      {"copy", QStringLiteral("report.rep"),
       [](const QString& source, const QString& target) { CopyOneFile(source, target); }},
      {"a file known to be new", QStringLiteral("fresh.txt"),
       [](const QString&, const QString& target) {
         WriteFileAtomically(target, QByteArray(600 * 1024, 'n'), FileAccess::OwnerOnly, Durability::Synced, Target::New);
       }},
      {"settings", QStringLiteral("Zunt.ini"),
       [](const QString&, const QString& target) {
         WriteIniString(target, QStringLiteral("Layout"), QStringLiteral("Width"), QString(600 * 1024, u'w'));
       }},
  };
}

// The files written and the copy's source (kept in another folder).
void LayOut(const QString& folder, const test::TempFolder& other) {
  QFile report(folder + QStringLiteral("report.rep")), ini(folder + QStringLiteral("Zunt.ini"));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly) && ini.open(QIODevice::WriteOnly));
  report.write("the old report\r\n");
  ini.write(BigIni());
  other.Write(QStringLiteral("source.rep"), QByteArray(600 * 1024, 's'));
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A write that does not fit: the error names the file and says why, the old
// file is as it was, and nothing half-written is left beside it. Once past
// a file-size limit (EFBIG, for any user), once on a full disk (ENOSPC).
TEST(AtomicFile, AWriteThatDoesNotFitKeepsTheOldFileAndSaysWhy) {
  for (const bool smallDisk : {false, true}) {
    for (const Writer& w : Writers()) {
      SCOPED_TRACE(std::string(w.title) + (smallDisk ? " on a full disk" : " past a size limit"));
      const test::TempFolder dir, other;
      const test::SmallDisk disk(512 * 1024);
      if (smallDisk && !disk.mounted()) GTEST_SKIP() << "a small disk needs root";
      const QString folder = smallDisk ? disk.path() : dir.path();
      LayOut(folder, other);
      const QString target = folder + w.target;
      const QByteArray before = ReadFile(target);
      const QStringList entries = AllEntries(folder);
      std::unique_ptr<test::FileSizeLimit> limit;
      if (!smallDisk) limit = std::make_unique<test::FileSizeLimit>(256 * 1024);
      try {
        w.write(other("source.rep"), target);
        ADD_FAILURE() << "no error";
      } catch (const FileError& e) {
        EXPECT_EQ(e.text(), WriteErrorText(target, smallDisk ? QStringLiteral("Нет места на диске") : SystemErrorText(EFBIG)))
            << e.text().toStdString();
      }
      limit.reset();
      EXPECT_EQ(ReadFile(target), before);
      EXPECT_EQ(AllEntries(folder), entries);
    }
  }
}

TEST(AtomicFile, ModesArePrivateForSecretsAndKeptOtherwise) {
  const test::TempFolder dir;
  auto mode = [&](const char* name) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(dir(name)).constData(), &st), 0);
    return st.st_mode & 0777;
  };
  dir.Write("secret.ini", "old");
  ::chmod(QFile::encodeName(dir("secret.ini")).constData(), 0644);
  WriteFileAtomically(dir("secret.ini"), "password", FileAccess::OwnerOnly);
  EXPECT_EQ(mode("secret.ini"), 0600u);

  dir.Write("shared.txt", "old");
  ::chmod(QFile::encodeName(dir("shared.txt")).constData(), 0640);
  WriteFileAtomically(dir("shared.txt"), "new");
  EXPECT_EQ(mode("shared.txt"), 0640u);

  const mode_t mask = ::umask(027);
  WriteFileAtomically(dir("fresh.txt"), "new");
  ::umask(mask);
  EXPECT_EQ(mode("fresh.txt"), 0640u);
}

// A file its writer knows to be new is named only once whole, with its
// mode; one made under that name meanwhile is replaced as any target, or
// refused when it is read-only; nothing is left beside it either way.
TEST(AtomicFile, AFileKnownToBeNewIsNamedWholeOrReplacesOneMadeMeanwhile) {
  const struct {
    const char* title;
    const char* before;  // nullptr: none
    bool readOnly;
    bool written;
  } cases[] = {{"a free name", nullptr, false, true},
               {"a file made meanwhile", "old", false, true},
               {"a read-only file made meanwhile", "old", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const test::TempFolder dir;
    const QString target = dir("letter.txt");
    if (c.before) dir.Write("letter.txt", c.before);
    if (c.readOnly) ::chmod(QFile::encodeName(target).constData(), 0444);
    AtomicFile file(target, FileAccess::OwnerOnly, Durability::SyncedLater, Target::New);
    file.Write(QByteArray("new text"));
    EXPECT_EQ(AllEntries(dir.path()), c.before ? QStringList{QStringLiteral("letter.txt")} : QStringList());
    if (c.written) {
      file.Commit();
      EXPECT_EQ(ReadFile(target), QByteArray("new text"));
      struct stat st {};
      EXPECT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    } else {
      try {
        file.Commit();
        ADD_FAILURE() << "no error";
      } catch (const FileError& e) {
        EXPECT_EQ(e.text(), WriteErrorText(target, QStringLiteral("Файл только для чтения")));
      }
      EXPECT_EQ(ReadFile(target), QByteArray(c.before));
    }
    EXPECT_EQ(AllEntries(dir.path()), QStringList{QStringLiteral("letter.txt")});
  }
}

// Killed in the middle of a write: the old file is whole, and what is left
// is a hidden file every list of the program passes over.
TEST(AtomicFile, AKillInTheMiddleLeavesTheOldFileWhole) {
  const test::TempFolder dir;
  dir.Write("Zunt.ini", BigIni());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file(dir("Zunt.ini"));
    file.Write(QByteArray(100 * 1024, 'x'));
    ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(dir.Read("Zunt.ini"), BigIni());
  const QStringList entries = AllEntries(dir.path());
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[1], QStringLiteral("Zunt.ini"));
  EXPECT_TRUE(IsUnfinishedWriteName(entries[0])) << entries[0].toStdString();
}

// Files written to be synced later reach the disk together, a few synced
// each, many by one sync of their disk; what cannot be synced (gone since)
// is named in the error: the file, or among many its folder.
TEST(SyncWrittenFiles, SyncsEveryFileAndNamesWhatCannotBe) {
  for (const int count : {3, 40}) {
    SCOPED_TRACE(count);
    test::TempFolder dir;
    dir.MakeFolder(QStringLiteral("a"));
    dir.MakeFolder(QStringLiteral("b"));
    QStringList paths;
    for (int i = 0; i < count; ++i) {
      paths << dir((i % 2 ? QStringLiteral("b/") : QStringLiteral("a/")) + QString::number(i) + QStringLiteral(".txt"));
      WriteFileAtomically(paths.last(), QByteArray::number(i), FileAccess::Default, Durability::SyncedLater);
    }
    EXPECT_NO_THROW(SyncWrittenFiles(paths));
    EXPECT_NO_THROW(SyncWrittenFiles({}));
    EXPECT_EQ(ReadFile(paths[2]), QByteArray("2"));
    ASSERT_TRUE(QDir(dir(QStringLiteral("b"))).removeRecursively());
    const QString named = count < 16 ? paths[1] : dir(QStringLiteral("b"));
    try {
      SyncWrittenFiles(paths);
      ADD_FAILURE() << "no error for a folder gone";
    } catch (const FileError& e) {
      EXPECT_EQ(e.text(), WriteErrorText(named, SystemErrorText(ENOENT)));
    }
  }
}

}  // namespace
}  // namespace zunt

namespace zunt {
namespace {

// The walk a window takes a few folders at a time removes what the whole
// walk removes, in the same order, and no deeper than its depth; a player's
// file of a like name stays.
TEST(UnfinishedWrites, AWalkInStepsRemovesWhatTheWholeWalkRemoves) {
  const QStringList half{QStringLiteral(".zunt-a1.part"), QStringLiteral("G/.zunt-b2.part"),
                         QStringLiteral("G/Lyra/.zunt-c3.part"), QStringLiteral("G/Lyra/!!SYS/.zunt-d4.part"),
                         QStringLiteral("H/Vega/.zunt-e5.part")};
  const QStringList kept{QStringLiteral("G/Lyra/!!SYS/deeper/.zunt-f6.part"), QStringLiteral("G/zunt-notes.part"),
                         QStringLiteral("G/Lyra/.zunt-notes.txt")};
  QStringList removedWhole;
  for (const int folders : {0, 1, 2, 1000}) {
    SCOPED_TRACE(folders);
    test::TempFolder dir;
    for (const QString& name : half + kept) dir.Write(name, "x");
    QStringList removed;
    if (folders == 0) {
      removed = RemoveUnfinishedWrites(dir.path(), 3);
    } else {
      UnfinishedWritesWalk walk(dir.path(), 3);
      int steps = 1;
      while (!walk.Step(folders)) ++steps;
      EXPECT_TRUE(walk.Done());
      if (folders == 1) EXPECT_GE(steps, 6);  // a folder a step
      removed = walk.Removed();
    }
    removed.replaceInStrings(dir.path(), QString());
    if (folders == 0) removedWhole = removed;
    EXPECT_EQ(removed, removedWhole);
    EXPECT_EQ(removed.size(), half.size());
    for (const QString& name : half) EXPECT_FALSE(dir.Exists(name)) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(dir.Exists(name)) << name.toStdString();
  }
}

}  // namespace
}  // namespace zunt
