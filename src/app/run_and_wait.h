#pragma once
#include <QString>
#include <QStringList>

namespace zunt {

// Runs a program with its arguments (no shell) and waits for it; the exit
// code, or -1 when it did not start or finish in time (it is then killed).
int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder, int timeoutMs,
               QString* output);

// Starts a program (its full path) with its arguments, no shell, and watches
// it for at most waitMs: its exit code when it ended by then (a signal
// counts as 128 + its number, a program that cannot be run as 127), 0 when it
// is still running, which it then goes on doing on its own; -1 when it could
// not be started at all. For openers such as xdg-open that start fine and
// fail a moment later. environment: "NAME=value" settings over this
// program's environment.
int StartAndWatch(const QString& program, const QStringList& arguments, const QString& workingFolder, int waitMs,
                  const QStringList& environment = {});

// Starts a program with its arguments, no shell, without waiting (it goes
// on when this program ends); the environment as for StartAndWatch. False
// when it could not be started.
bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   const QStringList& environment);

// The system's installed locales, one name a line of "locale -a"; empty when
// the list cannot be had.
QStringList ReadInstalledLocales();

}  // namespace zunt
