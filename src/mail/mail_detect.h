#pragma once
// Tells a saved mail message or an mbox from a bare report by its first bytes.
#include <QByteArray>

namespace zunt {

// The first non-empty lines are header lines ("Name: value"), one of them
// a field every message carries (From, Subject, Date, Message-ID, ...).
bool LooksLikeMailMessage(const QByteArray& head);
// The file begins with an mbox "From " line.
bool LooksLikeMbox(const QByteArray& head);

}  // namespace zunt
