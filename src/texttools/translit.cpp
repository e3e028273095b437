/*
 * Replaces each Russian letter by a Latin string found by its place in the alphabet; TranslitLine
 * does so word by word through TranslitWord.
 */
#include "texttools/translit.h"

#include <QStringList>

namespace zunt {
namespace {

// Latin text for а..я (U+0430..U+044F), in alphabet order.
constexpr const char* kSmall[32] = {
    "a", "b", "v", "g", "d", "e", "g",  "z",  "i",  "ij", "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "u", "f", "h", "c", "ch", "sh", "sh", "`", "i", "",  "e", "u", "ja"};
// Only the first Latin letter of a pair is a capital, so ШАГ becomes ShAG.
constexpr const char* kCapital[32] = {
    "A", "B", "V", "G", "D", "E", "G",  "Z",  "I",  "Ij", "K", "L", "M", "N", "O", "P",
    "R", "S", "T", "U", "F", "H", "C", "Ch", "Sh", "Sh", "`", "I", "",  "E", "U", "Ja"};

// ь adds nothing, and some letters share a spelling (г and ж both give g), so the result cannot be
// turned back. ё lies outside the а..я run and needs its own case.
void AppendLetter(QString& out, QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'а' && u <= u'я')
    out += QLatin1String(kSmall[u - u'а']);
  else if (u >= u'А' && u <= u'Я')
    out += QLatin1String(kCapital[u - u'А']);
  else if (u == u'ё')
    out += QLatin1Char('e');
  else if (u == u'Ё')
    out += QLatin1Char('E');
  else
    out += c;
}

}  // namespace

QString TranslitWord(const QString& word) {
  qsizetype from = 0;
  qsizetype to = word.size();
  while (from < to && word.at(from) == u' ') ++from;
  while (to > from && word.at(to - 1) == u' ') --to;
  QString out;
  // Two places a letter are enough, as no table entry is longer.
  out.reserve((to - from) * 2);
  for (qsizetype i = from; i < to; ++i) AppendLetter(out, word.at(i));
  return out;
}

QString TranslitLine(const QString& line) {
  if (line.isEmpty()) return line;
  QStringList words = line.split(u' ', Qt::SkipEmptyParts);
  for (QString& w : words) w = TranslitWord(w);
  return words.join(u' ');
}

}  // namespace zunt
