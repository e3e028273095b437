/*
 * Checks how game and race names become folders of the workspace, and which names are refused on
 * the way. The name rules come first: a name must be a plain folder name and must not be one the
 * program uses itself. The Workspace tests then show that the path builders apply these rules,
 * trim names and prefer an existing entry whatever its case. The last tests cover the choice of
 * the program folder and the creation of its subfolders.
 */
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
  // Names are judged after trimming, so " .. " counts as "..". Separators of both styles, the
  // drive colon and a NUL inside the name are refused as well.
  const QString bad[] = {QString(), QStringLiteral("   "), QStringLiteral("."), QStringLiteral(" .. "),
                         QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("C:x"),
                         QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("../etc")};
  for (const QString& name : bad) {
    EXPECT_FALSE(IsValidFolderName(name)) << name.toStdString();
    EXPECT_THROW(CheckedFolderName(name), MyInvalid) << name.toStdString();
  }
  // Dots are refused only as the whole names "." and "..": "..." and "a.b" pass, and so do quotes.
  const QString good[] = {QStringLiteral("Alpha"), QStringLiteral("Игра №1"), QStringLiteral("..."),
                          QStringLiteral("a.b"), QStringLiteral("O'Neil \"X\"")};
  for (const QString& name : good) EXPECT_TRUE(IsValidFolderName(name)) << name.toStdString();
}

// Case-blind, as the paths are found: a game or race of such a name would
// take over an entry of the workspace or of the game's folder.
TEST(FolderNames, TheWorkspacesOwnNamesAreNoGamesOrRaces) {
  // Surrounding blanks do not get a reserved name through: " zunt.INI " is caught like "Zunt.ini".
  const char* reservedGames[] = {"Zunt.ini", " zunt.INI ", "ZUNT.DB", "Zunt.db-wal", "Zunt.db-journal", "Zunt.lock",
                                 "Zunt.lock.rmlock", "Zunt.socket", "!ZIP", "!!export", "!!Import", "!Any", "!!ORD",
                                 "!!sys", "!!MAIL", "!!Wall", "!!TEAM", "!!TRUST", "~temp.txt", "!ALARM.TXT",
                                 "!MyMess.txt", "~ListRep.!!!", "games.DBF", "Races.dbf", "races.DBT", "OptGame.mdx",
                                 "LTEAM.DBF", ".zunt-mail-taken", ".zunt-Ab12Cd.part", ".ZUNT-receive-x"};
  for (const char* name : reservedGames) {
    const QString game = QString::fromUtf8(name);
    EXPECT_TRUE(IsReservedGameName(game)) << name;
    EXPECT_FALSE(IsGameFolderName(game)) << name;
    // Draco is a fine race name, but the race check also judges the game it would lie in.
    EXPECT_FALSE(IsRaceFolderName(game, QStringLiteral("Draco"))) << name;
    EXPECT_EQ(GameFolderNameText(game),
              QStringLiteral("Имя \"%1\" занято самой программой в рабочем каталоге и не годится для имени игры")
                  .arg(game.trimmed()));
  }
  // Near misses that must stay usable: "Zunt" and "games" without their extensions, "!!ORD2" with
  // one character more. "Andromeda.ini" is reserved only as a race inside the game Andromeda.
  const char* freeGames[] = {"Andromeda", "Zunt", "Zunt-2", "games", "games.txt", "Races", "!!ORD2", "Andromeda.ini"};
  for (const char* name : freeGames) EXPECT_TRUE(IsGameFolderName(QString::fromUtf8(name))) << name;
  EXPECT_FALSE(IsReservedGameName(QStringLiteral("zunt")));

  // The blanks are deliberate: the game's name must be trimmed before its settings file name is
  // formed and before the message quotes it.
  const QString game = QStringLiteral(" Andromeda ");
  const char* reservedRaces[] = {"Andromeda.ini", "ANDROMEDA.INI", "!ANY", "!!sys", "!!MAIL", "!!WALL", "!!team",
                                 "!!TRUST", "!!ORD", "!!Import", ".zunt-x.part"};
  for (const char* name : reservedRaces) {
    const QString race = QString::fromUtf8(name);
    EXPECT_TRUE(IsReservedRaceName(game, race)) << name;
    EXPECT_FALSE(IsRaceFolderName(game, race)) << name;
    EXPECT_EQ(RaceFolderNameText(game, race),
              QStringLiteral("Имя \"%1\" занято самой программой в каталоге игры \"Andromeda\" и не годится для имени расы")
                  .arg(race));
  }
  // "Zunt.ini" is reserved at the top of the workspace but free inside a game, and "Lyra.ini"
  // would be the settings file of another game.
  const char* freeRaces[] = {"Draco", "Zunt.ini", "Lyra.ini", "Andromeda", "Andromeda.ini2", "Ёжики"};
  for (const char* name : freeRaces) EXPECT_TRUE(IsRaceFolderName(game, QString::fromUtf8(name))) << name;
  // A fault in the game's name is reported before the race is looked at.
  EXPECT_EQ(RaceFolderNameText(QStringLiteral("ZUNT.DB"), QStringLiteral("Draco")), GameFolderNameText(QStringLiteral("ZUNT.DB")));
  // A name that could be a path gets the text for invalid names, not the one for reserved names.
  EXPECT_EQ(RaceFolderNameText(game, QStringLiteral("a/b")), InvalidFolderNameText(QStringLiteral("a/b")));
}

// None of these entries exist on disk, so the paths come from the trimmed names alone. Folder
// paths end with a slash, the settings file's does not.
TEST(Workspace, BuildsGameAndRaceFoldersFromTrimmedNames) {
  test::TempFolder dir;
  const Workspace ws(dir.path());
  EXPECT_EQ(ws.ProgramFolder(), dir.path());
  EXPECT_EQ(ws.GameFolder(QStringLiteral("  Alpha ")), dir.path() + QStringLiteral("Alpha/"));
  EXPECT_EQ(ws.GameSettingsFile(QStringLiteral(" Alpha ")), dir.path() + QStringLiteral("Alpha/Alpha.ini"));
  EXPECT_EQ(ws.RaceFolder(QStringLiteral("Alpha"), QStringLiteral(" Орки ")),
            dir.path() + QStringLiteral("Alpha/Орки/"));
}

// Existing entries win over the spelling asked for: "Alpha" finds ALPHA/ and "Орки" finds орки/,
// so case is ignored for Cyrillic letters too. Without this, a case-sensitive file system would
// end up with a second folder for the same game.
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
  // The race "x" is harmless; the throw shows that RaceFolder checks the game's name as well.
  EXPECT_THROW(ws.RaceFolder(QStringLiteral("/etc"), QStringLiteral("x")), MyInvalid);
  EXPECT_THROW(ws.GameSettingsFile(QStringLiteral("")), MyInvalid);
  try {
    ws.GameFolder(QStringLiteral("a/b"));
  } catch (const MyInvalid& e) {
    EXPECT_EQ(e.text(), InvalidFolderNameText(QStringLiteral("a/b")));
    EXPECT_TRUE(e.text().contains(QStringLiteral("\"a/b\"")));
  }
}

TEST(Workspace, ReservedNamesNeverBecomeAGameOrRaceFolder) {
  test::TempFolder dir;
  const Workspace ws(dir.path());
  for (const char* game : {"Zunt.ini", "ZUNT.DB", "!ZIP", "!!Export", "!!Import"}) {
    EXPECT_THROW(ws.GameFolder(QString::fromLatin1(game)), MyInvalid) << game;
    EXPECT_THROW(ws.GameSettingsFile(QString::fromLatin1(game)), MyInvalid) << game;
    EXPECT_THROW(ws.RaceFolder(QString::fromLatin1(game), QStringLiteral("Draco")), MyInvalid) << game;
  }
  try {
    // The settings file is matched without case, since the lookup of existing entries would take
    // both spellings for the same one.
    ws.RaceFolder(QStringLiteral("Andromeda"), QStringLiteral("andromeda.ini"));
    ADD_FAILURE() << "a race named as the game's settings file";
  } catch (const MyInvalid& e) {
    EXPECT_EQ(e.text(), RaceFolderNameText(QStringLiteral("Andromeda"), QStringLiteral("andromeda.ini")));
  }
}

// A given folder wins even though it does not exist yet. Otherwise the second folder is taken if
// it holds GAMES.dbf or zunt.ini, in whatever case; the empty bin has neither, so the choice falls
// to Zunt under home. The result ends with a slash.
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
  // The folder "new" is not there yet, so CreateProgramFolders has to make the workspace folder
  // itself as well as the four inside it.
  const Workspace ws(dir(QStringLiteral("new")));
  CreateProgramFolders(ws);
  for (const char* name : {"!!Import", "!!Export", "!ZIP", "!ANY"})
    EXPECT_TRUE(QFileInfo(dir(QStringLiteral("new/")) + QString::fromUtf8(name)).isDir()) << name;
  // Made here, it is the player's alone; one that existed keeps its mode.
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir(QStringLiteral("new"))).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A mode unlike 0700 shows whether the second call touches it: that call must accept the folders
  // already there and leave 0750 alone.
  ASSERT_EQ(::chmod(QFile::encodeName(dir(QStringLiteral("new"))).constData(), 0750), 0);
  CreateProgramFolders(ws);
  ASSERT_EQ(::stat(QFile::encodeName(dir(QStringLiteral("new"))).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
}

}  // namespace
}  // namespace zunt
