#include "texttools/cp1251.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace zunt {
namespace {

struct Cp1251Table {
  std::array<char16_t, 256> toUnicode{};
  QHash<char16_t, unsigned char> toByte;

  Cp1251Table() {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    const QString chars = QStringDecoder("windows-1251").decode(all);
    Q_ASSERT(chars.size() == 256);
    for (int i = 0; i < 256; ++i) {
      toUnicode[i] = chars.at(i).unicode();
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
