#pragma once
// A folder's entry names as QDir lists them, from one pass of readdir: a
// QDir listing makes a QFileInfo (and a stat) of every entry, which for a
// folder of thousands of reports costs more than the work done with them.
#include <QString>
#include <QStringList>

namespace zunt {

enum class ListedEntries {
  All,             // every entry: QDir::AllEntries | QDir::Hidden | QDir::System
  Files,           // files and links to files: QDir::Files
  FilesAndSystem,  // those and FIFOs, sockets, devices, broken links: QDir::Files | QDir::System
};
enum class ListedHidden { Skip, Include };  // names beginning with '.'

// In readdir's order; empty when the folder cannot be read.
QStringList FolderEntryNames(const QString& folder, ListedEntries which, ListedHidden hidden);

// Sorted as QDir::Name | QDir::IgnoreCase sorts: by the lower-case names,
// names that differ only in case by their own order.
void SortIgnoringCase(QStringList& names);
// Whether a comes before b in that order.
bool ListedBefore(const QString& a, const QString& b);

}  // namespace zunt
