#pragma once
// The state the commands share: the store and its open tables, the
// options, the seams, the run-time values rebuilt from them, and the views
// the commands act on (Views). Widgets show this state and call commands;
// they never write it, and the commands never touch a widget. After each
// command the session says which kinds of state changed, so a page re-reads
// only what it shows. A session is made by BuildSession, which installs
// every rule.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/clock.h"
#include "app/desktop.h"
#include "app/dialogs.h"
#include "app/launch.h"
#include "app/program_options.h"
#include "app/workspace.h"
#include "database/early_store_check.h"
#include "database/store.h"
#include "database/tables.h"
#include "commands/session/changes.h"
#include "commands/session/views.h"

namespace zunt {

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
  std::optional<QString> SaveFile(const QString& caption, const QString& suggested,
                                  const QStringList& filters) override {
    return target_->SaveFile(caption, suggested, filters);
  }
  std::optional<QString> ChooseFolder(const QString& caption, const QString& folder) override {
    return target_->ChooseFolder(caption, folder);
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
  // The look at the store begun before the window was built, for the first
  // start of the session to wait for; none for a session started otherwise.
  std::unique_ptr<EarlyStoreCheck> earlyStoreCheck;
  // How the window's start checks the store: whole before any work, or not
  // (the last run ended cleanly) and in the background once it has settled.
  Store::Check startCheck = Store::Check::Whole;
  Tables tables;
  ProgramOptions options;
  bool tablesOpened = false;  // false after a failed start: nothing is saved then
  // Whether a command's commit has the search index take in the rows it
  // wrote. A command-line verb leaves them to the next search or window
  // start: a mail filter's letter is not searched for while it arrives.
  bool indexAtCommit = true;

  // Run-time state
  bool refreshEnabled = false;
  bool insertAllowed = false;
  int reportTurn = -1;
  QString teamEmailList;
  QString yourRace;
  QString yourRacePassword;

  LaunchHints launchHints;  // what this run told about starting programs

  QString nick;  // "YourNickInTeamNow" of the selected game
  bool remindersLoaded = false;  // read at the first clock tick
  int lastDueCheck = -1;         // minute code of the clock's last due check

  // The lists, selections, filters and sort orders the commands act on.
  Views views;

  // The selected game's and race's names.
  QString Game() const;
  QString Race() const;
  QString RaceGame() const;

  // How the commands start outside programs: the seams and this run's hints.
  LaunchContext Launching() { return {desktop, dialogs, &launchHints}; }

  // The store; a command that needs it after the tables failed to open
  // ends with a message saying so.
  Store& OpenStore() const;

  // Tells the window now which kinds of state changed since it last heard:
  // those the tables marked, and those found changed in the views, options
  // and the player's race. Says nothing when nothing changed. Runs at the
  // end of every command.
  void Changed();
  // Marks kinds as changed, for what the comparison cannot see.
  void Mark(Changes what) { marked_ |= what; }
  // The kind of change a table's view, cursor and records belong to.
  Change KindOf(const Table& table) const;

  // For its life, Changed() tells the window nothing and what the window was
  // last told stays the base: work that puts the place back when it is done
  // (handed over from the command line) shows only what it changed.
  class HeldChanges {
   public:
    explicit HeldChanges(Session& session) : session_(session) { ++session_.heldChanges_; }
    ~HeldChanges() { --session_.heldChanges_; }
    HeldChanges(const HeldChanges&) = delete;
    HeldChanges& operator=(const HeldChanges&) = delete;

   private:
    Session& session_;
  };

  // What work handed over from the command line brought, in a few words
  // for the window's status bar ("Новое письмо: Orion (Andromeda)").
  void Announce(const QString& text) { Q_EMIT Announced(text); }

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
  void ViewChanged(zunt::Changes what);
  void Announced(const QString& text);

 private:
  Session(const Workspace& workspace, Seams seams);
  friend std::unique_ptr<Session> BuildSession(const Workspace& workspace, Seams seams);
  friend bool RunCommand(Session& session, const std::function<void()>& body, bool postFirst);
  int commandDepth_ = 0;
  int heldChanges_ = 0;
  Changes marked_;
  ShownState shown_;  // as the window was last told
  ShownState Shown() const;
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
inline bool NoOrderWarning(const Session& session) { return session.views.noOrderWarning; }
// Evaluated after each change of race record: a race is selected, its order
// list is empty, and the race is the player's or its selected report is of
// the game's latest turn. Creating or deleting an order does not change it.
void EvaluateNoOrderWarning(Session& session);

}  // namespace zunt
