// The verbs that read reports, and the import that files them.
#include <QDir>
#include <QFileInfo>

#include "shell/console.h"
#include "shell/console_seams.h"
#include "shell/verb_output.h"
#include "shell/verbs.h"
#include "app/settings_access.h"
#include "app/workspace.h"
#include "app/errors.h"
#include "commands/reports/import_buffer.h"
#include "commands/reports/mail_receiving.h"
#include "commands/reports/report_import.h"
#include "commands/session/session.h"
#include "reports/mail_taken.h"
#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "reports/status_table.h"

namespace zunt::verbs {
namespace {

const QString kSkipBulletinsFlag = QStringLiteral("--skip-bulletins");

// Whether reports may begin with a bulletin block: told so, or the
// workspace's settings say so (a workspace not made yet says no).
bool SkipBulletins(const VerbCall& call, const Workspace& workspace) {
  // The flag can only turn skipping on; without it the settings decide.
  if (call.Has(kSkipBulletinsFlag)) return true;
  const QString ini = workspace.ProgramSettingsFile();
  return QFileInfo(ini).isFile() && Read(ini, settings::kSkipBulletins);
}

// The report of a one-file verb, loaded; nothing after the message.
std::optional<bool> LoadOneReport(const VerbCall& call, const Workspace& workspace, GalaxyReport& report,
                                  Console& c) {
  // Three results: nullopt when there is no such file (the message is already printed), else what
  // LoadReport says. Callers must tell nullopt from false, as a report loaded with false can still
  // be printed from.
  const QString& file = call.arguments[0];
  if (!QFileInfo(file).isFile()) {
    c.Err(QStringLiteral("Файл не найден : \"%1\"").arg(file));
    return std::nullopt;
  }
  // Set before LoadReport, which is given only the file name.
  report.skipBulletins = SkipBulletins(call, workspace);
  return report.LoadReport(file);
}

QString OutcomeWord(ImportedFile::Outcome outcome) {
  using O = ImportedFile::Outcome;
  // There is no default case: a value not listed falls out of the switch and gets an empty word.
  switch (outcome) {
    case O::Filed: return QStringLiteral("filed");
    case O::NotReadable: return QStringLiteral("unreadable");
    case O::UnknownGame: return QStringLiteral("unknown-game");
    case O::BadName: return QStringLiteral("bad-name");
    case O::NoFolder: return QStringLiteral("no-folder");
    case O::Unencodable: return QStringLiteral("unencodable");
    case O::Declined: return QStringLiteral("kept-existing");
    case O::CopyFailed: return QStringLiteral("copy-failed");
    case O::NotRemoved: return QStringLiteral("not-removed");
    case O::NotReached: return QStringLiteral("not-reached");
    case O::WriteFailed: return QStringLiteral("write-failed");
    case O::MailMessage: return QStringLiteral("mail-message");
  }
  return {};
}

// One line a file: the first column names it, so a message's own line
// naming the file is left out.
void PrintFiles(const ImportResult& result, Console& c) {
  // Three columns split by tabs: file, outcome word, and the detail cut at its first line break,
  // so a detail of several lines adds no rows.
  for (const ImportedFile& f : result.files)
    c.Out(QStringList{f.file, OutcomeWord(f.outcome), f.detail.section(u'\n', 0, 0)}.join(u'\t'));
}

// What an import filed, for the status bar of the window it was handed to:
// the report, or how many with the last; empty when none was filed.
QString FiledText(const ImportResult& result) {
  const int filed = result.Filed();
  // Leaves before the path is taken apart, since without a filed report there is no path to read
  // race and game from.
  if (filed == 0) return {};
  QString last;
  for (const ImportedFile& f : result.files)
    if (f.outcome == ImportedFile::Outcome::Filed) last = f.detail;
  // Filed as GAME/RACE/report in the workspace.
  const QFileInfo raceFolder(QFileInfo(last).absolutePath());
  // For a detail of "/w/GAME/RACE/report" the race folder is "/w/GAME/RACE": its own name is the
  // race, and the name of the folder holding it is the game.
  const QString race = raceFolder.fileName();
  const QString game = raceFolder.dir().dirName();
  if (filed == 1) return ArrivalText(QStringLiteral("Новый отчет"), race, game);
  return ArrivalText(QStringLiteral("Новые отчеты: %1, последний").arg(filed), race, game);
}

// Shared by the import and by received reports; when nothing was filed nothing is announced.
void AnnounceFiled(Session& session, const ImportResult& result) {
  const QString text = FiledText(result);
  if (!text.isEmpty()) session.Announce(text);
}

// Import fills the first four fields by position, so their order must match its initializer: two
// of the bools swapped would still compile. Import's lambda keeps its own copy.
struct ImportFlags {
  bool overwrite = false;
  bool createGames = false;  // a report's unknown game made, and its race list read
  bool skipBulletins = false;
  QString maildir;  // absolute; empty when none is given
  QStringList files;  // absolute: files to be put into "!!Import" first
};

const QString kMaildirFlag = QStringLiteral("--maildir");

// The import on a started session whose questions are answered by the flags.
int ImportOn(Session& session, Dialogs& dialogs, const ImportFlags& flags, Console& c) {
  // Order matters here: files and Maildir letters are put into the buffer first, then
  // ImportReports runs and has the buffer unpacked through its callback. The lines printed at the
  // end come from its result.
  ImportBuffer buffer(session);
  // All the names are checked before TakeFiles is called, so one missing file stops the verb with
  // none of them taken.
  for (const QString& file : flags.files)
    if (!QFileInfo(file).isFile()) {
      c.Err(QStringLiteral("Файл не найден : \"%1\"").arg(file));
      return 1;
    }
  buffer.TakeFiles(flags.files);
  std::optional<MaildirCopy> fromMaildir;
  if (!flags.maildir.isEmpty()) {
    // Refused only when both folders are missing; either new or cur is enough.
    if (!QFileInfo(flags.maildir + QStringLiteral("/new")).isDir() &&
        !QFileInfo(flags.maildir + QStringLiteral("/cur")).isDir()) {
      c.Err(QStringLiteral("Это не каталог Maildir (в нем нет new и cur) : \"%1\"").arg(flags.maildir));
      return 1;
    }
    fromMaildir = buffer.TakeMaildir(flags.maildir);
  }
  bool unpacked = false;
  ImportQuestions questions = ConsoleImportQuestions(dialogs, flags.overwrite, flags.createGames);
  questions.skipBulletins = flags.skipBulletins;
  const ImportResult result = ImportReports(
      session,
      [&](const QString&) {
        // The callback may be called more than once, but the buffer is unpacked on the first call
        // only; the answer is true each time.
        if (!unpacked) buffer.Unpack(false);
        unpacked = true;
        return true;
      },
      questions);
  PrintFiles(result, c);
  AnnounceFiled(session, result);
  const int filed = result.Filed();
  if (fromMaildir)
    c.Out(QStringLiteral("Из Maildir взято писем: %1, взятых раньше: %2").arg(fromMaildir->copied.size()).arg(fromMaildir->skipped));
  // The second number is the rest of the list: five files with three filed print 3 and 2. The exit
  // status is taken from result.failed, not from these counts.
  c.Out(QStringLiteral("Разложено отчетов: %1, оставлено в \"!!Import\": %2").arg(filed).arg(result.files.size() - filed));
  return result.failed ? 1 : 0;
}

}  // namespace

int Identify(const VerbCall& call, const Workspace& workspace, Console& c) {
  // Worked out once for the whole call, so the settings are not read again for each file.
  const bool skipBulletins = SkipBulletins(call, workspace);
  int status = 0;
  for (const QString& file : call.arguments) {
    ReportLine line;
    // A file that cannot be read makes the exit status 1, but the loop goes on and the files after
    // it are still identified.
    if (!IdentifyReportFile(file, line, skipBulletins)) {
      c.Err(QStringLiteral("Не удается прочитать отчет : \"%1\"").arg(file));
      status = 1;
    }
    c.Out(QStringList{file, line.race, line.game, QString::number(line.turn), line.fullDate, line.shortDate,
                      PlainFiledName(file, line.race, line.turn)}
              .join(u'\t'));
  }
  return status;
}

int Header(const VerbCall& call, const Workspace& workspace, Console& c) {
  GalaxyReport report;
  const auto valid = LoadOneReport(call, workspace, report, c);
  // Only a missing file stops here. A report that loads as not valid still has its properties
  // printed, and the exit status alone tells the difference.
  if (!valid) return 1;
  const QList<QPair<QString, QString>> properties{
      {QStringLiteral("FileNameReport"), report.FileNameReport()},
      {QStringLiteral("GameName"), report.GameName()},
      {QStringLiteral("RaceOwner"), report.RaceOwner()},
      {QStringLiteral("ItsFullReport"), report.ItsFullReport() ? QStringLiteral("true") : QStringLiteral("false")},
      {QStringLiteral("NumTurn"), QString::number(report.NumTurn())},
      {QStringLiteral("SizeMap"), QString::number(report.SizeMap())},
      {QStringLiteral("Races"), QString::number(report.Races())},
      {QStringLiteral("Planets"), QString::number(report.Planets())},
      {QStringLiteral("VersionRep"), report.VersionRep()},
      {QStringLiteral("DateRep"), report.DateRep()}};
  for (const auto& [name, value] : properties) c.Out(name + u'\t' + value);
  return *valid ? 0 : 1;
}

int Players(const VerbCall& call, const Workspace& workspace, Console& c) {
  GalaxyReport report;
  // Tests only for a missing file: whether the report loaded as valid is not looked at, and the
  // number of table rows decides the exit status.
  if (!LoadOneReport(call, workspace, report, c)) return 1;
  StatusTable table;
  // The table is handed a pointer to the report; report is declared first and so outlives it.
  table.SetReport(&report);
  const int rows = table.ReadStatusTable();
  // Rows count from 1 and columns from 0, so the last row is rows itself.
  for (int r = 1; r <= rows; ++r) {
    QStringList cells;
    // Cells are gathered in full, then empty ones are dropped from the end only: "A", "", "B", ""
    // prints as A, an empty column, B, and the columns before the cut keep their places.
    for (int col = 0; col < StatusTable::kColumns; ++col) cells << table.Cell(col, r);
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    c.Out(cells.join(u'\t'));
  }
  c.Out(QStringLiteral("RacesL\t") + QString::number(table.RacesL()));
  // Fixed notation with two decimals: 1234.5 prints as 1234.50.
  c.Out(QStringLiteral("SumPop\t") + QString::number(table.SumPop(), 'f', 2));
  return rows > 0 ? 0 : 1;
}

WritingVerb Import(const VerbCall& call) {
  // Overwriting is on only when LastOf gives "--overwrite" out of the two opposing flags.
  ImportFlags flags{call.LastOf({QStringLiteral("--overwrite"), QStringLiteral("--skip")}) ==
                              QLatin1String("--overwrite"),
                          call.Has(QStringLiteral("--create-games")), call.Has(kSkipBulletinsFlag),
                          // Absolute, so a window that takes the verb over finds it.
                          call.Has(kMaildirFlag) ? QFileInfo(call.Value(kMaildirFlag)).absoluteFilePath() : QString()};
  // Made absolute for the same reason as the Maildir: a relative name would be looked up from the
  // folder of the process that runs the verb.
  for (const QString& file : call.arguments) flags.files << QFileInfo(file).absoluteFilePath();
  return WritingVerb{flags.overwrite,
                     [flags](Session& s, Dialogs& d, Console& out) { return ImportOn(s, d, flags, out); }};
}

WritingVerb Receive(const VerbCall& call) {
  // The message travels as base64 text. With the abort option a malformed text decodes to an empty
  // array instead of a damaged message, so the check below catches it too.
  const QByteArray message =
      QByteArray::fromBase64(call.Value(kMessageFlag).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // Thrown while the verb is still being built, so no session work has begun. A message of white
  // space alone counts as empty.
  if (message.trimmed().isEmpty()) throw MyInvalid(QStringLiteral("Письмо не получено: ничего не записано"));
  ReceiveOptions options;
  options.createGames = call.Has(QStringLiteral("--create-games"));
  if (call.Has(QStringLiteral("--letter"))) {
    const QStringList words = call.Value(QStringLiteral("--letter")).split(u'\n');
    // The value holds two lines, "A\nB" giving the pair A and B. value() gives an empty string for
    // a line that is not there, where indexing would run past the list.
    options.letterFrom = std::pair{words.value(0), words.value(1)};
  }
  // Message and options are copied in, since the work runs after this function has returned. The
  // overwrite answer is fixed at false; only the making of games can be switched on.
  return WritingVerb{false, [message, options](Session& s, Dialogs& d, Console& c) {
                       const Received r =
                           ReceiveMessage(s, message, ConsoleImportQuestions(d, false, options.createGames), options);
                       using K = Received::Kind;
                       switch (r.kind) {
                         case K::Reports:
                           PrintFiles(r.import, c);
                           AnnounceFiled(s, r.import);
                           return r.import.failed ? 1 : 0;
                         case K::Letter:
                           // Recorded on the sender's race, where the work left the cursors.
                           s.Announce(ArrivalText(QStringLiteral("Новое письмо"), s.Race(), s.RaceGame()));
                           c.Out(QString::number(r.letter));
                           return 0;
                         // A message already taken is a success with no output, so handing the
                         // same one in again does not end in an error status.
                         case K::TakenBefore: return 0;
                         case K::NothingForZunt:
                         case K::Refused: return 1;
                       }
                       // Reached only by a kind that has no case above.
                       return 1;
                     }};
}

}  // namespace zunt::verbs
