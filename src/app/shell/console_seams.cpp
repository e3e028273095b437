/*
 * Replaces dialogs and desktop where there is no window: messages go to standard error, and
 * questions are answered at once without waiting for input. Yes-or-no questions follow the
 * overwrite flag, confirmations are refused, and requests for text or a file give nothing.
 */
#include "app/shell/console_seams.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

#include "app/run_and_wait.h"

namespace zunt {

void PrintError(const QString& text) {
  // The temporary byte array lives until the end of this statement, so the pointer stays valid for
  // fputs.
  std::fputs(text.toLocal8Bit().constData(), stderr);
  std::fputc('\n', stderr);
}

void ConsoleDialogs::Message(const QString& text) { PrintError(text); }
void ConsoleDialogs::ErrorBox(const QString& text) { PrintError(text); }

bool ConsoleDialogs::OkCancel(const QString&, Kind) { return false; }

// Cancel is never the answer.
Dialogs::Answer ConsoleDialogs::YesNoCancel(const QString&, Kind) { return overwrite_ ? Answer::Yes : Answer::No; }

std::optional<QString> ConsoleDialogs::Input(const QString&, const QString&, const QString&, bool) { return std::nullopt; }

std::optional<QString> ConsoleDialogs::OpenFile(const QString&, const QString&, const QStringList&) {
  return std::nullopt;
}

namespace {
class NoProgress : public Dialogs::Progress {
 public:
  void Step(int) override {}
};
}  // namespace

std::unique_ptr<Dialogs::Progress> ConsoleDialogs::StartProgress(const QString&, int) {
  // A real object whose steps do nothing, so the caller has no null to test for.
  return std::make_unique<NoProgress>();
}

bool ConsoleDesktop::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) {
  return QProcess::startDetached(program, arguments, workingFolder);
}

int ConsoleDesktop::RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                               int timeoutMs, QString* output) {
  return RunAndWait(program, arguments, workingFolder, timeoutMs, output);
}

QString ConsoleDesktop::FindProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

}  // namespace zunt
