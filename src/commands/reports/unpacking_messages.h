#pragma once
// The messages an unpacking (an archive's, a mail message's) shows: what it
// refused and what it placed under other names.
#include <QList>
#include <QString>
#include <functional>

#include "reports/archive_files.h"

namespace zunt {

class Dialogs;

// An entry's name as a message line shows it: a very long one is cut in
// the middle, so the message box stays on the screen.
QString ShownEntry(const QString& name);

// Each list that is not empty in a message box; source: «Из архива "…"»,
// «Из письма "…"» or «Из письма»; shown: how a refused entry is named.
void ShowRefusedAndRenamed(Dialogs& dialogs, const QString& source, const QList<RefusedEntry>& refused,
                           const QList<RenamedEntry>& renamed,
                           const std::function<QString(const QString&)>& shown = ShownEntry);

}  // namespace zunt
