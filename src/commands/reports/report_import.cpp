#include "commands/reports/report_import.h"

#include <stdio.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/errors.h"
#include "app/file_routines.h"
#include "app/folder_listing.h"
#include "app/folder_names.h"
#include "app/launch.h"
#include "app/ordered_workers.h"
#include "app/settings_access.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "database/fields.h"
#include "commands/games/games.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "commands/reports/import_buffer.h"
#include "commands/reports/race_list_commands.h"
#include "commands/reports/report_lists.h"
#include "commands/reports/status_history.h"
#include "reports/mail_unpacking.h"
#include "reports/report_coding.h"
#include "reports/report_identification.h"
#include "reports/turn_list_file.h"

namespace zunt {
namespace {

using Outcome = ImportedFile::Outcome;
using namespace fields;

// A busy import of more than this many files shows its progress.
constexpr int kProgressFrom = 5;

// The head of each file read: what tells a mail message and a UTF-8 report.
constexpr qsizetype kReportHeadBytes = kCodingSniffBytes;

// Files whose heads are read ahead of the one being filed, on worker
// threads: enough to keep the workers busy, few enough that their heads
// take little memory.
constexpr qsizetype kHeadsAhead = 32;

// What one read of a file's head tells, found on a worker thread: a mail
// message, a report that may be in UTF-8 (read whole where it is filed),
// or the identification line read from the head.
struct ReadHead {
  std::optional<FileHead> head;
  bool mail = false;
  bool maybeUtf8 = false;
  std::optional<bool> fromHead;  // as IdentifyReportHead gives, when read
  ReportLine line;
  std::exception_ptr error;
};

ReadHead ReadHeadOf(const QString& source, bool skipBulletins) {
  ReadHead r;
  try {
    r.head = ReadFileHead(source, kReportHeadBytes);
    if (!r.head) return r;
    r.mail = IsMailFileHead(*r.head);
    if (r.mail) return r;
    r.maybeUtf8 = LooksLikeUtf8(QByteArrayView(r.head->bytes).first(std::min(r.head->bytes.size(), kCodingSniffBytes)));
    if (!r.maybeUtf8 && !skipBulletins) r.fromHead = IdentifyReportHead(*r.head, r.line);
  } catch (...) {
    r.error = std::current_exception();
  }
  return r;
}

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

// The folder, made when missing; false when it cannot be made.
bool HasFolder(const QString& folder) {
  ForceFolders(folder);
  return QFileInfo(folder).isDir();
}

// A message about one file of the import folder names it on its second line.
QString AboutFile(const QString& text, const QString& name) {
  return text + QStringLiteral("\nФайл : \"") + name + u'"';
}

QString TargetKey(const QString& game, const QString& race) { return game + u'/' + race; }

// What the import knows of one race folder, found and read once.
struct RaceTarget {
  QString folder;  // with a trailing '/'
  std::unique_ptr<FolderNames> names;
  QString turnListFile;
  TurnEntries turns;
  bool known = false;  // in the game's list of races
};

class Importer {
 public:
  Importer(Session& s, const ImportQuestions& questions)
      : s_(s), q_(questions), importFolder_(s.workspace.ProgramSubFolder(kImportFolder)) {
    const Table& games = s.tables.games;
    for (int row = 0; row < games.Count(); ++row) games_.insert(games.ValueAt(row, kGame).toString());
  }
  // Files one report, its head read already; false when the import must end (Cancel).
  bool ImportOne(const QString& name, ReadHead& read, ImportedFile& out);
  // What reading the file's head tells; safe on any thread while reports are filed.
  ReadHead Read(const QString& name) const { return ReadHeadOf(importFolder_ + name, SkipBulletins()); }
  // Puts what was filed on disk, then shows it as the per-report refreshes
  // of the views would have: each game's turn and date advanced by the
  // latest report of each known race, the turn entries, and the cursors on
  // the last filed report's game and race.
  void Finish();

 private:
  void Tell(ImportedFile& out, const QString& name, Outcome outcome, const QString& text) {
    out = {name, outcome, AboutFile(text, name)};
    s_.dialogs.Message(out.detail);
  }
  RaceTarget& Target(const QString& game, const QString& race);
  bool SkipBulletins() const { return q_.skipBulletins || s_.options.skipBulletins; }
  // For a report refused because its first line names no game: the line
  // that would name it further down, after a bulletin, and the box that
  // looks for it; empty when there is none or the box is ticked.
  QString BulletinHint(const QString& source, const std::optional<Utf8Report>& utf8) const;
  bool RaceIsKnown(const QString& game, const QString& race);
  // The game of a report not in the list, made when the player says so.
  bool CreateGameFor(const QString& game, const QString& name);
  // A game without races gets them from the report just filed, when the
  // player says so.
  void OfferRaceList(const QString& game, const QString& name, const QString& filed);
  // Every filed report's turn is in its race's turns file, whether or not
  // the race is in the list yet, so the turns list shows it when chosen.
  void RecordTurn(RaceTarget& target, int turn);
  // Moves the report into place, or copies it when the folders lie on two
  // disks; the outcome when it is not filed.
  std::optional<Outcome> Move(const QString& source, const QString& target, bool replacing, QString& detail);

  // Writes the turn lists that changed, each once.
  void WriteTurnLists();
  // Before a report moves, the store's part of it is committed and, for a
  // turn its race's list lacks, its game noted as having lists to mend, so
  // a kill after the move leaves nothing the next start cannot mend.
  void BeforeMove(const QString& game, const RaceTarget& target, int turn);
  // This import's notes, cleared once the lists are written.
  void ClearPendingNotes();

  Session& s_;
  const ImportQuestions& q_;
  const QString importFolder_;
  QSet<QString> games_;
  QSet<QString> askedGames_, askedRaceLists_;  // each question once per game and import
  QHash<QString, QSet<QString>> races_;  // per game, read when first needed
  std::map<QString, RaceTarget> targets_;
  // Known races with a filed report, in the order first filed.
  QList<QPair<QString, QString>> filedRaces_;
  QSet<QString> filedRaceKeys_;
  QString lastGame_, lastRace_;
  bool filedAny_ = false;
  QHash<QString, QString> noted_;  // the games noted, with their notes
  qint64 committedChanges_ = -1;   // the store's change count at the last commit
  // The filed reports whose history rows are written at the end, each once.
  QList<QPair<QString, QString>> toRecord_;
  QSet<QString> recordedTargets_;
};

RaceTarget& Importer::Target(const QString& game, const QString& race) {
  const QString key = TargetKey(game, race);
  auto it = targets_.find(key);
  if (it != targets_.end()) return it->second;
  RaceTarget t;
  t.folder = s_.workspace.RaceFolder(game, race);
  ForceFolders(t.folder);
  t.names = std::make_unique<FolderNames>(t.folder);
  t.turnListFile = TurnListFile(s_.workspace, game, race);
  t.turns = TurnEntries(ReadTurnList(t.turnListFile));
  t.known = RaceIsKnown(game, race);
  return targets_.emplace(key, std::move(t)).first->second;
}

QString Importer::BulletinHint(const QString& source, const std::optional<Utf8Report>& utf8) const {
  if (SkipBulletins()) return {};
  ReportLine below;
  const bool read = utf8 ? IdentifyReportText(utf8->text, below, true) : IdentifyReportFile(source, below, true);
  if (!read || below.game.isEmpty()) return {};
  const QString turn = below.turn >= 0 ? QStringLiteral(", ход ") + QString::number(below.turn) : QString();
  return QStringLiteral("\nСтрока отчета (раса \"%1\", игра \"%2\"%3) найдена ниже, после бюллетеня сервера: "
                        "отметьте \"Искать строку отчета после бюллетеня\" на странице \"Общее\" "
                        "(в командной строке --skip-bulletins) и повторите импорт")
      .arg(below.race, below.game, turn);
}

bool Importer::CreateGameFor(const QString& game, const QString& name) {
  if (!q_.createGame || askedGames_.contains(game) || !IsGameFolderName(game)) return false;
  askedGames_.insert(game);
  if (!q_.createGame(game, name)) return false;
  try {
    CreateGame(s_, game);
  } catch (const MyInvalid& e) {
    s_.dialogs.Message(e.text());
    return false;
  }
  s_.tables.games.SetIndex(kGame);
  games_.insert(game);
  races_.remove(game);
  return true;
}

void Importer::OfferRaceList(const QString& game, const QString& name, const QString& filed) {
  if (!q_.readRaces || askedRaceLists_.contains(game)) return;
  RaceIsKnown(game, QString());
  if (!races_.value(game).isEmpty()) return;
  askedRaceLists_.insert(game);
  if (!q_.readRaces(game, name)) return;
  Tables& t = s_.tables;
  t.games.SetIndex(kGame);
  if (!t.games.FindKey(game)) return;
  ReadRacesFromReportFile(s_, filed, SkipBulletins());
  t.games.SetIndex(kGame);
  t.races.SetIndex(kRace);
  // The races read now are known to every report of the game.
  races_.remove(game);
  for (auto& [key, target] : targets_)
    if (key.startsWith(game + u'/')) target.known = RaceIsKnown(game, key.mid(game.size() + 1));
}

bool Importer::RaceIsKnown(const QString& game, const QString& race) {
  auto it = races_.find(game);
  if (it == races_.end()) {
    QSet<QString> names;
    QSqlQuery q = s_.OpenStore().Run(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?")
                                         .arg(kRace, s_.tables.races.Name(), kGame),
                                     {game});
    while (q.next()) names.insert(TrimCopy(q.value(0).toString()));
    it = races_.insert(game, names);
  }
  return it->contains(race);
}

void Importer::RecordTurn(RaceTarget& target, int turn) {
  if (turn >= 0) target.turns.Add(TurnEntry(turn));
}

void Importer::WriteTurnLists() {
  // Once per race at the end: rewriting a list after every report cost more
  // than filing the report. Each write is atomic and synced with the reports.
  for (auto& [key, target] : targets_) {
    if (!target.turns.Changed()) continue;
    ForceFolders(target.turnListFile.left(target.turnListFile.lastIndexOf(u'/') + 1));
    const QStringList turns = target.turns.List();
    WriteTextLines(target.turnListFile, turns, FileAccess::Default, Durability::SyncedLater);
    target.turns = TurnEntries(turns);
  }
}

void Importer::BeforeMove(const QString& game, const RaceTarget& target, int turn) {
  // Nothing written since the last report's commit needs none: a report
  // of a known game and race changes nothing in the store before it moves.
  const Store& store = s_.OpenStore();
  if (store.ChangeCount() != committedChanges_) {
    store.CommitSoFar();
    committedChanges_ = store.ChangeCount();
  }
  if (turn < 0 || target.turns.Contains(TurnEntry(turn)) || noted_.contains(game)) return;
  const QString note = PendingTurnListsNote(s_.workspace, game);
  WritePendingTurnListsNote(note);
  noted_.insert(game, note);
}

void Importer::ClearPendingNotes() {
  for (const QString& note : std::as_const(noted_)) RemovePendingTurnListsNote(note);
  noted_.clear();
}

std::optional<Outcome> Importer::Move(const QString& source, const QString& target, bool replacing,
                                      QString& detail) {
  if (replacing && IsReadOnlyFile(target))
    throw FileError(WriteErrorText(target, QStringLiteral("Файл только для чтения")));
  // One rename both files the report and takes it from the import folder:
  // it is never in neither place, and its bytes are not written again.
  if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) return std::nullopt;
  // Another disk, or a source that may not leave its folder: copied, the
  // copy complete (written aside, synced, renamed) before the source goes,
  // so an interrupted import loses no report; the copy names any failure.
  if (!CopyOneFile(source, target)) return Outcome::CopyFailed;
  QFile filedSource(source);
  if (filedSource.remove()) return std::nullopt;
  detail = filedSource.errorString();
  return Outcome::NotRemoved;
}

bool Importer::ImportOne(const QString& name, ReadHead& read, ImportedFile& out) {
  const QString source = importFolder_ + name;
  if (read.error) std::rethrow_exception(read.error);
  // One read of the file's head tells a mail message, a report in UTF-8
  // and, but for a bulletin or a first line longer than the head, the
  // identification line.
  const std::optional<FileHead>& head = read.head;
  // Never filed whole: its headers and encodings are no report.
  if (head && read.mail) {
    out = {name, Outcome::MailMessage, {}};
    return true;
  }
  ReportLine line = read.line;
  // A report saved in UTF-8 is read as such and filed in the workspace's
  // code page; one that code page cannot hold stays where it is.
  const std::optional<Utf8Report> utf8 = head && read.maybeUtf8 ? ReadUtf8Report(source, *head) : std::nullopt;
  std::optional<bool> fromHead = read.fromHead;
  if (head && !utf8 && !SkipBulletins() && read.maybeUtf8) fromHead = IdentifyReportHead(*head, line);
  if (utf8 ? !IdentifyReportText(utf8->text, line, SkipBulletins())
           : fromHead ? !*fromHead : !IdentifyReportFile(source, line, SkipBulletins()))
    return true;
  if (utf8 && !line.game.isEmpty() && !utf8->missing.isEmpty()) {
    Tell(out, name, Outcome::Unencodable,
         QStringLiteral("Отчет оставлен в \"!!Import\" : ") + MissingCharacterText(utf8->missing));
    return true;
  }
  // A game the player would be offered whose name the workspace uses itself
  // is told as such, not as one missing from the list.
  if (!games_.contains(line.game) && q_.createGame && IsValidFolderName(line.game) && IsReservedGameName(line.game)) {
    Tell(out, name, Outcome::BadName, QStringLiteral("Отчет оставлен в \"!!Import\" : ") + GameFolderNameText(line.game));
    return true;
  }
  if (!games_.contains(line.game) && !CreateGameFor(line.game, name)) {
    Tell(out, name, Outcome::UnknownGame,
         UnknownGameText(line.game) + (line.game.isEmpty() ? BulletinHint(source, utf8) : QString()));
    return true;
  }
  if (!IsRaceFolderName(line.game, line.race)) {
    Tell(out, name, Outcome::BadName,
         QStringLiteral("Отчет оставлен в \"!!Import\" : ") + RaceFolderNameText(line.game, line.race));
    return true;
  }
  // Something in the way of the race's folder (a file of that name) is this
  // report's problem alone: the import goes on with the others. A folder
  // found for an earlier report of this import is neither looked for
  // (its spelling on disk) nor at again.
  if (!targets_.contains(TargetKey(line.game, line.race))) {
    if (const QString folder = s_.workspace.RaceFolder(line.game, line.race); !HasFolder(folder)) {
      Tell(out, name, Outcome::NoFolder,
           QStringLiteral("Отчет оставлен в \"!!Import\" : каталог расы не создается : \"") + folder + u'"');
      return true;
    }
  }
  RaceTarget& race = Target(line.game, line.race);
  const auto filed = FiledReportName(*race.names, source, line.race, line.turn, q_.takenName);
  if (!filed) {
    out = {name, Outcome::Declined, race.folder};
    return true;
  }
  // A name the file system cannot take is this file's problem alone.
  if (!IsValidFolderName(*filed)) {
    Tell(out, name, Outcome::BadName,
         QStringLiteral("Отчет оставлен в \"!!Import\" : ") + InvalidFolderNameText(*filed));
    return true;
  }
  const std::optional<QString> existing = race.names->Find(*filed);
  const QString target = race.folder + existing.value_or(*filed);
  if (existing) {
    switch (q_.replaceFiled(source, target)) {
      case Dialogs::Answer::Cancel: out = {name, Outcome::NotReached, {}}; return false;
      case Dialogs::Answer::No: out = {name, Outcome::Declined, target}; return true;
      case Dialogs::Answer::Yes: break;
    }
  }
  // Recoded in place, then filed as any report: on one disk by a rename.
  if (utf8) WriteFileAtomically(source, utf8->cp1251);
  // The race list is read from the report before it moves, so that the
  // game and races it brings are stored before it leaves the import folder.
  OfferRaceList(line.game, name, source);
  // The replaced report's rows go with the commit before the move.
  if (existing) ForgetReplacedReport(s_, line.game, target);
  BeforeMove(line.game, race, line.turn);
  QString why;
  const std::optional<Outcome> failed = Move(source, target, existing.has_value(), why);
  if (failed == Outcome::CopyFailed) {
    out = {name, Outcome::CopyFailed,
           line.game + QStringLiteral("->") + line.race + QStringLiteral(":  Ошибка при копировании файла \"") + source + u'"'};
    s_.dialogs.Message(out.detail);
    return true;
  }
  race.names->Add(target.mid(race.folder.size()));
  filedAny_ = true;
  if (failed == Outcome::NotRemoved) {
    Tell(out, name, Outcome::NotRemoved,
         QStringLiteral("Отчет разложен в \"") + target + QStringLiteral("\", но не удален из \"!!Import\" : ") + why);
  } else {
    out = {name, Outcome::Filed, target};
  }
  // The history's rows are written for the whole import at its end: a
  // kill before leaves the filed reports the history lacks, which its
  // catch-up reads.
  if (!recordedTargets_.contains(target)) {
    recordedTargets_.insert(target);
    toRecord_ << QPair<QString, QString>{line.game, target};
  }
  // After the source is gone: a failure here leaves no second copy behind.
  RecordTurn(race, line.turn);
  s_.dialogs.ProcessEvents();
  lastGame_ = line.game;
  lastRace_ = line.race;
  if (race.known) {
    if (!filedRaceKeys_.contains(race.folder)) {
      filedRaceKeys_.insert(race.folder);
      filedRaces_ << QPair<QString, QString>{line.game, line.race};
    }
  } else {
    s_.dialogs.Message(AboutFile(
        QStringLiteral("Раса = \"") + line.race + QStringLiteral("\" не найдена. Обновите список рас из отчета"), name));
  }
  return true;
}

void Importer::Finish() {
  if (!filedAny_) {
    ClearPendingNotes();
    return;
  }
  RecordFiledReports(s_, toRecord_);
  toRecord_.clear();
  WriteTurnLists();
  // One sync for each disk written on, before anything is shown as done.
  QStringList folders{importFolder_};
  for (const auto& [key, target] : targets_) folders << target.folder;
  SyncFileSystemsOf(folders);
  ClearPendingNotes();

  Tables& t = s_.tables;
  t.games.SetIndex(kGame);
  // The games advanced in one transaction: a kill leaves all or none.
  Transaction tx(s_.OpenStore());
  for (const auto& [game, raceName] : filedRaces_) {
    RaceTarget& race = Target(game, raceName);
    const QStringList reports = ReportFiles(race.folder);
    ReportLine line;
    if (reports.isEmpty() || !IdentifyReportFile(race.folder + reports.last(), line, SkipBulletins()) ||
        line.turn < 0)
      continue;
    const int row = t.games.FindRow(kGame, game);
    if (row < 0) continue;
    t.games.MoveQuietly(row);
    AdvanceGameTurn(s_, line.turn, line.shortDate);
    RecordTurn(race, line.turn);
  }
  tx.Commit();
  WriteTurnLists();
  // The views of the last filed report's game and race, as after its refresh.
  t.games.SetIndex(kGame);
  t.games.FindKey(lastGame_);
  RefreshGame(s_);
  t.games.SetIndex(kGame);
  t.races.SetIndex(kRace);
  t.races.FindKey(lastRace_);
  // Shown now, behind the closing showing of the buffer.
  s_.Changed();
  s_.dialogs.ProcessEvents();
}

}  // namespace

int ImportResult::Filed() const {
  int n = 0;
  for (const ImportedFile& f : files)
    if (f.outcome == ImportedFile::Outcome::Filed) ++n;
  return n;
}

ImportQuestions AskingQuestions(Dialogs& dialogs) {
  return {AskTakenName(dialogs),
          [&dialogs](const QString&, const QString& target) {
            return dialogs.YesNoCancel(QStringLiteral("Такой файл уже есть : \"") + target + QStringLiteral("\" - перенести ?"));
          },
          [&dialogs](const QString& game, const QString& file) {
            return dialogs.YesNo(QStringLiteral("Игры \"") + ShownName(game) +
                                 QStringLiteral("\" нет в списке. Создать ее по отчету \"") + ShownName(file) +
                                 QStringLiteral("\" ?"));
          },
          [&dialogs](const QString& game, const QString& file) {
            return dialogs.YesNo(QStringLiteral("В игре \"") + ShownName(game) +
                                 QStringLiteral("\" нет рас. Прочитать список рас из отчета \"") + ShownName(file) +
                                 QStringLiteral("\" ?"));
          }};
}

void SetSkipBulletins(Session& s, bool on) {
  s.options.skipBulletins = on;
  Write(s.workspace.ProgramSettingsFile(), settings::kSkipBulletins, on);
  s.Changed();
}

void OpenImportFolder(Session& s) {
  const QString folder = s.workspace.ProgramSubFolder(kImportFolder);
  ForceFolders(folder);
  OpenDocument({s.desktop, s.dialogs}, true, folder);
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
  // Filed in the order of their names, without regard to case.
  QStringList names = FolderEntryNames(folder, ListedEntries::Files, ListedHidden::Include);
  SortIgnoringCase(names);
  names.removeIf([&](const QString& n) {
    return IsUnfinishedWriteName(n) || (!questions.onlyFiles.isEmpty() && !questions.onlyFiles.contains(n));
  });
  Importer importer(s, questions);
  {
    BusyGuard busy(s.dialogs);
    std::unique_ptr<Dialogs::Progress> progress;
    if (names.size() > kProgressFrom)
      progress = s.dialogs.StartProgress(QStringLiteral("Импорт Отчетов"), int(names.size()));
    // The heads are read on worker threads while this one files the reports
    // in the listing's order, as it would alone; the first file that ends
    // the import stops the workers.
    struct Stopped {
      ImportedFile file;
    };
    try {
      InOrderOnWorkers<ReadHead>(
          names.size(), [&](qsizetype i) { return importer.Read(names[i]); },
          [&](qsizetype i, ReadHead& read) {
            ImportedFile file{names[i], Outcome::NotReadable, {}};
            bool goOn = true;
            try {
              goOn = importer.ImportOne(names[i], read, file);
            } catch (const FileError& e) {
              // The file stays where it was; what was filed before it is told.
              file = {names[i], Outcome::WriteFailed, e.text()};
              result.failed = true;
              goOn = false;
            }
            result.files << file;
            if (progress) progress->Step(int(i) + 1);
            if (!goOn) throw Stopped{file};
          },
          kHeadsAhead);
    } catch (const Stopped& stopped) {
      for (qsizetype j = result.files.size(); j < names.size(); ++j)
        result.files << ImportedFile{names[j], Outcome::NotReached, {}};
      progress.reset();
      if (result.failed) {
        s.dialogs.ErrorBox(stopped.file.detail);
        // What was filed before is shown; a second failure adds nothing to tell.
        try {
          importer.Finish();
        } catch (const ZuntError&) {
        }
      } else {
        result.cancelled = true;
        importer.Finish();
      }
      return result;
    }
    progress.reset();
    importer.Finish();
  }
  // The lists in the order the player sees while the buffer says it is done.
  t.games.SetIndex(kGameIndex);
  t.races.SetIndex(kRaceIndex);
  showBuffer(QStringLiteral("Готово! Глянь своим глазом"));
  RereadReports(s);
  return result;
}

ImportResult ImportOpenedFiles(Session& s, const QStringList& files, const ImportBufferShowing& showBuffer) {
  ImportBuffer(s).TakeFiles(files);
  return ImportReports(s, showBuffer);
}

}  // namespace zunt
