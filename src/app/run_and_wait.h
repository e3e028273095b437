#pragma once
#include <QString>
#include <QStringList>

namespace zunt {

// Runs a program with its arguments (no shell) and waits for it; the exit
// code, or -1 when it did not start or finish in time (it is then killed).
int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder, int timeoutMs,
               QString* output);

}  // namespace zunt
