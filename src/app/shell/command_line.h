#pragma once
// zunt with a verb runs without a window: reading reports from a shell and
// importing them from mail filters or cron.
#include <QString>

namespace zunt {

struct ProgramArguments;

// Runs the verb (or prints the usage); the exit status. Output goes to
// standard output, messages to standard error, both UTF-8.
int RunCommandLineFront(const ProgramArguments& arguments, const QString& executableFolder);

}  // namespace zunt
