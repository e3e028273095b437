/*
 * Checks the small string helpers: trimming, replacing, padding and picking the n-th word. Most
 * cases are tables of input and expected output, and they fix the edges that callers can come to
 * depend on, such as tabs, empty text, overlong values and word numbers out of range. The word
 * tests cover ExtractWord, which reports a code and a position, and GetWord, which reduces the
 * outcome to true or false.
 */
#include <gtest/gtest.h>

#include "app/text_routines.h"
#include "support/printers.h"

namespace zunt {
namespace {

// Tabs are not blanks here: "\ta\t" stays as it is, and in " \ta " trimming stops at the tab.
// IsBlank follows the same rule, so a text holding a tab is not blank.
TEST(Trim, RemovesOnlyCode32) {
  struct Case {
    QString in, out;
  } cases[] = {
      {QStringLiteral("  a b  "), QStringLiteral("a b")},
      {QStringLiteral("\ta\t"), QStringLiteral("\ta\t")},
      {QStringLiteral(" \ta "), QStringLiteral("\ta")},
      {QStringLiteral("   "), QString()},
      {QString(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimCopy(c.in), c.out) << c.in.toStdString();
  QString right = QStringLiteral("  x  ");
  TrimRight(right);
  EXPECT_EQ(right, QStringLiteral("  x"));
  QString left = QStringLiteral("  x  ");
  TrimLeft(left);
  EXPECT_EQ(left, QStringLiteral("x  "));
  EXPECT_TRUE(IsBlank(QStringLiteral("   ")));
  EXPECT_FALSE(IsBlank(QStringLiteral(" \t ")));
}

// Trimming stops at the first character outside the set on either side, so the dot inside
// "name.rep" stays although a dot is a member.
TEST(TrimSet, RemovesMembersAtEitherEnd) {
  const CharSet set(QStringLiteral(" *+.:?\\"));
  QString s = QStringLiteral("*.*name.rep?\\ ");
  TrimSet(set, s);
  EXPECT_EQ(s, QStringLiteral("name.rep"));
  QString only = QStringLiteral("***");
  TrimSetLeft(CharSet(QStringLiteral("*")), only);
  EXPECT_TRUE(only.isEmpty());
}

// The flag picks which characters are replaced: true the members of the set, false the ones
// outside it.
TEST(ReplaceCharsOfSet, InsideAndOutsideTheSet) {
  QString a = QStringLiteral("a-b_c");
  ReplaceCharsOfSet(true, CharSet(QStringLiteral("-_")), u' ', a);
  EXPECT_EQ(a, QStringLiteral("a b c"));
  QString b = QStringLiteral("a-b_c");
  ReplaceCharsOfSet(false, CharSet(QStringLiteral("-_")), u'x', b);
  EXPECT_EQ(b, QStringLiteral("x-x_x"));
}

// The search goes on behind the inserted text, so "a" to "aa" turns "aa" into "aaaa" and ends. In
// "aaa" the first two letters become "b" and the single one left is kept. An empty search text
// changes nothing, and case matters.
TEST(ReplaceAll, ContinuesAfterTheInsertedText) {
  struct Case {
    QString source, oldText, newText, out;
  } cases[] = {
      {QStringLiteral("a?b?"), QStringLiteral("?"), QStringLiteral("ли"), QStringLiteral("aлиbли")},
      {QStringLiteral("aa"), QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("aaaa")},
      {QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b"), QStringLiteral("ba")},
      {QStringLiteral("abc"), QString(), QStringLiteral("x"), QStringLiteral("abc")},
      {QString(), QStringLiteral("a"), QStringLiteral("x"), QString()},
      {QStringLiteral("abc"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("abc")},
      {QStringLiteral("aBc"), QStringLiteral("b"), QStringLiteral("x"), QStringLiteral("aBc")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.source, c.oldText, c.newText), c.out) << c.source.toStdString();
}

TEST(PadText, FillsToWidth) {
  EXPECT_EQ(IntToPadded(7, 3, u'0'), QStringLiteral("007"));
  EXPECT_EQ(IntToPadded(1234, 3, u'0'), QStringLiteral("1234"));
  // The filler goes in front of the whole text, the minus sign included: -5 in width 3 gives
  // "0-5".
  EXPECT_EQ(IntToPadded(-5, 3, u'0'), QStringLiteral("0-5"));
  EXPECT_EQ(IntToPadded(5, 0, u'0'), QStringLiteral("5"));
  // The last argument picks the side: true fills after the text, false before it.
  EXPECT_EQ(PadCopy(QStringLiteral("Ab"), u' ', 5, true), QStringLiteral("Ab   "));
  EXPECT_EQ(PadCopy(QStringLiteral("Ab"), u'.', 5, false), QStringLiteral("...Ab"));
  EXPECT_EQ(PadCopy(QStringLiteral("Ab"), u' ', 255, true).size(), 255);
  // Width 255 is still filled, but 300 returns the text unpadded instead of cutting the width
  // down.
  EXPECT_EQ(PadCopy(QStringLiteral("Ab"), u' ', 300, true), QStringLiteral("Ab"));
}

// Positions count from 1 after the leading separators are dropped: " a  b " is counted as "a  b ",
// so b is at 4, and "=x=" gives 1. A run of separators counts as one. Blanks around a word are cut
// from it but not from its position: in "a== b =c" the second word is "b", at 4, where its blank
// stands. Number 0 gives the whole trimmed text with position 0 and is Found even when empty.
TEST(ExtractWord, CodesWordsAndPositions) {
  const CharSet space(QStringLiteral(" "));
  const CharSet equals(QStringLiteral("="));
  struct Case {
    CharSet set;
    QString text;
    int n;
    QString word;
    WordCode code;
    int position;
  } cases[] = {
      {equals, QStringLiteral("Turn=012"), 2, QStringLiteral("012"), WordCode::Found, 6},
      {equals, QStringLiteral("Turn=012"), 1, QStringLiteral("Turn"), WordCode::Found, 1},
      {space, QStringLiteral("[+] 01.02.2003 text"), 1, QStringLiteral("[+]"), WordCode::Found, 1},
      {space, QStringLiteral(" a  b "), 2, QStringLiteral("b"), WordCode::Found, 4},
      {space, QStringLiteral(" a  b "), 3, QString(), WordCode::TooFew, 0},
      {space, QString(), 1, QString(), WordCode::OnlySeparators, 0},
      {space, QStringLiteral("    "), 1, QString(), WordCode::OnlySeparators, 0},
      {space, QStringLiteral(" a  b "), 0, QStringLiteral("a  b"), WordCode::Found, 0},
      {space, QString(), 0, QString(), WordCode::Found, 0},
      {equals, QStringLiteral("=x="), 1, QStringLiteral("x"), WordCode::Found, 1},
      {equals, QStringLiteral("===="), 1, QString(), WordCode::OnlySeparators, 0},
      {equals, QStringLiteral("a== b =c"), 2, QStringLiteral("b"), WordCode::Found, 4},
      {CharSet(QStringLiteral("\t ")), QStringLiteral("x\t\ty z"), 3, QStringLiteral("z"),
       WordCode::Found, 6},
  };
  for (const auto& c : cases) {
    const ExtractedWord w = ExtractWord(c.set, c.text, c.n);
    EXPECT_EQ(w.word, c.word) << c.text.toStdString() << " n=" << c.n;
    EXPECT_EQ(w.code, c.code) << c.text.toStdString() << " n=" << c.n;
    EXPECT_EQ(w.position, c.position) << c.text.toStdString() << " n=" << c.n;
  }
}

// A failed search empties the caller's variable, so "stale" must not survive. Too few words count
// as a failure just like separators alone.
TEST(GetWord, IsTrueOnlyWhenAWordWasFound) {
  const CharSet space(QStringLiteral(" "));
  QString word = QStringLiteral("stale");
  EXPECT_FALSE(GetWord(space, QStringLiteral("   "), 1, word));
  EXPECT_TRUE(word.isEmpty());
  EXPECT_TRUE(GetWord(space, QStringLiteral("  Race  Game "), 2, word));
  EXPECT_EQ(word, QStringLiteral("Game"));
  EXPECT_FALSE(GetWord(space, QStringLiteral("Race"), 2, word));
}

}  // namespace
}  // namespace zunt
