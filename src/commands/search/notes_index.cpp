/*
 * Keeps a full-text index of the notes files in temporary tables of the store's connection and
 * brings it up to date by comparison with the disk. RefreshNotesIndex loads the known paths and
 * stamps, walks the notes folders, indexes new or changed files and drops what it did not meet. A
 * second table ties each indexed document to its path and stamp, and NotesFileColumn reads the
 * path from there, so a refresh must have run on that connection before a search uses it.
 */
#include "commands/search/notes_index.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

#include "app/folder_names.h"
#include "app/text_files.h"
#include "app/workspace.h"
#include "commands/notes/notes_commands.h"
#include "commands/session/session.h"
#include "database/search_index.h"
#include "database/store.h"
#include "mail/letter_input.h"

namespace zunt {
namespace {

using search_index::kNotesTable;

const QString kFiles = QStringLiteral("search_notes_files");

struct Known {
  qint64 document = 0;
  QString stamp;
};

// Size and time: an edit in the editor changes one of them.
QString StampOf(const QFileInfo& file) {
  return QString::number(file.size()) + u':' + QString::number(file.lastModified().toMSecsSinceEpoch());
}

// The notes folders with the game each belongs to ("" for the general notes).
QList<std::pair<QString, QString>> NotesFolders(const Session& s) {
  // The general folder is present even when there are no games. Names that cannot be a game folder
  // are skipped before a path is built from them.
  QList<std::pair<QString, QString>> folders{{QString(), s.workspace.ProgramSubFolder(kAnyFolder)}};
  QSqlQuery q = s.OpenStore().Run(QStringLiteral("SELECT DISTINCT \"GAME\" FROM main.\"games\""));
  while (q.next()) {
    const QString game = q.value(0).toString();
    if (IsGameFolderName(game)) folders.append({game, Workspace::SubFolder(s.workspace.GameFolder(game), kAnyFolder)});
  }
  return folders;
}

// Both rows go together: a file row left behind would make an unchanged file look indexed, and a
// document row left behind would still be found without a path.
void Forget(const Store& store, qint64 document) {
  store.Run(QStringLiteral("DELETE FROM temp.%1 WHERE rowid = ?").arg(kNotesTable), {document});
  store.Run(QStringLiteral("DELETE FROM temp.%1 WHERE docid = ?").arg(kFiles), {document});
}

// Reads and indexes one file; a file that cannot be read, or is larger
// than a letter may be, is left out until it changes.
void Index(const Store& store, const QString& game, const QFileInfo& file) {
  // Stays empty for an unreadable or oversized file. The row is inserted all the same, with the
  // file name as title, and its stamp stops a new attempt at each refresh.
  QString text;
  if (file.size() <= kLetterSizeLimit) {
    QFile f(file.filePath());
    if (f.open(QIODevice::ReadOnly)) text = DecodeTextFile(f.readAll());
  }
  const QString folded = search_index::FoldText(text);
  const QString title = search_index::FoldText(file.fileName());
  // Set when folding altered the body or the name, that is, when the indexed text differs from the
  // original.
  const bool yo = folded != text || title != file.fileName();
  store.Run(QStringLiteral("INSERT INTO temp.%1 (title, body, kind, game, races, turn, date, yo) "
                           "VALUES (?, ?, ?, ?, '', NULL, ?, ?)")
                .arg(kNotesTable),
            {title, folded, int(search_index::Kind::Notes), game, file.lastModified().date().toString(Qt::ISODate),
             yo ? 1 : 0});
  // Must directly follow the insert above, because another insert on the connection would change
  // the id that links the two tables.
  QSqlQuery id = store.Run(QStringLiteral("SELECT last_insert_rowid()"));
  const qint64 document = id.next() ? id.value(0).toLongLong() : 0;
  store.Run(QStringLiteral("INSERT INTO temp.%1 (docid, path, stamp) VALUES (?, ?, ?)").arg(kFiles),
            {document, file.filePath(), StampOf(file)});
}

}  // namespace

QString NotesFileColumn() {
  return QStringLiteral("(SELECT path FROM temp.%1 f WHERE f.docid = %2.rowid)").arg(kFiles, kNotesTable);
}

void RefreshNotesIndex(Session& s) {
  const Store& store = s.OpenStore();
  Transaction tx(store);
  // SQLite temporary tables last as long as their connection, so the first refresh on a new one
  // starts empty and indexes every notes file.
  store.Run(search_index::CreateTableStatement(QStringLiteral("temp"), kNotesTable));
  store.Run(QStringLiteral("CREATE TABLE IF NOT EXISTS temp.%1 (docid INTEGER PRIMARY KEY, path TEXT UNIQUE NOT NULL, "
                           "stamp TEXT NOT NULL)")
                .arg(kFiles));
  QHash<QString, Known> known;
  {
    // The inner block ends this query before rows are deleted from the table it reads.
    QSqlQuery q = store.Run(QStringLiteral("SELECT path, docid, stamp FROM temp.%1").arg(kFiles));
    while (q.next()) known.insert(q.value(0).toString(), {q.value(1).toLongLong(), q.value(2).toString()});
  }
  for (const auto& [game, folder] : NotesFolders(s)) {
    for (const QString& name : NotesFilesOf(folder)) {
      const QFileInfo file(Workspace::Entry(folder, name));
      const QString path = file.filePath();
      const auto it = known.find(path);
      if (it != known.end()) {
        // Copied because the erase invalidates the iterator. Erasing each file met leaves in the
        // map just those that are gone.
        const Known was = it.value();
        known.erase(it);
        if (was.stamp == StampOf(file)) continue;
        // The old rows must go first, since the path column is unique and inserting the same path
        // again would fail.
        Forget(store, was.document);
      }
      Index(store, game, file);
    }
  }
  // Files gone (or of a game gone) leave the index.
  for (const Known& gone : known) Forget(store, gone.document);
  tx.Commit();
}

}  // namespace zunt
