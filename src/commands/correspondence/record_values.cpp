/*
 * Turns nullable field values into numbers and texts, so a missing value stays distinguishable
 * from 0.
 */
#include "commands/correspondence/record_values.h"

#include <QDate>

#include "database/fields.h"
#include "commands/session/session.h"

namespace zunt {

std::optional<int> GameTurn(const Session& s) {
  const QVariant turn = s.tables.games.Value(fields::kNumTurn);
  if (turn.isNull()) return std::nullopt;
  return qRound(turn.toDouble());
}

// Rounds to the nearest whole number: 11.6 gives "12".
QString DecimalOrEmpty(const QVariant& v) { return v.isNull() ? QString() : QString::number(qRound64(v.toDouble())); }

QString DateOrEmpty(const QVariant& v) {
  return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

}  // namespace zunt
