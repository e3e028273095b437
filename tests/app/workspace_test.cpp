#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>

#include "app/errors.h"
#include "app/folder_names.h"
#include "app/workspace.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

TEST(FolderNames, RefusesNamesThatCouldNameAPath) {
  const QString bad[] = {QString(), QStringLiteral("   "), QStringLiteral("."), QStringLiteral(" .. "),
                         QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("C:x"),
                         QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("../etc")};
  for (const QString& name : bad) {
    EXPECT_FALSE(IsValidFolderName(name)) << name.toStdString();
    EXPECT_THROW(CheckedFolderName(name), MyInvalid) << name.toStdString();
  }
  const QString good[] = {QStringLiteral("Alpha"), QStringLiteral("Игра №1"), QStringLiteral("..."),
                          QStringLiteral("a.b"), QStringLiteral("O'Neil \"X\"")};
  for (const QString& name : good) EXPECT_TRUE(IsValidFolderName(name)) << name.toStdString();
}

TEST(Workspace, BuildsGameAndRaceFoldersFromTrimmedNames) {
  test::TempFolder dir;
  const Workspace ws(dir.path());
  EXPECT_EQ(ws.ProgramFolder(), dir.path());
  EXPECT_EQ(ws.GameFolder(QStringLiteral("  Alpha ")), dir.path() + QStringLiteral("Alpha/"));
  EXPECT_EQ(ws.GameSettingsFile(QStringLiteral(" Alpha ")), dir.path() + QStringLiteral("Alpha/Alpha.ini"));
  EXPECT_EQ(ws.RaceFolder(QStringLiteral("Alpha"), QStringLiteral(" Орки ")),
            dir.path() + QStringLiteral("Alpha/Орки/"));
}

TEST(Workspace, FindsExistingEntriesWhateverTheirCase) {
  test::TempFolder dir;
  dir.MakeFolder(QStringLiteral("ALPHA/орки"));
  dir.Write(QStringLiteral("ALPHA/alpha.INI"), "");
  dir.MakeFolder(QStringLiteral("!!import"));
  const Workspace ws(dir.path());
  EXPECT_EQ(ws.GameFolder(QStringLiteral("Alpha")), dir.path() + QStringLiteral("ALPHA/"));
  EXPECT_EQ(ws.RaceFolder(QStringLiteral("alpha"), QStringLiteral("Орки")),
            dir.path() + QStringLiteral("ALPHA/орки/"));
  EXPECT_EQ(ws.GameSettingsFile(QStringLiteral("Alpha")), dir.path() + QStringLiteral("ALPHA/alpha.INI"));
  EXPECT_EQ(ws.ProgramSubFolder(kImportFolder), dir.path() + QStringLiteral("!!import/"));
}

TEST(Workspace, BadNamesNeverBecomePaths) {
  test::TempFolder dir;
  const Workspace ws(dir.path() + QStringLiteral("ws"));
  EXPECT_THROW(ws.GameFolder(QStringLiteral("..")), MyInvalid);
  EXPECT_THROW(ws.RaceFolder(QStringLiteral("Alpha"), QStringLiteral("../../x")), MyInvalid);
  EXPECT_THROW(ws.RaceFolder(QStringLiteral("/etc"), QStringLiteral("x")), MyInvalid);
  EXPECT_THROW(ws.GameSettingsFile(QStringLiteral("")), MyInvalid);
  try {
    ws.GameFolder(QStringLiteral("a/b"));
  } catch (const MyInvalid& e) {
    EXPECT_EQ(e.text(), InvalidFolderNameText(QStringLiteral("a/b")));
    EXPECT_TRUE(e.text().contains(QStringLiteral("\"a/b\"")));
  }
}

TEST(Workspace, ChoosesTheProgramFolder) {
  test::TempFolder dir;
  dir.MakeFolder(QStringLiteral("bin"));
  dir.MakeFolder(QStringLiteral("old"));
  dir.Write(QStringLiteral("old/GAMES.dbf"), "");
  dir.MakeFolder(QStringLiteral("ini"));
  dir.Write(QStringLiteral("ini/zunt.ini"), "");
  const QString home = dir(QStringLiteral("home"));
  EXPECT_EQ(ChooseProgramFolder(dir(QStringLiteral("given")), dir(QStringLiteral("old")), home),
            dir(QStringLiteral("given/")));
  EXPECT_EQ(ChooseProgramFolder(std::nullopt, dir(QStringLiteral("old")), home), dir(QStringLiteral("old/")));
  EXPECT_EQ(ChooseProgramFolder(std::nullopt, dir(QStringLiteral("ini")), home), dir(QStringLiteral("ini/")));
  EXPECT_EQ(ChooseProgramFolder(std::nullopt, dir(QStringLiteral("bin")), home), home + QStringLiteral("/Zunt/"));
}

TEST(Workspace, CreatesTheFourProgramFolders) {
  test::TempFolder dir;
  const Workspace ws(dir(QStringLiteral("new")));
  CreateProgramFolders(ws);
  for (const char* name : {"!!Import", "!!Export", "!ZIP", "!ANY"})
    EXPECT_TRUE(QFileInfo(dir(QStringLiteral("new/")) + QString::fromUtf8(name)).isDir()) << name;
  // Made here, it is the player's alone; one that existed keeps its mode.
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir(QStringLiteral("new"))).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::chmod(QFile::encodeName(dir(QStringLiteral("new"))).constData(), 0750), 0);
  CreateProgramFolders(ws);
  ASSERT_EQ(::stat(QFile::encodeName(dir(QStringLiteral("new"))).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
}

}  // namespace
}  // namespace zunt
