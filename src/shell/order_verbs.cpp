// The verbs of the orders: a new order, the order files, the join list.
#include "shell/reading_session.h"
#include "shell/verb_output.h"
#include "shell/verbs.h"
#include "commands/orders/join_commands.h"
#include "commands/orders/order_commands.h"
#include "commands/session/session.h"

namespace zunt::verbs {

// The turn is worked out here, before the returned verb runs, and is captured by value with the
// argument list, so the lambda keeps no reference to call.
WritingVerb NewOrder(const VerbCall& call) {
  const QStringList a = call.arguments;
  const int turn = TurnArgument(a[2]);
  const OrderSkeleton skeleton = call.Has(QStringLiteral("--query")) ? OrderSkeleton::Query : OrderSkeleton::Empty;
  return Printing([a, turn, skeleton](Session& s) { return NewOrderFor(s, a[0], a[1], turn, skeleton); },
                  ArrivalText(QStringLiteral("Новый приказ"), a[1] + QStringLiteral(", ход %1").arg(turn), a[0]));
}

int ListOrders(const VerbCall& call, const Workspace& workspace, Console& c) {
  const QStringList& a = call.arguments;
  // Two forms: with three arguments a[2] is the turn, otherwise nullopt goes on and OrderFilesFor
  // deals with a call that names no turn.
  const std::optional<int> turn = a.size() == 3 ? std::optional<int>(TurnArgument(a[2])) : std::nullopt;
  ReadingSession r(workspace, c);
  return Printed(OrderFilesFor(*r.session, a[0], a[1], turn), c);
}

WritingVerb Join(const VerbCall& call) {
  // The list is copied into the lambda, which runs after this function has returned.
  return Printing([a = call.arguments](Session& s) { return WriteJoinListFor(s, a[0], a[1]); });
}

}  // namespace zunt::verbs
