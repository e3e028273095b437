/*
 * Moves Russian letters between their Windows-1251 and 866 bytes, going from character to byte and
 * back for each one.
 */
#include "texttools/cp866.h"

#include "texttools/cp1251.h"

namespace zunt {
namespace {

// Code page 866 keeps the alphabet in two pieces, hence two offsets: п moves from 0xEF to 0xAF,
// but р from 0xF0 to 0xE0.
unsigned char ByteTo866(unsigned char b) {
  if (b >= 0xC0 && b <= 0xEF) return b - 0x40;
  if (b >= 0xF0) return b - 0x10;
  return b;
}

unsigned char ByteFrom866(unsigned char b) {
  if (b >= 0x80 && b <= 0xAF) return b + 0x40;
  if (b >= 0xE0 && b <= 0xEF) return b + 0x10;
  return b;
}

template <unsigned char (*Map)(unsigned char)>
void MapChar(QChar& c) {
  const auto byte = Cp1251Byte(c);
  // A character without a Windows-1251 byte stays as it is.
  if (!byte) return;
  const unsigned char mapped = Map(*byte);
  if (mapped != *byte) c = Cp1251Char(mapped);
}

}  // namespace

void To866Char(QChar& c) { MapChar<ByteTo866>(c); }
void From866Char(QChar& c) { MapChar<ByteFrom866>(c); }

void To866Text(QString& text) {
  for (QChar& c : text) To866Char(c);
}

void From866Text(QString& text) {
  for (QChar& c : text) From866Char(c);
}

void ConvertLines(Conversion direction, QStringList* lines) {
  if (lines == nullptr) return;
  for (QString& line : *lines) {
    if (direction == Conversion::To866)
      To866Text(line);
    else
      From866Text(line);
  }
}

}  // namespace zunt
