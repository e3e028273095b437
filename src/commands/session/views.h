#pragma once
// The views the commands act on: the lists a page shows with their
// selections, the filters and sort orders that decide what the tables show,
// and what the player typed and has not stored yet. Commands write them;
// the pages read them. Each kind of view belongs to one kind of change.
#include <QString>
#include <QStringList>
#include <optional>

#include "app/program_options.h"
#include "commands/session/changes.h"
#include "schedule/reminders.h"

namespace zunt {

// Lists of the race page "Игра": reports, turns and orders of the race.
struct RaceViews {
  QString reportFolder;        // the race folder the report list shows, empty for none
  QStringList reports;         // file names, sorted without regard to case
  int selectedReport = -1;
  QString reportCaption = QStringLiteral("Отчет. Ход N : ");
  QStringList turns;           // "Turn=NNN" entries
  int selectedTurn = -1;
  QString orderFolder;
  QStringList orders;
  int selectedOrder = -1;
  QStringList orderText;
  bool operator==(const RaceViews&) const = default;
};

// The page "ДопИнфа": which notes folder the list shows.
struct NotesView {
  bool general = false;  // the box "Общая информация"
  QString folder;
  QStringList files;  // the notes list, re-read after every file command
  bool operator==(const NotesView&) const = default;
};

// The general reminders list of the page "ДопИнфа": the reminders in list
// order (ticked = pending) and the selected line.
struct ReminderView {
  QList<Reminder> items;
  int selected = -1;
  bool operator==(const ReminderView&) const = default;
};

// The search field above the races list: its text, and whether the player
// is typing in it (then moving the races cursor leaves the text alone).
struct RaceSearch {
  QString text;
  bool hasFocus = false;
  bool operator==(const RaceSearch&) const = default;
};

// The treaty page's filter box and sort selector.
struct TreatyView {
  bool raceFilter = false;
  QString sortItem = QStringLiteral("Ход окончания");
  bool operator==(const TreatyView&) const = default;
};

// The mail page's filter box, sort selector and owner column.
struct MailView {
  bool raceFilter = true;
  QString sortItem = QStringLiteral("Nп/п");
  bool ownerColumnVisible = false;
  bool operator==(const MailView&) const = default;
};

// The text typed into the order editor and not yet saved, with the order
// file it was typed into.
struct TypedOrder {
  QString path;
  QStringList lines;
  bool operator==(const TypedOrder&) const = default;
};

struct Views {
  RaceViews race;
  NotesView notes;
  ReminderView reminders;
  RaceSearch search;
  TreatyView treaty;
  MailView mail;
  QStringList join;            // the join list of the selected game
  QStringList messageHistory;  // the reminder dialog's messages, latest first
  std::optional<TypedOrder> typedOrder;
  bool noOrderWarning = false;  // "НЕТ приказа за этот ход !!!"
  QString reportDialogFolder;   // where the report-open dialog starts
};

// What the window shows of the session, to find what a command changed.
struct ShownState {
  Views views;
  ProgramOptions options;
  QString yourRace;
  QString nick;
};

// The kinds whose shown state differs between the two.
Changes ChangesBetween(const ShownState& before, const ShownState& after);

}  // namespace zunt
