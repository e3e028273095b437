#pragma once
// Order files: a race's orders for one turn, as text files in the race
// folder's "!!ORD", named from the race and the turn, begun from one of two
// skeletons.
#include <QString>
#include <QStringList>

namespace zunt {

enum class OrderSkeleton { Empty, Query };

// The turn in decimal, filled on the left with "0" to width digits; a width
// of 256 or more leaves it as it is.
QString PaddedTurn(int turn, int width);
// An order of the turn: race + padded turn + any further text that does not
// begin with a digit + ".ord", without regard to letter case. The digit rule
// keeps the orders of turn 100 out of those of turn 10 with two digits.
bool IsOrderOfTurn(const QString& fileName, const QString& race, int turn, int width);
// The order files of the turn in the folder, sorted by name.
QStringList OrdersOfTurn(const QString& folder, const QString& race, int turn, int width);
// The name of a new order of the turn when existing orders of it are shown:
// race + padded turn + ("x" + existing - 1 from the second on) + ".ord".
QString NewOrderName(const QString& race, int turn, int width, int existing);

// "#order " + game + " " + password + " turn " + current turn, two empty
// lines, "Z", "#end", an empty line; or "#query game " + game + " " +
// password and an empty line.
QStringList OrderSkeletonLines(OrderSkeleton skeleton, const QString& game, const QString& password,
                               const QString& currentTurn);

// Writes a new order from its lines into the folder (created when missing)
// under the first free variant of the name; readable by the player alone,
// since its first line holds the race's password. The full path. The server
// reads Windows-1251: a text it lacks throws NotInCp1251, nothing written.
QString WriteNewOrder(const QString& folder, const QString& name, const QStringList& lines);

// "Внимание!  Пароль для этой расы не задан."
QString NoPasswordText();

}  // namespace zunt
