#include "app/run_and_wait.h"

#include <QProcess>

namespace zunt {

int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder, int timeoutMs,
               QString* output) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted(10000)) return -1;
  const bool finished = process.waitForFinished(timeoutMs);
  if (output) *output = QString::fromLocal8Bit(process.readAll());
  if (!finished) {
    process.kill();
    process.waitForFinished(2000);
    return -1;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace zunt
