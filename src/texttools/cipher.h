#pragma once
// The message cipher: a per-position shift of every byte above 32, driven by
// a key table of 5 rows (chosen by line) and 255 columns (chosen by position).
// Shifts wrap round within 33..255, so every byte comes back and no
// enciphered byte falls to a space or a control code.
#include <QStringList>
#include <array>

namespace zunt {

// The constants the key table is generated from. Players who agree on other
// constants read each other's texts and nobody else's.
struct CipherKey {
  int rowFactor = 7;
  int columnFactor = 3;
  int counterStart = 3;
  int counterRange = 9;  // the counter runs 1..counterRange and wraps
  int modulus = 31;      // shifts are 1..modulus

  bool IsValid() const;
  bool operator==(const CipherKey&) const = default;
};

constexpr int kCipherRows = 5;
constexpr int kCipherColumns = 255;
using CipherTable = std::array<std::array<unsigned char, kCipherColumns>, kCipherRows>;

// An invalid key falls back to the default one.
CipherTable BuildKeyTable(const CipherKey& key);

// Lines hold the characters of Windows-1251 bytes; lengths never change.
void Encipher(QStringList& lines, const CipherKey& key = {});
void Decipher(QStringList& lines, const CipherKey& key = {});

// The cipher dialog's two buttons: a letter's lines into DOS code page 866
// and enciphered, and back.
QStringList EncipheredLetter(QStringList lines, const CipherKey& key);
QStringList DecipheredLetter(QStringList lines, const CipherKey& key);
// What its help button shows.
QStringList CipherHelpLines();

}  // namespace zunt
