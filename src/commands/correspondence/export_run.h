#pragma once
// The writes of one export or of the game archive, told as a whole.
#include <QStringList>
#include <functional>

#include "correspondence/export_files.h"

namespace zunt {

class Session;

// Runs the writes: when one fails, its error lists the files written before
// it; afterwards the player is told which files went into UTF-8. The files
// written, or none when each was told as it was written.
QStringList RunExport(Session& session, const std::function<void(ExportedFiles&)>& writes,
                      const ExportedFiles::Told& told = {});

}  // namespace zunt
