#pragma once
// The seams of the command-line front: questions answered by a policy,
// messages to standard error, no desktop windows.
#include <optional>

#include "app/desktop.h"
#include "app/dialogs.h"
#include "commands/reports/report_import.h"

namespace zunt {

class Console;

class ConsoleDialogs : public Dialogs {
 public:
  // Messages go to the console's errors. overwrite: answers Yes where a
  // file of the same name is there already; otherwise No. OK/Cancel
  // questions are answered Cancel.
  ConsoleDialogs(Console& console, bool overwrite) : console_(console), overwrite_(overwrite) {}

  void Message(const QString& text) override;
  void ErrorBox(const QString& text) override;
  bool OkCancel(const QString& text, Kind kind) override;
  // The questions of creating what a report names are answered by --create-games.
  bool YesNo(const QString& text, Kind kind) override;
  Answer YesNoCancel(const QString& text, Kind kind) override;
  std::optional<QString> Input(const QString& caption, const QString& prompt, const QString& initial,
                               bool secret) override;
  std::optional<QString> OpenFile(const QString& caption, const QString& folder, const QStringList& filters) override;
  void Sound(Beep) override {}
  std::unique_ptr<Progress> StartProgress(const QString& text, int total) override;
  void SetBusy(bool) override {}
  void ProcessEvents() override {}

 private:
  Console& console_;
  bool overwrite_;
};

class ConsoleDesktop : public Desktop {
 public:
  bool OpenDocument(const QString&) override { return false; }
  bool OpenMailRequest(const QByteArray&) override { return false; }
  bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                    const QStringList& environment) override;
  int StartWatched(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   const QStringList& environment, int waitMs) override;
  int RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder, int timeoutMs,
                 QString* output) override;
  QString FindProgram(const QString& name) override;
  // Listed once a run.
  QStringList InstalledLocales() override;
  // The command line is not there when the moment comes.
  bool Notify(const QString&, const QString&) override { return false; }
  void SetClipboardText(const QString&) override {}
  QString ClipboardText() override { return {}; }

 private:
  std::optional<QStringList> locales_;
};

// The import without a player: a report of a taken name is replaced
// (overwrite) or left; a server-MSK report of a taken name is filed under
// the next free name, unless it is byte for byte a report already filed
// there, which is left with a message. With createGames, a report's unknown
// game is made and an empty race list read from the report.
ImportQuestions ConsoleImportQuestions(Dialogs& dialogs, bool overwrite, bool createGames = false);

}  // namespace zunt
