// Telling a report written in UTF-8 from one in Windows-1251.
#include <gtest/gtest.h>

#include "reports/report_coding.h"
#include "support/temp_folder.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

// Only a head with a character beyond ASCII counts as UTF-8, as plain ASCII reads the same in both
// encodings. The cuts leave one byte of two for "т", two of three for "€" and two of four for the
// rocket. The bytes FF, F8, C1 and C0 cannot occur in UTF-8, so they are refused even at the end.
TEST(ReportCoding, TheHeadOfAFileTellsUtf8) {
  const QByteArray privet = QStringLiteral("Привет").toUtf8();
  const struct {
    QByteArray head;
    bool utf8;
  } cases[] = {{"plain ASCII", false},
               {QByteArray(), false},
               {privet, true},
               {"Vega " + privet + " Report", true},
               // Cut off inside the last character, as a file's head may be.
               {privet.chopped(1), true},
               {QStringLiteral("€").toUtf8().chopped(1), true},
               {QStringLiteral("🚀").toUtf8().chopped(2), true},
               // A cut-off character that is not the last one is an error.
               {privet.chopped(1) + "x", false},
               {EncodeCp1251(QStringLiteral("Привет")), false},
               {EncodeCp1251(QStringLiteral("Раса Дракон")), false},
               {"\xff", false},
               {"ab\xf8", false},
               {"ab\xc1", false},
               {"\xc0\x80", false}};
  // The head is printed in hex, as its bytes may not be readable text.
  for (const auto& c : cases) EXPECT_EQ(LooksLikeUtf8(c.head), c.utf8) << c.head.toHex().toStdString();
}

TEST(ReportCoding, AUtf8FileIsReadAndRecodedOrNamesTheCharacterThatCannotBe) {
  test::TempFolder dir;
  // In the last case the filler is as long as the part that is sniffed, so the FF byte lies beyond
  // it and only reading the whole file finds it.
  const struct {
    QByteArray bytes;
    bool utf8;
    // The character that Windows-1251 lacks, or empty if the text can be recoded.
    QString missing;
  } cases[] = {{QStringLiteral("Дракон №1\r\n").toUtf8(), true, {}},
               {"\xEF\xBB\xBF" + QStringLiteral("Дракон\r\n").toUtf8(), true, {}},
               {QStringLiteral("Дра★кон\r\n").toUtf8(), true, QStringLiteral("★")},
               {QStringLiteral("Дракон 🚀\r\n").toUtf8(), true, QStringLiteral("🚀")},
               {"Draco\r\n", false, {}},
               {EncodeCp1251(QStringLiteral("Дракон\r\n")), false, {}},
               // UTF-8 at the head, but not further on: Windows-1251 as before.
               {QStringLiteral("Дракон\r\n").toUtf8() + QByteArray(kCodingSniffBytes, 'x') + "\xff", false, {}}};
  for (const auto& c : cases) {
    dir.Write(QStringLiteral("r"), c.bytes);
    const std::optional<Utf8Report> read = ReadUtf8Report(dir(QStringLiteral("r")));
    const std::string name = c.bytes.left(40).toHex().toStdString();
    ASSERT_EQ(read.has_value(), c.utf8) << name;
    if (!read) continue;
    // A byte order mark is dropped from the text, so it is not taken for a missing character.
    EXPECT_FALSE(read->text.startsWith(QChar(0xFEFF))) << name;
    EXPECT_EQ(read->missing, c.missing) << name;
    // If a character is missing, no bytes are given at all, not a report with a gap.
    EXPECT_EQ(read->cp1251, c.missing.isEmpty() ? EncodeCp1251(read->text) : QByteArray()) << name;
  }
  // A file that cannot be read gives no value and throws nothing.
  EXPECT_FALSE(ReadUtf8Report(dir(QStringLiteral("absent"))));
  EXPECT_EQ(MissingCharacterText(QStringLiteral("🚀")),
            QStringLiteral("в нем знак «🚀» (U+1F680), которого нет в кодировке Windows-1251"));
  EXPECT_EQ(MissingCharacterText(QStringLiteral("★")),
            QStringLiteral("в нем знак «★» (U+2605), которого нет в кодировке Windows-1251"));
}

}  // namespace
}  // namespace zunt
