/*
 * Unpacks the archives lying in the import folder, then moves each to the ZIP folder or deletes
 * it, and removes files from either folder once the user agrees. Unpack walks the names
 * ImportFiles gives for the chosen mask and hands each to UnpackOne, which reaches Dispose only
 * when the archive was read through and nobody cancelled. Both folder paths are asked of the
 * workspace on each call, and names are appended to them directly, so they have to end in a
 * separator.
 */
#include "reports/import_buffer.h"

#include <QFile>

#include "app/file_masks.h"
#include "app/file_routines.h"
#include "app/launch.h"
#include "database/session.h"
#include "reports/archive_files.h"

namespace zunt {
namespace {

// The documented form of the unpacking command line, for messages.
QString UnpackCommandText(const Session& s, ArchiveKind kind, const QString& archive) {
  const QString program = kind == ArchiveKind::Rar ? QStringLiteral("rar32 e ")
                          : kind == ArchiveKind::Zip ? QStringLiteral("pkunzip ")
                                                     : QStringLiteral("arj e ");
  // The real run gets its arguments separately in UnpackOne, so editing this text changes only
  // what the user is shown.
  return s.workspace.ProgramFolder() + program + archive + QStringLiteral(" *.* ") +
         s.workspace.ProgramSubFolder(kImportFolder);
}

// 5 * 60 * 1000 = 300000 ms, five minutes. It is passed anew for each arj run, so several archives
// may take longer together.
constexpr int kArjTimeoutMs = 5 * 60 * 1000;

}  // namespace

// Each pair is a title and its file pattern. maskIndex is a position in this list, so reordering
// changes what a given index means, and the first entry has to stay "*.*" because ImportFiles
// falls back to it.
const QList<QPair<QString, QString>>& ImportBuffer::Masks() {
  static const QList<QPair<QString, QString>> masks{
      {QStringLiteral("Все файлы"), QStringLiteral("*.*")},
      {QStringLiteral("ZIP-файлы (arj-файлы)"), QStringLiteral("*.zip")},
      {QStringLiteral("ARJ-файлы"), QStringLiteral("*.arj")},
      {QStringLiteral("RAR-файлы"), QStringLiteral("*.rar")},
      {QStringLiteral("Отчеты Саргоны"), QStringLiteral("*.rep")},
      {QStringLiteral("Отчеты Msk"), QStringLiteral("galrep.*")}};
  return masks;
}

QString ImportBuffer::ImportFolder() const { return s_.workspace.ProgramSubFolder(kImportFolder); }
QString ImportBuffer::ZipFolder() const { return s_.workspace.ProgramSubFolder(kZipFolder); }

QStringList ImportBuffer::ImportFiles() const {
  // An index outside the list, such as -1 or 6 with these six masks, selects entry 0, all files.
  const int i = maskIndex >= 0 && maskIndex < Masks().size() ? maskIndex : 0;
  return MatchingFiles(ImportFolder() + Masks()[i].second, HiddenFiles::Skip);
}

QStringList ImportBuffer::ZipFiles() const { return MatchingFiles(ZipFolder() + QStringLiteral("*.*"), HiddenFiles::Skip); }

// The list is taken once, before the first extraction, so an archive that comes out of another
// archive waits for the next call. The chosen mask also limits what is unpacked.
void ImportBuffer::Unpack(bool askAfterEach) {
  const QStringList files = ImportFiles();
  if (files.isEmpty() || !unpack) return;
  BusyGuard busy(s_.dialogs);
  for (const QString& name : files)
    if (!UnpackOne(ImportFolder() + name, askAfterEach)) return;
}

// True lets Unpack go on to the next file, false ends the whole run. A file that is no archive
// therefore returns true.
bool ImportBuffer::UnpackOne(const QString& archive, bool askAfterEach) {
  const ArchiveKind kind = ArchiveKindOf(archive);
  if (kind == ArchiveKind::None) return true;
  Dialogs& d = s_.dialogs;
  const ConflictQuestion conflict = [&](const QString& existing) {
    switch (d.YesNoCancel(QStringLiteral("Такой файл уже есть : \"") + existing + QStringLiteral("\" - заменить ?"))) {
      case Dialogs::Answer::Yes: return ConflictAnswer::Replace;
      case Dialogs::Answer::No: return ConflictAnswer::Skip;
      default: return ConflictAnswer::Stop;
    }
  };
  // The runner captures locals by reference, so it must not be kept beyond this call.
  const ArjRunner arj = [&](const QString& file, const QString& into, QString* error) {
    const QString program = s_.desktop.FindProgram(QStringLiteral("arj"));
    const QString shown = UnpackCommandText(s_, ArchiveKind::Arj, file);
    if (program.isEmpty()) {
      ShowLaunchError(d, shown, kLaunchNotFound);
      *error = QStringLiteral("нет программы arj");
      return false;
    }
    QString output;
    // "e" extracts without folders, and "-y" answers arj's own questions so that the run does not
    // wait for a reply.
    const int code = s_.desktop.RunProgram(program, {QStringLiteral("e"), QStringLiteral("-y"), file, into + u'/'},
                                           into, kArjTimeoutMs, &output);
    // arj's own output is preferred as the error. With blank output and code 2 the text is "arj :
    // код 2".
    if (code != 0) *error = output.trimmed().isEmpty() ? QStringLiteral("arj : код %1").arg(code) : output.trimmed();
    return code == 0;
  };
  const ExtractResult result = ExtractArchive(archive, ImportFolder(), conflict, arj);
  if (!result.refused.isEmpty())
    d.Message(QStringLiteral("Из архива \"") + archive + QStringLiteral("\" не извлечены файлы, которые легли бы вне \"!!Import\" : ") +
              result.refused.join(QStringLiteral(", ")));
  if (!result.readable) {
    // The archive stays where it was; what came out of it is named.
    if (result.placed.isEmpty())
      d.Message(QStringLiteral("Архив не распакован : \"") + archive + QStringLiteral("\"\n") + result.error);
    else
      d.Message(QStringLiteral("Архив распакован не полностью : \"") + archive + QStringLiteral("\"\nИзвлечены : ") +
                result.placed.join(QStringLiteral(", ")) + u'\n' + result.error);
    // True, because one unreadable archive should not keep the others from their turn; returning
    // here also bypasses Dispose.
    return true;
  }
  if (result.stopped) return false;
  // Cancel comes before Dispose, so the extracted files remain, the archive stays in the import
  // folder and the next run meets it again.
  if (askAfterEach &&
      !d.OkCancel(QStringLiteral("После распаковки архива : ") + archive + QStringLiteral(" - \"нажмите\" Ok. Cancel - прервать")))
    return false;
  Dispose(archive);
  return true;
}

void ImportBuffer::Dispose(const QString& archive) {
  if (!moveToZip) {
    QFile::remove(archive);
    return;
  }
  // Without a slash lastIndexOf gives -1, and mid(0) then keeps the whole string.
  const QString name = archive.mid(archive.lastIndexOf(u'/') + 1);
  ForceFolders(ZipFolder());
  // The source is removed only after the copy reports success; otherwise it stays in the import
  // folder and the user is told.
  if (CopyOneFile(archive, ZipFolder() + name))
    QFile::remove(archive);
  else
    s_.dialogs.Message(QStringLiteral("Не удачное копирование файла"));
}

// The second question appears only when the first was confirmed, and both need Ok.
bool ImportBuffer::AskTwice(const QString& first, const QString& second) {
  return s_.dialogs.OkCancel(first) && s_.dialogs.OkCancel(second);
}

void ImportBuffer::DeleteOneFile(const QString& folder, const QString& name) {
  // With an empty name the path would be that of the folder itself.
  if (name.isEmpty()) return;
  const QString path = folder + name;
  if (s_.dialogs.OkCancel(QStringLiteral("Удалить этот файл : \"") + path + u'"')) QFile::remove(path);
}

void ImportBuffer::DeleteImportFile(const QString& name) { DeleteOneFile(ImportFolder(), name); }

void ImportBuffer::DeleteZipFilesFromImport() {
  if (ImportFiles().isEmpty()) return;
  if (AskTwice(QStringLiteral("Вы желаете удалить ZIP-файлы из Импорта ?"),
               QStringLiteral("Последний раз спрашиваю. Удалить ZIP-файлы из Импорта ?")))
    DeleteMatchingFiles(ImportFolder() + QStringLiteral("*.zip"));
}

void ImportBuffer::DeleteAllImportFiles() {
  const QStringList files = ImportFiles();
  if (files.isEmpty()) return;
  if (!AskTwice(QStringLiteral("Вы желаете удалить ВСЕ файлы из Импорта ?"),
                QStringLiteral("Последний раз спрашиваю. Удалить ВСЕ файлы из Импорта ?")))
    return;
  // Removes just the names listed before the questions, so a file arriving while a dialog is open
  // is left alone.
  for (const QString& name : files) QFile::remove(ImportFolder() + name);
}

void ImportBuffer::DeleteArchiveFile(const QString& name) { DeleteOneFile(ZipFolder(), name); }

void ImportBuffer::DeleteAllArchives() {
  if (ZipFiles().isEmpty()) return;
  if (AskTwice(QStringLiteral("Вы желаете удалить ВСЕ из архива ZIP-файлов ?"),
               QStringLiteral("Последний раз спрашиваю. Удалить ВСЕ из архива ZIP-файлов ?")))
    DeleteMatchingFiles(ZipFolder() + QStringLiteral("*.*"));
}

}  // namespace zunt
