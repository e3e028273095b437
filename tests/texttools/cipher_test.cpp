/*
 * Checks a cipher that rewrites a list of lines in place and is undone by a second pass with the
 * same key. The line's index modulo five picks a row of the key table, and the place in the line
 * picks the column. So a line must stand at an index with the same remainder when it is
 * deciphered. Most tests encipher, look at the result, decipher and compare with the plain text.
 */
#include <gtest/gtest.h>

#include "support/printers.h"
#include "texttools/cipher.h"
#include "texttools/cp1251.h"
#include "texttools/cp866.h"

namespace zunt {
namespace {

QStringList Sample() {
  return {QStringLiteral("Привет, мир! Hello, world."), QString(),
          QStringLiteral("\tотступ  и  пробелы "), QStringLiteral("Съешь же ещё этих мягких булок"),
          QStringLiteral("12345 !@#$%^&*()"), QStringLiteral("Шестая строка")};
}

TEST(Cipher, DecipherRestoresTheText) {
  QStringList lines = Sample();
  Encipher(lines);
  // Without this check a cipher that did nothing would pass the round trip.
  EXPECT_NE(lines, Sample());
  Decipher(lines);
  EXPECT_EQ(lines, Sample());
}

TEST(Cipher, EveryByteAboveSpaceComesBackAndNoneFallsToSpace) {
  // Also the bytes the old clamping lost: р..я sit at 0xE0..0xEF in 866.
  QByteArray all;
  for (int b = 33; b < 256; ++b) all.append(char(b));
  QStringList lines;
  // Five equal lines put each byte under all five key rows; byte b stands at column b - 33 in each
  // of them.
  for (int i = 0; i < 5; ++i) lines << DecodeCp1251(all);
  const QStringList original = lines;
  Encipher(lines);
  // Spaces pass through unchanged, so a byte shifted onto 32 could not be told from a real space
  // afterwards.
  for (const QString& line : lines)
    for (char b : EncodeCp1251(line)) EXPECT_GT(static_cast<unsigned char>(b), 32);
  Decipher(lines);
  EXPECT_EQ(lines, original);
}

TEST(Cipher, KeepsLengthsSpacesTabsAndEmptyLines) {
  QStringList lines = Sample();
  Encipher(lines);
  // Held here: a reference into a temporary list would dangle.
  const QStringList sample = Sample();
  ASSERT_EQ(lines.size(), sample.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& plain = sample.at(i);
    ASSERT_EQ(lines.at(i).size(), plain.size());
    for (qsizetype j = 0; j < plain.size(); ++j) {
      if (plain.at(j) == u' ' || plain.at(j) == u'\t')
        EXPECT_EQ(lines.at(i).at(j), plain.at(j));
      else
        EXPECT_NE(lines.at(i).at(j), u' ');
    }
  }
}

TEST(Cipher, RowIsChosenByLinePlaceModuloFive) {
  const QString line = QStringLiteral("одна и та же строка");
  QStringList lines;
  for (int i = 0; i < 6; ++i) lines << line;
  Encipher(lines);
  EXPECT_EQ(lines.at(0), lines.at(5));
  EXPECT_NE(lines.at(0), lines.at(1));
}

// The shifts repeat after 255 columns: characters 0..254 match 255..509, and the last 90 begin a
// third pass.
TEST(Cipher, LongLinesWrapRoundTheColumns) {
  QStringList lines{QString(600, u'x')};
  Encipher(lines);
  EXPECT_EQ(lines.at(0).mid(0, 255), lines.at(0).mid(255, 255));
  Decipher(lines);
  EXPECT_EQ(lines.at(0), QString(600, u'x'));
}

TEST(Cipher, OtherKeyGivesOtherTextAndOnlyItReadsIt) {
  CipherKey other;
  other.rowFactor = 11;
  other.modulus = 29;
  QStringList mine = Sample(), theirs = Sample();
  Encipher(mine);
  Encipher(theirs, other);
  EXPECT_NE(mine, theirs);
  QStringList wrong = theirs;
  Decipher(wrong);
  EXPECT_NE(wrong, Sample());
  Decipher(theirs, other);
  EXPECT_EQ(theirs, Sample());
}

TEST(Cipher, KeyTableHoldsSmallPositiveShifts) {
  const CipherTable table = BuildKeyTable(CipherKey{});
  for (const auto& row : table)
    for (unsigned char v : row) {
      // A shift of 0 would leave its characters readable as they were.
      EXPECT_GE(v, 1);
      EXPECT_LE(v, 31);
    }
  EXPECT_NE(table[0], table[1]);
}

// A modulus of 0 makes the key invalid, and the table built from it equals the default key's.
TEST(Cipher, InvalidKeyFallsBackToTheDefault) {
  CipherKey bad;
  bad.modulus = 0;
  EXPECT_FALSE(bad.IsValid());
  EXPECT_EQ(BuildKeyTable(bad), BuildKeyTable(CipherKey{}));
}

TEST(Cipher, DroppedFirstLineGivesGarbageFromThere) {
  QStringList lines = Sample();
  Encipher(lines);
  lines.removeFirst();
  Decipher(lines);
  EXPECT_NE(lines.at(2), Sample().at(3));
}

// The steps are undone in reverse order. The cipher restores its input exactly; the capital Ё is
// lost in the code page steps, where its byte 0xA8 stays as it is on the way out and is read as и
// on the way back.
TEST(Cipher, WithCodePageStepsRussianComesBack) {
  QStringList lines{QStringLiteral("Ёлки-палки, ёжик")};
  ConvertLines(Conversion::To866, &lines);
  Encipher(lines);
  Decipher(lines);
  ConvertLines(Conversion::To1251, &lines);
  EXPECT_EQ(lines.at(0), QStringLiteral("илки-палки, ёжик"));
}

TEST(Cipher, EmptyListStaysEmpty) {
  QStringList lines;
  Encipher(lines);
  Decipher(lines);
  EXPECT_TRUE(lines.isEmpty());
}

}  // namespace
}  // namespace zunt
