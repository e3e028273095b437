#include "app/claimed_temp_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <optional>

#include "support/temp_folder.h"

namespace zunt {
namespace {

QStringList Entries(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  names.sort();
  return names;
}

// Two runs at once must not take each other's folder; only one whose maker
// is gone goes, and only when it is of that kind, this user's and a folder.
TEST(ClaimedTempFolder, OnlyAFolderNobodyHoldsIsRemovedByTheNextOne) {
  test::TempFolder dir;
  const QString prefix = QStringLiteral("zunt-backup-");
  std::optional<ClaimedTempFolder> held(std::in_place, dir.path(), prefix);
  ASSERT_TRUE(held->isValid()) << held->errorString().toStdString();
  QString left;
  {
    ClaimedTempFolder killed(dir.path(), prefix);
    ASSERT_TRUE(killed.isValid());
    // As a killed run leaves it: let go of, with files in it.
    killed.setAutoRemove(false);
    left = QDir(killed.path()).dirName();
    QFile f(killed.filePath(QStringLiteral("Zunt.db")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QDir(dir.path()).mkdir(QStringLiteral("zunt-backup-other"));   // not of its making: no six letters
  QDir(dir.path()).mkdir(QStringLiteral("zunt-backup-XXXXXXY"));  // nor here
  QDir().mkpath(dir(QStringLiteral("aside/zunt-backup-abcdef")));
  ASSERT_TRUE(QFile::link(dir(QStringLiteral("aside/zunt-backup-abcdef")), dir(QStringLiteral("zunt-backup-linked"))));
  // A folder only just made is not yet held by its maker.
  EXPECT_EQ(RemoveLeftTempFolders(dir.path(), prefix), 0);
  EXPECT_TRUE(Entries(dir.path()).contains(left));

  QThread::sleep(6);
  QDir(dir.path()).mkdir(QStringLiteral("zunt-backup-fresh1"));
  const QString heldName = QDir(held->path()).dirName();
  {
    ClaimedTempFolder next(dir.path(), prefix);
    ASSERT_TRUE(next.isValid());
    QStringList expected{QStringLiteral("aside"),
                         heldName,
                         QDir(next.path()).dirName(),
                         QStringLiteral("zunt-backup-XXXXXXY"),
                         QStringLiteral("zunt-backup-fresh1"),
                         QStringLiteral("zunt-backup-linked"),
                         QStringLiteral("zunt-backup-other")};
    expected.sort();
    EXPECT_EQ(Entries(dir.path()), expected);
  }
  EXPECT_TRUE(QDir(dir(QStringLiteral("aside/zunt-backup-abcdef"))).exists());
  // The one held stays whole until its maker ends.
  held.reset();
  EXPECT_FALSE(QDir(dir.path()).exists(heldName));
}

}  // namespace
}  // namespace zunt
