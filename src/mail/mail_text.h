#pragma once
// The text of a mail part from its bytes and its charset parameter.
#include <QByteArray>
#include <QString>

namespace zunt {

// Decodes with the named charset through Qt's decoders. A missing,
// unknown or ASCII charset, or UTF-8 that is not valid, falls back to
// UTF-8 when the bytes are valid UTF-8, otherwise to Windows-1251.
QString DecodeMailText(const QByteArray& bytes, const QByteArray& charset);

// The bytes are valid UTF-8.
bool IsValidUtf8(const QByteArray& bytes);

}  // namespace zunt
