#pragma once
// The state of the main window that the commands share: the open tables,
// the run-time values rebuilt from them, and what the window shows beside
// the tables (lists, boxes, filters), grouped by the page that shows it.
// Widgets show this state and call commands; the commands never touch a
// widget. A session is made by BuildSession, which installs every rule.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/clock.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/program_options.h"
#include "app/workspace.h"
#include "database/store.h"
#include "database/tables.h"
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

// The search field above the races list.
struct RaceSearch {
  QString text;
  bool hasFocus = false;
  bool panelVisible = true;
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

// The session's questions and messages go to the window's dialogs, or, for a
// command handed over from the command line, to that command's console.
class DialogsRedirect : public Dialogs {
 public:
  explicit DialogsRedirect(Dialogs& target) : target_(&target) {}
  Dialogs* Target() const { return target_; }
  void SetTarget(Dialogs& target) { target_ = &target; }

  void Message(const QString& text) override { target_->Message(text); }
  void ErrorBox(const QString& text) override { target_->ErrorBox(text); }
  bool OkCancel(const QString& text, Kind kind) override { return target_->OkCancel(text, kind); }
  bool YesNo(const QString& text, Kind kind) override { return target_->YesNo(text, kind); }
  Answer YesNoCancel(const QString& text, Kind kind) override { return target_->YesNoCancel(text, kind); }
  std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& initial,
                               bool secret) override {
    return target_->Input(caption, prompt, initial, secret);
  }
  std::optional<QString> OpenFile(const QString& caption, const QString& folder, const QStringList& filters) override {
    return target_->OpenFile(caption, folder, filters);
  }
  void Sound(Beep beep) override { target_->Sound(beep); }
  std::unique_ptr<Progress> StartProgress(const QString& text, int total) override {
    return target_->StartProgress(text, total);
  }
  void SetBusy(bool busy) override { target_->SetBusy(busy); }
  void ProcessEvents() override { target_->ProcessEvents(); }

 private:
  Dialogs* target_;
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

  ~Session() override;

 private:
  DialogsRedirect redirect_;

 public:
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

  // The text typed into the order editor and not yet saved, with the order
  // file it was typed into.
  struct TypedOrder {
    QString path;
    QStringList lines;
  };
  std::optional<TypedOrder> typedOrder;

  // What the window shows beside the tables
  bool noOrderWarning = false;  // "НЕТ приказа за этот ход !!!"
  QString reportDialogFolder;
  QString nick;
  QStringList joinList;
  NotesView notes;
  RaceSearch search;
  TreatyView treatyView;
  MailView mailView;
  RaceViews raceViews;
  ReminderView reminders;
  bool remindersLoaded = false;  // read at the first clock tick
  QStringList messageHistory;    // the reminder dialog's messages, latest first
  int lastDueCheck = -1;         // minute code of the clock's last due check

  // The selected game's and race's names.
  QString Game() const;
  QString Race() const;
  QString RaceGame() const;

  // The store; a command that needs it after the tables failed to open
  // ends with a message saying so.
  Store& OpenStore() const;

  // Tells the window to show the state anew.
  void Changed() { Q_EMIT ViewChanged(); }

  // True while a command runs (its questions may be open).
  bool CommandRunning() const { return commandDepth_ > 0; }

  // For its life, the session's questions and messages go to other dialogs.
  class UsingDialogs {
   public:
    UsingDialogs(Session& session, Dialogs& dialogs)
        : session_(session), previous_(*session.redirect_.Target()) {
      session_.redirect_.SetTarget(dialogs);
    }
    ~UsingDialogs() { session_.redirect_.SetTarget(previous_); }
    UsingDialogs(const UsingDialogs&) = delete;
    UsingDialogs& operator=(const UsingDialogs&) = delete;

   private:
    Session& session_;
    Dialogs& previous_;
  };

 Q_SIGNALS:
  void ViewChanged();

 private:
  Session(const Workspace& workspace, Seams seams);
  friend std::unique_ptr<Session> BuildSession(const Workspace& workspace, Seams seams);
  friend bool RunCommand(Session& session, const std::function<void()>& body, bool postFirst);
  int commandDepth_ = 0;
};

// The one way to make a session: every table rule and refresh step is
// installed, for the window, the command line and the tests alike.
std::unique_ptr<Session> BuildSession(const Workspace& workspace, Session::Seams seams);

// Saves the order text typed, then leaves editing in every table, in the
// table order: changed records are stored, a new record nothing was typed
// into is dropped. A refusal propagates and ends the command.
void PostPendingEdits(Session& session);

// Runs a command: pending edits first (unless told not to), then the body;
// a refusal is shown in a message box, a failure in an error box.
// Returns false when the command ended that way.
bool RunCommand(Session& session, const std::function<void()>& body, bool postFirst = true);

// Number of races of a game over the whole table, the name bound as a value.
int CountRacesOfGame(const Store& store, const QString& game);

// The application title: "[" game "] " race, the game alone, or "Zunt".
QString ApplicationTitle(const Session& session);
// The captions of the race notebook's boxes "Информация" and "ШаблонПисьма".
QString RaceInfoCaption(const Session& session);
QString RaceLetterCaption(const Session& session);
// "НЕТ приказа за этот ход !!!", as last evaluated.
inline bool NoOrderWarning(const Session& session) { return session.noOrderWarning; }
// Evaluated after each change of race record: a race is selected, its order
// list is empty, and the race is the player's or its selected report is of
// the game's latest turn. Creating or deleting an order does not change it.
void EvaluateNoOrderWarning(Session& session);

}  // namespace zunt
