#include "commands/correspondence/export_run.h"

#include "app/errors.h"
#include "commands/session/session.h"

namespace zunt {
namespace {

// The files written before a failure are told as written: they reach the
// disk too; the first failure is the one told.
void SyncAsFarAsItGoes(ExportedFiles& written) {
  try {
    written.Sync();
  } catch (const ZuntError&) {
  }
}

}  // namespace

QStringList RunExport(Session& s, const std::function<void(ExportedFiles&)>& writes, const ExportedFiles::Told& told) {
  ExportedFiles written(told);
  try {
    writes(written);
    written.Sync();
  } catch (const MyInvalid& e) {
    SyncAsFarAsItGoes(written);
    throw MyInvalid(written.FailureText(e.text()));
  } catch (const ZuntError& e) {
    SyncAsFarAsItGoes(written);
    throw FileError(written.FailureText(e.text()));
  }
  if (const QString note = written.Utf8Text(); !note.isEmpty()) s.dialogs.Message(note);
  return written.Paths();
}

}  // namespace zunt
