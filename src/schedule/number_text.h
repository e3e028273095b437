#pragma once
// How the calendar reads the numbers of its texts.
#include <QString>
#include <optional>

namespace zunt {

// An optional sign and decimal digits, nothing else (no blanks).
std::optional<int> ReadPlainInteger(const QString& text);
// A decimal number, integer or fractional, with an optional sign; spaces
// around it are allowed.
std::optional<double> ReadDecimalNumber(const QString& text);

}  // namespace zunt
