/*
 * Brackets work done on the session: the constructor copies its views and values and has each
 * table keep its place, and PutBack restores them. The tables return first, then the session's
 * values, and only then are lists read again, so that reading sees the restored filters and race.
 */
#include "commands/session/kept_place.h"

#include "commands/orders/order_commands.h"
#include "commands/reports/report_lists.h"

namespace zunt {

KeptPlace::KeptPlace(Session& s) : s_(s), held_(s) {
  SaveTypedOrder(s_);
  views_ = s_.views;
  reportTurn_ = s_.reportTurn;
  teamEmailList_ = s_.teamEmailList;
  yourRace_ = s_.yourRace;
  yourRacePassword_ = s_.yourRacePassword;
  nick_ = s_.nick;
  refreshEnabled_ = s_.refreshEnabled;
  insertAllowed_ = s_.insertAllowed;
  for (Table* t : s_.tables.InOrder()) t->KeepPlace();
}

KeptPlace::~KeptPlace() {
  if (putBack_) return;
  try {
    PutBack();
  } catch (...) {
  }
}

void KeptPlace::PutBack() {
  if (putBack_) return;
  // Set before the work, so that a PutBack that throws is not run again by the destructor.
  putBack_ = true;
  // Every table goes back, even after one failed to read its view.
  std::exception_ptr failure;
  Table::Returned games, races;
  for (Table* t : s_.tables.InOrder()) {
    try {
      const Table::Returned r = t->ReturnToPlace();
      if (r.changed) s_.Mark(s_.KindOf(*t));
      if (t == &s_.tables.games) games = r;
      if (t == &s_.tables.races) races = r;
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  // The reminders and their messages are the player's lists, whatever is
  // selected: what the work added stays.
  const ReminderView reminders = s_.views.reminders;
  const QStringList history = s_.views.messageHistory;
  s_.views = views_;
  s_.views.reminders.items = reminders.items;
  // The old index is held within the list: with 3 items left, 4 becomes 2, and an emptied list
  // gives -1.
  s_.views.reminders.selected =
      views_.reminders.items.isEmpty() ? reminders.selected : std::min(views_.reminders.selected, int(reminders.items.size()) - 1);
  s_.views.messageHistory = history;
  s_.reportTurn = reportTurn_;
  s_.teamEmailList = teamEmailList_;
  s_.yourRace = yourRace_;
  s_.yourRacePassword = yourRacePassword_;
  s_.nick = nick_;
  s_.refreshEnabled = refreshEnabled_;
  s_.insertAllowed = insertAllowed_;
  if (failure) std::rethrow_exception(failure);
  // A changed game comes first; the race is looked at only when the game stayed.
  if (games.otherRecord) {
    s_.tables.games.MoveTo(s_.tables.games.Position());
  } else if (races.otherRecord) {
    s_.tables.races.MoveTo(s_.tables.races.Position());
  } else {
    RereadRaceListsInPlace(s_);
  }
}

}  // namespace zunt
