#include <gtest/gtest.h>

#include "database/search_match.h"
#include "support/printers.h"

namespace zunt {
namespace {

TEST(SearchMatchExpression, QuotesEveryTermAndKeepsPhrasesAndPrefixes) {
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
      ASSERT_TRUE(match);
      EXPECT_EQ(*match, QString::fromUtf8(c.match));
    }
  }
}

}  // namespace
}  // namespace zunt
