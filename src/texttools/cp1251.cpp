#include "texttools/cp1251.h"

#include <QHash>
#include <array>

namespace zunt {
namespace {

// Windows-1251 above ASCII, as ICU's "windows-1251" decodes it (0x98, which
// the code page leaves unassigned, to U+0098). Built in: the start would
// otherwise load ICU's converter data only to read one INI file.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

struct Cp1251Table {
  std::array<char16_t, 256> toUnicode{};
  QHash<char16_t, unsigned char> toByte;

  Cp1251Table() {
    for (int i = 0; i < 256; ++i) {
      // 0xC0-0xFF are А-я in order.
      toUnicode[i] = i < 0x80 ? char16_t(i) : i < 0xC0 ? kHigh[i - 0x80] : char16_t(0x0410 + (i - 0xC0));
      toByte.insert(toUnicode[i], static_cast<unsigned char>(i));
    }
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
