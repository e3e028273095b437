#pragma once
// The SQLite file that holds the nine tables.
#include <QSqlDatabase>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>

#include "app/errors.h"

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

class Store {
 public:
  // Opens or creates the file (mode 0600, WAL) with all nine tables and marks
  // it as the program's. Refuses, leaving it as it was, a file that is not
  // the program's store, is of a newer layout or lacks a field. Throws
  // StoreError.
  static std::unique_ptr<Store> Open(const QString& path);
  // Opens an existing store for reading only, beside a window that works on
  // it (WAL lets both go on); refuses the same files as Open. Throws
  // StoreError.
  static std::unique_ptr<Store> OpenForReading(const QString& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const QString& Path() const { return path_; }
  bool CreatedNow() const { return createdNow_; }
  QSqlDatabase Database() const;

  // Runs one statement with bound values; throws StoreError.
  QSqlQuery Run(const QString& sql, const QVariantList& values = {}) const;
  // The same through a statement prepared once per text and kept, read
  // forward only. For the table views' own statements, whose results are
  // read to the end before the same text runs again. Throws StoreError.
  QSqlQuery& RunKept(const QString& sql, const QVariantList& values = {}) const;

  // The store's own code and text of a failed statement.
  struct Failure {
    quint16 code = 0;
    QString message;
  };
  // Runs a statement without values; the failure, if any.
  std::optional<Failure> Try(const QString& sql) const;
  // The rows of the first column of a query, as text.
  QStringList Column(const QString& sql) const;
  void Begin() const;
  void Commit() const;
  void Rollback() const;

 private:
  Store(QString path, QString connection, bool createdNow)
      : path_(std::move(path)), connection_(std::move(connection)), createdNow_(createdNow) {}
  QString path_;
  QString connection_;
  bool createdNow_;
  mutable QHash<QString, QSqlQuery> kept_;
};

// Commits on Commit(), rolls back when left early.
class Transaction {
 public:
  explicit Transaction(const Store& store) : store_(store) { store_.Begin(); }
  ~Transaction() {
    if (!done_) store_.Rollback();
  }
  void Commit() {
    store_.Commit();
    done_ = true;
  }

 private:
  const Store& store_;
  bool done_ = false;
};

}  // namespace zunt
