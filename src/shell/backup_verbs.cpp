// The verbs of the backups: a copy of the workspace, its check and its
// restoring. They take no lock: the copy reads the store as one moment of it
// beside a window that goes on writing, and a restore writes only into a
// folder that is no workspace yet.
#include "backup/workspace_backup.h"
#include "shell/console.h"
#include "shell/verbs.h"
#include "app/workspace.h"

#include <csignal>

namespace zunt::verbs {
namespace {

// Past a file-size limit (ulimit -f) a write fails with EFBIG, said and
// cleaned up like a full disk, instead of the signal killing the run
// with its half-written archive or folder left behind.
void WriteFailsPastTheSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace

const QString kVerifyFlag = QStringLiteral("--verify");

int Backup(const VerbCall& call, const Workspace& workspace, Console& c) {
  const QString file = call.arguments[0];
  if (call.Has(kVerifyFlag)) {
    c.Out(BackupIntactText(file, VerifyBackup(file)));
    return 0;
  }
  WriteFailsPastTheSizeLimit();
  const BackupSummary summary = WriteBackup(workspace.ProgramFolder(), file);
  c.Out(BackupWrittenText(file, {summary.files, summary.folders, summary.bytes, {}}));
  for (const QString& line : summary.skipped) c.Err(QStringLiteral("Не скопировано : ") + line);
  return 0;
}

int Restore(const VerbCall& call, const Workspace&, Console& c) {
  const QString file = call.arguments[0], folder = call.arguments[1];
  WriteFailsPastTheSizeLimit();
  c.Out(RestoredText(file, folder, RestoreBackup(file, folder)));
  return 0;
}

}  // namespace zunt::verbs
