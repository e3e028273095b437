#include "commands/correspondence/export_run.h"

#include "app/errors.h"
#include "commands/session/session.h"

namespace zunt {

QStringList RunExport(Session& s, const std::function<void(ExportedFiles&)>& writes) {
  ExportedFiles written;
  try {
    writes(written);
  } catch (const MyInvalid& e) {
    throw MyInvalid(written.FailureText(e.text()));
  } catch (const ZuntError& e) {
    throw FileError(written.FailureText(e.text()));
  }
  if (const QString note = written.Utf8Text(); !note.isEmpty()) s.dialogs.Message(note);
  return written.Paths();
}

}  // namespace zunt
