#pragma once
// Work handed over from the command line runs on the window's session, yet
// leaves the player where they were: the selected game and race, every
// list's filter, order and selected row, the record being typed into and the
// pages' views. What the work changed is then read again in place, so the
// lists grow under the player without moving.
#include <QList>
#include <exception>

#include "commands/session/session.h"

namespace zunt {

class KeptPlace {
 public:
  // What was typed into the order editor is saved first: the work may read
  // the order files.
  explicit KeptPlace(Session& session);
  // After a failed work the place is put back all the same; a second
  // failure then is not told.
  ~KeptPlace();
  KeptPlace(const KeptPlace&) = delete;
  KeptPlace& operator=(const KeptPlace&) = delete;

  // Puts the place back and reads what the work changed; a game or race
  // that is gone meanwhile (or the first one come) is chosen as a click on
  // it would. Throws StoreError.
  void PutBack();

 private:
  Session& s_;
  Session::HeldChanges held_;
  bool putBack_ = false;
  Views views_;
  int reportTurn_;
  QString teamEmailList_, yourRace_, yourRacePassword_, nick_;
  bool refreshEnabled_, insertAllowed_;
};

}  // namespace zunt
