#include "app/shell/command_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "app/shell/console_seams.h"
#include "app/shell/lifecycle.h"
#include "app/shell/single_instance.h"
#include "app/system_clock.h"
#include "app/workspace.h"
#include "database/session.h"
#include "reports/import_buffer.h"
#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "reports/report_import.h"
#include "reports/report_lists.h"
#include "reports/status_table.h"

namespace zunt {
namespace {

const QStringList kCommands{QStringLiteral("identify"), QStringLiteral("header"), QStringLiteral("players"),
                            QStringLiteral("import")};

void Print(const QString& line) {
  std::fputs(line.toLocal8Bit().constData(), stdout);
  std::fputc('\n', stdout);
}

QString Help() {
  return QStringLiteral(
      "Использование: zunt [--workspace КАТАЛОГ]            окно программы\n"
      "               zunt identify ФАЙЛ...                 строка опознания отчета: файл, раса, игра, ход,\n"
      "                                                      полная дата, краткая дата, имя в каталоге расы\n"
      "               zunt header ФАЙЛ                      заголовок отчета: имя<TAB>значение\n"
      "               zunt players ФАЙЛ                     таблица \"Status of Players\", затем RacesL и SumPop\n"
      "               zunt import [--workspace КАТАЛОГ] [--overwrite|--skip]\n"
      "                                                      импорт отчетов из \"!!Import\" без вопросов;\n"
      "                                                      отчет с уже занятым именем заменяется (--overwrite)\n"
      "                                                      или остается в \"!!Import\" (--skip, по умолчанию)\n"
      "Коды выхода: 0 - все сделано; 1 - ошибка или файл не прочитан; 2 - неверная команда.");
}

int Identify(const QStringList& files) {
  int status = files.isEmpty() ? 2 : 0;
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
  if (files.size() != 1) return 2;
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
  if (files.size() != 1) return 2;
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
    case O::NotReached: return QStringLiteral("not-reached");
  }
  return {};
}

int Import(const QStringList& arguments, const QString& executableFolder) {
  std::optional<QString> workspaceFolder;
  bool overwrite = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a == QLatin1String("--overwrite")) {
      overwrite = true;
    } else if (a == QLatin1String("--skip")) {
      overwrite = false;
    } else if (a == QLatin1String("--workspace") && i + 1 < arguments.size()) {
      workspaceFolder = arguments[++i];
    } else if (a.startsWith(QLatin1String("--workspace="))) {
      workspaceFolder = a.mid(12);
    } else {
      PrintError(QStringLiteral("Неизвестный параметр : ") + a);
      return 2;
    }
  }
  ConsoleDialogs dialogs(overwrite);
  // The window and the import must not work on the same tables at once.
  SingleInstanceGuard guard(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
  if (!guard.Acquire(&dialogs)) return 1;
  ConsoleDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  const Workspace workspace(ChooseProgramFolder(workspaceFolder, executableFolder, QDir::homePath()));
  Session session(workspace, {dialogs, desktop, clock, locale});
  session.loadRaceReports = LoadRaceReports;
  StartSession(session);
  ImportBuffer buffer(session);
  bool unpacked = false;
  const ImportResult result = ImportReports(session, [&](const QString&) {
    if (!unpacked) buffer.Unpack(false);
    unpacked = true;
    return true;
  });
  int filed = 0;
  for (const ImportedFile& f : result.files) {
    if (f.outcome == ImportedFile::Outcome::Filed) ++filed;
    Print(QStringList{f.file, OutcomeWord(f.outcome), f.detail}.join(u'\t'));
  }
  Print(QStringLiteral("Разложено отчетов: %1, оставлено в \"!!Import\": %2").arg(filed).arg(result.files.size() - filed));
  return 0;
}

}  // namespace

bool WantsCommandLine(const QStringList& arguments) {
  if (arguments.isEmpty()) return false;
  const QString& first = arguments[0];
  return kCommands.contains(first) || first == QLatin1String("--help") || first == QLatin1String("-h") ||
         first == QLatin1String("help");
}

int RunCommandLineFront(const QStringList& arguments, const QString& executableFolder) {
  const QString command = arguments.value(0);
  const QStringList rest = arguments.mid(1);
  try {
    if (command == QLatin1String("identify")) return Identify(rest);
    if (command == QLatin1String("header")) return Header(rest);
    if (command == QLatin1String("players")) return Players(rest);
    if (command == QLatin1String("import")) return Import(rest, executableFolder);
  } catch (const ZuntError& e) {
    PrintError(e.text());
    return 1;
  } catch (const std::exception& e) {
    PrintError(QString::fromLocal8Bit(e.what()));
    return 1;
  }
  Print(Help());
  return command.isEmpty() || command.startsWith(u'-') || command == QLatin1String("help") ? 0 : 2;
}

}  // namespace zunt
