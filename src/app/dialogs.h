#pragma once
// Every question and message of a command goes through this interface, so a
// headless test can answer from a script and check the exact texts shown.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace zunt {

class Dialogs {
 public:
  enum class Kind { Information, Confirmation, Warning, Error };
  enum class Answer { Yes, No, Cancel };
  enum class Beep { Default, Error };

  virtual ~Dialogs() = default;

  // A plain message box with one "OK" button.
  virtual void Message(const QString& text) = 0;
  // An error box: error icon, one "OK" button.
  virtual void ErrorBox(const QString& text) = 0;
  // OK and Cancel; true for OK.
  virtual bool OkCancel(const QString& text, Kind kind = Kind::Confirmation) = 0;
  // Yes and No; true for Yes.
  virtual bool YesNo(const QString& text, Kind kind = Kind::Confirmation) = 0;
  // Yes, No and Cancel.
  virtual Answer YesNoCancel(const QString& text, Kind kind = Kind::Confirmation) = 0;
  // An input box; nothing when cancelled. A secret is typed unseen.
  virtual std::optional<QString> Input(const QString& caption, const QString& prompt,
                                       const QString& initial, bool secret = false) = 0;
  // A file-open dialog; filters as "Caption (*.rep)"; nothing when cancelled.
  virtual std::optional<QString> OpenFile(const QString& caption, const QString& folder,
                                          const QStringList& filters) = 0;
  virtual void Sound(Beep beep) = 0;
  // A file-save dialog at a proposed path; nothing when cancelled (and
  // where no one can answer).
  virtual std::optional<QString> SaveFile(const QString& caption, const QString& path, const QStringList& filters) {
    (void)caption, (void)path, (void)filters;
    return std::nullopt;
  }

  // A progress bar over long work, shown while the object lives.
  class Progress {
   public:
    virtual ~Progress() = default;
    virtual void Step(int done) = 0;
  };
  virtual std::unique_ptr<Progress> StartProgress(const QString& text, int total) = 0;
  // A busy cursor over long work.
  virtual void SetBusy(bool busy) = 0;
  // Lets the window handle pending events inside long loops, so its lists
  // repaint; nothing without a window.
  virtual void ProcessEvents() = 0;
};

// Shows the busy cursor for the life of the guard.
class BusyGuard {
 public:
  explicit BusyGuard(Dialogs& dialogs) : dialogs_(dialogs) { dialogs_.SetBusy(true); }
  ~BusyGuard() { dialogs_.SetBusy(false); }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  Dialogs& dialogs_;
};

}  // namespace zunt
