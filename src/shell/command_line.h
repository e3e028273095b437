#pragma once
// zunt with a verb runs without a window: reading reports from a shell and
// importing them from mail filters or cron. A writing verb takes the
// workspace lock; while a window holds it, the verb is handed to that
// window and carried out there.
#include <QString>
#include <QStringList>

namespace zunt {

class Console;
class Session;
struct ProgramArguments;

// Runs the verb (or prints the usage); the exit status. Output goes to
// standard output, messages to standard error, both UTF-8.
int RunCommandLineFront(const ProgramArguments& arguments, const QString& executableFolder);

// A writing verb handed over to the window: carried out on the window's
// session, its output and messages on the console; the exit status. The
// window stays where the player is (KeptPlace); what arrived is announced.
int RunHandedOverVerb(Session& session, const QString& verb, const QStringList& rest, Console& console);

}  // namespace zunt
