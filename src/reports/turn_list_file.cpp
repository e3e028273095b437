/*
 * Keeps a text file in each race's folder that lists the turns of its reports. Entries are read,
 * added without duplicates through TurnEntries and written back, while MendTurnLists adds entries
 * found in the report files themselves. The pending note is a marker file for a game; the
 * functions here only name, create and remove it.
 */
#include "reports/turn_list_file.h"

#include <QDir>
#include <QFile>

#include "app/atomic_file.h"
#include "app/errors.h"
#include "app/file_masks.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "app/workspace.h"
#include "reports/report_identification.h"

namespace zunt {

QString TurnListFile(const Workspace& ws, const QString& game, const QString& race) {
  return Workspace::Entry(Workspace::SubFolder(ws.RaceFolder(game, race), kSysFolder), QStringLiteral("ListTurn.txt"));
}

QStringList ReadTurnList(const QString& file) {
  QStringList entries;
  // A list that gives no lines counts as empty, so a race without one starts afresh.
  for (const QString& line : ReadTextLines(file).value_or(QStringList()))
    if (!IsBlank(line)) entries << TrimCopy(line);
  return entries;
}

bool AddTurnEntry(QStringList& entries, const QString& entry) {
  TurnEntries list(entries);
  if (!list.Add(entry)) return false;
  entries = list.List();
  return true;
}

TurnEntries::TurnEntries(QStringList entries)
    : entries_(std::move(entries)), present_(entries_.cbegin(), entries_.cend()) {}

// New entries go into the set as well, so adding the same one twice is refused the second time.
bool TurnEntries::Add(const QString& entry) {
  if (present_.contains(entry)) return false;
  present_.insert(entry);
  added_ << entry;
  return true;
}

QStringList TurnEntries::List() const {
  // A list read from the file stays in its order until an entry is added.
  if (added_.isEmpty()) return entries_;
  QStringList all = entries_ + added_;
  // Sorts as text, not as numbers: "10" would come before "9".
  all.sort();
  return all;
}

void WriteTurnList(const Workspace& ws, const QString& game, const QString& race, const QStringList& entries) {
  // The folder must exist before the file is written into it.
  ForceFolders(Workspace::SubFolder(ws.RaceFolder(game, race), kSysFolder));
  WriteTextLines(TurnListFile(ws, game, race), entries);
}

QString PendingTurnListsNote(const Workspace& ws, const QString& game) {
  return Workspace::Entry(Workspace::SubFolder(ws.GameFolder(game), kSysFolder), QStringLiteral("ListTurn.pending"));
}

void WritePendingTurnListsNote(const QString& note) {
  ForceFolders(note.left(note.lastIndexOf(u'/') + 1));
  WriteTextLines(note, {QStringLiteral("Списки ходов рас этой игры дописываются")});
}

void RemovePendingTurnListsNote(const QString& note) {
  QFile file(note);
  // A note already gone is no error, but one that cannot be removed throws.
  if (file.exists() && !file.remove()) throw FileError(WriteErrorText(note, file.errorString()));
}

// Only adds: an entry whose report is no longer in the folder stays in the list.
int MendTurnLists(const Workspace& ws, const QString& game, bool skipBulletins) {
  const QString gameFolder = ws.GameFolder(game);
  int written = 0;
  for (const QString& race : QDir(gameFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (!IsRaceFolderName(game, race)) continue;  // the game's own folders are no races
    const QString folder = gameFolder + race + u'/';
    const QString list = TurnListFile(ws, game, race);
    QStringList turns = ReadTurnList(list);
    // Stays true after the first new entry. AddTurnEntry stands left of the || so that it still
    // runs for each later report.
    bool added = false;
    for (const QString& report : MatchingFiles(folder + QStringLiteral("*.rep"), HiddenFiles::Skip)) {
      ReportLine line;
      if (IdentifyReportFile(folder + report, line, skipBulletins) && line.turn >= 0)
        added = AddTurnEntry(turns, TurnEntry(line.turn)) || added;
    }
    // Lists with nothing new are not rewritten or counted.
    if (!added) continue;
    WriteTurnList(ws, game, race, turns);
    ++written;
  }
  return written;
}

}  // namespace zunt
