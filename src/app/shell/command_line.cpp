/*
 * Runs one verb without a window and turns its outcome into an exit status: 0 for done, 1 for
 * failure, 2 for wrong usage, with a separate status for a busy workspace. The verbs identify,
 * header and players read the named files and open no workspace. Import picks a workspace, locks
 * it and builds a session; if the lock is held elsewhere, HandOver passes the verb on, and
 * RunHandedOverVerb runs such a verb on a session that already exists. Both ways of importing meet
 * in ImportOn.
 */
#include "app/shell/command_line.h"

#include <QDir>
#include <QFileInfo>

#include "app/shell/console.h"
#include "app/shell/console_seams.h"
#include "app/shell/hand_over.h"
#include "app/shell/lifecycle.h"
#include "app/shell/program_arguments.h"
#include "app/shell/workspace_lock.h"
#include "app/system_clock.h"
#include "app/workspace.h"
#include "database/session.h"
#include "reports/import_buffer.h"
#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "reports/report_import.h"
#include "reports/status_table.h"

namespace zunt {
namespace {

int Wrong(Console& c) {
  c.Err(UsageText());
  return 2;
}

int Identify(const QStringList& files, Console& c) {
  if (files.isEmpty()) return Wrong(c);
  int status = 0;
  for (const QString& file : files) {
    ReportLine line;
    if (!IdentifyReportFile(file, line)) {
      c.Err(QStringLiteral("Не удается прочитать отчет : \"%1\"").arg(file));
      // One unreadable file does not end the run: its line is still printed below, so the output
      // keeps one line for each argument, and the status stays 1 whatever follows.
      status = 1;
    }
    c.Out(QStringList{file, line.race, line.game, QString::number(line.turn), line.fullDate, line.shortDate,
                      PlainFiledName(file, line.race, line.turn)}
              .join(u'\t'));
  }
  return status;
}

// The report of a one-file verb, or nothing after the message.
bool OneReport(const QStringList& files, Console& c) {
  // Needs a non-empty list; both callers check for exactly one file first.
  if (QFileInfo(files[0]).isFile()) return true;
  c.Err(QStringLiteral("Файл не найден : \"%1\"").arg(files[0]));
  return false;
}

int Header(const QStringList& files, Console& c) {
  if (files.size() != 1) return Wrong(c);
  if (!OneReport(files, c)) return 1;
  GalaxyReport report;
  // Kept for the exit status only: the properties are printed even when the report is not valid.
  const bool valid = report.LoadReport(files[0]);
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
  return valid ? 0 : 1;
}

int Players(const QStringList& files, Console& c) {
  if (files.size() != 1) return Wrong(c);
  if (!OneReport(files, c)) return 1;
  GalaxyReport report;
  report.LoadReport(files[0]);
  StatusTable table;
  table.SetReport(&report);
  // Success is judged by the number of rows found, not by what LoadReport returned.
  const int rows = table.ReadStatusTable();
  for (int r = 1; r <= rows; ++r) {
    // Rows count from 1, columns from 0. Empty cells at the end are dropped, while those in the
    // middle stay to hold the columns in place: "A", "", "B", "" prints as A, tab, tab, B.
    QStringList cells;
    for (int col = 0; col < StatusTable::kColumns; ++col) cells << table.Cell(col, r);
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    c.Out(cells.join(u'\t'));
  }
  c.Out(QStringLiteral("RacesL\t") + QString::number(table.RacesL()));
  c.Out(QStringLiteral("SumPop\t") + QString::number(table.SumPop(), 'f', 2));
  return rows > 0 ? 0 : 1;
}

QString OutcomeWord(ImportedFile::Outcome outcome) {
  using O = ImportedFile::Outcome;
  switch (outcome) {
    case O::Filed: return QStringLiteral("filed");
    case O::NotReadable: return QStringLiteral("unreadable");
    case O::UnknownGame: return QStringLiteral("unknown-game");
    case O::BadName: return QStringLiteral("bad-name");
    case O::Declined: return QStringLiteral("kept-existing");
    case O::CopyFailed: return QStringLiteral("copy-failed");
    case O::NotRemoved: return QStringLiteral("not-removed");
    case O::NotReached: return QStringLiteral("not-reached");
  }
  // Reached only by a value outside the enumerators; without a default label, a compiler can warn
  // when a new outcome has no word.
  return {};
}

// The flags of the import; nothing after the usage.
std::optional<bool> OverwriteFlag(const QStringList& rest, Console& c) {
  // Existing reports are kept unless told otherwise, and the last flag wins: "--overwrite --skip"
  // gives false.
  bool overwrite = false;
  for (const QString& w : rest) {
    if (w == QLatin1String("--overwrite")) {
      overwrite = true;
    } else if (w == QLatin1String("--skip")) {
      overwrite = false;
    } else {
      c.Err(QStringLiteral("Неизвестный параметр : ") + w);
      // Prints the usage; its status is not needed, as callers return 2 themselves when they get
      // nothing.
      Wrong(c);
      return std::nullopt;
    }
  }
  return overwrite;
}

// The import on a started session whose questions are answered by the flags.
int ImportOn(Session& session, Dialogs& dialogs, bool overwrite, Console& c) {
  ImportBuffer buffer(session);
  bool unpacked = false;
  const ImportResult result = ImportReports(
      session,
      [&](const QString&) {
        // The callback may be called more than once, but the buffer is unpacked only the first
        // time.
        if (!unpacked) buffer.Unpack(false);
        unpacked = true;
        return true;
      },
      ConsoleImportQuestions(dialogs, overwrite));
  // One line a file: the first column names it, so a message's own line
  // naming the file is left out.
  for (const ImportedFile& f : result.files)
    c.Out(QStringList{f.file, OutcomeWord(f.outcome), f.detail.section(u'\n', 0, 0)}.join(u'\t'));
  // The second number is the remainder, so it covers each outcome that Filed does not count: 5
  // files with 3 filed give 3 and 2.
  const int filed = result.Filed();
  c.Out(QStringLiteral("Разложено отчетов: %1, оставлено в \"!!Import\": %2").arg(filed).arg(result.files.size() - filed));
  // Reports left behind do not make the status 1; a script has to read the outcome column for
  // them.
  return 0;
}

int Import(const ProgramArguments& a, const QString& executableFolder, Console& c) {
  const auto overwrite = OverwriteFlag(a.rest, c);
  // The flags are checked before any folder is made or lock taken, so a mistyped one leaves the
  // disk untouched.
  if (!overwrite) return 2;
  const Workspace workspace(ChooseProgramFolder(a.workspace, executableFolder, QDir::homePath()));
  CreateProgramFolders(workspace);
  // The window and the import must not work on the same tables at once:
  // while a window holds the workspace, it does the import.
  WorkspaceLock lock(workspace);
  if (!lock.Acquire()) {
    // A status from HandOver is the final answer of the verb. Nothing back means it was not taken
    // over, and the workspace is reported as busy.
    if (const auto status = HandOver(workspace, a.verb, a.rest, c)) return *status;
    c.Err(WorkspaceBusyText());
    return kWorkspaceBusyStatus;
  }
  // The session is built from these four objects, so they are declared before it and destroyed
  // after it. The lock is declared earlier still and outlasts them all.
  ConsoleDialogs dialogs(c, *overwrite);
  ConsoleDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  const std::unique_ptr<Session> built = BuildSession(workspace, {dialogs, desktop, clock, locale});
  StartSession(*built);
  return ImportOn(*built, dialogs, *overwrite, c);
}

}  // namespace

int RunHandedOverVerb(Session& session, const QString& verb, const QStringList& rest, Console& c) {
  if (verb != QLatin1String("import")) return Wrong(c);
  const auto overwrite = OverwriteFlag(rest, c);
  if (!overwrite) return 2;
  ConsoleDialogs dialogs(c, *overwrite);
  // Declared after dialogs and so destroyed before it: the session is not left using dialogs that
  // are gone.
  const Session::UsingDialogs use(session, dialogs);
  int status = 1;
  // Status begins as 1 so that a command broken off before ImportOn returns counts as failed; a
  // false from RunCommand overrides even a 0 already stored.
  if (!RunCommand(session, [&] { status = ImportOn(session, dialogs, *overwrite, c); })) status = 1;
  return status;
}

int RunCommandLineFront(const ProgramArguments& a, const QString& executableFolder) {
  StandardConsole c;
  switch (a.mode) {
    case ProgramArguments::Mode::Help: c.Out(UsageText()); return 0;
    case ProgramArguments::Mode::Wrong:
      c.Err(a.error);
      return Wrong(c);
    case ProgramArguments::Mode::Window:
    // Both go on to the comparisons below; a verb that matches none of them ends in the usage and
    // status 2.
    case ProgramArguments::Mode::Verb: break;
  }
  try {
    if (a.verb == QLatin1String("identify")) return Identify(a.rest, c);
    if (a.verb == QLatin1String("header")) return Header(a.rest, c);
    if (a.verb == QLatin1String("players")) return Players(a.rest, c);
    if (a.verb == QLatin1String("import")) return Import(a, executableFolder, c);
  } catch (const ZuntError& e) {
    c.Err(e.text());
    return 1;
  } catch (const std::exception& e) {
    c.Err(QString::fromLocal8Bit(e.what()));
    return 1;
  }
  return Wrong(c);
}

}  // namespace zunt
