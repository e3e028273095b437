#include "database/store_snapshot.h"

#include <QFile>
#include <QThread>
#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "app/atomic_file.h"
#include "database/store.h"

namespace zunt {
namespace {

// How long a copy waits for a writer's moment of exclusive work (a
// checkpoint, the log's recovery) before it gives up.
constexpr int kBusyMs = 10000;

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() { sqlite3_close_v2(db); }
};

QString Why(sqlite3* db, const QString& path) {
  const int code = sqlite3_errcode(db) & 0xff;
  if (code == SQLITE_FULL || code == SQLITE_IOERR) {
    int reason = sqlite3_system_errno(db);
    if (code == SQLITE_FULL && reason != EDQUOT && reason != EFBIG) reason = ENOSPC;
    if (reason != 0) return WriteErrorText(path, SystemErrorText(reason));
  }
  return QStringLiteral("Ошибка базы данных \"%1\" : %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
}

void Open(Connection& c, const QString& path, int flags) {
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &c.db, flags, nullptr) != SQLITE_OK)
    throw StoreError(c.db ? Why(c.db, path) : QStringLiteral("Ошибка базы данных \"%1\"").arg(path));
  sqlite3_busy_timeout(c.db, kBusyMs);
}

void Copy(const QString& storePath, const QString& target) {
  if (!QFile::exists(storePath)) throw StoreError(QStringLiteral("Нет файла базы данных : \"%1\"").arg(storePath));
  // Made first with the mode it keeps: the copy holds the passwords.
  const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw StoreError(WriteErrorText(target, SystemErrorText(errno)));
  ::close(fd);
  Connection source, copy;
  Open(source, storePath, SQLITE_OPEN_READONLY);
  Open(copy, target, SQLITE_OPEN_READWRITE);
  sqlite3_backup* backup = sqlite3_backup_init(copy.db, "main", source.db, "main");
  if (!backup) throw StoreError(Why(copy.db, target));
  // All pages in one step: one read transaction, so one moment of the store.
  int rc = SQLITE_OK;
  for (int tries = 0;; ++tries) {
    rc = sqlite3_backup_step(backup, -1);
    if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || tries * 100 > kBusyMs) break;
    QThread::msleep(100);
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    const int code = sqlite3_errcode(copy.db);
    throw StoreError(code != SQLITE_OK ? Why(copy.db, target) : Why(source.db, storePath));
  }
  // One file without a log beside it; the store opened later takes WAL again.
  char* error = nullptr;
  if (sqlite3_exec(copy.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &error) != SQLITE_OK) {
    sqlite3_free(error);
    throw StoreError(Why(copy.db, target));
  }
}

}  // namespace

void SnapshotStore(const QString& storePath, const QString& target) {
  try {
    Copy(storePath, target);
    const std::unique_ptr<Store> store = Store::OpenForReading(target);
    try {
      CheckStoreIntact(*store);
    } catch (const DamagedStore& damaged) {
      throw DamagedStore(storePath, damaged.Findings());  // the copy is as the store was
    }
  } catch (...) {
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-journal"));
    throw;
  }
}

}  // namespace zunt
