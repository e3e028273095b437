#include "texttools/cp1251.h"

#include <iconv.h>

#include <QHash>
#include <array>

namespace zunt {
namespace {

struct Cp1251Table {
  std::array<char16_t, 256> toUnicode{};
  QHash<char16_t, unsigned char> toByte;

  // The C library's converter, not Qt's: Qt's goes through ICU, whose
  // converter data the start would load only to read one INI file.
  Cp1251Table() {
    iconv_t cd = ::iconv_open("UTF-16LE", "CP1251");
    for (int i = 0; i < 256; ++i) {
      char in = char(i);
      unsigned char out[4] = {};
      char* from = &in;
      char* to = reinterpret_cast<char*>(out);
      size_t inLeft = 1, outLeft = sizeof out;
      const bool converted = cd != iconv_t(-1) && ::iconv(cd, &from, &inLeft, &to, &outLeft) != size_t(-1) &&
                             outLeft == sizeof out - 2;
      // A byte the code page leaves unassigned (0x98) stands for the C1
      // control of its number, as Qt's decoder reads it; so does every byte
      // if the C library lacks the converter.
      toUnicode[i] = converted ? char16_t(out[0] | (out[1] << 8)) : char16_t(i);
      toByte.insert(toUnicode[i], static_cast<unsigned char>(i));
    }
    if (cd != iconv_t(-1)) ::iconv_close(cd);
  }
};

const Cp1251Table& Table() {
  static const Cp1251Table table;
  return table;
}

}  // namespace

QString DecodeCp1251(const QByteArray& bytes) {
  const auto& t = Table();
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* dst = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i)
    dst[i] = QChar(t.toUnicode[static_cast<unsigned char>(bytes[i])]);
  return out;
}

QByteArray EncodeCp1251(const QString& text) {
  const auto& t = Table();
  QByteArray out(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    if (u < 0x80) {
      out[i] = char(u);
      continue;
    }
    const auto it = t.toByte.constFind(u);
    out[i] = it == t.toByte.constEnd() ? '?' : char(*it);
  }
  return out;
}

std::optional<unsigned char> Cp1251Byte(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return static_cast<unsigned char>(u);
  const auto& t = Table();
  const auto it = t.toByte.constFind(u);
  if (it == t.toByte.constEnd()) return std::nullopt;
  return *it;
}

QChar Cp1251Char(unsigned char byte) { return QChar(Table().toUnicode[byte]); }

std::optional<MissingCharacter> FirstCharacterNotInCp1251(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (Cp1251Byte(text[i])) continue;
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return MissingCharacter{i, text.mid(i, pair ? 2 : 1)};
  }
  return std::nullopt;
}

QString NotInCp1251Text(const QString& character) {
  const QList<uint> code = character.toUcs4();
  const QString number = QString::number(code.value(0), 16).toUpper().rightJustified(4, u'0');
  return QStringLiteral("знак «%1» (U+%2), которого нет в кодировке Windows-1251").arg(character, number);
}

}  // namespace zunt
