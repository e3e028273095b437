/*
 * Trims, pads, replaces and picks words out of text. Most routines change the caller's string in
 * place, and the Copy forms work on a copy. GetWord relies on ExtractWord, which strips the outer
 * spaces and separators and then walks the rest once.
 */
#include "app/text_routines.h"

namespace zunt {

void TrimRight(QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == u' ') --end;
  text.truncate(end);
}

void TrimLeft(QString& text) {
  qsizetype start = 0;
  while (start < text.size() && text.at(start) == u' ') ++start;
  text.remove(0, start);
}

void Trim(QString& text) {
  TrimRight(text);
  TrimLeft(text);
}

QString TrimCopy(const QString& text) {
  QString copy = text;
  Trim(copy);
  return copy;
}

void TrimSetRight(const CharSet& set, QString& text) {
  qsizetype end = text.size();
  while (end > 0 && set.Contains(text.at(end - 1))) --end;
  text.truncate(end);
}

void TrimSetLeft(const CharSet& set, QString& text) {
  qsizetype start = 0;
  while (start < text.size() && set.Contains(text.at(start))) ++start;
  text.remove(0, start);
}

void TrimSet(const CharSet& set, QString& text) {
  TrimSetRight(set, text);
  TrimSetLeft(set, text);
}

void ReplaceCharsOfSet(bool inSet, const CharSet& set, QChar c, QString& text) {
  for (QChar& ch : text)
    if (set.Contains(ch) == inSet) ch = c;
}

QString ReplaceAll(const QString& source, const QString& oldText, const QString& newText) {
  QString result = source;
  // An empty oldText would match at every position and insert newText throughout, so the source is
  // returned unchanged.
  if (oldText == newText || source.isEmpty() || oldText.isEmpty()) return result;
  // QString::replace scans left to right and resumes after each insertion.
  result.replace(oldText, newText, Qt::CaseSensitive);
  return result;
}

void PadText(QString& text, QChar c, int width, bool atRight) {
  // A text already wide enough is never cut, and the fill length below is always positive.
  if (width > 255 || text.size() >= width) return;
  const QString fill(width - text.size(), c);
  if (atRight)
    text += fill;
  else
    text.prepend(fill);
}

QString PadCopy(const QString& text, QChar c, int width, bool atRight) {
  QString copy = text;
  PadText(copy, c, width, atRight);
  return copy;
}

QString IntToPadded(long long value, int width, QChar c) {
  QString text = QString::number(value);
  if (width > 0) PadText(text, c, width, false);
  return text;
}

ExtractedWord ExtractWord(const CharSet& set, const QString& text, int n) {
  ExtractedWord result;
  QString s = TrimCopy(text);
  TrimSet(set, s);
  // Removing separators can expose more spaces: with a comma as separator, ", a ," becomes " a "
  // and only now "a".
  Trim(s);

  // Tested before the empty case, so n = 0 reports Found even for a blank text.
  if (n == 0) {
    result.word = s;
    result.code = WordCode::Found;
  } else if (s.isEmpty()) {
    result.code = WordCode::OnlySeparators;
  } else {
    int count = 0;
    qsizetype start = -1;  // start of the word being read
    // Runs one step past the last character; that end counts as a separator and closes the last
    // word.
    for (qsizetype i = 0; i <= s.size(); ++i) {
      const bool separator = i == s.size() || set.Contains(s.at(i));
      if (!separator) {
        if (start < 0) {
          start = i;
          if (result.position == 0) result.position = int(i) + 1;
        }
        continue;
      }
      if (start < 0) continue;  // a run of separators is one gap
      ++count;
      if (count == n) {
        result.word = s.mid(start, i - start);
        result.code = WordCode::Found;
        break;
      }
      // Cleared so that the next word sets its own start. For "a,b" and n = 2, the first word sets
      // 1, the comma resets it, and "b" sets 3. If the words run out, it stays 0.
      result.position = 0;
      start = -1;
    }
    if (result.code != WordCode::Found) result.code = WordCode::TooFew;
  }

  // Where a space is not a separator, a word can carry spaces: "a , b" yields "a " first. A word
  // of spaces only becomes empty but keeps the code Found.
  Trim(result.word);
  if (!result.word.isEmpty()) result.code = WordCode::Found;
  return result;
}

bool GetWord(const CharSet& set, const QString& text, int n, QString& word) {
  word.clear();
  const QString trimmed = TrimCopy(text);
  if (trimmed.isEmpty()) return false;
  const ExtractedWord found = ExtractWord(set, trimmed, n);
  word = found.word;
  return found.code == WordCode::Found;
}

bool IsBlank(const QString& text) { return TrimCopy(text).isEmpty(); }

}  // namespace zunt
