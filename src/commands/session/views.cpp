/*
 * Compares two snapshots of the shown state and gathers the kinds that differ; Session::Changed
 * joins them with those the tables marked.
 */
#include "commands/session/views.h"

namespace zunt {

Changes ChangesBetween(const ShownState& a, const ShownState& b) {
  Changes c;
  const RaceViews& x = a.views.race;
  const RaceViews& y = b.views.race;
  // RaceViews is split between Reports and Orders, so its fields are compared one by one: a new
  // field goes unnoticed until added here, while the views compared whole pick theirs up.
  if (x.reportFolder != y.reportFolder || x.reports != y.reports || x.selectedReport != y.selectedReport ||
      x.reportCaption != y.reportCaption || x.turns != y.turns || x.selectedTurn != y.selectedTurn ||
      a.views.join != b.views.join)
    c |= Change::Reports;
  if (x.orderFolder != y.orderFolder || x.orders != y.orders || x.selectedOrder != y.selectedOrder ||
      x.orderText != y.orderText || a.views.noOrderWarning != b.views.noOrderWarning)
    c |= Change::Orders;
  if (a.views.notes != b.views.notes) c |= Change::Notes;
  if (a.views.reminders != b.views.reminders || a.views.messageHistory != b.views.messageHistory)
    c |= Change::Reminders;
  if (a.views.search != b.views.search || a.yourRace != b.yourRace) c |= Change::Races;
  if (a.views.treaty != b.views.treaty) c |= Change::Treaties;
  if (a.views.mail != b.views.mail) c |= Change::Letters;
  if (a.nick != b.nick) c |= Change::Team;
  if (a.options != b.options) c |= Change::Options;
  // Equal snapshots give an empty set, and Changed() then emits only what was marked.
  return c;
}

}  // namespace zunt
