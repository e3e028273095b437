#pragma once
// The state of the main window that the commands share: the open tables,
// the run-time values rebuilt from them, and what the window shows beside
// the tables (lists, captions, boxes). Widgets show this state and call
// commands; the commands never touch a widget.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/clock.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/program_options.h"
#include "app/workspace.h"
#include "database/store.h"
#include "database/tables.h"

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
};

class Session : public QObject {
  Q_OBJECT
 public:
  struct Seams {
    Dialogs& dialogs;
    Desktop& desktop;
    Clock& clock;
    Locale& locale;
  };

  Session(const Workspace& workspace, Seams seams, QObject* parent = nullptr);
  ~Session() override;

  const Workspace& workspace;
  Dialogs& dialogs;
  Desktop& desktop;
  Clock& clock;
  Locale& locale;

  std::unique_ptr<Store> store;
  Tables tables;
  ProgramOptions options;
  bool tablesOpened = false;  // false after a failed start: nothing is saved then

  // Run-time state
  bool refreshEnabled = false;
  bool insertAllowed = false;
  int reportTurn = -1;
  QString teamEmailList;
  QString yourRace;
  QString yourRacePassword;

  // What the window shows beside the tables
  QString applicationTitle = QStringLiteral("Zunt");
  bool generalNotes = false;  // the box "Общая информация"
  QString notesFolder;
  QString reportDialogFolder;
  bool treatyRaceFilter = false;
  bool mailRaceFilter = true;
  QString mailSortItem = QStringLiteral("Nп/п");
  QString treatySortItem = QStringLiteral("Ход окончания");
  bool mailOwnerColumnVisible = false;
  QString nick;
  QString searchText;
  bool searchHasFocus = false;
  bool searchPanelVisible = true;
  QStringList joinList;
  bool noOrderWarning = false;
  QString raceInfoCaption = QStringLiteral("Информация по расе : ");
  QString raceLetterCaption = QStringLiteral("Шаблон письма (от имени расы : ) ");
  RaceViews raceViews;

  // Filled in by the report lists: the race folder's reports, turns and
  // orders after the race views were emptied. Nothing when unset.
  std::function<void(Session&)> loadRaceReports;
  // Lets the window handle pending events inside long loops.
  std::function<void()> processEvents;
  // Work other subsystems add to the close sequence; run after the pending
  // edits are stored, and only when the tables were opened in this run, so
  // nothing is overwritten with empty content after a failed start.
  std::function<void()> saveOrderText;
  std::function<void()> saveReminders;

  // The selected game's and race's names.
  QString Game() const { return tables.games.Text(QStringLiteral("GAME")); }
  QString Race() const { return tables.races.Text(QStringLiteral("RACE")); }
  QString RaceGame() const { return tables.races.Text(QStringLiteral("GAME")); }


  // Tells the window to show the state anew.
  void Changed() { Q_EMIT ViewChanged(); }

 Q_SIGNALS:
  void ViewChanged();

 private:
  void InstallRules();
};

// Stores every record left in editing, in the table order; a refusal
// propagates and ends the command.
void PostPendingEdits(Session& session);

// Runs a command: pending edits first (unless told not to), then the body;
// a refusal is shown in a message box, a failure in an error box.
// Returns false when the command ended that way.
bool RunCommand(Session& session, const std::function<void()>& body, bool postFirst = true);

// Number of races of a game over the whole table, the name bound as a value.
int CountRacesOfGame(const Store& store, const QString& game);

}  // namespace zunt
