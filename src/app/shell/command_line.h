#pragma once
// zunt with a sub-command runs without a window: reading reports from a
// shell and importing them from mail filters or cron.
#include <QStringList>
#include <optional>

namespace zunt {

// True when the arguments (without the program name) ask for the command
// line rather than the window.
bool WantsCommandLine(const QStringList& arguments);

// Runs the sub-command; the exit status. Output goes to standard output,
// messages to standard error.
int RunCommandLineFront(const QStringList& arguments, const QString& executableFolder);

}  // namespace zunt
