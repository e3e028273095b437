/*
 * Gathers the status rows of a game's filed reports into two tables: one for the rows by race and
 * turn, the other with an entry per report read. Where several reports of a turn list the same
 * race, the first one's row stays and differing figures in later ones are counted. StoreStatus and
 * DropReport make the changes, and BringHistoryUpToDate uses both to match the tables to the files
 * on disk. ReadGameHistory does that before reading or, with a read-only store, may work from the
 * reports alone.
 */
#include "commands/reports/status_history.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "app/folder_names.h"
#include "app/ordered_workers.h"
#include "commands/games/games.h"
#include "commands/reports/report_lists.h"
#include "commands/session/session.h"
#include "database/schema.h"
#include "texttools/letter_case.h"

namespace zunt {
namespace {

using schema::kStatusHistory;
using schema::kStatusReports;

// A filed report as the history names it: its race folder and file name,
// within the game's folder.
QString ReportKey(const QString& path) {
  // A path ending in Race/r5.rep gives "Race/r5.rep". FiledReports joins its keys the same way; if
  // the two differed, a recorded report would look both missing and gone.
  const QFileInfo info(path);
  return info.dir().dirName() + u'/' + info.fileName();
}

// Filed reports are read as the import read them: after a bulletin too,
// looked for only when the first line is not the report's own.
ReportStatus ReadFiled(const QString& path) {
  try {
    // When both attempts fail the second status is returned, still not valid, and StoreStatus
    // enters it under turn -1.
    ReportStatus status = ReadReportStatus(path, false);
    return status.valid ? status : ReadReportStatus(path, true);
  } catch (const FileError&) {
    return {};  // unreadable now: no rows, as a report without a table
  }
}

// The game's filed reports on disk, key -> path, in race folder and file order.
QList<QPair<QString, QString>> FiledReports(const Session& s, const QString& game) {
  QList<QPair<QString, QString>> reports;
  if (!IsGameFolderName(game)) return reports;
  const QString folder = s.workspace.GameFolder(game);
  QStringList races = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // The order decides whose row stays when two reports of a turn list the same race, so it is
  // fixed here.
  std::sort(races.begin(), races.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  for (const QString& race : races) {
    if (!IsRaceFolderName(game, race)) continue;
    const QString raceFolder = s.workspace.RaceFolder(game, race);
    for (const QString& file : ReportFiles(raceFolder)) reports << QPair<QString, QString>{race + u'/' + file, raceFolder + file};
  }
  return reports;
}

std::optional<double> Read(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toDouble();
}

// These eight names stand in the order of StatusRow::figures. Adding one shifts numbers elsewhere:
// the insert binds them as 7 to 14 with R, T and REPORT at 15 to 17, and FromStore reads them from
// 5 to 12 with R and T at 13 and 14.
const QString kFigureColumns = QStringLiteral("D, W, S, C, P, I, PLANETS, V");

// Deletes the rows one report gave (found by its turn within the game) and
// its entry; the turn its entry named, none when it had no entry.
std::optional<int> DeleteReportRows(const Store& store, const QString& game, const QString& key) {
  QSqlQuery& turnOf = store.RunKept(
      QStringLiteral("SELECT TURN FROM \"%1\" WHERE GAME = ? AND REPORT = ?").arg(kStatusReports), {game, key});
  const std::optional<int> turn = turnOf.next() ? std::optional<int>(turnOf.value(0).toInt()) : std::nullopt;
  // The statement is kept for reuse, so it is reset once the turn is copied out; no read stays
  // open on the table while its rows are deleted.
  turnOf.finish();
  if (!turn) return turn;
  store.RunKept(QStringLiteral("DELETE FROM \"%1\" WHERE GAME = ? AND TURN = ? AND REPORT = ?").arg(kStatusHistory),
                {game, *turn, key});
  store.RunKept(QStringLiteral("DELETE FROM \"%1\" WHERE GAME = ? AND REPORT = ?").arg(kStatusReports), {game, key});
  return turn;
}

// Writes what one report gives; the rows of other reports stay first. A
// fresh report has no rows yet to replace.
void StoreStatus(const Store& store, const QString& game, const QString& key, const ReportStatus& status,
                 bool fresh = false) {
  // A report's own old rows must go first, or INSERT OR IGNORE would keep them in place of the new
  // ones.
  if (!fresh) DeleteReportRows(store, game, key);
  const qint64 inserted = store.RunEach(
      QStringLiteral("INSERT OR IGNORE INTO \"%1\" (GAME, TURN, RACE, RACE_RIP, DEAD, POS, %2, R, T, REPORT) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .arg(kStatusHistory, kFigureColumns),
      status.rows.size(), [&](qsizetype i, StatementValues& values) {
        const StatusRow& r = status.rows[i];
        values.Text(1, game);
        values.Integer(2, r.turn);
        values.Text(3, r.race);
        values.Text(4, r.written);
        values.Integer(5, r.dead ? 1 : 0);
        values.Integer(6, r.position);
        for (int f = 0; f < kFigureCount; ++f) values.Real(7 + f, r.figures[f]);
        values.Text(7 + kFigureCount, r.relation);
        values.Text(8 + kFigureCount, r.t);
        values.Text(9 + kFigureCount, key);
      });
  // The races another report of the turn gave first: told apart when their
  // figures differ.
  int disagree = 0;
  // Fewer rows inserted than given means some were ignored, so the stored rows are fetched for
  // comparison only then.
  if (inserted < status.rows.size()) {
    QSqlQuery& kept = store.RunKept(
        QStringLiteral("SELECT RACE, %2 FROM \"%1\" WHERE GAME = ? AND TURN = ? AND REPORT <> ?").arg(kStatusHistory, kFigureColumns),
        {game, status.turn, key});
    QHash<QString, StatusRow> first;
    while (kept.next()) {
      StatusRow& row = first[kept.value(0).toString()];
      for (int f = 0; f < kFigureCount; ++f) row.figures[f] = Read(kept.value(1 + f));
    }
    for (const StatusRow& r : status.rows)
      if (const auto it = first.constFind(r.race); it != first.constEnd() && !it->SameFigures(r)) ++disagree;
  }
  // A report without a valid table gets an entry too, with turn -1. That marks it as read;
  // otherwise each BringHistoryUpToDate would take the file for missing and read it again.
  store.RunKept(QStringLiteral("INSERT INTO \"%1\" (GAME, REPORT, OWNER, TURN, FULL, ROWS, DISAGREE) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(kStatusReports),
                {game, key, status.owner, status.valid ? status.turn : -1, status.full ? 1 : 0,
                 int(status.rows.size()), disagree});
}

// The rows one report gave go; the other reports of its turn fill the gap.
void DropReport(const Session& s, const QString& game, const QString& key) {
  const Store& store = s.OpenStore();
  // Suppose A and B of turn 7 both list race X and A came first, so the row of X is A's. Once A is
  // gone, storing B again puts in its own row for X and counts its disagreements afresh.
  const std::optional<int> turn = DeleteReportRows(store, game, key);
  if (!turn || *turn < 0) return;
  QSqlQuery others = store.Run(
      QStringLiteral("SELECT REPORT FROM \"%1\" WHERE GAME = ? AND TURN = ? ORDER BY rowid").arg(kStatusReports),
      {game, *turn});
  // Collected before the loop, since StoreStatus deletes and inserts entries in the very table
  // being read. The rowid order lets the earliest recorded report go first.
  QStringList keys;
  while (others.next()) keys << others.value(0).toString();
  if (!IsGameFolderName(game)) return;
  for (const QString& other : keys) StoreStatus(store, game, other, ReadFiled(s.workspace.GameFolder(game) + other));
}

// While many rows are written in one transaction the store's page cache
// holds them, not the log, until the commit; as it was after.
class LargerCache {
 public:
  explicit LargerCache(const Store& store) : store_(store) {
    QSqlQuery q = store_.Run(QStringLiteral("PRAGMA cache_size"));
    // 0 stands for a size that could not be read; it is then neither changed nor restored.
    before_ = q.next() ? q.value(0).toLongLong() : 0;
    if (before_ != 0) store_.Run(QStringLiteral("PRAGMA cache_size = %1").arg(kKibibytes));
  }
  // An exception leaving a destructor would end the program, so a failed restore is passed over
  // and the cache keeps its larger size.
  ~LargerCache() {
    try {
      if (before_ != 0) store_.Run(QStringLiteral("PRAGMA cache_size = %1").arg(before_));
    } catch (const ZuntError&) {
    }
  }
  LargerCache(const LargerCache&) = delete;
  LargerCache& operator=(const LargerCache&) = delete;

 private:
  static constexpr int kKibibytes = -16384;  // negative: the size in KiB
  const Store& store_;
  qint64 before_ = 0;
};

bool HasHistoryTables(const Store& store) {
  return !store.Try(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 0").arg(kStatusHistory)) &&
         !store.Try(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 0").arg(kStatusReports));
}

QSet<QString> RecordedReports(const Store& store, const QString& game) {
  QSet<QString> keys;
  QSqlQuery q = store.Run(QStringLiteral("SELECT REPORT FROM \"%1\" WHERE GAME = ?").arg(kStatusReports), {game});
  while (q.next()) keys.insert(q.value(0).toString());
  return keys;
}

GameHistory FromStore(const Store& store, const QString& game) {
  GameHistory h;
  QSqlQuery q = store.Run(QStringLiteral("SELECT TURN, RACE, RACE_RIP, DEAD, POS, %2, R, T FROM \"%1\" WHERE GAME = ? "
                                         "ORDER BY TURN, POS, RACE")
                              .arg(kStatusHistory, kFigureColumns),
                          {game});
  while (q.next()) {
    StatusRow r;
    r.turn = q.value(0).toInt();
    r.race = q.value(1).toString();
    r.written = q.value(2).toString();
    r.dead = q.value(3).toInt() != 0;
    r.position = q.value(4).toInt();
    for (int f = 0; f < kFigureCount; ++f) r.figures[f] = Read(q.value(5 + f));
    r.relation = q.value(13).toString();
    r.t = q.value(14).toString();
    h.rows << r;
  }
  QSqlQuery owners = store.Run(
      QStringLiteral("SELECT DISTINCT OWNER FROM \"%1\" WHERE GAME = ? AND OWNER <> '' ORDER BY OWNER").arg(kStatusReports),
      {game});
  while (owners.next()) h.ownRaces << owners.value(0).toString();
  QSqlQuery sum =
      store.Run(QStringLiteral("SELECT COALESCE(SUM(DISAGREE), 0) FROM \"%1\" WHERE GAME = ?").arg(kStatusReports), {game});
  h.disagreements = sum.next() ? sum.value(0).toInt() : 0;
  return h;
}

// The history read from the reports alone, as the store would hold it.
GameHistory FromReports(const QList<QPair<QString, QString>>& reports) {
  GameHistory h;
  // Maps race and turn to the row's index in h.rows. An index stays right while the list grows but
  // not once it is sorted, so the sorting waits until the loop is done.
  QHash<QPair<QString, int>, qsizetype> at;
  QSet<QString> owners;
  for (const auto& [key, path] : reports) {
    const ReportStatus status = ReadFiled(path);
    if (!status.owner.isEmpty()) owners.insert(status.owner);
    for (const StatusRow& r : status.rows) {
      const QPair<QString, int> id{r.race, r.turn};
      // The first report to name a race in a turn keeps the row; a later row is compared with it
      // and adds 1 when its figures differ.
      if (const auto it = at.constFind(id); it != at.constEnd()) {
        if (!h.rows[*it].SameFigures(r)) ++h.disagreements;
        continue;
      }
      at.insert(id, h.rows.size());
      h.rows << r;
    }
  }
  std::stable_sort(h.rows.begin(), h.rows.end(), [](const StatusRow& a, const StatusRow& b) {
    return a.turn != b.turn ? a.turn < b.turn : a.position != b.position ? a.position < b.position : a.race < b.race;
  });
  h.ownRaces = owners.values();
  std::sort(h.ownRaces.begin(), h.ownRaces.end());
  return h;
}

}  // namespace

void RecordFiledReport(Session& s, const QString& game, const QString& path) { RecordFiledReports(s, {{game, path}}); }

void RecordFiledReports(Session& s, const QList<QPair<QString, QString>>& reports) {
  const Store& store = s.OpenStore();
  if (store.ReadOnly() || reports.isEmpty()) return;
  Transaction tx(store);
  const LargerCache cache(store);
  // Files are read in parallel but stored in list order, so of two reports of a turn the one
  // earlier in the list still supplies the row.
  InOrderOnWorkers<ReportStatus>(
      reports.size(), [&](qsizetype i) { return ReadFiled(reports[i].second); },
      [&](qsizetype i, ReportStatus& status) {
        StoreStatus(store, reports[i].first, ReportKey(reports[i].second), status);
      });
  tx.Commit();
}

// Removes this report's rows without refilling them from others. With its entry gone too,
// BringHistoryUpToDate finds the file missing from the tables and reads whatever then stands under
// that name.
void ForgetReplacedReport(Session& s, const QString& game, const QString& path) {
  const Store& store = s.OpenStore();
  if (store.ReadOnly()) return;
  DeleteReportRows(store, game, ReportKey(path));
}

// The path serves to build the key, so the file may already be deleted. Removal and refilling
// share one transaction, as the rows of other reports depend on both.
void ForgetFiledReport(Session& s, const QString& game, const QString& path) {
  if (s.OpenStore().ReadOnly()) return;
  Transaction tx(s.OpenStore());
  DropReport(s, game, ReportKey(path));
  tx.Commit();
}

// Both tables must be emptied together: entries left behind would mark the reports as read, and
// their rows would not come back.
void ForgetGameHistory(Session& s, const QString& game) {
  const Store& store = s.OpenStore();
  if (store.ReadOnly()) return;
  Transaction tx(store);
  store.Run(QStringLiteral("DELETE FROM \"%1\" WHERE GAME = ?").arg(kStatusHistory), {game});
  store.Run(QStringLiteral("DELETE FROM \"%1\" WHERE GAME = ?").arg(kStatusReports), {game});
  tx.Commit();
}

// Compares names, not contents. A file replaced under its old name has to pass through
// ForgetReplacedReport or RecordFiledReports to be read again.
void BringHistoryUpToDate(Session& s, const QString& game) {
  const Store& store = s.OpenStore();
  if (store.ReadOnly() || game.isEmpty()) return;
  const QList<QPair<QString, QString>> onDisk = FiledReports(s, game);
  QSet<QString> recorded = RecordedReports(store, game);
  QList<QPair<QString, QString>> missing;
  // remove() takes out each key found on disk, so what stays in recorded has no file. Disk A, B
  // against recorded B, C leaves A missing and C gone.
  for (const auto& report : onDisk)
    if (!recorded.remove(report.first)) missing << report;
  if (missing.isEmpty() && recorded.isEmpty()) return;
  Transaction tx(store);
  // Dropped before the missing ones are added, so the gaps are filled by reports already recorded.
  for (const QString& gone : std::as_const(recorded)) DropReport(s, game, gone);
  if (!missing.isEmpty()) {
    BusyGuard busy(s.dialogs);
    const auto progress = s.dialogs.StartProgress(
        QStringLiteral("Таблицы \"Status of Players\" отчетов игры \"%1\" читаются в историю").arg(game),
        int(missing.size()));
    // The reports are read on worker threads while this one writes their
    // rows, in the order one thread alone would.
    const LargerCache cache(store);
    InOrderOnWorkers<ReportStatus>(
        missing.size(), [&](qsizetype i) { return ReadFiled(missing[i].second); },
        [&](qsizetype i, ReportStatus& status) {
          StoreStatus(store, game, missing[i].first, status, true);
          progress->Step(int(i) + 1);
        });
  }
  tx.Commit();
}

// An empty result means a message has already been shown. The race is compared in upper case, and
// an empty race skips that check.
std::optional<QList<QStringList>> HistoryTableFor(Session& s, const QString& game, std::optional<Measure> measure,
                                                  const QString& race) {
  QSqlQuery named = s.OpenStore().Run(QStringLiteral("SELECT GAME FROM games WHERE GAME = ?"), {game});
  if (!named.next()) {
    s.dialogs.Message(UnknownGameText(game));
    return std::nullopt;
  }
  const GameHistory history = ReadGameHistory(s, game);
  if (!race.isEmpty() && !std::any_of(history.rows.begin(), history.rows.end(), [&](const StatusRow& r) {
        return UpperCopy(r.race) == UpperCopy(race);
      })) {
    s.dialogs.Message(QStringLiteral("Раса = \"") + race + QStringLiteral("\" не найдена"));
    return std::nullopt;
  }
  return HistoryTable(history, measure, race);
}

GameHistory ReadGameHistory(Session& s, const QString& game) {
  const Store& store = s.OpenStore();
  if (!store.ReadOnly()) {
    BringHistoryUpToDate(s, game);
    return FromStore(store, game);
  }
  const QList<QPair<QString, QString>> onDisk = FiledReports(s, game);
  if (HasHistoryTables(store)) {
    QSet<QString> listed;
    for (const auto& report : onDisk) listed.insert(report.first);
    // A read-only store cannot be corrected, so it serves only when its entries and the files are
    // the same set. With A and B recorded and C also on disk, the reports are read instead.
    if (listed == RecordedReports(store, game)) return FromStore(store, game);
  }
  return FromReports(onDisk);
}

}  // namespace zunt
