/*
 * Shifts the Windows-1251 bytes of a text by amounts from a generated table, forward to encipher
 * and backward to decipher. Both directions run through Shift, which builds the table once a call
 * and walks it by line and by position, so deciphering needs the same key and every line in its
 * old place. The letter functions wrap this in the code page 866 conversion.
 */
#include "texttools/cipher.h"

#include "texttools/cp866.h"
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
    // Rows run 1..5 and start again, so the sixth line uses row 1. Empty lines count too: dropping
    // one puts the lines after it on other rows.
    row = row % kCipherRows + 1;
    // A character outside Windows-1251 becomes '?' here, and deciphering gives back the '?'.
    QByteArray bytes = EncodeCp1251(line);
    for (qsizetype j = 0; j < bytes.size(); ++j) {
      const int b = static_cast<unsigned char>(bytes[j]);
      if (b < kLowest) continue;
      const int v = table[row - 1][j % kCipherColumns];
      // In C++ % keeps the sign, so a backward shift needs kSpan added: byte 33 shifted back by 14
      // gives -14, then 209, byte 242. Forward again, 209 + 14 wraps to 0, byte 33.
      const int shifted = ((b - kLowest + direction * v) % kSpan + kSpan) % kSpan;
      bytes[j] = char(kLowest + shifted);
    }
    line = DecodeCp1251(bytes);
  }
}

}  // namespace

// The limits of 10000 keep the sum in BuildKeyTable far inside an int: at most 50000 + 2550000 +
// 10000.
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
      // The default key's first cell is (7 + 3 + 3) % 31 + 1 = 14. The + 1 rules out a shift of 0,
      // which would leave a byte readable.
      table[r - 1][c - 1] =
          static_cast<unsigned char>((r * key.rowFactor + c * key.columnFactor + counter) %
                                         key.modulus +
                                     1);
      // The counter runs on from row to row: by default it goes 3..9, then 1, and the second row
      // starts at 6.
      counter = counter % key.counterRange + 1;
    }
  }
  return table;
}

void Encipher(QStringList& lines, const CipherKey& key) { Shift(lines, key, +1); }
void Decipher(QStringList& lines, const CipherKey& key) { Shift(lines, key, -1); }

// The conversion comes first because it knows letters by their byte ranges, which enciphering
// scrambles.
QStringList EncipheredLetter(QStringList lines, const CipherKey& key) {
  ConvertLines(Conversion::To866, &lines);
  Encipher(lines, key);
  return lines;
}

QStringList DecipheredLetter(QStringList lines, const CipherKey& key) {
  Decipher(lines, key);
  ConvertLines(Conversion::To1251, &lines);
  return lines;
}

QStringList CipherHelpLines() {
  return {QStringLiteral("Текст, который нужно шифровать/расшифровать,"),
          QStringLiteral("должен быть помещен из Clipboard в окно \"Первоисточник\"."),
          QStringLiteral("Затем, надо нажать на соотв. кнопку (в зависимости от того, что необходимо сделать)."),
          QStringLiteral("В окне \"Результат\" будет результат :)"),
          QString(),
          QStringLiteral("В принципе, Вы можете потренироваться на этом тексте."),
          QStringLiteral("Сделайте следующее :"),
          QStringLiteral("1) Удалите ВСЕ из окна \"Первоисточник\""),
          QStringLiteral("2) Скопируейте ВЕСЬ этот текст в Clipboard (из окна Результат)"),
          QStringLiteral("3) Вставьте его из Clipboard в окно \"Первоисточник\""),
          QStringLiteral("4) Нажмите \"горящий\" зеленый светодиод"),
          QStringLiteral("5) В окне \"Результат\" будет абракадабра"),
          QStringLiteral("6) Теперь повторите пп.1-3"),
          QStringLiteral("7) Нажмите \"потухший\" зеленый светодиод"),
          QStringLiteral("8) В окне \"Результат\" должен быть этот текст"),
          QString(),
          QStringLiteral("ВНИМАНИЕ !"),
          QStringLiteral("В данном случае применен нестандартный алгоритм шифровки."),
          QStringLiteral("Поэтому, нужно помнить о следующих правилах :"),
          QStringLiteral("1. Шифрованный текст строго форматирован."),
          QStringLiteral("   Следовательно, при расшифровке местоположение строк должно"),
          QStringLiteral("   в точности соответствовать исходному (при шифровке)"),
          QStringLiteral("2. Шифруемый текст должен быть в Windows-кодировке")};
}

}  // namespace zunt
