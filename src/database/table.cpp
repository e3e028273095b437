/*
 * Keeps one table's view in memory: the rows a filter takes, in the order of an index, with a
 * cursor and at most one record being edited. Rows come through ReadRows, at once or, after
 * ReadLater, at the first call that needs them (ReadIfMarked). Edits go into buffer_ and reach the
 * store and rows_ in Post; cursor moves first end an edit through CheckBrowseMode. Listeners
 * follow by signals, while hooks such as beforePost and afterScroll are plain calls, which blocked
 * signals do not stop.
 */
#include "database/table.h"

#include <algorithm>

#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>

#include "app/text_files.h"
#include "app/errors.h"
#include "database/field_values.h"
#include "database/store.h"

namespace zunt {
namespace {

// If one side is text, both compare as text, so an empty number equals "". Past that, two empty
// values are equal, unlike NULLs in SQL, and numbers compare as doubles: an integer 5 matches 5.0.
bool KeyEquals(const QVariant& a, const QVariant& b) {
  if (a.userType() == QMetaType::QString || b.userType() == QMetaType::QString)
    return a.toString() == b.toString();
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (a.userType() == QMetaType::QDate || b.userType() == QMetaType::QDate) return a.toDate() == b.toDate();
  return a.toDouble() == b.toDouble();
}

// Index order: empty values first, as SQLite orders NULL.
bool KeyLess(const QVariant& a, const QVariant& b) {
  if (a.userType() == QMetaType::QString || b.userType() == QMetaType::QString)
    return a.toString() < b.toString();
  if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
  if (a.userType() == QMetaType::QDate || b.userType() == QMetaType::QDate) return a.toDate() < b.toDate();
  return a.toDouble() < b.toDouble();
}

QString RightTrimmed(QString text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == u' ') --end;
  text.truncate(end);
  return text;
}

}  // namespace


Table::Table(const TableDef& def, QObject* parent) : QObject(parent), def_(def) {}

int Table::Column(const QString& field) const {
  const int column = def_.FieldIndex(field);
  if (column < 0) throw StoreError(QStringLiteral("В таблице %1 нет поля %2").arg(def_.name, field));
  return column;
}

QVariant Table::Loaded(FieldType type, const QVariant& v) { return StoredFieldValue(type, v); }

// Gives the form in which a value is bound to SQL; Loaded is the way back. Text loses its trailing
// spaces, a memo keeps them; a whole number goes in as an integer (5.0 as 5), a date as ISO text,
// a flag as 1 or 0. Blank or unreadable input to a number field becomes NULL without an error.
QVariant Table::Stored(int column, const QVariant& v) const {
  switch (def_.fields[column].type) {
    case FieldType::Text: return RightTrimmed(v.isNull() ? QString() : v.toString());
    case FieldType::Memo: return v.isNull() ? QString() : v.toString();
    case FieldType::Number: {
      if (v.isNull() || (v.userType() == QMetaType::QString && v.toString().trimmed().isEmpty())) return {};
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok) return {};
      if (d == double(qint64(d))) return QVariant(qint64(d));
      return QVariant(d);
    }
    case FieldType::Small: {
      if (v.isNull() || (v.userType() == QMetaType::QString && v.toString().trimmed().isEmpty())) return {};
      bool ok = false;
      const int i = v.toInt(&ok);
      return ok ? QVariant(i) : QVariant();
    }
    case FieldType::Date: {
      const QVariant d = Loaded(FieldType::Date, v);
      return d.isNull() ? QVariant() : QVariant(d.toDate().toString(Qt::ISODate));
    }
    case FieldType::Flag: return QVariant(Loaded(FieldType::Flag, v).toBool() ? 1 : 0);
  }
  return v;
}

// Adds the values in the order of their question marks and in Stored form: a filter text "ab " is
// bound as "ab". An empty filter gives no clause, so the statement covers the whole table.
QString Table::WhereClause(QVariantList& values) const {
  QStringList where;
  for (const auto& [field, value] : filter_) {
    const int column = Column(field);
    where << QStringLiteral("\"%1\" = ?").arg(def_.fields[column].name);
    values << Stored(column, value);
  }
  return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// Tells which memo columns ReadRows leaves out until they are looked at. The index field is read
// with the row even when it is a memo, since FindKey and RowLess compare it straight from the row.
bool Table::IsLaterMemo(int column) const {
  return def_.fields[column].type == FieldType::Memo && def_.fields[column].name != index_;
}

// The rowid breaks ties and turns together with the field, so the first row descending is the last
// one ascending; LastValue and RowOfAim rely on this. RowLess keeps the ascending order in memory
// and must change with it.
QString Table::OrderClause(const QString& index, bool descending) const {
  const QString way = descending ? QStringLiteral(" DESC") : QString();
  return index.isEmpty() ? QStringLiteral(" ORDER BY rowid") + way
                         : QStringLiteral(" ORDER BY \"%1\"%2, rowid%2").arg(def_.fields[Column(index)].name, way);
}

QVector<Table::Row> Table::ReadRows() const {
  QVector<Row> rows;
  if (store_ == nullptr) return rows;
  readAt_ = store_->CurrentVersion();
  QStringList columns{QStringLiteral("rowid")};
  QVector<int> read, later;
  for (qsizetype i = 0; i < def_.fields.size(); ++i) {
    if (IsLaterMemo(int(i))) {
      later << int(i);
      continue;
    }
    columns << u'"' + def_.fields[i].name + u'"';
    read << int(i);
  }
  QString sql = QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(u','), def_.name);
  QVariantList values;
  sql += WhereClause(values) + OrderClause(index_, false);
  QSqlQuery& query = store_->RunKept(sql, values);
  rows.reserve(64);
  while (query.next()) {
    Row row;
    row.id = query.value(0).toLongLong();
    row.memosRead = later.isEmpty();
    // Exactly the fields: growing from empty would round the block up to a
    // power of two, 40% more for every row of a large view.
    row.values.reserve(def_.fields.size());
    row.values.resize(def_.fields.size());
    // An empty text holds the place of a memo not read yet. Cell fetches the real one on first
    // use, so code reading row values directly may find the empty text.
    for (const int column : later) row.values[column] = QString();
    for (qsizetype k = 0; k < read.size(); ++k)
      row.values[read[k]] = Loaded(def_.fields[read[k]].type, query.value(int(k) + 1));
    rows << std::move(row);
  }
  query.finish();
  return rows;
}

void Table::ReadMemos(Row& row) const {
  if (row.memosRead) return;
  row.memosRead = true;
  if (row.id == 0 || store_ == nullptr) return;
  QStringList columns;
  QVector<int> read;
  for (qsizetype i = 0; i < def_.fields.size(); ++i) {
    if (!IsLaterMemo(int(i))) continue;
    columns << u'"' + def_.fields[i].name + u'"';
    read << int(i);
  }
  QSqlQuery& query = store_->RunKept(
      QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(columns.join(u','), def_.name), {row.id});
  // A record deleted meanwhile keeps its memo fields empty.
  if (query.next())
    for (qsizetype k = 0; k < read.size(); ++k) row.values[read[k]] = Loaded(FieldType::Memo, query.value(int(k)));
  query.finish();
}

const QVariant& Table::Cell(int row, int column) const {
  Row& r = rows_[row];
  if (!r.memosRead && IsLaterMemo(column)) ReadMemos(r);
  return r.values[column];
}

void Table::Reload(qint64 keepId) {
  readLater_ = false;
  rows_ = ReadRows();
  current_ = RowOfId(keepId);
}

// Drops the rows and notes where the cursor goes once they are read. Until then rows_ is empty and
// current_ is -1 whatever the store holds, so ReadIfMarked must come before a look at either. The
// aim is taken by value because SetIndex passes aim_ itself.
void Table::ReadLater(Aim aim) {
  aim_ = std::move(aim);
  readLater_ = true;
  rows_.clear();
  current_ = -1;
}

int Table::RowOfAim() const {
  if (aim_.to == Aim::To::Record) return RowOfId(aim_.id);
  if (rows_.isEmpty()) return -1;
  const bool last = aim_.to == Aim::To::Last;
  // A table opened in the order of field A and switched unread to B still aims at the first record
  // by A, which may be row 7 by B. The query below finds its rowid, and RowOfId its row.
  if (aim_.index == index_) return last ? int(rows_.size()) - 1 : 0;
  // The first or last record in another order than the view's: the one
  // the cursor would have stood on had the view been read in that order.
  QVariantList values;
  QSqlQuery& query = store_->RunKept(QStringLiteral("SELECT rowid FROM \"%1\"").arg(def_.name) + WhereClause(values) +
                                         OrderClause(aim_.index, last) + QStringLiteral(" LIMIT 1"),
                                     values);
  const qint64 id = query.next() ? query.value(0).toLongLong() : -1;
  query.finish();
  return RowOfId(id);
}

// Does the postponed read for const readers too, sending no signal and not running afterScroll.
// The rows come before the cursor, as RowOfAim searches them.
void Table::ReadIfMarked() const {
  if (!readLater_) return;
  readLater_ = false;
  rows_ = ReadRows();
  current_ = RowOfAim();
}

bool Table::HoldsStore() const {
  return IsOpen() && !readLater_ && store_ != nullptr && store_->CurrentVersion() == readAt_;
}

int Table::Count() const {
  ReadIfMarked();
  return int(rows_.size());
}

int Table::Position() const {
  ReadIfMarked();
  return current_;
}

// The current row must be the first with that value: with 5, 5 in the view and the cursor on the
// second, this is false.
bool Table::IsAt(const QString& field, const QVariant& value) const {
  ReadIfMarked();
  return current_ >= 0 && FindRow(field, value) == current_;
}

// Sets the view aside so that other work can use this object until ReturnToPlace. A second call
// before that does nothing, so the first place is the one restored. signalsBlocked() is saved
// before the signals are blocked.
void Table::KeepPlace() {
  if (kept_) return;
  kept_ = Kept{filter_, index_, rows_, current_, state_, buffer_, modified_, pending_, signalsBlocked(), readLater_, aim_};
  blockSignals(true);
  // The work sees the records as stored; what is typed waits aside.
  if (state_ == State::Insert) {
    // The saved copy still has the new row. A new record in the last of three rows leaves two
    // here, and the cursor goes from row 2 to row 1.
    rows_.remove(current_);
    if (current_ >= rows_.size()) current_ = int(rows_.size()) - 1;
  }
  if (IsEditing()) state_ = State::Browse;
  modified_ = false;
  pending_.clear();
}

// Puts back the rows that listeners last saw, then lets signals through, then has ReadInPlace tell
// how the store differs. Told against other rows, the row numbers would mean nothing to listeners.
Table::Returned Table::ReturnToPlace() {
  if (!kept_) return {};
  Kept k = std::move(*kept_);
  kept_.reset();
  filter_ = std::move(k.filter);
  index_ = std::move(k.index);
  rows_ = std::move(k.rows);
  readLater_ = false;
  current_ = k.current;
  state_ = k.state;
  buffer_ = std::move(k.buffer);
  modified_ = k.modified;
  pending_ = std::move(k.pending);
  blockSignals(k.silent);
  if (!IsOpen()) return {};
  // Not read before: nothing of it was shown, and it is read when it is.
  if (k.readLater) {
    ReadLater(std::move(k.aim));
    return {};
  }
  return ReadInPlace();
}

// Brings rows_ up to the store by single removals, moves and inserts, so that listeners can follow
// row by row. With records 1, 2, 3 held and 3, 1, 4 stored: 2 is removed, 3 moves to row 0, 1 is
// in place, and 4 is inserted at row 2.
Table::Returned Table::ReadInPlace() {
  const QVector<Row> fresh = ReadRows();
  QSet<qint64> stored;
  for (const Row& row : fresh) stored.insert(row.id);
  Returned r;
  const int wasAt = current_;
  // The current record by its id (0: a new record not stored yet); once it
  // is gone, the row now at its place.
  const qint64 currentId = current_ >= 0 ? rows_[current_].id : -1;
  int goneAt = -1;
  const auto follow = [&] {
    current_ = goneAt >= 0 ? std::min(goneAt, int(rows_.size()) - 1) : RowOfId(currentId);
  };
  for (int i = int(rows_.size()) - 1; i >= 0; --i) {
    if (rows_[i].id == 0 || stored.contains(rows_[i].id)) continue;
    if (i == current_) {
      goneAt = i;
      // What was typed into a record deleted meanwhile has nowhere to go.
      state_ = State::Browse;
      modified_ = false;
      pending_.clear();
    }
    Q_EMIT RowAboutToBeRemoved(i);
    rows_.remove(i);
    follow();
    Q_EMIT RowRemoved(i);
    r.changed = true;
  }
  bool currentValues = false;
  // Every stored row of the view at its place; a new record being typed
  // into stays in its row.
  int at = 0;
  for (Row row : fresh) {
    while (at < rows_.size() && rows_[at].id == 0) ++at;
    if (at >= rows_.size() || rows_[at].id != row.id) {
      // Stored rows before this place are settled already, so the record is further down or absent
      // (-1).
      const int from = RowOfId(row.id);
      if (from > at) {
        Q_EMIT RowAboutToBeMoved(from, at);
        rows_.move(from, at);
        follow();
        Q_EMIT RowMoved(from, at);
      } else {
        Q_EMIT RowAboutToBeInserted(at);
        rows_.insert(at, row);
        follow();
        Q_EMIT RowInserted(at);
      }
      r.changed = true;
    }
    // Memo fields shown before are compared with what is stored now.
    if (rows_[at].memosRead) ReadMemos(row);
    if (rows_[at].values != row.values) {
      // With "A", 1 shown, the 1 typed over with 2, and "B", 1 stored now, the buffer becomes "B",
      // 2.
      if (at == current_ && state_ == State::Edit) {
        // The fields typed stay typed; the others take what was stored.
        for (qsizetype c = 0; c < row.values.size(); ++c)
          if (buffer_.values[c] == rows_[at].values[c]) buffer_.values[c] = row.values[c];
        buffer_.id = row.id;
      }
      rows_[at] = row;
      Q_EMIT RowChanged(at);
      if (at == current_) currentValues = true;
      r.changed = true;
    }
    ++at;
  }
  if (current_ < 0 && !rows_.isEmpty()) current_ = 0;
  r.otherRecord = goneAt >= 0 || (currentId < 0 && current_ >= 0);
  if (current_ != wasAt || r.otherRecord) {
    r.changed = true;
    Q_EMIT CurrentChanged();
  }
  if (currentValues || r.otherRecord) Q_EMIT RecordChanged();
  return r;
}

// A filter set while closed applies here, as Open leaves it alone; the index goes back to the
// first listed, or to rowid order if there is none. The postponed branch does not run afterScroll.
void Table::Open(Store* store) {
  store_ = store;
  state_ = State::Browse;
  modified_ = false;
  pending_.clear();
  index_ = def_.indexes.isEmpty() ? QString() : def_.indexes.first();
  if (MayReadLater()) {
    ReadLater({Aim::To::First, index_});
    Q_EMIT Reset();
    Q_EMIT CurrentChanged();
    return;
  }
  Reload(-1);
  Q_EMIT Reset();
  if (!rows_.isEmpty()) MoveCursor(0, true);
}

void Table::Close() {
  readLater_ = false;
  state_ = State::Closed;
  modified_ = false;
  pending_.clear();
  rows_.clear();
  current_ = -1;
  store_ = nullptr;
  Q_EMIT Reset();
}

// Reads the view again and returns whether the cursor had to leave its record; false if it had
// none. A new record is put back from buffer_ at its old row, or at the end: row 5 becomes row 3
// when three rows are read. An edit goes on over the fresh row if its record is still there, and
// is dropped otherwise.
bool Table::Reread() {
  if (!IsOpen()) return false;
  if (readLater_) {
    // Not read yet: read as the store is now, the cursor on its record while
    // it is there, else in the row it stood in.
    ReadIfMarked();
    const bool moved = current_ < 0 && aim_.to == Aim::To::Record && aim_.row >= 0;
    if (current_ < 0 && !rows_.isEmpty()) current_ = std::clamp(aim_.row, 0, int(rows_.size()) - 1);
    Q_EMIT Reset();
    Q_EMIT CurrentChanged();
    Q_EMIT RecordChanged();
    return moved;
  }
  const int position = current_;
  const bool inserting = state_ == State::Insert;
  // A new record not stored yet has no row in the store to keep it.
  const qint64 id = !inserting && current_ >= 0 && current_ < rows_.size() ? rows_[current_].id : -1;
  Reload(id);
  bool moved = id < 0 || current_ < 0;
  if (inserting) {
    const int at = std::clamp(position, 0, int(rows_.size()));
    rows_.insert(at, buffer_);
    current_ = at;
    moved = false;
  } else if (current_ < 0 && !rows_.isEmpty()) {
    current_ = std::clamp(position, 0, int(rows_.size()) - 1);
  }
  if (state_ == State::Edit && moved) {
    // The record being edited is gone with the rollback.
    state_ = State::Browse;
    modified_ = false;
    pending_.clear();
  }
  Q_EMIT Reset();
  Q_EMIT CurrentChanged();
  Q_EMIT RecordChanged();
  return moved && position >= 0;
}

void Table::SetIndex(const QString& field) {
  CheckBrowseMode();
  Column(field);
  const bool same = field == index_;
  if (same && HoldsStore()) {
    Q_EMIT CurrentChanged();
    return;
  }
  // A view not read yet keeps its aim: the record it names stays the one
  // the cursor goes to.
  if (!readLater_) aim_ = {Aim::To::Record, index_, current_ >= 0 ? rows_[current_].id : -1, current_};
  index_ = field;
  if (!IsOpen()) return;
  ReadLater(aim_);
  Q_EMIT Reset();
  Q_EMIT CurrentChanged();
}

// A closed table just keeps the filter for Open. In an open one the edit is ended first, so Post
// still places its record by the old filter; then the cursor goes to the first record.
void Table::SetFilter(const Filter& filter) {
  CheckBrowseMode();
  const bool same = filter == filter_;
  filter_ = filter;
  if (!IsOpen()) return;
  // The same records as the view holds: only the cursor goes to the first.
  if (same && HoldsStore()) {
    MoveCursor(rows_.isEmpty() ? -1 : 0, true);
    return;
  }
  if (MayReadLater()) {
    ReadLater({Aim::To::First, index_});
    Q_EMIT Reset();
    Q_EMIT CurrentChanged();
    return;
  }
  Reload(-1);
  Q_EMIT Reset();
  MoveCursor(rows_.isEmpty() ? -1 : 0, true);
}

// The one place that runs afterScroll, after CurrentChanged, and also with row -1 when the view is
// empty. The row is not checked here.
void Table::MoveCursor(int row, bool runRule) {
  current_ = row;
  Q_EMIT CurrentChanged();
  if (runRule && afterScroll) afterScroll(*this);
}

// Ending an edit can shift rows. With ids 0 (new), 10, 20, 30 and a move to row 2, cancelling the
// new record leaves 30 in row 2; the id does not fit, and the search finds 20 in row 1.
int Table::RowAfterPosting(int row, qint64 id) const {
  // Posting moves a row only when it changed it: looking the record up in
  // every row would make a walk through the list quadratic.
  if (id != 0 && row < rows_.size() && rows_[row].id == id) return row;
  return RowOfId(id);
}

int Table::RowOfId(qint64 id) const {
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (rows_[i].id == id) return int(i);
  return -1;
}

void Table::First() {
  if (!IsOpen()) return;
  CheckBrowseMode();
  if (readLater_ && MayReadLater()) {
    aim_ = {Aim::To::First, index_};
    Q_EMIT CurrentChanged();
    return;
  }
  ReadIfMarked();
  MoveCursor(rows_.isEmpty() ? -1 : 0, true);
}

void Table::Last() {
  if (!IsOpen()) return;
  CheckBrowseMode();
  if (readLater_ && MayReadLater()) {
    aim_ = {Aim::To::Last, index_};
    Q_EMIT CurrentChanged();
    return;
  }
  ReadIfMarked();
  MoveCursor(rows_.isEmpty() ? -1 : int(rows_.size()) - 1, true);
}

void Table::Next() {
  if (!IsOpen()) return;
  CheckBrowseMode();
  ReadIfMarked();
  if (current_ + 1 < rows_.size()) MoveCursor(current_ + 1, true);
}

void Table::Prior() {
  if (!IsOpen()) return;
  CheckBrowseMode();
  ReadIfMarked();
  if (current_ > 0) MoveCursor(current_ - 1, true);
}

void Table::MoveTo(int row) {
  ReadIfMarked();
  if (!IsOpen() || row < 0 || row >= rows_.size()) return;
  if (row == current_ && IsEditing()) return;
  // Taken before CheckBrowseMode, which may move or remove a row, after which the same number can
  // mean another record.
  const qint64 id = rows_[row].id;
  CheckBrowseMode();
  const int target = RowAfterPosting(row, id);
  if (target >= 0) MoveCursor(target, true);
}

void Table::MoveQuietly(int row) {
  ReadIfMarked();
  if (!IsOpen() || row < 0 || row >= rows_.size()) return;
  const qint64 id = rows_[row].id;
  CheckBrowseMode();
  const int target = RowAfterPosting(row, id);
  if (target >= 0) MoveCursor(target, false);
}

// Takes the first match in the view's order, comparing the key as given, not in Stored form. On a
// miss the cursor stays, but an edit has been ended.
bool Table::FindKey(const QVariant& key) {
  if (!IsOpen()) return false;
  CheckBrowseMode();
  ReadIfMarked();
  const int column = Column(index_);
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    if (KeyEquals(rows_[i].values[column], key)) {
      MoveCursor(int(i), true);
      return true;
    }
  }
  return false;
}

bool Table::FindKeyOn(const QString& field, const QVariant& key) {
  if (!IsOpen()) return false;
  CheckBrowseMode();
  const int column = Column(field);
  if (field == index_ || !HoldsStore()) {
    // The view is read anyway: in that order, as the lookup reads it.
    const QString index = index_;
    // The order is switched, searched and switched back. The second SetIndex aims at the current
    // record, so the cursor stays on what was found.
    SetIndex(field);
    const bool found = FindKey(key);
    SetIndex(index);
    return found;
  }
  // Gives the record that reading in the order of this field would put first: of ids 7 and 3 with
  // the same key, 3.
  int found = -1;
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (KeyEquals(rows_[i].values[column], key) && (found < 0 || rows_[i].id < rows_[found].id)) found = int(i);
  if (found < 0) return false;
  MoveCursor(found, true);
  return true;
}

// Stops at the first row not below the key, or at the last row if there is none: among 10, 20, 30
// the key 15 gives 20 and 40 gives 30. afterScroll does not run.
void Table::FindNearest(const QVariant& key) {
  if (!IsOpen()) return;
  CheckBrowseMode();
  ReadIfMarked();
  if (rows_.isEmpty()) return;
  const int column = Column(index_);
  int found = int(rows_.size()) - 1;
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    if (!KeyLess(rows_[i].values[column], key)) {
      found = int(i);
      break;
    }
  }
  MoveCursor(found, false);
}

// Leaves the cursor and an edit alone. The value takes its stored form first, so "ab " finds "ab"
// in a text field, and the row being edited is compared by its buffer.
int Table::FindRow(const QString& field, const QVariant& value) const {
  ReadIfMarked();
  const int column = Column(field);
  const QVariant wanted = Loaded(def_.fields[column].type, Stored(column, value));
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (KeyEquals(ValueAt(int(i), column), wanted)) return int(i);
  return -1;
}

// During an edit buffer_ answers, without texts still pending. With no current record the result
// is what Loaded makes of an empty value, not an error.
QVariant Table::Value(const QString& field) const {
  const int column = Column(field);
  if (IsEditing()) return buffer_.values[column];
  ReadIfMarked();
  if (current_ < 0 || current_ >= rows_.size()) return Loaded(def_.fields[column].type, QVariant());
  return Cell(current_, column);
}

QString Table::Text(const QString& field) const { return Value(field).toString(); }
double Table::Number(const QString& field) const { return Value(field).toDouble(); }
int Table::Integer(const QString& field) const { return qRound(Value(field).toDouble()); }
bool Table::IsNull(const QString& field) const { return Value(field).isNull(); }
QDate Table::Date(const QString& field) const { return Value(field).toDate(); }
bool Table::Flag(const QString& field) const { return Value(field).toBool(); }
QStringList Table::Lines(const QString& field) const { return SplitTextLines(Text(field)); }

QVariant Table::ValueAt(int row, int column) const {
  ReadIfMarked();
  if (row < 0 || row >= rows_.size() || column < 0 || column >= def_.fields.size()) return {};
  if (row == current_ && IsEditing()) return buffer_.values[column];
  return Cell(row, column);
}

QVariant Table::ValueAt(int row, const QString& field) const { return ValueAt(row, Column(field)); }

std::optional<QVariant> Table::LastValue(const QString& field) const {
  const int column = Column(field);
  // Rows already read answer at once. Otherwise one record is fetched in reversed order and the
  // view stays unread. nullopt means no record at all; an empty field still comes back as a value.
  if (!readLater_ || !MayReadLater() || IsEditing() || store_ == nullptr) {
    ReadIfMarked();
    if (rows_.isEmpty()) return std::nullopt;
    return ValueAt(int(rows_.size()) - 1, column);
  }
  QVariantList values;
  QSqlQuery& query = store_->RunKept(QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(def_.fields[column].name, def_.name) +
                                         WhereClause(values) + OrderClause(index_, true) + QStringLiteral(" LIMIT 1"),
                                     values);
  std::optional<QVariant> last;
  if (query.next()) last = Loaded(def_.fields[column].type, query.value(0));
  query.finish();
  return last;
}

QVariant Table::StoredValue(const QString& field) const {
  const int column = Column(field);
  ReadIfMarked();
  if (current_ < 0 || current_ >= rows_.size()) return Loaded(def_.fields[column].type, QVariant());
  return Cell(current_, column);
}

void Table::Edit() {
  ReadIfMarked();
  if (state_ != State::Browse || current_ < 0) return;
  // The memos must be there before the copy: else the buffer would hold empty texts and Post would
  // write them over the stored ones.
  ReadMemos(rows_[current_]);
  buffer_ = rows_[current_];
  state_ = State::Edit;
  modified_ = false;
}

// Defaults set by onNewRecord do not count as changes, so a new record left untouched is cancelled
// by CheckBrowseMode, not stored.
void Table::Changed(bool byUser) {
  if (byUser && !newRecordDefaults_) modified_ = true;
  Q_EMIT RecordChanged();
}

// Starts an edit if none is on and replaces a pending text of the field. Going through Stored and
// Loaded gives buffer_ the value a later read would give.
void Table::SetValue(const QString& field, const QVariant& value) {
  const int column = Column(field);
  if (!IsEditing()) Edit();
  if (!IsEditing()) return;  // no record to change
  pending_.remove(column);
  buffer_.values[column] = Loaded(def_.fields[column].type, Stored(column, value));
  Changed(true);
}

void Table::SetLines(const QString& field, const QStringList& lines) {
  SetValue(field, lines.join(QStringLiteral("\r\n")));
}

void Table::SetText(const QString& field, const QString& text) {
  SetValue(field, FieldValueOfText(def_.fields[Column(field)], text));
}

// Keeps the text as typed, not yet turned into a value. The record counts as modified, so
// CheckBrowseMode posts it, and Post applies the text.
void Table::SetPendingText(const QString& field, const QString& text) {
  const int column = Column(field);
  if (!IsEditing()) Edit();
  if (!IsEditing()) return;
  pending_.insert(column, text);
  Changed(true);
}

std::optional<QString> Table::PendingText(const QString& field) const {
  const auto it = pending_.constFind(Column(field));
  if (it == pending_.constEnd()) return std::nullopt;
  return *it;
}

void Table::ApplyPendingText(const QString& field) {
  const auto text = PendingText(field);
  if (text) SetText(field, *text);
}

void Table::DropPendingText(const QString& field) {
  if (pending_.remove(Column(field)) > 0) Q_EMIT RecordChanged();
}

// SetText ends in SetValue, which removes the entry: that ends the loop, and it makes the iterator
// stale, hence a new one for the next round.
void Table::ApplyPendingTexts() {
  while (!pending_.isEmpty()) {
    const auto it = pending_.constBegin();
    SetText(def_.fields[it.key()].name, it.value());
  }
}

bool Table::MatchesFilter(const Row& row) const {
  for (const auto& [field, value] : filter_) {
    const int column = Column(field);
    if (!KeyEquals(row.values[column], Loaded(def_.fields[column].type, Stored(column, value)))) return false;
  }
  return true;
}

bool Table::RowLess(const Row& a, const Row& b) const {
  if (!index_.isEmpty()) {
    const int column = Column(index_);
    if (KeyLess(a.values[column], b.values[column])) return true;
    if (KeyLess(b.values[column], a.values[column])) return false;
  }
  return a.id < b.id;
}

// Callers pass the current row, so the cursor falls on the record that followed, or on the last
// one. It is set before RowRemoved is sent.
void Table::RemoveRow(int row) {
  Q_EMIT RowAboutToBeRemoved(row);
  rows_.remove(row);
  if (current_ >= rows_.size()) current_ = int(rows_.size()) - 1;
  Q_EMIT RowRemoved(row);
}

// Puts a row just posted where a fresh read would. It leaves the view, though not the store, when
// the filter no longer takes it; else its place is the number of rows sorting before it. With keys
// 10, 20, 30 and the first changed to 25, one row (20) sorts before it, so it moves to row 1. The
// row must be the current one, since current_ follows it.
void Table::Place(int row) {
  if (!MatchesFilter(rows_[row])) {
    RemoveRow(row);
    Q_EMIT CurrentChanged();
    return;
  }
  int to = 0;
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (i != row && RowLess(rows_[i], rows_[row])) ++to;
  if (to != row) {
    Q_EMIT RowAboutToBeMoved(row, to);
    rows_.move(row, to);
    current_ = to;
    Q_EMIT RowMoved(row, to);
    Q_EMIT CurrentChanged();
  }
  Q_EMIT RowChanged(to);
  Q_EMIT RecordChanged();
}

// Pending texts become values first, beforePost may still change them, and then the fields are
// gathered. If the hook or the statement throws, the record is still being edited. The row kept is
// built from the very values bound, so no reread is needed.
void Table::Post() {
  if (!IsEditing()) return;
  ApplyPendingTexts();
  if (beforePost) beforePost(*this);
  QStringList names;
  QVariantList values;
  Row stored{buffer_.id, {}};
  for (qsizetype i = 0; i < def_.fields.size(); ++i) {
    names << u'"' + def_.fields[i].name + u'"';
    values << Stored(int(i), buffer_.values[i]);
    stored.values << Loaded(def_.fields[i].type, values.last());
  }
  if (state_ == State::Insert) {
    QStringList marks(names.size(), QStringLiteral("?"));
    const QSqlQuery& query = store_->RunKept(
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(def_.name, names.join(u','), marks.join(u',')),
        values);
    stored.id = query.lastInsertId().toLongLong();
  } else {
    // Only the fields that changed: SQLite rewrites the index entries of
    // every field set, and a search document's trigger fires on its fields
    // being set, not changed (a letter marking its race would index the
    // race's texts anew). Its memo fields are compared with what is stored,
    // read now if they were not (an edit kept over a reread).
    ReadMemos(rows_[current_]);
    const Row& before = rows_[current_];
    QStringList sets;
    QVariantList changed;
    for (qsizetype i = 0; i < names.size(); ++i) {
      if (values[i] == Stored(int(i), before.values[i])) continue;
      sets << names[i] + QStringLiteral(" = ?");
      changed << values[i];
    }
    if (!sets.isEmpty()) {
      changed << stored.id;
      store_->RunKept(QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?").arg(def_.name, sets.join(u',')), changed);
    }
  }
  // Set before Place sends its signals, so that listeners read the new row from rows_ and not from
  // buffer_.
  state_ = State::Browse;
  modified_ = false;
  pending_.clear();
  rows_[current_] = std::move(stored);
  Place(current_);
}

void Table::Cancel() {
  if (!IsEditing()) return;
  const bool inserting = state_ == State::Insert;
  state_ = State::Browse;
  modified_ = false;
  pending_.clear();
  if (inserting) {
    RemoveRow(current_);
    Q_EMIT CurrentChanged();
  }
  Q_EMIT RecordChanged();
}

// Stores a modified record and drops an untouched one. Post may throw, and then the caller's own
// move does not happen.
void Table::CheckBrowseMode() {
  if (!IsEditing()) return;
  if (modified_)
    Post();
  else
    Cancel();
}

// The new row goes in above the current one, or at row 0 with no current record, and has id 0
// until Post. A closed table throws here.
void Table::Insert() {
  if (!IsOpen()) throw StoreError(QStringLiteral("Таблица %1 не открыта").arg(def_.name));
  CheckBrowseMode();
  ReadIfMarked();
  if (beforeInsert) beforeInsert(*this);
  buffer_ = Row{};
  for (const FieldDef& f : def_.fields) buffer_.values << Loaded(f.type, QVariant());
  const int at = current_ < 0 ? 0 : current_;
  Q_EMIT RowAboutToBeInserted(at);
  rows_.insert(at, buffer_);
  current_ = at;
  state_ = State::Insert;
  modified_ = false;
  pending_.clear();
  Q_EMIT RowInserted(at);
  Q_EMIT CurrentChanged();
  if (onNewRecord) {
    newRecordDefaults_ = true;
    try {
      onNewRecord(*this);
    } catch (...) {
      // Cleared on failure too: left set, later typing would not count as a change and would be
      // cancelled.
      newRecordDefaults_ = false;
      throw;
    }
    newRecordDefaults_ = false;
  }
  Q_EMIT RecordChanged();
}

// Values go by position: with three values for five fields the last two keep their defaults, and
// values beyond the fields are ignored.
void Table::Append(const QVariantList& values) {
  Insert();
  try {
    for (qsizetype i = 0; i < values.size() && i < def_.fields.size(); ++i)
      SetValue(def_.fields[i].name, values[i]);
    Post();
  } catch (...) {
    Cancel();
    throw;
  }
}

void Table::AppendUnread(const QVariantList& values) {
  if (!readLater_ || !MayReadLater() || IsEditing()) {
    Append(values);
    return;
  }
  // Stored as into an empty view; the view is read when first looked at.
  const Aim before = aim_;
  // Unmarked so that ReadIfMarked in Insert does nothing and the table is not read for this.
  readLater_ = false;
  rows_.clear();
  current_ = -1;
  try {
    Append(values);
  } catch (...) {
    ReadLater(before);
    Q_EMIT Reset();
    throw;
  }
  // With no current row here the filter did not take the new record, so the earlier aim stands.
  const qint64 id = current_ >= 0 ? rows_[current_].id : 0;
  ReadLater(id > 0 ? Aim{Aim::To::Record, index_, id, -1} : before);
  Q_EMIT Reset();
  Q_EMIT CurrentChanged();
}

void Table::Delete() {
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  ReadIfMarked();
  if (!IsOpen() || current_ < 0) return;
  if (IsEditing()) Cancel();
  if (beforeDelete) beforeDelete(*this);
  // The hook may have changed or closed this view, so it is checked again and the position is
  // taken after that.
  ReadIfMarked();
  if (!IsOpen() || current_ < 0) return;
  const int position = current_;
  store_->RunKept(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(def_.name), {rows_[position].id});
  RemoveRow(position);
  if (afterDelete) afterDelete(*this);
  MoveCursor(rows_.isEmpty() ? -1 : std::min(position, int(rows_.size()) - 1), true);
}

// One statement removes what the filter takes, so beforeDelete and afterDelete do not run. With no
// filter it empties the table.
void Table::DeleteView() {
  if (!IsOpen()) return;
  if (IsEditing()) Cancel();
  QVariantList values;
  const QString sql = QStringLiteral("DELETE FROM \"%1\"").arg(def_.name) + WhereClause(values);
  store_->Run(sql, values);
  Reload(-1);
  Q_EMIT Reset();
  MoveCursor(-1, true);
}

namespace {

// Blocks the tables' signals; gives each its state back, the ones not told
// yet without a word (the telling failed).
class HeldSignals {
 public:
  explicit HeldSignals(const QList<Table*>& tables) : tables_(tables) {
    for (Table* t : tables_) wereBlocked_ << t->blockSignals(true);
  }
  ~HeldSignals() {
    for (qsizetype i = told_; i < tables_.size(); ++i) tables_[i]->blockSignals(wereBlocked_[i]);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  // A listener may read the view (and fail): each table is counted as told
  // before it speaks.
  void Tell() {
    while (told_ < tables_.size()) {
      Table* t = tables_[told_];
      const bool blocked = wereBlocked_[told_++];
      t->blockSignals(blocked);
      // Blocked before the hold began, by KeepPlace or an outer hold: it stays silent here.
      if (blocked) continue;
      Q_EMIT t->Reset();
      Q_EMIT t->CurrentChanged();
    }
  }

 private:
  QList<Table*> tables_;
  QList<bool> wereBlocked_;
  qsizetype told_ = 0;
};

}  // namespace

// Lets work change many tables at the cost of one Reset and one CurrentChanged for each. Hooks
// still run meanwhile.
void Table::WithSignalsHeld(const QList<Table*>& tables, const std::function<void()>& work) {
  HeldSignals held(tables);
  try {
    work();
  } catch (...) {
    // What failed is what is told; the views are to show what was done.
    held.Tell();
    throw;
  }
  held.Tell();
}

// Works on the store alone: no hook runs and no signal is sent, so an open view must be reread to
// show it.
void Table::EmptyTable(Store& store, const TableDef& def) {
  store.Run(QStringLiteral("DELETE FROM \"%1\"").arg(def.name));
}

}  // namespace zunt
