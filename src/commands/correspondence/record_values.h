#pragma once
// Values of the selected game and of a correspondence record as the
// commands put them into texts and file names.
#include <QString>
#include <QVariant>
#include <optional>

namespace zunt {

class Session;

// The selected game's turn; none while it has no turn.
std::optional<int> GameTurn(const Session& session);
// A whole number as digits, or empty for a null field.
QString DecimalOrEmpty(const QVariant& value);
// A date as "dd.MM.yyyy", or empty when it is not a valid date.
QString DateOrEmpty(const QVariant& value);

}  // namespace zunt
