/*
 * Compares the folder listing and its sort order with QDir, which serves as the reference: the
 * expected names are read from it at run time instead of being written out. A helper fills a
 * temporary folder with files, folders, hidden entries, links and a pipe. The filter checks sort
 * both sides first, so the order of the raw listing does not matter there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "app/folder_listing.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

// A folder with one entry of every kind the listings tell apart.
void MakeEveryKind(test::TempFolder& dir) {
  for (const char* name : {"b.rep", "A.rep", "a.REP", ".hidden.rep", "Zeta", "ж.rep"})
    dir.Write(QString::fromUtf8(name), "x");
  dir.MakeFolder(QStringLiteral("Folder"));
  dir.MakeFolder(QStringLiteral(".hiddenFolder"));
  // Relative link targets are resolved from the link's own folder, so they hold wherever the
  // temporary folder lies. ASSERT macros return from the function, which is why this helper must
  // be void.
  ASSERT_EQ(::symlink("b.rep", QFile::encodeName(dir(QStringLiteral("toFile"))).constData()), 0);
  ASSERT_EQ(::symlink("Folder", QFile::encodeName(dir(QStringLiteral("toFolder"))).constData()), 0);
  // QDir counts a broken link and a pipe as system entries, so these two separate Files from
  // FilesAndSystem.
  ASSERT_EQ(::symlink("missing", QFile::encodeName(dir(QStringLiteral("broken"))).constData()), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir(QStringLiteral("pipe"))).constData(), 0600), 0);
}

QStringList Sorted(QStringList names) {
  names.sort();
  return names;
}

// Each listing names exactly what QDir lists with the filters it stands for.
TEST(FolderEntryNames, ListsWhatQDirListsForEachFilter) {
  test::TempFolder dir;
  MakeEveryKind(dir);
  const QDir::Filters base = QDir::NoDotAndDotDot;
  const struct {
    ListedEntries which;
    ListedHidden hidden;
    QDir::Filters filters;
  } cases[] = {
      {ListedEntries::All, ListedHidden::Include, base | QDir::AllEntries | QDir::Hidden | QDir::System},
      {ListedEntries::Files, ListedHidden::Skip, base | QDir::Files},
      {ListedEntries::Files, ListedHidden::Include, base | QDir::Files | QDir::Hidden},
      {ListedEntries::FilesAndSystem, ListedHidden::Include, base | QDir::Files | QDir::Hidden | QDir::System},
      {ListedEntries::FilesAndSystem, ListedHidden::Skip, base | QDir::Files | QDir::System},
  };
  for (const auto& c : cases) {
    const QStringList expected = QDir(dir.path()).entryList(c.filters, QDir::NoSort);
    EXPECT_EQ(Sorted(FolderEntryNames(dir.path(), c.which, c.hidden)), Sorted(expected)) << int(c.filters);
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(expected.isEmpty());
  }
}

TEST(FolderEntryNames, IsEmptyForAFolderThatIsNotThere) {
  test::TempFolder dir;
  // A missing folder gives an empty list and no error, so the result alone does not tell it from
  // an empty folder.
  EXPECT_TRUE(FolderEntryNames(dir(QStringLiteral("none")), ListedEntries::All, ListedHidden::Include).isEmpty());
}

// The order QDir::Name | QDir::IgnoreCase gives, names differing only in
// case in their own order.
TEST(SortIgnoringCase, SortsAsQDirDoesByName) {
  test::TempFolder dir;
  // Digits are compared as characters, so 10.rep comes before 9.rep.
  for (const char* name : {"b.rep", "A.rep", "_x", "Zeta", "ж.rep", "Ж1.rep", "10.rep", "9.rep", "a-b", "aB"})
    dir.Write(QString::fromUtf8(name), "x");
  QStringList names = FolderEntryNames(dir.path(), ListedEntries::Files, ListedHidden::Skip);
  SortIgnoringCase(names);
  EXPECT_EQ(names, QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
  // Without case, a.rep and A.rep tie ahead of B.rep. The tie is settled by character code, A
  // being 65 and a 97, so the input order does not show through.
  QStringList same{QStringLiteral("a.rep"), QStringLiteral("B.rep"), QStringLiteral("A.rep")};
  SortIgnoringCase(same);
  EXPECT_EQ(same, (QStringList{QStringLiteral("A.rep"), QStringLiteral("a.rep"), QStringLiteral("B.rep")}));
  EXPECT_TRUE(ListedBefore(QStringLiteral("A.rep"), QStringLiteral("a.rep")));
  EXPECT_FALSE(ListedBefore(QStringLiteral("b"), QStringLiteral("A")));
}

}  // namespace
}  // namespace zunt
