/*
 * Runs the folder, name, mask and copy helpers and checks both what they return and what is left
 * in a real temporary folder. One rule runs through the disk cases: a path that names an existing
 * entry in another letter case means that entry, so names are created in one spelling and asked
 * for in another. The tests need a file system that tells case apart, because some checks expect
 * the other spelling to be absent.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/case_paths.h"
#include "app/errors.h"
#include "app/file_masks.h"
#include "app/file_routines.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

TEST(ForceFolders, CreatesTheMissingChainAndIgnoresWhatExists) {
  test::TempFolder dir;
  dir.MakeFolder(QStringLiteral("P"));
  const QString path = dir(QStringLiteral("P/G/R/!!ORD/"));
  ForceFolders(path);
  EXPECT_TRUE(QFileInfo(path).isDir());
  ForceFolders(path);
  EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(ForceFolders, FollowsExistingFoldersOfOtherCaseAndStopsAtDoubleSlash) {
  test::TempFolder dir;
  dir.MakeFolder(QStringLiteral("Game/RACE"));
  // Both parents are matched to Game and RACE and only !!SYS is made; using the given spelling
  // would start a second tree beside the first.
  ForceFolders(dir(QStringLiteral("GAME/race/!!SYS")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Game/RACE/!!SYS")));
  EXPECT_FALSE(dir.Exists(QStringLiteral("GAME")));
  // The empty part between the slashes ends the walk: a is made, b is not, and no error is raised.
  ForceFolders(dir(QStringLiteral("a//b")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("a")));
  EXPECT_FALSE(dir.Exists(QStringLiteral("a/b")));
}

TEST(NormalizeFolderPath, TrimsAddsSlashUpperCasesAndFindsExistingEntries) {
  test::TempFolder dir;
  dir.MakeFolder(QStringLiteral("Notes"));
  QString path = QStringLiteral(" ") + dir(QStringLiteral("notes"));
  EXPECT_TRUE(NormalizeFolderPath(path));
  EXPECT_EQ(path, dir(QStringLiteral("Notes/")));
  // No sub exists, so that part comes out in upper case, while Notes keeps its disk spelling.
  QString missing = dir(QStringLiteral("Notes/sub"));
  EXPECT_TRUE(NormalizeFolderPath(missing));
  EXPECT_EQ(missing, dir(QStringLiteral("Notes/SUB/")));
  // Empty stays empty: an added slash would turn it into the root folder.
  QString empty;
  EXPECT_TRUE(NormalizeFolderPath(empty));
  EXPECT_TRUE(empty.isEmpty());
  // A false return does not mean an untouched string: the refused relative path is still rewritten
  // in place.
  QString relative = QStringLiteral("rel");
  EXPECT_FALSE(NormalizeFolderPath(relative));
  EXPECT_EQ(relative, QStringLiteral("REL/"));
}

TEST(UniqueFileName, NumbersTakenNames) {
  test::TempFolder dir;
  const QString free = dir(QStringLiteral("012-Race012.rep"));
  EXPECT_EQ(UniqueFileName(free), free);
  dir.Write(QStringLiteral("012-Race012.rep"), "");
  dir.Write(QStringLiteral("012-race012-1.REP"), "");  // taken whatever its case
  // The plain name and -1 are taken, so the count reaches -2. The number goes before the
  // extension, and the spelling asked for is kept.
  EXPECT_EQ(UniqueFileName(free), dir(QStringLiteral("012-Race012-2.rep")));
  dir.Write(QStringLiteral("noext"), "");
  EXPECT_EQ(UniqueFileName(dir(QStringLiteral("noext"))), dir(QStringLiteral("noext-1")));
}

TEST(CopyOneFile, CopiesAndRefusesTheSameFile) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("a.rep"), "report");
  dir.Write(QStringLiteral("empty.rep"), "");
  // A.REP resolves to a.rep itself; opening it as the target could empty the source, so the copy
  // is refused.
  EXPECT_FALSE(CopyOneFile(dir(QStringLiteral("a.rep")), dir(QStringLiteral("A.REP"))));
  EXPECT_EQ(dir.Read(QStringLiteral("a.rep")), QByteArray("report"));
  EXPECT_FALSE(CopyOneFile(dir(QStringLiteral("none.rep")), dir(QStringLiteral("b.rep"))));
  EXPECT_FALSE(dir.Exists(QStringLiteral("b.rep")));
  // Blanks around either path are trimmed, here one before the source and one after the target. An
  // empty source still counts as copied.
  EXPECT_TRUE(CopyOneFile(QStringLiteral(" ") + dir(QStringLiteral("empty.rep")), dir(QStringLiteral("e.rep "))));
  EXPECT_TRUE(dir.Exists(QStringLiteral("e.rep")));
  EXPECT_EQ(dir.Read(QStringLiteral("e.rep")), QByteArray());
}

TEST(CopyOneFile, ReplacesTheTargetWholeAndKeepsBigFilesIntact) {
  test::TempFolder dir;
  QByteArray big;
  // 7 and 256 share no factor, so the pattern passes through all 256 byte values, zero and line
  // ends included, before it repeats.
  for (int i = 0; i < 100000; ++i) big.append(char(i * 7));
  dir.Write(QStringLiteral("big"), big);
  dir.Write(QStringLiteral("sub/Target"), "old content that is longer");
  EXPECT_TRUE(CopyOneFile(dir(QStringLiteral("big")), dir(QStringLiteral("sub/target"))));
  EXPECT_EQ(dir.Read(QStringLiteral("sub/Target")), big);
  EXPECT_FALSE(dir.Exists(QStringLiteral("sub/target")));
}

TEST(CopyOneFile, UnwritableTargetIsAnError) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("a"), "x");
  dir.Write(QStringLiteral("file"), "");
  // A plain file cannot hold b, so the target cannot be created. That throws, whereas a missing
  // source just returns false.
  EXPECT_THROW(CopyOneFile(dir(QStringLiteral("a")), dir(QStringLiteral("file/b"))), FileError);
  dir.Write(QStringLiteral("ro"), "keep");
  // Permission bits do not hold back root, so this check counts on an ordinary user.
  QFile::setPermissions(dir(QStringLiteral("ro")), QFileDevice::ReadOwner);
  EXPECT_THROW(CopyOneFile(dir(QStringLiteral("a")), dir(QStringLiteral("ro"))), FileError);
  EXPECT_EQ(dir.Read(QStringLiteral("ro")), QByteArray("keep"));
}

TEST(FileMasks, MatchWithoutCase) {
  // The whole name has to match: *a*b takes xaxxb but not xaxxbc. A question mark stands for
  // exactly one character, square brackets are literal, and a final .* also accepts a name with no
  // extension, so galrep.* matches galrep and *.* matches noext. Ignoring case covers Cyrillic
  // too.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.rep", "Race.REP", true},      {"*.rep", "race.rep.bak", false}, {"galrep.*", "GalRep.012", true},
      {"galrep.*", "galrep", true},     {"*.*", "noext", true},          {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},       {"*.zip", "архив.ZIP", true},    {"a[1].zip", "a[1].zip", true},
      {"*a*b", "xaxxb", true},          {"*a*b", "xaxxbc", false},       {"Отчет*", "отчет 5", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MaskMatches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.match)
        << c.pattern << " " << c.name;
}

TEST(MatchingFiles, CopyAndDeleteByMask) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("Import/a.ZIP"), "a");
  dir.Write(QStringLiteral("Import/b.zip"), "b");
  dir.Write(QStringLiteral("Import/.hidden.zip"), "h");
  dir.Write(QStringLiteral("Import/c.rep"), "c");
  dir.MakeFolder(QStringLiteral("Import/folder.zip"));
  dir.MakeFolder(QStringLiteral("Zip"));
  // Only a.ZIP and b.zip are copied: the hidden file is skipped, and folder.zip fits the mask but
  // is a folder.
  EXPECT_EQ(CopyMatchingFiles(dir(QStringLiteral("import/*.zip")), dir(QStringLiteral("Zip/"))), 2);
  EXPECT_EQ(dir.Read(QStringLiteral("Zip/a.ZIP")), QByteArray("a"));
  EXPECT_FALSE(dir.Exists(QStringLiteral("Zip/.hidden.zip")));
  // Deleting gives 3 because, unlike copying, it takes the hidden file as well; the folder stays.
  EXPECT_EQ(DeleteMatchingFiles(dir(QStringLiteral("Import/*.zip"))), 3);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Import/c.rep")));
  EXPECT_TRUE(dir.Exists(QStringLiteral("Import/folder.zip")));
  EXPECT_EQ(DeleteMatchingFiles(dir(QStringLiteral("Import/*.zip"))), 0);
}

TEST(FollowDriveLetter, OnlyDriveLetterPathsFollow) {
  EXPECT_EQ(FollowDriveLetter(QStringLiteral("D:\\GComm\\GComm.exe"), true, QStringLiteral("E:\\Zunt\\")),
            QStringLiteral("E:\\GComm\\GComm.exe"));
  EXPECT_EQ(FollowDriveLetter(QStringLiteral("D:\\G.exe"), false, QStringLiteral("E:\\Zunt\\")),
            QStringLiteral("D:\\G.exe"));
  // With no drive letter to replace, the path comes back unchanged even though the flag is set.
  EXPECT_EQ(FollowDriveLetter(QString(), true, QStringLiteral("E:\\")), QString());
  EXPECT_EQ(FollowDriveLetter(QStringLiteral("/opt/gcomm/GComm.exe"), true, QStringLiteral("/home/u/Zunt/")),
            QStringLiteral("/opt/gcomm/GComm.exe"));
}

// A name not on disk as given is found in another case among every entry of
// the folder, hidden ones and folders too, and stays as given when none
// matches or the folder cannot be listed.
TEST(ResolveEntryName, FindsAnyEntryInAnotherCase) {
  test::TempFolder dir;
  dir.Write(QStringLiteral(".Hidden"), "h");
  dir.Write(QStringLiteral("Отчет.rep"), "r");
  dir.MakeFolder(QStringLiteral("!!Orders"));
  // The empty folder stands for the temporary folder itself. The last row asks in a folder that
  // does not exist, so .hidden is not corrected to .Hidden.
  const struct {
    const char* folder;
    const char* name;
    const char* spelt;
  } cases[] = {
      {"", ".hidden", ".Hidden"},     {"", "!!ORDERS", "!!Orders"}, {"", "отчет.REP", "Отчет.rep"},
      {"", "missing", "missing"},     {"nowhere", ".hidden", ".hidden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveEntryName(dir(QString::fromUtf8(c.folder)), QString::fromUtf8(c.name)), QString::fromUtf8(c.spelt));
  }
}

// A folder listed once spells names as ResolveEntryName finds them on disk,
// and keeps doing so as the caller adds the names it writes.
TEST(FolderNames, SpellsNamesAsTheDiskHasThem) {
  test::TempFolder dir;
  for (const char* name : {"Letter.TXT", "exact.txt", "EXACT.txt", "Other.txt", "OTHER.TXT"})
    dir.Write(QString::fromLatin1(name), "x");
  FolderNames names(dir.path());
  const struct {
    const char* name;
    const char* spelt;
  } cases[] = {
      {"letter.txt", "Letter.TXT"}, {"LETTER.txt", "Letter.TXT"}, {"Letter.TXT", "Letter.TXT"},
      {"exact.txt", "exact.txt"},   {"EXACT.txt", "EXACT.txt"},   {"new.txt", "new.txt"},
      {"other.txt", nullptr},  // two spellings on disk and none exact: the one ResolveEntryName takes
      {"", ""},                     {".", "."},                   {"..", ".."},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromLatin1(c.name);
    SCOPED_TRACE(c.name);
    // Which of Other.txt and OTHER.TXT wins is left open; the test only demands that the listed
    // and the direct lookup choose the same one.
    const QString expected = c.spelt ? QString::fromLatin1(c.spelt) : ResolveEntryName(dir.path(), name);
    EXPECT_EQ(names.Spelling(name), expected);
    EXPECT_EQ(ResolveEntryName(dir.path(), name), expected);
  }
  // No such file is written: Add changes the object's own names, so the caller has to keep them in
  // step with the disk.
  names.Add(QStringLiteral("New.txt"));
  EXPECT_EQ(names.Spelling(QStringLiteral("NEW.TXT")), QStringLiteral("New.txt"));
  EXPECT_EQ(names.Spelling(QStringLiteral("New.txt")), QStringLiteral("New.txt"));
  // Removal ignores case as well: new.txt drops New.txt, and NEW.TXT is then unknown and comes
  // back as given.
  names.Remove(QStringLiteral("new.txt"));
  EXPECT_EQ(names.Spelling(QStringLiteral("NEW.TXT")), QStringLiteral("NEW.TXT"));
}

}  // namespace
}  // namespace zunt
