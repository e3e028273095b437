/*
 * Checks the code page tables and the upper-casing over the whole range of byte values. Text stays
 * in a QString throughout: converting to 866 replaces a character with the 1251 character whose
 * byte equals the 866 code. That is why the tests encode the result as 1251 to see the bytes. The
 * expected values are computed from ranges, apart from the tables under test.
 */
#include <gtest/gtest.h>

#include <QStringDecoder>

#include "support/printers.h"
#include "texttools/cp1251.h"
#include "texttools/cp866.h"
#include "texttools/letter_case.h"

namespace zunt {
namespace {

// The index equals the byte value, so position b in a decoded or converted text belongs to byte b.
QByteArray AllBytes() {
  QByteArray all;
  for (int i = 0; i < 256; ++i) all.append(char(i));
  return all;
}

TEST(Cp1251, EveryByteRoundTrips) {
  const QString text = DecodeCp1251(AllBytes());
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(EncodeCp1251(text), AllBytes());
  EXPECT_EQ(text.at(0x98).unicode(), 0x98);  // the one hole of the code page
  EXPECT_EQ(text.at(0xC0), QChar(u'А'));
  EXPECT_EQ(text.at(0xB9), QChar(u'№'));
}

// The program's own table against the system's decoder, byte by byte.
TEST(Cp1251, EveryByteDecodesAsQtsOwnDecoderDoes) {
  const QString own = DecodeCp1251(AllBytes());
  // Two characters swapped in the program's table would still survive a round trip; a second
  // decoder reveals them.
  const QString qt = QStringDecoder("windows-1251").decode(AllBytes());
  ASSERT_EQ(qt.size(), 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(own.at(i).unicode(), qt.at(i).unicode()) << "byte " << i;
}

// The encoder puts one '?' for the character, while Cp1251Byte returns no value, so its caller can
// tell a missing character from a real question mark.
TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(EncodeCp1251(QStringLiteral("a漢b")), QByteArray("a?b"));
  EXPECT_FALSE(Cp1251Byte(QChar(u'漢')).has_value());
  EXPECT_EQ(*Cp1251Byte(QChar(u'я')), 0xFF);
}

// Letters such as ї, ў and ä have capitals in Unicode but come back unchanged here, so
// QString::toUpper is no substitute.
TEST(UpperText, UsesTheProgramsOwnTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"ёлка-2", "ЁЛКА-2"}, {"Vega7", "VEGA7"}, {"ї", "ї"}, {"ў і є", "ў і є"},
      {"абвгдеёжзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"", ""},     {"äß", "äß"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UpperCopy(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(UpperText, ChangesOnlyTheListedBytes) {
  const QString all = DecodeCp1251(AllBytes());
  const QByteArray upper = EncodeCp1251(UpperCopy(all));
  for (int b = 0; b < 256; ++b) {
    int expected = b;
    // Latin and Russian small letters lie 0x20 above their capitals: 0x61 gives 0x41 and 0xE0
    // gives 0xC0. Only ё breaks the pattern, going from 0xB8 to 0xA8.
    if (b >= 0x61 && b <= 0x7A) expected = b - 0x20;
    if (b >= 0xE0) expected = b - 0x20;
    if (b == 0xB8) expected = 0xA8;
    EXPECT_EQ(static_cast<unsigned char>(upper[b]), expected) << "byte " << b;
  }
}

TEST(Cp866, ConvertsTheRussianLettersOnly) {
  const QString all = DecodeCp1251(AllBytes());
  QString to866 = all;
  To866Text(to866);
  const QByteArray bytes = EncodeCp1251(to866);
  for (int b = 0; b < 256; ++b) {
    int expected = b;
    // А..п move down by 0x40 (0xC0 to 0x80, 0xEF to 0xAF) and р..я by 0x10 (0xFF to 0xEF). Bytes
    // already at 0x80..0xAF stay, so two sources share one result and the step cannot be fully
    // undone.
    if (b >= 0xC0 && b <= 0xEF) expected = b - 0x40;
    if (b >= 0xF0) expected = b - 0x10;
    EXPECT_EQ(static_cast<unsigned char>(bytes[b]), expected) << "byte " << b;
  }
}

TEST(Cp866, RoundTripRestoresLettersExceptYo) {
  QString text = QStringLiteral("Привет, мир! Hello 123 жёлтый ЯЩИК");
  QString copy = text;
  To866Text(copy);
  EXPECT_NE(copy, text);
  From866Text(copy);
  // ё (0xB8) is outside both tables and passes unchanged.
  EXPECT_EQ(copy, text);
}

TEST(Cp866, RoundTripTurnsOtherHighBytesIntoLetters) {
  // Bytes 0x80..0xAF of 1251 are read back as the letters 866 puts there.
  struct Case {
    // For example « is 0xAB, stays so in the first step, and the second adds 0x40, giving 0xEB,
    // which is л. The bytes of ё, » and № lie at 0xB8..0xBB, which neither step touches.
    char16_t in, out;
  } cases[] = {{u'Ё', u'и'}, {u'«', u'л'}, {u'—', u'Ч'}, {u'…', u'Е'},
               {u'ё', u'ё'}, {u'»', u'»'}, {u'№', u'№'}};
  for (const auto& c : cases) {
    QString s(QChar(c.in));
    To866Text(s);
    From866Text(s);
    EXPECT_EQ(s, QString(QChar(c.out))) << int(c.in);
  }
}

TEST(Cp866, ConvertLinesLeavesNullAndEmptyListsAlone) {
  ConvertLines(Conversion::To866, nullptr);
  QStringList empty;
  ConvertLines(Conversion::To866, &empty);
  EXPECT_TRUE(empty.isEmpty());
  QStringList lines{QStringLiteral("а"), QString(), QStringLiteral("я")};
  ConvertLines(Conversion::To866, &lines);
  // а goes from 0xE0 to 0xA0 and я from 0xFF to 0xEF; the empty line keeps its place in the list.
  EXPECT_EQ(lines, (QStringList{Cp1251Char(0xA0), QString(), Cp1251Char(0xEF)}));
  ConvertLines(Conversion::To1251, &lines);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("а"), QString(), QStringLiteral("я")}));
}

}  // namespace
}  // namespace zunt
