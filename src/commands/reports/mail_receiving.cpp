#include "commands/reports/mail_receiving.h"

#include <stdio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/errors.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/text_routines.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/games/games.h"
#include "commands/reports/import_buffer.h"
#include "commands/reports/unpacking_messages.h"
#include "commands/session/session.h"
#include "database/fields.h"
#include "mail/letter_input.h"
#include "mail/letter_lines.h"
#include "mail/mail_detect.h"
#include "mail/mail_parser.h"
#include "reports/archive_files.h"
#include "reports/mail_taken.h"
#include "reports/mail_unpacking.h"
#include "reports/report_coding.h"
#include "reports/report_identification.h"

namespace zunt {
namespace {

using namespace fields;

bool GameIsKnown(const Session& s, const QString& game) { return s.tables.games.FindRow(kGame, game) >= 0; }

bool RaceIsKnown(Session& s, const QString& game, const QString& race) {
  QSqlQuery q = s.OpenStore().Run(
      QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(kRace, s.tables.races.Name(), kGame), {game});
  while (q.next())
    if (TrimCopy(q.value(0).toString()) == race) return true;
  return false;
}

void TellRefused(Session& s, const QList<RefusedEntry>& refused) {
  ShowRefusedAndRenamed(s.dialogs, QStringLiteral("Из письма"), refused, {}, ShownName);
}

// What the message carries for the import, unpacked aside first, so that
// nothing reaches the import folder unless it is a report to be filed.
class Staging {
 public:
  explicit Staging(Session& s)
      : s_(s), dir_(s.workspace.ProgramFolder() + QStringLiteral(".zunt-receive-XXXXXX")), names_(Folder()) {
    if (!dir_.isValid()) throw FileError(WriteErrorText(dir_.path(), dir_.errorString()));
  }
  QString Folder() const { return dir_.path() + u'/'; }

  // Places the message's parts and unpacks the archives among them.
  void Unpack(const QByteArray& message) {
    const MailUnpackResult mail = UnpackMail(message, names_);
    TellRefused(s_, mail.refused);
    const ImportBuffer buffer(s_);
    for (const QString& placed : mail.placed) {
      if (ArchiveKindOf(placed) == ArchiveKind::None) continue;
      const ExtractResult x = ExtractArchive(Folder() + placed, names_, buffer.Arj());
      TellRefused(s_, x.refused);
      if (!x.readable) s_.dialogs.Message(QStringLiteral("Архив не распакован : \"") + placed + QStringLiteral("\"\n") + x.error);
      QFile::remove(Folder() + placed);
      names_.Remove(placed);
    }
  }

  // Moves the reports of known games (or of any game, when games are
  // made) into the import folder; their names there.
  QStringList MoveReports(bool createGames, bool& refused) {
    const QString importFolder = s_.workspace.ProgramSubFolder(kImportFolder);
    ForceFolders(importFolder);
    FolderNames target(importFolder);
    QStringList moved;
    for (const QString& name : QDir(Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
      ReportLine line;
      // Read as the import reads it: a report in UTF-8 names its game in UTF-8.
      const std::optional<Utf8Report> utf8 = ReadUtf8Report(Folder() + name);
      if (!(utf8 ? IdentifyReportText(utf8->text, line, true) : IdentifyReportFile(Folder() + name, line, true)) ||
          line.game.isEmpty())
        continue;
      if (!createGames && !GameIsKnown(s_, line.game)) {
        s_.dialogs.Message(UnknownGameText(line.game) + QStringLiteral("\nФайл : \"") + name + u'"');
        refused = true;
        continue;
      }
      // The same report mailed again under another name is no new report.
      if (FiledInItsRaceFolder(line, Folder() + name)) {
        ++alreadyFiled_;
        continue;
      }
      const QString placedAs = FreeEntryName(target, name);
      const QString destination = importFolder + placedAs;
      if (::rename(QFile::encodeName(Folder() + name).constData(), QFile::encodeName(destination).constData()) != 0 &&
          !CopyOneFile(Folder() + name, destination))
        throw FileError(WriteErrorText(destination));
      target.Add(placedAs);
      moved << placedAs;
    }
    return moved;
  }
  // Reports found already filed, with the same bytes, in their race folders.
  int AlreadyFiled() const { return alreadyFiled_; }

 private:
  bool FiledInItsRaceFolder(const ReportLine& line, const QString& path) const {
    if (!IsRaceFolderName(line.game, line.race)) return false;
    const QDir folder(s_.workspace.RaceFolder(line.game, line.race));
    const qint64 size = QFileInfo(path).size();
    std::optional<QByteArray> bytes;
    for (const QFileInfo& filed : folder.entryInfoList(QDir::Files)) {
      if (filed.size() != size) continue;
      if (!bytes) bytes = ReadWholeFile(path);
      if (bytes && ReadWholeFile(filed.filePath()) == bytes) return true;
    }
    return false;
  }

  Session& s_;
  QTemporaryDir dir_;
  FolderNames names_;
  int alreadyFiled_ = 0;
};

// A report the import left because one of that name is filed: the same
// bytes mean it came before, and the copy goes.
bool RemoveIfFiledBefore(const QString& source, const ImportedFile& f) {
  if (f.outcome != ImportedFile::Outcome::Declined) return false;
  const QFileInfo target(f.detail);
  // An MSK report the import found filed under another name leaves the folder.
  const bool same = target.isDir() || (target.isFile() && ReadWholeFile(f.detail) == ReadWholeFile(source));
  return same && QFile::remove(source);
}

std::optional<MailMessage> FirstMessage(const QByteArray& bytes) {
  if (LooksLikeMbox(bytes.left(4096))) {
    const QList<MailMessage> all = ParseMbox(bytes);
    if (all.isEmpty()) return std::nullopt;
    return all.first();
  }
  return ParseMessage(bytes);
}

// The sender race: named by the caller, or by a relay subject that names a
// game of the list and a race of it.
std::optional<std::pair<QString, QString>> Sender(Session& s, const MailMessage& m, const ReceiveOptions& o) {
  if (o.letterFrom) return o.letterFrom;
  const std::optional<RelayOrigin> relay = RelaySender(m.subject);
  if (!relay || !GameIsKnown(s, relay->game) || !RaceIsKnown(s, relay->game, relay->race)) return std::nullopt;
  return std::pair{relay->game, relay->race};
}

}  // namespace

Received ReceiveMessage(Session& s, const QByteArray& bytes, const ImportQuestions& questions,
                        const ReceiveOptions& options) {
  Received out;
  const std::optional<MailMessage> message = FirstMessage(bytes);
  if (!IsMailFile(bytes.left(4096)) || !message) {
    s.dialogs.Message(QStringLiteral("Это не почтовое сообщение; ничего не записано"));
    return out;
  }
  const QString zip = s.workspace.ProgramSubFolder(kZipFolder);
  TakenMail taken(zip + kMailTakenFile);
  const QString key = MailKey(bytes, message->messageId);
  if (taken.Contains(key)) {
    s.dialogs.Message(QStringLiteral("Это письмо уже принято раньше; пропущено"));
    out.kind = Received::Kind::TakenBefore;
    return out;
  }
  bool refused = false;
  QStringList moved;
  {
    Staging staging(s);
    staging.Unpack(bytes);
    moved = staging.MoveReports(options.createGames, refused);
    out.alreadyFiled = staging.AlreadyFiled();
  }
  if (!moved.isEmpty()) {
    ImportQuestions only = questions;
    only.onlyFiles = moved;
    // Mail parts may begin with a bulletin whatever the setting says.
    only.skipBulletins = true;
    out.import = ImportReports(s, [](const QString&) { return true; }, only);
    const QString importFolder = s.workspace.ProgramSubFolder(kImportFolder);
    for (const ImportedFile& f : out.import.files)
      if (RemoveIfFiledBefore(importFolder + f.file, f)) ++out.alreadyFiled;
    out.kind = Received::Kind::Reports;
  } else if (out.alreadyFiled > 0 && !refused) {
    s.dialogs.Message(QStringLiteral("Отчеты этого письма уже разложены раньше; пропущено"));
    out.kind = Received::Kind::TakenBefore;
  } else if (refused) {
    out.kind = Received::Kind::Refused;
    return out;
  } else {
    const auto sender = Sender(s, *message, options);
    if (!sender) {
      s.dialogs.Message(QStringLiteral("В письме нет отчетов, а отправитель не известен; ничего не записано"));
      return out;
    }
    const QString text = LetterText(MessageBodyText(*message));
    if (text.trimmed().isEmpty()) {
      s.dialogs.Message(QStringLiteral("Пустое письмо: текст не получен, ничего не записано"));
      return out;
    }
    const std::optional<int> number = RecordIncomingLetterFor(s, sender->first, sender->second, text);
    if (!number) return out;
    out.kind = Received::Kind::Letter;
    out.letter = *number;
  }
  ForceFolders(zip);
  taken.Add(key);
  taken.Save();
  return out;
}

}  // namespace zunt
