#include "texttools/cipher.h"

#include "texttools/cp1251.h"

namespace zunt {
namespace {

constexpr int kLowest = 33;                   // bytes of 32 and below stay
constexpr int kSpan = 256 - kLowest;          // 223 values take part

void Shift(QStringList& lines, const CipherKey& key, int direction) {
  if (lines.isEmpty()) return;
  const CipherTable table = BuildKeyTable(key);
  int row = 0;
  for (QString& line : lines) {
    row = row % kCipherRows + 1;
    QByteArray bytes = EncodeCp1251(line);
    for (qsizetype j = 0; j < bytes.size(); ++j) {
      const int b = static_cast<unsigned char>(bytes[j]);
      if (b < kLowest) continue;
      const int v = table[row - 1][j % kCipherColumns];
      const int shifted = ((b - kLowest + direction * v) % kSpan + kSpan) % kSpan;
      bytes[j] = char(kLowest + shifted);
    }
    line = DecodeCp1251(bytes);
  }
}

}  // namespace

bool CipherKey::IsValid() const {
  // A shift of kSpan would be no shift at all.
  return rowFactor >= 0 && columnFactor >= 0 && counterStart >= 1 && counterRange >= 1 &&
         counterStart <= counterRange && modulus >= 1 && modulus < kSpan &&
         rowFactor <= 10000 && columnFactor <= 10000 && counterRange <= 10000;
}

CipherTable BuildKeyTable(const CipherKey& given) {
  const CipherKey key = given.IsValid() ? given : CipherKey{};
  CipherTable table{};
  int counter = key.counterStart;
  for (int r = 1; r <= kCipherRows; ++r) {
    for (int c = 1; c <= kCipherColumns; ++c) {
      table[r - 1][c - 1] =
          static_cast<unsigned char>((r * key.rowFactor + c * key.columnFactor + counter) %
                                         key.modulus +
                                     1);
      counter = counter % key.counterRange + 1;
    }
  }
  return table;
}

void Encipher(QStringList& lines, const CipherKey& key) { Shift(lines, key, +1); }
void Decipher(QStringList& lines, const CipherKey& key) { Shift(lines, key, -1); }

}  // namespace zunt
