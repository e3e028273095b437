/*
 * Carries out the player's file commands on the notes folder held in the session's views.
 * Creating, opening, renaming and deleting share one path: post pending edits, ask or check what
 * is needed, touch the disk, then reread the list. The reread also happens when the player
 * cancels, and before an invalid name is thrown as an error, so the list shown follows the disk.
 */
#include "commands/notes/notes_commands.h"

#include <QDir>
#include <QFile>

#include "app/case_paths.h"
#include "app/errors.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/launch.h"
#include "app/text_files.h"
#include "commands/session/refresh.h"
#include "app/text_routines.h"
#include "commands/session/session.h"

namespace zunt {
namespace {

// The last part of what was typed: a folder part (either slash) is dropped.
QString FileNamePart(const QString& typed) {
  // The later of the two slashes counts: in "a/b\c.txt" they stand at 1 and 3, so the text from 4
  // on, "c.txt", is kept. Without a slash both searches give -1 and the whole text is kept.
  const qsizetype slash = std::max(typed.lastIndexOf(u'/'), typed.lastIndexOf(u'\\'));
  return TrimCopy(typed.mid(slash + 1));
}

// The notes folder as file commands use it: ending in '/', found whatever
// the letter case.
QString NotesFolder(const Session& s) {
  QString folder = s.views.notes.folder;
  NormalizeFolderPath(folder);
  return folder;
}

}  // namespace

QStringList NotesFilesOf(const QString& folder) {
  // QDir takes an empty path for the working directory, whose files would otherwise be listed as
  // notes.
  if (folder.isEmpty()) return {};
  return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void ShowGeneralNotes(Session& s, bool general) {
  s.views.notes.general = general;
  ChooseNotesFolder(s);
}

void RereadNotes(Session& s) {
  s.views.notes.files = NotesFilesOf(s.views.notes.folder);
  s.Changed();
}

void CreateNotesFile(Session& s) {
  PostPendingEdits(s);
  const std::optional<QString> answer =
      s.dialogs.Input(QStringLiteral("Имя нового текстового файла"), QStringLiteral("Введите имя"), QString());
  if (answer && !TrimCopy(*answer).isEmpty()) {
    // The ending is added before the check, so the full name is what gets validated: "plan" is
    // tested as "plan.txt".
    const QString name = TrimCopy(*answer) + QStringLiteral(".txt");
    const QString folder = NotesFolder(s);
    // The name typed must stay one file of the notes folder.
    if (!IsValidFolderName(name)) {
      // The throw skips the reread at the end of the function, so it is done here first.
      RereadNotes(s);
      throw MyInvalid(InvalidFolderNameText(name));
    }
    // The comparison ignores letter case, so "Plan.txt" blocks a new "plan.txt" even where the
    // file system would keep both. An existing file is reported and left as it is.
    if (ExistsIgnoringCase(folder + name))
      s.dialogs.Message(QStringLiteral("Такой файл = \"") + folder + name + QStringLiteral("\"  уже существует !"));
    else
      WriteTextLines(folder + name, {QStringLiteral("New Text File")});
  }
  RereadNotes(s);
}

void OpenNotesFile(Session& s, const QString& name) {
  PostPendingEdits(s);
  if (!name.isEmpty()) OpenDocument({s.desktop, s.dialogs}, true, NotesFolder(s) + name);
  RereadNotes(s);
}

void RenameNotesFile(Session& s, const QString& name) {
  PostPendingEdits(s);
  if (!name.isEmpty()) {
    const std::optional<QString> answer =
        s.dialogs.Input(QStringLiteral("Переименовать файл"), QStringLiteral("Введите новое имя файла"), name);
    // A cancelled box becomes an empty name and so takes the same way out as an empty answer.
    const QString newName = answer ? FileNamePart(*answer) : QString();
    if (!newName.isEmpty()) {
      const QString folder = NotesFolder(s);
      const QString target = folder + newName;
      if (!IsValidFolderName(newName)) {
        RereadNotes(s);
        throw MyInvalid(InvalidFolderNameText(newName));
      }
      // Only a change of letter case may "exist" as the file itself.
      const bool sameFile = newName.compare(name, Qt::CaseInsensitive) == 0;
      // Renaming "a.txt" to "A.txt" passes over the existence check and goes on to the rename.
      // Giving "a.txt" again matches neither branch, so nothing is done and nothing is said.
      if (!sameFile && ExistsIgnoringCase(target))
        s.dialogs.Message(QStringLiteral("Такой файл уже существует : \"") + target + u'"');
      else if (newName != name && !QFile::rename(folder + name, target))
        s.dialogs.Message(QStringLiteral("Не удачное переименование файла \"") + name + QStringLiteral(" -> ") +
                          newName + u'"');
    }
  }
  RereadNotes(s);
}

void DeleteNotesFile(Session& s, const QString& name) {
  PostPendingEdits(s);
  if (!name.isEmpty()) {
    const QString path = NotesFolder(s) + name;
    // Both questions must be answered yes, and the second shows only after the first.
    if (s.dialogs.OkCancel(QStringLiteral("Вы желаете удалить файл : ") + path + QStringLiteral(" ?")) &&
        s.dialogs.OkCancel(QStringLiteral("Последний раз спрашиваю!  Удаляем ?"), Dialogs::Kind::Warning))
      QFile::remove(path);  // a failure shows as the file still listed
  }
  RereadNotes(s);
}

}  // namespace zunt
