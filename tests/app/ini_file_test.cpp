/*
 * Reads and changes single values of an INI file on disk, then compares the whole file to show
 * what else moved. The calls take the file's path and hold no open object between them, so a test
 * can rewrite the file at will and the next read sees the new text. Reads fall back on the
 * caller's default when the key is absent or a number does not parse. Writes and erasures have to
 * leave comments, blank lines, unrelated keys and line ends as they were.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "app/errors.h"
#include "app/ini_file.h"
#include "support/printers.h"
#include "support/temp_folder.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

// The fixture only names the file: until a test calls Given or writes a value, there is no
// Zunt.ini, which the missing-file and file-creating cases rely on.
class IniFileTest : public ::testing::Test {
 protected:
  // Has to be declared before file, whose initialiser calls it; members are initialised in order
  // of declaration.
  test::TempFolder dir;
  QString file = dir(QStringLiteral("Zunt.ini"));
  void Given(const QString& text) { dir.Write(QStringLiteral("Zunt.ini"), EncodeCp1251(text)); }
  QString OnDisk() const { return DecodeCp1251(dir.Read(QStringLiteral("Zunt.ini"))); }
};

TEST_F(IniFileTest, MissingFileSectionOrKeyReadsTheDefault) {
  // There is no file yet, and the default is trimmed just as a stored value would be.
  EXPECT_EQ(ReadIniString(file, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"),
                          QStringLiteral(" C:\\GComm\\GComm.exe ")),
            QStringLiteral("C:\\GComm\\GComm.exe"));
  Given(QStringLiteral("[GCOMM]\r\nOther=1\r\n"));
  EXPECT_EQ(ReadIniInteger(file, QStringLiteral("ALARM"), QStringLiteral("DeleteAfter"), 90), 90);
  EXPECT_EQ(ReadIniString(file, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QStringLiteral("d")),
            QStringLiteral("d"));
}

TEST_F(IniFileTest, EmptyValueReadsEmptyNotTheDefault) {
  // The key is present with nothing after the equals sign, so the empty value wins over the
  // default.
  Given(QStringLiteral("[GCOMM]\r\nFileNameEXE=\r\n"));
  EXPECT_EQ(ReadIniString(file, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QStringLiteral("C:\\x")),
            QString());
}

TEST_F(IniFileTest, NamesCompareWithoutCaseAlsoForCyrillic) {
  Given(QStringLiteral("[Races]\r\n  Зоргоны = враг  \r\n[now]\r\nyouracenow=Орки\r\n"));
  EXPECT_EQ(ReadIniString(file, QStringLiteral("RACES"), QStringLiteral("ЗОРГОНЫ"), QString()),
            QStringLiteral("враг"));
  EXPECT_EQ(ReadIniString(file, QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QString()),
            QStringLiteral("Орки"));
  // The section and key are found without regard to case, and only the text after the equals sign
  // is replaced. The key's spelling, its indent and the blank before the sign survive; the blanks
  // around the old value do not.
  WriteIniString(file, QStringLiteral("races"), QStringLiteral("зоргоны"), QStringLiteral("друг"));
  EXPECT_EQ(OnDisk(), QStringLiteral("[Races]\r\n  Зоргоны =друг\r\n[now]\r\nyouracenow=Орки\r\n"));
}

TEST_F(IniFileTest, IntegersInDecimalOrHexAndInvalidOnesReadTheDefault) {
  // The whole value has to parse, so 12a, 1.5 and a bare 0x give the default of 90. So does
  // 99999999999, which exceeds 32 bits, while 0xFFFFFFFF fits as a bit pattern and reads as -1.
  struct Case {
    const char* stored;
    int expected;
  } cases[] = {{"15", 15},   {" -7 ", -7},    {"0x1F", 31}, {"0XFF", 255},
               {"abc", 90},  {"", 90},        {"12a", 90},  {"0x", 90},
               {"1.5", 90},  {"99999999999", 90}, {"0xFFFFFFFF", -1}};
  for (const auto& c : cases) {
    Given(QStringLiteral("[ALARM]\r\nDeleteAfter=") + QString::fromUtf8(c.stored) + QStringLiteral("\r\n"));
    EXPECT_EQ(ReadIniInteger(file, QStringLiteral("ALARM"), QStringLiteral("DeleteAfter"), 90), c.expected)
        << c.stored;
  }
}

TEST_F(IniFileTest, FlagsAreOneAndZeroAndAnyNonZeroIsTrue) {
  WriteIniBool(file, QStringLiteral("BRY_1"), QStringLiteral("A"), true);
  WriteIniBool(file, QStringLiteral("BRY_1"), QStringLiteral("B"), false);
  EXPECT_EQ(OnDisk(), QStringLiteral("[BRY_1]\r\nA=1\r\nB=0\r\n"));
  Given(QStringLiteral("[BRY_1]\r\nTwo=2\r\nZero=0\r\nWord=yes\r\n"));
  EXPECT_TRUE(ReadIniBool(file, QStringLiteral("BRY_1"), QStringLiteral("Two"), false));
  EXPECT_FALSE(ReadIniBool(file, QStringLiteral("BRY_1"), QStringLiteral("Zero"), true));
  EXPECT_TRUE(ReadIniBool(file, QStringLiteral("BRY_1"), QStringLiteral("Missing"), true));
  // A word is not a number, so the answer is whichever default was passed; asking with both
  // defaults shows that.
  EXPECT_TRUE(ReadIniBool(file, QStringLiteral("BRY_1"), QStringLiteral("Word"), true));
  EXPECT_FALSE(ReadIniBool(file, QStringLiteral("BRY_1"), QStringLiteral("Word"), false));
}

TEST_F(IniFileTest, WritesTrimTheValueAndKeepEveryOtherLine) {
  Given(QStringLiteral("; the client's own file\r\n[Main]\r\nPath = C:\\G\r\n\r\n; races\r\n"
                       "[Races]\r\nA=1\r\n\r\n[Tail]\r\nz=9\r\nline without equals\r\n"));
  // B goes directly after A=1, ahead of the blank line that sets [Tail] apart, and its value loses
  // the surrounding blanks.
  WriteIniString(file, QStringLiteral("Races"), QStringLiteral("B"), QStringLiteral("  2  "));
  WriteIniString(file, QStringLiteral("Main"), QStringLiteral("path"), QStringLiteral("D:\\G"));
  // No [New] section exists, so one is added at the end of the file after a blank line.
  WriteIniInteger(file, QStringLiteral("New"), QStringLiteral("N"), 5);
  EXPECT_EQ(OnDisk(), QStringLiteral("; the client's own file\r\n[Main]\r\nPath =D:\\G\r\n\r\n; races\r\n"
                                     "[Races]\r\nA=1\r\nB=2\r\n\r\n[Tail]\r\nz=9\r\nline without equals\r\n"
                                     "\r\n[New]\r\nN=5\r\n"));
}

TEST_F(IniFileTest, CommentsAreNotKeysAndLineEndsOfTheFileAreKept) {
  // The semicolon line contains an equals sign but is no key, so both the read and the write have
  // to pass over it.
  Given(QStringLiteral("[S]\n;K=commented\nK=real\n"));
  EXPECT_EQ(ReadIniString(file, QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("real"));
  WriteIniString(file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
  EXPECT_EQ(OnDisk(), QStringLiteral("[S]\n;K=commented\nK=new\n"));
}

// Each line keeps its own end, lone CR and mixed files too; a line put in
// takes the end of the line before it.
TEST_F(IniFileTest, EveryLineKeepsItsOwnEnd) {
  // Where the last line has no end, it is given one before a key follows: A=1 takes the CR of
  // [Game], and B=2 takes it in turn. An added section copies the last end to its blank line,
  // header and key. Erasing a final section that had no end also strips the end of the line before
  // it, so the file still finishes without one. An empty file has no end to copy and gets CRLF.
  const struct {
    const char* title;
    const char* given;
    std::function<void(const QString&)> change;
    const char* written;
  } cases[] = {
      {"lone CR, a key changed", "[Game]\rPassword=old\r[Races]\rA=1\r",
       [](const QString& f) { WriteIniString(f, QStringLiteral("Game"), QStringLiteral("Password"), QStringLiteral("new")); },
       "[Game]\rPassword=new\r[Races]\rA=1\r"},
      {"mixed, a key put in after LF", "[Game]\r\nA=1\n[Races]\rB=2\r\n",
       [](const QString& f) { WriteIniString(f, QStringLiteral("Game"), QStringLiteral("C"), QStringLiteral("3")); },
       "[Game]\r\nA=1\nC=3\n[Races]\rB=2\r\n"},
      {"mixed, a section added", "[Game]\nA=1\r",
       [](const QString& f) { WriteIniString(f, QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v")); },
       "[Game]\nA=1\r\r[New]\rK=v\r"},
      {"no end on the last line, a key after it", "[Game]\rA=1",
       [](const QString& f) { WriteIniString(f, QStringLiteral("Game"), QStringLiteral("B"), QStringLiteral("2")); },
       "[Game]\rA=1\rB=2\r"},
      {"no end on the last line, it is erased", "[Game]\r\nA=1\r\n[Races]\nB=2",
       [](const QString& f) { EraseIniSection(f, QStringLiteral("Races")); }, "[Game]\r\nA=1"},
      {"a key erased between two ends", "[Game]\nA=1\rB=2\r\n",
       [](const QString& f) { EraseIniKey(f, QStringLiteral("Game"), QStringLiteral("A")); }, "[Game]\nB=2\r\n"},
      {"an empty file", "",
       [](const QString& f) { WriteIniString(f, QStringLiteral("Game"), QStringLiteral("A"), QStringLiteral("1")); },
       "[Game]\r\nA=1\r\n"},
  };
  for (const auto& c : cases) {
    Given(QString::fromLatin1(c.given));
    c.change(file);
    // Raw bytes are compared, so a lone CR, a lone LF and a CRLF cannot pass for one another.
    EXPECT_EQ(dir.Read(QStringLiteral("Zunt.ini")), QByteArray(c.written)) << c.title;
  }
}

TEST_F(IniFileTest, EraseSectionRemovesItWithItsKeysOnly) {
  Given(QStringLiteral("[GCOMM]\r\nA=1\r\n[PROPERTY_PRG]\r\nListGamesHeight=300\r\nTRUST=40\r\n[COMMON]\r\nX=y\r\n"));
  EraseIniSection(file, QStringLiteral("property_prg"));
  EXPECT_EQ(OnDisk(), QStringLiteral("[GCOMM]\r\nA=1\r\n[COMMON]\r\nX=y\r\n"));
  // The stored 40 is gone with its section, so the default of 49 comes back.
  EXPECT_EQ(ReadIniInteger(file, QStringLiteral("PROPERTY_PRG"), QStringLiteral("TRUST"), 49), 49);
  // Erasing from a file that does not exist is no error and must not create it.
  EraseIniSection(dir(QStringLiteral("none.ini")), QStringLiteral("X"));
  EXPECT_FALSE(dir.Exists(QStringLiteral("none.ini")));
}

TEST_F(IniFileTest, ValuesAreWindows1251OnDisk) {
  WriteIniString(file, QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QStringLiteral("Ящер"));
  // Compared as raw bytes, one for each Cyrillic letter, and not through DecodeCp1251: matching
  // mistakes in encoding and decoding would otherwise cancel out.
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.ini")), QByteArray("[NOW]\r\nYouRaceNow=\xDF\xF9\xE5\xF0\r\n"));
}

TEST_F(IniFileTest, FileFoundWhateverTheCaseOfItsName) {
  dir.Write(QStringLiteral("gcomm.ini"), "[Main]\r\nK=v\r\n");
  const QString asNamed = dir(QStringLiteral("GComm.ini"));
  EXPECT_EQ(ReadIniString(asNamed, QStringLiteral("Main"), QStringLiteral("K"), QString()), QStringLiteral("v"));
  // The write has to land in gcomm.ini; a second file under the other spelling would split the
  // settings between the two.
  WriteIniString(asNamed, QStringLiteral("Main"), QStringLiteral("K"), QStringLiteral("w"));
  EXPECT_EQ(dir.Read(QStringLiteral("gcomm.ini")), QByteArray("[Main]\r\nK=w\r\n"));
  EXPECT_FALSE(dir.Exists(QStringLiteral("GComm.ini")));
}

TEST_F(IniFileTest, WriteToReadOnlyFileFailsNamingIt) {
  Given(QStringLiteral("[A]\r\nK=1\r\n"));
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadUser);
  try {
    WriteIniString(file, QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("2"));
    // FAIL records the failure and returns without throwing, so the handler below sees only errors
    // from the write.
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.text().contains(file)) << e.text().toStdString();
  }
  // The old value 1 survives the failed write; the default of 0 would show that the key had been
  // lost.
  EXPECT_EQ(ReadIniInteger(file, QStringLiteral("A"), QStringLiteral("K"), 0), 1);
}

}  // namespace
}  // namespace zunt
