#include "reports/turn_list_file.h"

#include "app/file_routines.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "app/workspace.h"

namespace zunt {

QString TurnListFile(const Workspace& ws, const QString& game, const QString& race) {
  return Workspace::Entry(Workspace::SubFolder(ws.RaceFolder(game, race), kSysFolder), QStringLiteral("ListTurn.txt"));
}

QStringList ReadTurnList(const QString& file) {
  QStringList entries;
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
  all.sort();
  return all;
}

void WriteTurnList(const Workspace& ws, const QString& game, const QString& race, const QStringList& entries) {
  ForceFolders(Workspace::SubFolder(ws.RaceFolder(game, race), kSysFolder));
  WriteTextLines(TurnListFile(ws, game, race), entries);
}

}  // namespace zunt
