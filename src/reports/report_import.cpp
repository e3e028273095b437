#include "reports/report_import.h"

#include <QDir>
#include <QFile>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/errors.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "database/fields.h"
#include "database/games.h"
#include "database/refresh.h"
#include "database/session.h"
#include "reports/report_lists.h"
#include "reports/turn_list_file.h"

namespace zunt {
namespace {

using Outcome = ImportedFile::Outcome;
using namespace fields;

// A busy import of more than this many files shows its progress.
constexpr int kProgressFrom = 5;

// Whatever ended the import, the lists are in their display orders again.
struct DisplayOrders {
  explicit DisplayOrders(Session& s) : s_(s) {}
  ~DisplayOrders() {
    try {
      s_.tables.games.SetIndex(kGameIndex);
      s_.tables.races.SetIndex(kRaceIndex);
    } catch (...) {
    }
  }
  Session& s_;
};

// A message about one file of the import folder names it on its second line.
QString AboutFile(const QString& text, const QString& name) {
  return text + QStringLiteral("\nФайл : \"") + name + u'"';
}

// Every filed report's turn is in its race's turns file, whether or not the
// race is in the list yet, so the turns list shows it when the race is chosen.
void RecordTurn(Session& s, const ReportLine& line) {
  if (line.turn < 0) return;
  QStringList entries = ReadTurnList(TurnListFile(s.workspace, line.game, line.race));
  if (AddTurnEntry(entries, TurnEntry(line.turn))) WriteTurnList(s.workspace, line.game, line.race, entries);
}

class Importer {
 public:
  Importer(Session& s, const ImportQuestions& questions) : s_(s), q_(questions) {}
  // Files one report; false when the import must end (Cancel).
  bool ImportOne(const QString& name, ImportedFile& out);

 private:
  void Tell(ImportedFile& out, const QString& name, Outcome outcome, const QString& text) {
    out = {name, outcome, AboutFile(text, name)};
    s_.dialogs.Message(out.detail);
  }
  Session& s_;
  const ImportQuestions& q_;
};

bool Importer::ImportOne(const QString& name, ImportedFile& out) {
  const QString source = s_.workspace.ProgramSubFolder(kImportFolder) + name;
  ReportLine line;
  if (!IdentifyReportFile(source, line)) return true;
  Tables& t = s_.tables;
  if (!t.games.FindKey(line.game)) {
    Tell(out, name, Outcome::UnknownGame, UnknownGameText(line.game));
    return true;
  }
  for (const QString& folderName : {line.game, line.race}) {
    if (IsValidFolderName(folderName)) continue;
    Tell(out, name, Outcome::BadName,
         QStringLiteral("Отчет оставлен в \"!!Import\" : ") + InvalidFolderNameText(folderName));
    return true;
  }
  const QString raceFolder = s_.workspace.RaceFolder(line.game, line.race);
  ForceFolders(raceFolder);
  const auto filed = FiledReportName(s_.workspace, source, line.game, line.race, line.turn, q_.takenName);
  if (!filed) {
    out = {name, Outcome::Declined, raceFolder};
    return true;
  }
  // A name the file system cannot take is this file's problem alone.
  if (!IsValidFolderName(*filed)) {
    Tell(out, name, Outcome::BadName,
         QStringLiteral("Отчет оставлен в \"!!Import\" : ") + InvalidFolderNameText(*filed));
    return true;
  }
  const QString target = Workspace::Entry(raceFolder, *filed);
  if (QFile::exists(target)) {
    switch (q_.replaceFiled(source, target)) {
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
    s_.dialogs.Message(out.detail);
    return true;
  }
  QFile filedSource(ResolveCasePath(source));
  if (filedSource.remove()) {
    out = {name, Outcome::Filed, target};
  } else {
    Tell(out, name, Outcome::NotRemoved,
         QStringLiteral("Отчет разложен в \"") + target + QStringLiteral("\", но не удален из \"!!Import\" : ") +
             filedSource.errorString());
  }
  // After the source is gone: a failure here leaves no second copy behind.
  RecordTurn(s_, line);
  s_.dialogs.ProcessEvents();
  RefreshGame(s_);
  t.games.SetIndex(kGame);
  t.races.SetIndex(kRace);
  s_.dialogs.ProcessEvents();
  if (t.races.FindKey(line.race)) {
    if (line.turn >= 0) AddTurnEntry(s_.raceViews.turns, TurnEntry(line.turn));
  } else {
    s_.dialogs.Message(AboutFile(
        QStringLiteral("Раса = \"") + line.race + QStringLiteral("\" не найдена. Обновите список рас из отчета"), name));
  }
  return true;
}

}  // namespace

int ImportResult::Filed() const {
  int n = 0;
  for (const ImportedFile& f : files)
    if (f.outcome == ImportedFile::Outcome::Filed) ++n;
  return n;
}

ImportQuestions AskingQuestions(Dialogs& dialogs) {
  return {AskTakenName(dialogs), [&dialogs](const QString&, const QString& target) {
            return dialogs.YesNoCancel(QStringLiteral("Такой файл уже есть : \"") + target + QStringLiteral("\" - перенести ?"));
          }};
}

ImportResult ImportReports(Session& s, const ImportBufferShowing& showBuffer) {
  return ImportReports(s, showBuffer, AskingQuestions(s.dialogs));
}

ImportResult ImportReports(Session& s, const ImportBufferShowing& showBuffer, const ImportQuestions& questions) {
  ImportResult result;
  Tables& t = s.tables;
  DisplayOrders restore(s);
  t.games.SetIndex(kGameIndex);
  if (!showBuffer(QStringLiteral("Привет, сделай что-нибудь ..."))) {
    result.cancelled = true;
    return result;
  }
  t.games.SetIndex(kGame);
  t.races.SetIndex(kRace);
  const QString folder = s.workspace.ProgramSubFolder(kImportFolder);
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
  names.removeIf([](const QString& n) { return IsUnfinishedWriteName(n); });
  Importer importer(s, questions);
  {
    BusyGuard busy(s.dialogs);
    std::unique_ptr<Dialogs::Progress> progress;
    if (names.size() > kProgressFrom)
      progress = s.dialogs.StartProgress(QStringLiteral("Импорт Отчетов"), int(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
      ImportedFile file{names[i], Outcome::NotReadable, {}};
      bool goOn = true;
      try {
        goOn = importer.ImportOne(names[i], file);
      } catch (const FileError& e) {
        // The file stays where it was; what was filed before it is told.
        file = {names[i], Outcome::WriteFailed, e.text()};
        result.failed = true;
        goOn = false;
      }
      result.files << file;
      if (progress) progress->Step(int(i) + 1);
      if (!goOn) {
        for (qsizetype j = i + 1; j < names.size(); ++j) result.files << ImportedFile{names[j], Outcome::NotReached, {}};
        progress.reset();
        if (result.failed)
          s.dialogs.ErrorBox(file.detail);
        else
          result.cancelled = true;
        return result;
      }
    }
  }
  showBuffer(QStringLiteral("Готово! Глянь своим глазом"));
  RereadReports(s);
  return result;
}

}  // namespace zunt
