#pragma once
// The SQLite file that holds the nine tables.
#include <QSqlDatabase>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/errors.h"

// SQLite's own statement, for Store::RunEach.
struct sqlite3_stmt;

namespace zunt {

// A failure of the table store; the text is the store's own message.
class StoreError : public ZuntError {
 public:
  using ZuntError::ZuntError;
};

inline const QString kStoreFileName = QStringLiteral("Zunt.db");
// The store's application_id, "ZUNT": tells the program's file from any other
// SQLite file of that name.
inline constexpr qint32 kStoreApplicationId = 0x5A554E54;

class EarlyStoreCheck;

// The values of one row of Store::RunEach, bound by column from 1, straight
// into SQLite's statement: no QVariant, no copy of a text but its UTF-8.
class StatementValues {
 public:
  void Null(int at);
  void Integer(int at, qint64 value);
  void Real(int at, std::optional<double> value);  // null when empty
  void Text(int at, const QString& text);

 private:
  friend class Store;
  explicit StatementValues(::sqlite3_stmt* statement) : statement_(statement) {}
  void Note(int code) {
    if (code_ == 0) code_ = code;
  }
  ::sqlite3_stmt* statement_;
  int code_ = 0;  // the first failure, SQLITE_OK (0) when none
  std::vector<QByteArray> texts_;  // each column's UTF-8, kept until the next row
};

class Store {
 public:
  // Opens or creates the file (mode 0600, WAL) with all nine tables and marks
  // it as the program's. Refuses, leaving it as it was, a file that is not
  // the program's store, is of a newer layout or lacks a field, and one that
  // SQLite's quick check finds damaged (DamagedStore): an existing file is
  // looked at over a read-only connection first, so that not even SQLite's
  // tidying at close writes to a file that is refused. Throws StoreError.
  // Without the quick check (Check::None) a damaged file is told only when
  // SQLite meets the damage at work: for a run that cannot have left one.
  enum class Check { Whole, None };
  // An early check of the same file (made on a thread of its own while the
  // window is built) stands for the look at it: Open waits for its result.
  static std::unique_ptr<Store> Open(const QString& path, Check check = Check::Whole,
                                     EarlyStoreCheck* early = nullptr);
  // That look: refuses an existing file as Open does, writing nothing.
  // Throws StoreError.
  static void LookAt(const QString& path, Check check = Check::Whole);
  // Opens an existing store for reading only, beside a window that works on
  // it (WAL lets both go on); refuses the same files as Open. Throws
  // StoreError.
  static std::unique_ptr<Store> OpenForReading(const QString& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const QString& Path() const { return path_; }
  // Opened by OpenForReading.
  bool ReadOnly() const;
  bool CreatedNow() const { return createdNow_; }
  QSqlDatabase Database() const;

  // Runs one statement with bound values; throws StoreError.
  QSqlQuery Run(const QString& sql, const QVariantList& values = {}) const;
  // The same read forward only: for rows read once, in order, of which Qt
  // then keeps no copy, however many there are. Throws StoreError.
  QSqlQuery RunForward(const QString& sql, const QVariantList& values = {}) const;
  // The same through a statement prepared once per text and kept, read
  // forward only. For the table views' own statements, whose results are
  // read to the end before the same text runs again. Throws StoreError.
  QSqlQuery& RunKept(const QString& sql, const QVariantList& values = {}) const;
  // Runs one statement once for each of `rows` rows through SQLite's own
  // statement, prepared once per text and kept: for many rows, where binding
  // through Qt costs more than the writing. bind(row, values) gives each
  // row's values. The rows changed. Throws StoreError.
  qint64 RunEach(const QString& sql, qsizetype rows,
                 const std::function<void(qsizetype row, StatementValues& values)>& bind) const;

  // The store's own code and text of a failed statement.
  struct Failure {
    quint16 code = 0;
    QString message;
  };
  // Runs a statement without values; the failure, if any.
  std::optional<Failure> Try(const QString& sql) const;
  // The rows of the first column of a query, as text.
  QStringList Column(const QString& sql) const;

  // Transactions nest: the outermost is SQLite's own, each inner one a
  // savepoint in it, so an inner level that fails undoes its part alone.
  // Commit throws StoreError with the level undone (the outermost: all of
  // it); a transaction SQLite gave up after a failed statement (a full disk)
  // is never committed in part: every level then fails.
  void Begin() const;
  void Commit() const;
  void Rollback() const;
  int TransactionDepth() const { return depth_; }
  // Makes lasting what the open transaction holds and opens its levels
  // again: for a command whose work so far must outlive a kill of the rest
  // (a file it moved cannot be rolled back). Throws StoreError.
  void CommitSoFar() const;
  // Runs the body with no transaction open (VACUUM runs only so): what is
  // open is committed first and its levels opened again after.
  void OutsideTransaction(const std::function<void()>& body) const;
  // Rows written by statements on this connection so far, undone or not: a
  // transaction that leaves it as it was wrote nothing.
  qint64 ChangeCount() const;
  // Changes whenever what the store holds may have changed since: a row
  // written on this connection, a level undone, a commit of another
  // connection. A view read at one version is what the store holds while
  // the version stays.
  struct Version {
    qint64 written = -1;
    qint64 undone = -1;
    qint64 others = -1;
    friend bool operator==(const Version&, const Version&) = default;
  };
  Version CurrentVersion() const;
  // Tells one connection from another: a store opened anew is another.
  const QString& ConnectionName() const { return connection_; }
  // The close leaves the log (-wal) as it is instead of folding it into the
  // file: for a short run (a verb) that commits a little and goes. Each
  // commit is on the disk already (the log is synced at every commit), and
  // the next connection reads the log. Saves a run the fold's two syncs and
  // the next run the new log's making and its header's sync. Once the log
  // has grown past kLogFoldBytes the close folds it whole and empties it,
  // so that no run reads a long log at its start. (SQLite's own fold at a
  // commit is off: what it folded is forgotten when the next run, the only
  // connection, reads the log anew, so it would fold the same pages again.)
  // Each run reads the whole log at its start, so the log is kept short: a
  // fold every few dozen letters costs less than reading a long log at each.
  void LeaveLogAtClose();
  static constexpr qint64 kLogFoldBytes = 256 * 1024;

 private:
  Store(QString path, QString connection, bool createdNow)
      : path_(std::move(path)), connection_(std::move(connection)), createdNow_(createdNow) {}
  static std::unique_ptr<Store> Connect(const QString& path, const QString& options, bool createdNow);
  // LookAt's connection, open.
  static std::unique_ptr<Store> Look(const QString& path, Check check);
  QSqlQuery Run(const QString& sql, const QVariantList& values, bool forwardOnly) const;
  // Whether the close folds the log into the file (SQLite's own way).
  void FoldLogAtClose(bool fold) const;
  // After a failed statement inside a transaction: when SQLite rolled the
  // transaction back itself, one is opened again to hold what follows until
  // the outermost level undoes it.
  void NoticeLostTransaction(const QString& why) const;
  QString path_;
  QString connection_;
  bool createdNow_;
  bool leaveLog_ = false;
  mutable QHash<QString, QSqlQuery> kept_;
  mutable QHash<QString, ::sqlite3_stmt*> raw_;  // RunEach's statements
  mutable int depth_ = 0;
  mutable std::optional<QString> lost_;  // why the open transaction cannot be committed
  mutable qint64 undone_ = 0;  // levels rolled back, each perhaps undoing rows
};

// A store whose file is damaged (SQLite's check finds faults, or reading it
// fails as a damaged file does). Nothing was written to it.
class DamagedStore : public StoreError {
 public:
  DamagedStore(const QString& path, const QStringList& findings);
  const QString& Path() const { return path_; }
  // What the check found, a line a fault (at most the first few).
  const QStringList& Findings() const { return findings_; }

 private:
  QString path_;
  QStringList findings_;
};

// SQLite's quick check of the whole file; throws DamagedStore naming it.
void CheckStoreIntact(const Store& store);

// Commits on Commit(), rolls back when left early.
class Transaction {
 public:
  explicit Transaction(const Store& store) : store_(store) { store_.Begin(); }
  ~Transaction() {
    if (!done_) store_.Rollback();
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // A failed commit has undone the level already.
  void Commit() {
    done_ = true;
    store_.Commit();
  }

 private:
  const Store& store_;
  bool done_ = false;
};

}  // namespace zunt
