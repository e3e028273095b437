/*
 * Checks the one-way rewriting of Russian text in Latin letters; different letters may share a
 * result, as Ш and Щ both give Sh, so the text cannot be turned back.
 */
#include <gtest/gtest.h>

#include "support/printers.h"
#include "texttools/translit.h"

namespace zunt {
namespace {

// Leading spaces vanish and runs of spaces shrink to one, but a tab stays. A soft sign gives
// nothing, so a line of just ь becomes empty.
TEST(TranslitLine, RewritesByTheProgramsTable) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Привет, мир!", "Privet, mir!"},
      {"Съешь же ещё", "S`esh ge eshe"},
      {"Юля и Жора", "Ulja i Gora"},
      {"Щука Шар Ёж Йод Чай Эхо Цапля Хан Ы", "Shuka Shar Eg Ijod Chaij Eho Caplja Han I"},
      {"  два  пробела\t", "dva probela\t"},
      {"Latin  text 42", "Latin text 42"},
      {"", ""},
      {"   ", ""},
      {"ь", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranslitLine(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(TranslitLine, TransliteratesLinesOfManyWords) {
  QStringList words;
  for (int i = 0; i < 300; ++i) words << QStringLiteral("я");
  const QString out = TranslitLine(words.join(u' '));
  EXPECT_EQ(out.count(QStringLiteral("ja")), 300);
}

// Characters without a table entry, such as № and ї, pass through as they are.
TEST(TranslitWord, TrimsSpacesAndKeepsOtherBytes) {
  EXPECT_EQ(TranslitWord(QStringLiteral("  мир\t")), QStringLiteral("mir\t"));
  EXPECT_EQ(TranslitWord(QStringLiteral("№5ї")), QStringLiteral("№5ї"));
}

}  // namespace
}  // namespace zunt
