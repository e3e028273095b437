#pragma once
// The lenient checks of dates and times that the user types.
#include <QDate>
#include <QString>
#include <optional>

namespace zunt {

// dd.mm.yyyy (more characters after the tenth are ignored) or dd.mm.yy, any
// characters at the separator places, years from 1583.
bool IsDateText(const QString& text);
// The date such a text stands for; nothing when IsDateText fails.
std::optional<QDate> DateOfText(const QString& text);
// hh:mm or hh:mm:ss, any characters at the separator places.
bool IsTimeText(const QString& text);
bool IsNumberText(const QString& text);

// When valid: trimmed, with '.' (dates) or ':' (times) at the separator
// places; true. Otherwise the text stays as it was; false.
bool NormalizeDateText(QString& text);
bool NormalizeTimeText(QString& text);

}  // namespace zunt
