#include "database/store_recovery.h"

#include <cerrno>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/atomic_file.h"
#include "app/errors.h"
#include "app/file_routines.h"
#include "database/schema.h"
#include "database/search_index.h"
#include "database/store.h"

namespace zunt {
namespace {

// A store of many records takes long to read through.
constexpr int kShellMs = 30 * 60 * 1000;

const char* const kSqliteSuffixes[] = {"-wal", "-shm"};

StoreError Failure(const QString& path, const QString& why) {
  return StoreError(QStringLiteral("Не удалось восстановить базу данных \"%1\" : %2").arg(path, why));
}

// An empty file only the player may read (the store holds passwords), for
// the new store to be built in.
void MakePrivateFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    throw Failure(path, file.errorString());
}

void Copy(const QString& source, const QString& target) {
  if (!CopyOneFile(source, target, FileAccess::OwnerOnly)) throw Failure(source, QStringLiteral("файл не читается"));
}

// The damaged file with its -wal, which holds its latest records.
void CopyWithLog(const QString& source, const QString& target) {
  Copy(source, target);
  if (QFileInfo::exists(source + QStringLiteral("-wal"))) Copy(source + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
}

// The sqlite3 shell's .recover, which reads the pages themselves; false when
// the shell is not installed or cannot (a library built without the page
// table it needs).
bool RecoverWithShell(const QString& damaged, const QString& target) {
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (shell.isEmpty()) return false;
  QProcess recover, load;
  recover.setStandardOutputProcess(&load);
  recover.setStandardErrorFile(QProcess::nullDevice());
  load.setStandardOutputFile(QProcess::nullDevice());
  load.setStandardErrorFile(QProcess::nullDevice());
  recover.start(shell, {QStringLiteral("-readonly"), damaged, QStringLiteral(".recover")});
  load.start(shell, {QStringLiteral("-bail"), target});
  const bool done = recover.waitForFinished(kShellMs) && load.waitForFinished(kShellMs);
  if (!done) {
    recover.kill();
    load.kill();
    recover.waitForFinished();
    load.waitForFinished();
  }
  const bool ok = done && recover.exitStatus() == QProcess::NormalExit && recover.exitCode() == 0 &&
                  load.exitStatus() == QProcess::NormalExit && load.exitCode() == 0;
  if (!ok) {
    for (const QString& file : {target + QStringLiteral("-wal"), target + QStringLiteral("-shm")}) QFile::remove(file);
    MakePrivateFile(target);
  }
  return ok;
}

// A connection of its own on the damaged copy, read only.
class Reading {
 public:
  explicit Reading(const QString& path) : name_(QStringLiteral("zunt-recovery-%1").arg(quintptr(this))) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) throw Failure(path, db.lastError().text());
    // Else SQLite refuses at once a file shorter than its header says.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA writable_schema = ON"));
  }
  ~Reading() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase Database() const { return QSqlDatabase::database(name_, false); }

 private:
  QString name_;
};

// The rows of a table that can still be read: in rowid order up to the first
// damaged page, then from the end back to it. Each copied with its rowid.
qint64 CopyReadableRows(const QSqlDatabase& from, const Store& to, const TableDef& def) {
  QStringList fields;
  for (const FieldDef& f : def.fields) fields << u'"' + f.name + u'"';
  const QString select =
      QStringLiteral("SELECT rowid, %1 FROM \"%2\"").arg(fields.join(u','), def.name);
  const QString insert = QStringLiteral("INSERT OR IGNORE INTO \"%1\" (rowid, %2) VALUES (?%3)")
                             .arg(def.name, fields.join(u','), QStringLiteral(",?").repeated(fields.size()));
  qint64 copied = 0, last = 0;
  const auto copy = [&](const QString& sql, const QVariantList& values) {
    QSqlQuery q(from);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return;
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) return;
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i <= fields.size(); ++i) row << q.value(i);
      to.RunKept(insert, row);
      last = std::max(last, row[0].toLongLong());
      ++copied;
    }
  };
  copy(select + QStringLiteral(" ORDER BY rowid"), {});
  const qint64 reached = last;
  copy(select + QStringLiteral(" WHERE rowid > ? ORDER BY rowid DESC"), {reached});
  return copied;
}

void CopyReadableRows(const QString& damaged, const QString& target) {
  const Reading from(damaged);
  const std::unique_ptr<Store> to = Store::Open(target);
  Transaction tx(*to);
  for (const TableDef* def : schema::All()) CopyReadableRows(from.Database(), *to, *def);
  tx.Commit();
}

qint64 Records(const Store& store) {
  qint64 n = 0;
  for (const TableDef* def : schema::All()) {
    QSqlQuery q = store.Run(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(def->name));
    if (q.next()) n += q.value(0).toLongLong();
  }
  return n;
}

}  // namespace

QString DamagedCopyName(const QString& path, const QDateTime& now) {
  return UniqueFileName(path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

StoreRecovery RecoverStore(const QString& path, const QDateTime& now) {
  StoreRecovery result;
  result.keptCopy = DamagedCopyName(path, now);
  CopyWithLog(path, result.keptCopy);
  const QString folder = QFileInfo(path).absolutePath();
  // Beside the store, so the new file is renamed into its place.
  QTemporaryDir scratch(folder + QStringLiteral("/.zunt-recovery-XXXXXX"));
  if (!scratch.isValid()) throw Failure(path, scratch.errorString());
  // The tools read a copy of their own: the kept one stays as it was.
  const QString damaged = scratch.filePath(QStringLiteral("damaged.db"));
  CopyWithLog(path, damaged);
  const QString rebuilt = scratch.filePath(QStringLiteral("recovered.db"));
  MakePrivateFile(rebuilt);
  if (RecoverWithShell(damaged, rebuilt)) {
    result.how = QStringLiteral("sqlite3 .recover");
  } else {
    CopyReadableRows(damaged, rebuilt);
    result.how = QStringLiteral("чтение уцелевших записей");
  }
  {
    // Checked as any store at start, and marked as the program's.
    const std::unique_ptr<Store> check = Store::Open(rebuilt);
    result.records = Records(*check);
    search_index::MarkForRebuild(*check);
  }
  // The damaged store's log would be read into the new file: it goes first
  // (the kept copy has it).
  for (const char* suffix : kSqliteSuffixes) {
    const QString log = path + QString::fromLatin1(suffix);
    if (QFileInfo::exists(log) && !QFile::remove(log)) throw Failure(path, QStringLiteral("не удаляется ") + log);
  }
  if (::rename(QFile::encodeName(rebuilt).constData(), QFile::encodeName(path).constData()) != 0)
    throw Failure(path, SystemErrorText(errno));
  SyncFileSystem(folder);
  return result;
}

}  // namespace zunt
