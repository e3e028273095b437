/*
 * Lists, fills, unpacks and empties the import folder and the archive store beside it. Unpack
 * walks the import folder in listing order and hands each archive or mail message to UnpackOne,
 * which passes messages to UnpackMessage; that in turn calls UnpackOne for the archives a message
 * brought. One FolderNames listing goes through the whole run and must match the folder, so
 * whoever places or removes a file there has to update it. A false result travels up through these
 * calls and ends the run. A source file is disposed of only after its contents are out.
 */
#include "commands/reports/import_buffer.h"

#include <QFile>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/file_masks.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/launch.h"
#include "app/ordered_workers.h"
#include "commands/reports/unpacking_messages.h"
#include "commands/session/session.h"
#include "reports/archive_files.h"
#include "reports/mail_taken.h"
#include "reports/mail_unpacking.h"

namespace zunt {
namespace {

// The documented form of the unpacking command line, for messages.
QString UnpackCommandText(const Session& s, ArchiveKind kind, const QString& archive) {
  // This text is only shown; Arj() builds the arguments that are really run.
  const QString program = kind == ArchiveKind::Rar ? QStringLiteral("rar32 e ")
                          : kind == ArchiveKind::Zip ? QStringLiteral("pkunzip ")
                                                     : QStringLiteral("arj e ");
  return s.workspace.ProgramFolder() + program + archive + QStringLiteral(" *.* ") +
         s.workspace.ProgramSubFolder(kImportFolder);
}

constexpr int kArjTimeoutMs = 5 * 60 * 1000;

// Files whose heads are looked at ahead of the one being unpacked.
constexpr qsizetype kMailChecksAhead = 64;

// The files of a mask the player put there, hidden ones included, without
// the unfinished writes a killed copy of the program may have left.
QStringList PlayersFiles(const QString& mask) {
  // Both lists are made here, so an unfinished write is neither shown nor picked up for unpacking.
  QStringList names = MatchingFiles(mask, HiddenFiles::Include);
  names.removeIf([](const QString& name) { return IsUnfinishedWriteName(name); });
  return names;
}

QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

}  // namespace

const QList<QPair<QString, QString>>& ImportBuffer::Masks() {
  // maskIndex is a position in this list and ImportFiles falls back to entry 0, so "*.*" has to
  // stay first.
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
  const int i = maskIndex >= 0 && maskIndex < Masks().size() ? maskIndex : 0;
  return PlayersFiles(ImportFolder() + Masks()[i].second);
}

QStringList ImportBuffer::ZipFiles() const {
  QStringList names = PlayersFiles(ZipFolder() + QStringLiteral("*.*"));
  // The program's own list, not a file the player stored.
  names.removeAll(kMailTakenFile);
  return names;
}

MaildirCopy ImportBuffer::TakeMaildir(const QString& maildir) {
  // Both folders are made first: the messages go into one, the record of what was taken into the
  // other.
  ForceFolders(ImportFolder());
  ForceFolders(ZipFolder());
  TakenMail taken(ZipFolder() + kMailTakenFile);
  FolderNames names(ImportFolder());
  const MaildirCopy copy = CopyMaildirMessages(maildir, names, taken);
  // Saved after the copying has returned, so that a message is not recorded as taken before its
  // copy exists.
  taken.Save();
  return copy;
}

QStringList ImportBuffer::TakeFiles(const QStringList& paths) {
  ForceFolders(ImportFolder());
  FolderNames names(ImportFolder());
  QStringList placed;
  for (const QString& path : paths) {
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    // Files are handled one at a time, so those placed before the failing one stay in the import
    // folder.
    if (!bytes) throw ZuntError(QStringLiteral("Файл не прочитан : \"%1\"").arg(path));
    const QString placedAs = FreeEntryName(names, QFileInfo(path).fileName());
    WriteFileAtomically(ImportFolder() + placedAs, *bytes);
    // Needed for two files of one name in the same call: after "a/r.rep" is placed, "b/r.rep" is
    // checked against it and gets another free name.
    names.Add(placedAs);
    placed << placedAs;
  }
  return placed;
}

void ImportBuffer::Unpack(bool askAfterEach) {
  const QStringList files = ImportFiles();
  if (files.isEmpty() || !unpack) return;
  BusyGuard busy(s_.dialogs);
  // One listing for the whole run: every entry is checked against the files
  // already there and those placed from earlier archives.
  const QString folder = ImportFolder();
  FolderNames names(folder);
  // Which files are mail messages is read on worker threads, ahead of the
  // unpacking in the listing's order; a file neither archive nor message
  // has nothing to unpack. Nothing unpacked changes a file listed later:
  // what comes out takes free names, and only the unpacked file goes.
  struct Stopped {};
  // Stopped is the way out of the ordered run when the player cancels. It is a type local to this
  // function, so the catch below hides no real error.
  try {
    // The first function runs ahead and only reads; names and the dialogs are touched by the
    // second alone. An archive is known by its name, so its head is not read here.
    InOrderOnWorkers<bool>(
        files.size(),
        [&](qsizetype i) { return ArchiveKindOf(files[i]) != ArchiveKind::None || IsMailFileAt(folder + files[i]); },
        [&](qsizetype i, bool& unpackable) {
          if (unpackable && !UnpackOne(folder + files[i], names, askAfterEach)) throw Stopped{};
        },
        kMailChecksAhead);
  } catch (const Stopped&) {
  }
}

ArjRunner ImportBuffer::Arj() const {
  // The runner keeps a pointer to this object, so the ImportBuffer must outlive it. The caller
  // must also pass a real error string, since failures are written through it.
  return [this](const QString& file, const QString& into, QString* error) {
    const QString program = s_.desktop.FindProgram(QStringLiteral("arj"));
    const QString shown = UnpackCommandText(s_, ArchiveKind::Arj, file);
    if (program.isEmpty()) {
      ShowLaunchError(s_.dialogs, shown, kLaunchNotFound);
      *error = QStringLiteral("нет программы arj");
      return false;
    }
    QString output;
    // With "-y" arj answers its own questions with yes; its output is captured here, so the player
    // would not see one waiting.
    const int code = s_.desktop.RunProgram(program, {QStringLiteral("e"), QStringLiteral("-y"), file, into + u'/'},
                                           into, kArjTimeoutMs, &output);
    // The program's own words are preferred; a silent failure with code 2 gives "arj : код 2".
    if (code != 0) *error = output.trimmed().isEmpty() ? QStringLiteral("arj : код %1").arg(code) : output.trimmed();
    return code == 0;
  };
}

// The result says whether to go on, not whether the archive was good: an unreadable one is
// reported and gives true, so the remaining files still get their turn. Only the player's Cancel
// gives false, and by then the contents are already placed while the archive stays.
bool ImportBuffer::UnpackOne(const QString& archive, FolderNames& names, bool askAfterEach) {
  const ArchiveKind kind = ArchiveKindOf(archive);
  if (kind == ArchiveKind::None) return !IsMailFileAt(archive) || UnpackMessage(archive, names, askAfterEach);
  Dialogs& d = s_.dialogs;
  const ArjRunner arj = Arj();
  ExtractResult result;
  {
    // Closed before any message, so no question hides behind it.
    constexpr int kSteps = 1000;
    const auto progress = d.StartProgress(QStringLiteral("Раз`архивирование : ") + archive, kSteps);
    int shown = -1;
    result = ExtractArchive(archive, names, arj, [&](qint64 done, qint64 total) {
      // Maps bytes to 0..1000: 300 of 1200 gives 250. A total of zero gives 0, and a count beyond
      // the total is held at 1000. The division is done in 64 bits before narrowing.
      const int step = total > 0 ? int(qMin<qint64>(kSteps, done * kSteps / total)) : 0;
      // The window is touched only when the step changes, however often the extraction reports.
      // Starting shown at -1 lets step 0 through as well.
      if (progress && step != shown) progress->Step(shown = step);
    });
  }
  // Comes before the check for readability, so refusals and new names are told even when the
  // archive broke off halfway.
  ShowRefusedAndRenamed(d, QStringLiteral("Из архива \"") + archive + u'"', result.refused, result.renamed, ShownEntry);
  if (!result.readable) {
    // The archive stays where it was; what came out of it is named.
    if (result.placed.isEmpty())
      d.Message(QStringLiteral("Архив не распакован : \"") + archive + QStringLiteral("\"\n") + result.error);
    else
      d.Message(QStringLiteral("Архив распакован не полностью : \"") + archive + QStringLiteral("\"\nИзвлечены : ") +
                result.placed.join(QStringLiteral(", ")) + u'\n' + result.error);
    return true;
  }
  if (askAfterEach &&
      !d.OkCancel(QStringLiteral("После распаковки архива : ") + archive + QStringLiteral(" - \"нажмите\" Ok. Cancel - прервать")))
    return false;
  Dispose(archive);
  // Dispose may leave the archive in place, for example after a failed copy. Its name is freed
  // only when the file is really gone; otherwise a later entry could be given a name still in use.
  if (!QFileInfo::exists(archive)) names.Remove(archive.mid(archive.lastIndexOf(u'/') + 1));
  return true;
}

// UnpackOne is called from here for archives only, so the two functions do not go round again for
// a message inside a message. A file that cannot be read is passed over and the run goes on.
bool ImportBuffer::UnpackMessage(const QString& file, FolderNames& names, bool askAfterEach) {
  Dialogs& d = s_.dialogs;
  const std::optional<QByteArray> bytes = ReadWholeFile(file);
  if (!bytes) return true;
  const MailUnpackResult result = UnpackMail(*bytes, names);
  ShowRefusedAndRenamed(d, QStringLiteral("Из письма \"") + file + u'"', result.refused, result.renamed,
                        [](const QString& entry) { return ShownEntry(ShownName(entry)); });
  // A message that placed nothing stays in the folder. The text below is shown only when nothing
  // was refused, since refusals have just been told.
  if (result.placed.isEmpty()) {
    if (result.refused.isEmpty())
      d.Message(QStringLiteral("Письмо \"") + file + QStringLiteral("\" (тема \"") + ShownName(result.subject) +
                QStringLiteral("\") : в нем нет отчетов и архивов; оставлено в \"!!Import\""));
    return true;
  }
  // Archives that came with the message are unpacked as if put there alone.
  for (const QString& placed : result.placed)
    if (ArchiveKindOf(placed) != ArchiveKind::None && !UnpackOne(ImportFolder() + placed, names, askAfterEach))
      return false;
  // Reached only when none of the archives inside was cancelled; after a Cancel the message stays,
  // though its parts are already placed.
  Dispose(file);
  if (!QFileInfo::exists(file)) names.Remove(NameOf(file));
  return true;
}

void ImportBuffer::Dispose(const QString& archive) {
  if (!moveToZip) {
    QFile::remove(archive);
    return;
  }
  const QString name = archive.mid(archive.lastIndexOf(u'/') + 1);
  ForceFolders(ZipFolder());
  // The original is removed only after the copy has succeeded, so a failed copy leaves it where it
  // was, and the callers' check for the file then keeps its name taken.
  if (CopyOneFile(archive, ZipFolder() + name))
    QFile::remove(archive);
  else
    s_.dialogs.Message(QStringLiteral("Не удачное копирование файла"));
}

bool ImportBuffer::AskTwice(const QString& first, const QString& second) {
  // The second question appears only after Ok to the first.
  return s_.dialogs.OkCancel(first) && s_.dialogs.OkCancel(second);
}

void ImportBuffer::DeleteOneFile(const QString& folder, const QString& name) {
  // Without a name the path would be that of the folder itself.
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
  // The names are taken before the questions, so a file that arrives while they are open is not
  // deleted.
  const QStringList files = ImportFiles();
  if (files.isEmpty()) return;
  if (!AskTwice(QStringLiteral("Вы желаете удалить ВСЕ файлы из Импорта ?"),
                QStringLiteral("Последний раз спрашиваю. Удалить ВСЕ файлы из Импорта ?")))
    return;
  for (const QString& name : files) QFile::remove(ImportFolder() + name);
}

void ImportBuffer::DeleteArchiveFile(const QString& name) { DeleteOneFile(ZipFolder(), name); }

void ImportBuffer::DeleteAllArchives() {
  // ZipFiles leaves out the list of taken mail, so a store holding nothing else counts as empty
  // and no question is asked.
  if (ZipFiles().isEmpty()) return;
  if (AskTwice(QStringLiteral("Вы желаете удалить ВСЕ из архива ZIP-файлов ?"),
               QStringLiteral("Последний раз спрашиваю. Удалить ВСЕ из архива ZIP-файлов ?")))
    DeleteMatchingFiles(ZipFolder() + QStringLiteral("*.*"));
}

}  // namespace zunt
