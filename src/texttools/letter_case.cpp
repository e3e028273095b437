/*
 * Upper-cases text in place, character by character, and builds copying and comparing on that.
 */
#include "texttools/letter_case.h"

namespace zunt {

void UpperChar(QChar& c) {
  const char16_t u = c.unicode();
  if (u >= u'a' && u <= u'z') {
    c = QChar(char16_t(u - 0x20));
  } else if (u >= u'а' && u <= u'я') {  // U+0430..U+044F
    c = QChar(char16_t(u - 0x20));
  } else if (u == u'ё') {
    // ё (U+0451) lies outside а..я, and its capital is 0x50 below, not 0x20.
    c = QChar(u'Ё');
  }
}

void UpperText(QString& text) {
  for (QChar& c : text) UpperChar(c);
}

QString UpperCopy(const QString& text) {
  QString copy = text;
  UpperText(copy);
  return copy;
}

bool SameUpper(const QString& a, const QString& b) {
  // Upper-casing keeps the length, so unequal sizes need no copies.
  if (a.size() != b.size()) return false;
  return UpperCopy(a) == UpperCopy(b);
}

}  // namespace zunt
