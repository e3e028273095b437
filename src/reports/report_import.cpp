#include "reports/report_import.h"

#include <QDir>
#include <QFile>

#include "app/case_paths.h"
#include "app/file_masks.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "database/refresh.h"
#include "database/session.h"
#include "reports/report_identification.h"
#include "reports/report_lists.h"

namespace zunt {
namespace {

using Outcome = ImportedFile::Outcome;

// A busy import of more than this many files shows its progress.
constexpr int kProgressFrom = 5;

void ProcessEvents(Session& s) {
  if (s.processEvents) s.processEvents();
}

struct Orders {
  explicit Orders(Session& s) : s_(s) {}
  ~Orders() {
    // Whatever ended the import, the lists are in their display orders again.
    try {
      s_.tables.games.SetIndex(QStringLiteral("GAMEINDEX"));
      s_.tables.races.SetIndex(QStringLiteral("RACEINDEX"));
    } catch (...) {
    }
  }
  Session& s_;
};

// Files one report; false when the import must end (Cancel).
bool ImportOne(Session& s, const QString& name, ImportedFile& out) {
  Dialogs& d = s.dialogs;
  const QString source = s.workspace.ProgramSubFolder(kImportFolder) + name;
  ReportLine line;
  if (!IdentifyReportFile(source, line)) return true;
  Tables& t = s.tables;
  if (!t.games.FindKey(line.game)) {
    out = {name, Outcome::UnknownGame, QStringLiteral("Такая игра = \"") + line.game + QStringLiteral("\" не найдена !")};
    d.Message(out.detail);
    return true;
  }
  for (const QString& folderName : {line.game, line.race}) {
    if (IsValidFolderName(folderName)) continue;
    out = {name, Outcome::BadName,
           QStringLiteral("Отчет \"") + name + QStringLiteral("\" оставлен в \"!!Import\" : ") + InvalidFolderNameText(folderName)};
    d.Message(out.detail);
    return true;
  }
  const QString raceFolder = s.workspace.RaceFolder(line.game, line.race);
  ForceFolders(raceFolder);
  const QString filed = FiledReportName(s.workspace, d, name, line.game, line.race, line.turn);
  const QString target = Workspace::Entry(raceFolder, filed);
  if (QFile::exists(target)) {
    switch (d.YesNoCancel(QStringLiteral("Такой файл уже есть : \"") + target + QStringLiteral("\" - перенести ?"))) {
      case Dialogs::Answer::Cancel: out = {name, Outcome::NotReached, {}}; return false;
      case Dialogs::Answer::No: out = {name, Outcome::Declined, target}; return true;
      case Dialogs::Answer::Yes: break;
    }
  }
  // The copy is complete on disk (written aside and renamed) before the
  // source goes, so an interrupted import loses no report.
  if (!CopyOneFile(source, target)) {
    out = {name, Outcome::CopyFailed,
           line.game + QStringLiteral("->") + line.race + QStringLiteral(":  Ошибка при копировании файла \"") + source + u'"'};
    d.Message(out.detail);
    return true;
  }
  QFile::remove(ResolveCasePath(source));
  out = {name, Outcome::Filed, target};
  ProcessEvents(s);
  RefreshGame(s);
  t.games.SetIndex(QStringLiteral("GAME"));
  t.races.SetIndex(QStringLiteral("RACE"));
  ProcessEvents(s);
  if (t.races.FindKey(line.race)) {
    const QString entry = TurnEntry(line.turn);
    if (!s.raceViews.turns.contains(entry)) {
      s.raceViews.turns << entry;
      s.raceViews.turns.sort();
    }
  } else {
    d.Message(QStringLiteral("Раса = \"") + line.race + QStringLiteral("\" не найдена. Обновите список рас из отчета"));
  }
  return true;
}

}  // namespace

ImportResult ImportReports(Session& s, const ImportBufferShowing& showBuffer) {
  ImportResult result;
  Tables& t = s.tables;
  Orders restore(s);
  t.games.SetIndex(QStringLiteral("GAMEINDEX"));
  if (!showBuffer(QStringLiteral("Привет, сделай что-нибудь ..."))) {
    result.cancelled = true;
    return result;
  }
  t.games.SetIndex(QStringLiteral("GAME"));
  t.races.SetIndex(QStringLiteral("RACE"));
  const QString folder = s.workspace.ProgramSubFolder(kImportFolder);
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
  BusyGuard busy(s.dialogs);
  std::unique_ptr<Dialogs::Progress> progress;
  if (names.size() > kProgressFrom) progress = s.dialogs.StartProgress(QStringLiteral("Импорт Отчетов"), int(names.size()));
  for (qsizetype i = 0; i < names.size(); ++i) {
    ImportedFile file{names[i], Outcome::NotReadable, {}};
    const bool goOn = ImportOne(s, names[i], file);
    result.files << file;
    if (progress) progress->Step(int(i) + 1);
    if (!goOn) {
      for (qsizetype j = i + 1; j < names.size(); ++j) result.files << ImportedFile{names[j], Outcome::NotReached, {}};
      result.cancelled = true;
      return result;
    }
  }
  progress.reset();
  showBuffer(QStringLiteral("Готово! Глянь своим глазом"));
  RereadReports(s);
  return result;
}

}  // namespace zunt
