#include "app/shell/command_line.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/shell/console_seams.h"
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

void Print(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
}

int Wrong() {
  PrintError(UsageText());
  return 2;
}

int Identify(const QStringList& files) {
  if (files.isEmpty()) return Wrong();
  int status = 0;
  for (const QString& file : files) {
    ReportLine line;
    if (!IdentifyReportFile(file, line)) {
      PrintError(QStringLiteral("Не удается прочитать отчет : \"%1\"").arg(file));
      status = 1;
    }
    Print(QStringList{file, line.race, line.game, QString::number(line.turn), line.fullDate, line.shortDate,
                      PlainFiledName(file, line.race, line.turn)}
              .join(u'\t'));
  }
  return status;
}

int Header(const QStringList& files) {
  if (files.size() != 1) return Wrong();
  GalaxyReport report;
  if (!QFileInfo(files[0]).isFile()) {
    PrintError(QStringLiteral("Файл не найден : \"%1\"").arg(files[0]));
    return 1;
  }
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
  for (const auto& [name, value] : properties) Print(name + u'\t' + value);
  return valid ? 0 : 1;
}

int Players(const QStringList& files) {
  if (files.size() != 1) return Wrong();
  GalaxyReport report;
  if (!QFileInfo(files[0]).isFile()) {
    PrintError(QStringLiteral("Файл не найден : \"%1\"").arg(files[0]));
    return 1;
  }
  report.LoadReport(files[0]);
  StatusTable table;
  table.SetReport(&report);
  const int rows = table.ReadStatusTable();
  for (int r = 1; r <= rows; ++r) {
    QStringList cells;
    for (int c = 0; c < StatusTable::kColumns; ++c) cells << table.Cell(c, r);
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    Print(cells.join(u'\t'));
  }
  Print(QStringLiteral("RacesL\t") + QString::number(table.RacesL()));
  Print(QStringLiteral("SumPop\t") + QString::number(table.SumPop(), 'f', 2));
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
  return {};
}

int Import(const ProgramArguments& a, const QString& executableFolder) {
  bool overwrite = false;
  for (const QString& w : a.rest) {
    if (w == QLatin1String("--overwrite")) {
      overwrite = true;
    } else if (w == QLatin1String("--skip")) {
      overwrite = false;
    } else {
      PrintError(QStringLiteral("Неизвестный параметр : ") + w);
      return Wrong();
    }
  }
  const Workspace workspace(ChooseProgramFolder(a.workspace, executableFolder, QDir::homePath()));
  CreateProgramFolders(workspace);
  // The window and the import must not work on the same tables at once.
  WorkspaceLock lock(workspace);
  if (!lock.Acquire()) {
    PrintError(WorkspaceBusyText());
    return kWorkspaceBusyStatus;
  }
  ConsoleDialogs dialogs(overwrite);
  ConsoleDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  const std::unique_ptr<Session> built = BuildSession(workspace, {dialogs, desktop, clock, locale});
  Session& session = *built;
  StartSession(session);
  ImportBuffer buffer(session);
  bool unpacked = false;
  const ImportResult result = ImportReports(
      session,
      [&](const QString&) {
        if (!unpacked) buffer.Unpack(false);
        unpacked = true;
        return true;
      },
      ConsoleImportQuestions(dialogs, overwrite));
  // One line a file: the first column names it, so a message's own line
  // naming the file is left out.
  for (const ImportedFile& f : result.files)
    Print(QStringList{f.file, OutcomeWord(f.outcome), f.detail.section(u'\n', 0, 0)}.join(u'\t'));
  const int filed = result.Filed();
  Print(QStringLiteral("Разложено отчетов: %1, оставлено в \"!!Import\": %2").arg(filed).arg(result.files.size() - filed));
  return 0;
}

}  // namespace

int RunCommandLineFront(const ProgramArguments& a, const QString& executableFolder) {
  switch (a.mode) {
    case ProgramArguments::Mode::Help: Print(UsageText()); return 0;
    case ProgramArguments::Mode::Wrong:
      PrintError(a.error);
      return Wrong();
    case ProgramArguments::Mode::Window:
    case ProgramArguments::Mode::Verb: break;
  }
  try {
    if (a.verb == QLatin1String("identify")) return Identify(a.rest);
    if (a.verb == QLatin1String("header")) return Header(a.rest);
    if (a.verb == QLatin1String("players")) return Players(a.rest);
    if (a.verb == QLatin1String("import")) return Import(a, executableFolder);
  } catch (const ZuntError& e) {
    PrintError(e.text());
    return 1;
  } catch (const std::exception& e) {
    PrintError(QString::fromLocal8Bit(e.what()));
    return 1;
  }
  return Wrong();
}

}  // namespace zunt
