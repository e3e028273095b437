#pragma once
// Text routines shared by every subsystem. A space is the character of code
// 32 only; tabs and other blanks are ordinary characters here.
#include <QString>

#include "texttools/letter_case.h"

namespace zunt {

// A set of characters, such as the separators of a line.
class CharSet {
 public:
  CharSet() = default;
  explicit CharSet(QString members) : members_(std::move(members)) {
    for (QChar c : members_)
      if (c.unicode() < 256) latin1_[c.unicode() / 64] |= quint64(1) << (c.unicode() % 64);
  }
  // A table look-up for the first 256 characters: the word routines ask
  // for every character of a line.
  bool Contains(QChar c) const {
    const char16_t u = c.unicode();
    if (u < 256) return (latin1_[u / 64] >> (u % 64)) & 1;
    return members_.contains(c);
  }

 private:
  QString members_;
  quint64 latin1_[4] = {0, 0, 0, 0};
};

void TrimRight(QString& text);
void TrimLeft(QString& text);
void Trim(QString& text);
QString TrimCopy(const QString& text);

void TrimSetRight(const CharSet& set, QString& text);
void TrimSetLeft(const CharSet& set, QString& text);
void TrimSet(const CharSet& set, QString& text);

// Replaces every character in the set (inSet) or outside it (!inSet) by c.
void ReplaceCharsOfSet(bool inSet, const CharSet& set, QChar c, QString& text);

// Replaces old by new from the left, going on after each inserted text.
QString ReplaceAll(const QString& source, const QString& oldText, const QString& newText);

// Pads to width with c (at the end when atRight); widths above 255 do nothing.
void PadText(QString& text, QChar c, int width, bool atRight);
QString PadCopy(const QString& text, QChar c, int width, bool atRight);
// The number in decimal, filled on the left up to width (the fill goes
// before a minus sign: -5 in width 3 with '0' is "0-5").
QString IntToPadded(long long value, int width, QChar c);

enum class WordCode { Found = 0, TooFew = 4, OnlySeparators = 6, None = 11 };

struct ExtractedWord {
  QString word;
  WordCode code = WordCode::None;
  int position = 0;  // 1-based start of the word in the trimmed text, 0 if none
};

// The n-th word (1-based) of the text; n = 0 gives the whole trimmed text.
ExtractedWord ExtractWord(const CharSet& set, const QString& text, int n);
// ExtractWord on the trimmed text; false when no word was found.
bool GetWord(const CharSet& set, const QString& text, int n, QString& word);

bool IsBlank(const QString& text);

}  // namespace zunt
