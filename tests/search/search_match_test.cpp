/*
 * Checks the two ends of a full-text search: the typed query becomes an FTS5 match expression, and
 * a snippet cut from the folded index text gets the record's own "ё" back. Both work on plain
 * strings here, with no database opened.
 */
#include <gtest/gtest.h>

#include "database/search_index.h"
#include "database/search_match.h"
#include "support/printers.h"

namespace zunt {
namespace {

TEST(SearchMatchExpression, QuotesEveryTermAndKeepsPhrasesAndPrefixes) {
  // Inside double quotes FTS5 reads operators as plain text. A star stays outside the quotes, as a
  // prefix mark, only at a term's end; terms with no letter or digit are dropped, and an unclosed
  // phrase runs to the end.
  const struct {
    const char* query;
    const char* match;  // nullptr: nothing to look for
  } cases[] = {
      {"Лупус", "\"Лупус\""},
      {"мир по", "\"мир\" \"по\""},
      {"\"мир по\"", "\"мир по\""},
      {"Lup*", "\"Lup\"*"},
      {"\"мир по\"* Вега", "\"мир по\"* \"Вега\""},
      {"ёлка Ёж", "\"елка\" \"Еж\""},
      // FTS5's own syntax is only text here.
      {"Lupus OR Vega", "\"Lupus\" \"OR\" \"Vega\""},
      {"NOT мир", "\"NOT\" \"мир\""},
      {"title:мир (Вега) -война ^начало", "\"title:мир\" \"(Вега)\" \"-война\" \"^начало\""},
      {"NEAR(a b)", "\"NEAR(a\" \"b)\""},
      {"a\"b", "\"a\" \"b\""},
      {"\"не закрыта", "\"не закрыта\""},
      {"Lu*p", "\"Lu*p\""},
      {"***", nullptr},
      {"\"\" - : ()", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const auto match = SearchMatchExpression(QString::fromUtf8(c.query));
    if (c.match == nullptr) {
      EXPECT_FALSE(match);
    } else {
      // Stops here on an empty result, which must not be dereferenced below.
      ASSERT_TRUE(match);
      EXPECT_EQ(*match, QString::fromUtf8(c.match));
    }
  }
}

TEST(UnfoldedSnippet, GivesTheOriginalsLettersBackAroundTheMarks) {
  // Control characters as marks cannot be confused with the letters around them. The marks and the
  // "…" at a cut end are absent from the original, yet must survive in place.
  const QChar s(0x02), e(0x03);
  const struct {
    QString snippet, original, unfolded;
  } cases[] = {
      {QStringLiteral("про ") + s + QStringLiteral("елку") + e, QStringLiteral("Стенка про ёлку"),
       QStringLiteral("про ") + s + QStringLiteral("ёлку") + e},
      {QStringLiteral("…") + s + QStringLiteral("Еж") + e + QStringLiteral(" и елка…"), QStringLiteral("А Ёж и ёлка шли"),
       QStringLiteral("…") + s + QStringLiteral("Ёж") + e + QStringLiteral(" и ёлка…")},
      // Not found in the original: left as it is.
      {s + QStringLiteral("елка") + e, QStringLiteral("другой текст"), s + QStringLiteral("елка") + e},
      {QString(), QStringLiteral("ёлка"), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original.toStdString());
    EXPECT_EQ(search_index::UnfoldedSnippet(c.snippet, c.original, s, e), c.unfolded);
  }
}

}  // namespace
}  // namespace zunt
