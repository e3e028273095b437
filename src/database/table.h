#pragma once
// One table of the store as the program works with it: a filtered view in
// the order of an index, with a current record (the cursor), an edit
// buffer, and the table's rules run on insert, store, delete and scroll.
// Storing, inserting and deleting a record change that row of the view in
// place; only a change of filter or order reads the view anew, and not
// even that while the store holds what the view was read from. A view
// whose cursor moves run no rule is read when it is first looked at, so a
// run of filter and order changes reads it once; long texts (memo fields)
// are read a record at a time, when asked for.
#include <QDate>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "database/store.h"
#include "database/table_def.h"

namespace zunt {

class Table : public QObject {
  Q_OBJECT
 public:
  enum class State { Closed, Browse, Edit, Insert };
  using Filter = QList<QPair<QString, QVariant>>;
  using Rule = std::function<void(Table&)>;

  explicit Table(const TableDef& def, QObject* parent = nullptr);

  const TableDef& Def() const { return def_; }
  const QString& Name() const { return def_.name; }

  // Opening moves to the view's first record: read at once and the
  // after-scroll rule run when there is one, else read when looked at.
  void Open(Store* store);
  void Close();
  bool IsOpen() const { return state_ != State::Closed; }
  State GetState() const { return state_; }
  bool IsEditing() const { return state_ == State::Edit || state_ == State::Insert; }
  // Something was set in the record being edited (defaults of a new record
  // do not count).
  bool IsModified() const { return modified_; }

  // Reads the view anew from the store, as after a rollback: the cursor
  // stays on its record while it is there (else on the row it was in), a
  // record being edited keeps what was typed, and no rule runs. True when
  // the cursor is on another record than before.
  bool Reread();

  // Changing the index keeps the current record.
  void SetIndex(const QString& field);
  const QString& Index() const { return index_; }

  // Records whose fields equal the values; moves to the first record.
  void SetFilter(const Filter& filter);
  const Filter& CurrentFilter() const { return filter_; }

  int Count() const;
  bool IsEmpty() const { return Count() == 0; }
  int Position() const;
  // The cursor is on the first record whose field holds the value, as
  // FindRow matches it.
  bool IsAt(const QString& field, const QVariant& value) const;

  // Cursor moves leave the record being edited first (CheckBrowseMode) and
  // run the after-scroll rule.
  void First();
  void Last();
  void Next();
  void Prior();
  // The record shown in that row now; the row is counted before the edited
  // record is left, so a click lands on the record clicked.
  void MoveTo(int row);
  // Exact lookup on the active index; the cursor moves only when found.
  bool FindKey(const QVariant& key);
  // FindKey on the index of that field, the view staying in its own order:
  // of the records whose field holds the key exactly, the one that index
  // lists first (it orders equal keys by the rowid). A view that holds what
  // the store has is not read again for it.
  bool FindKeyOn(const QString& field, const QVariant& key);
  // Moves to the row without the after-scroll rule, for a command's own
  // work on a record (the command refreshes the views when it is done).
  void MoveQuietly(int row);
  // Moves to the first record whose key is at or after the value, without
  // running the after-scroll rule.
  void FindNearest(const QVariant& key);
  // The first row whose field equals the value, or -1; the cursor stays.
  int FindRow(const QString& field, const QVariant& value) const;

  // Values of the current record (of the edit buffer while editing); empty
  // values when there is no current record.
  QVariant Value(const QString& field) const;
  QString Text(const QString& field) const;
  double Number(const QString& field) const;
  int Integer(const QString& field) const;
  bool IsNull(const QString& field) const;
  QDate Date(const QString& field) const;
  bool Flag(const QString& field) const;
  QStringList Lines(const QString& field) const;
  QVariant ValueAt(int row, int column) const;
  QVariant ValueAt(int row, const QString& field) const;
  // The current record's value as stored, before the edit under way; an
  // empty value for a new record.
  QVariant StoredValue(const QString& field) const;
  // The field of the view's last record in the order of its index, nothing
  // for an empty view; a view not read yet stays so (one row is read).
  std::optional<QVariant> LastValue(const QString& field) const;

  // Puts the current record into editing (nothing when already editing).
  void Edit();
  // Sets a field, putting the current record into editing first.
  void SetValue(const QString& field, const QVariant& value);
  void SetLines(const QString& field, const QStringList& lines);
  // Sets a field from what the user typed (FieldValueOfText); a text that
  // stands for no value throws MyInvalid and changes nothing.
  void SetText(const QString& field, const QString& text);
  // A field being typed into: the text is kept as typed and read when the
  // record is stored, so half a date is never stored; a bad text then
  // refuses the store (the record stays in editing).
  void SetPendingText(const QString& field, const QString& text);
  std::optional<QString> PendingText(const QString& field) const;
  // Reads the field's typed text now (leaving the field); throws MyInvalid.
  void ApplyPendingText(const QString& field);
  void DropPendingText(const QString& field);

  // Reads the typed texts, runs the before-store rule and stores the record;
  // a refusal leaves it in editing and propagates.
  void Post();
  void Cancel();
  // Leaves editing: a changed record is stored, an unchanged one dropped
  // (a new record nothing was typed into is not stored).
  void CheckBrowseMode();

  // A new record with its defaults, in editing, shown in the row of the
  // current record (the before-insert rule may refuse).
  void Insert();
  // Insert, the values in field order, Post; no after-scroll rule.
  void Append(const QVariantList& values);
  // The same into a view not read yet, which stays so, its cursor going to
  // the new record once it is read: for a table whose rules do not look at
  // its other records. A view read already takes it as Append does.
  void AppendUnread(const QVariantList& values);
  // Deletes the current record; the cursor goes to its neighbour.
  void Delete();
  // Deletes the records of the view at once, without the delete rules.
  void DeleteView();
  // Deletes every record of the table, whatever the filter; works closed too.
  static void EmptyTable(Store& store, const TableDef& def);

  // Other work (handed over from the command line) uses the table without
  // moving what the window shows of it. KeepPlace sets the view, its order,
  // the cursor and a record being typed into aside (the edit is neither
  // stored nor dropped) and keeps the table silent; ReturnToPlace puts them
  // back and reads the view again in place, saying each row that came, went,
  // moved or changed. A record typed into that the work stored meanwhile
  // keeps the fields typed and takes the others as stored.
  struct Returned {
    bool changed = false;      // rows or the current record changed
    bool otherRecord = false;  // the current record is gone, or the empty view has one now
  };
  void KeepPlace();
  Returned ReturnToPlace();

  Rule beforeInsert, onNewRecord, beforePost, afterScroll, beforeDelete, afterDelete;

  // Work that sets the views several times over before anything shows them
  // (the start opens each view filtered to the first game, then to its
  // first race) runs with the tables' signals held: a grid hearing of each
  // step would read every letter of the game only to drop them at the next.
  // Then, whether the work ended or failed, each table says once that its
  // view was read anew and its cursor moved, as opening it does.
  static void WithSignalsHeld(const QList<Table*>& tables, const std::function<void()>& work);

 Q_SIGNALS:
  // The whole view was read anew, or will be when looked at (open, close,
  // filter, order).
  void Reset();
  void CurrentChanged();
  // The values of the current record changed (editing, or stored).
  void RecordChanged();
  // A stored row changed in place.
  void RowChanged(int row);
  void RowAboutToBeInserted(int row);
  void RowInserted(int row);
  void RowAboutToBeRemoved(int row);
  void RowRemoved(int row);
  // The row at from goes to position to (counted after it left from).
  void RowAboutToBeMoved(int from, int to);
  void RowMoved(int from, int to);

 private:
  struct Row {
    qint64 id = 0;  // 0 for a new record not yet stored
    QVector<QVariant> values;
    bool memosRead = true;  // else its memo fields are empty until read
  };
  // Where the cursor goes once a view marked to be read is read: to the
  // first or last record in the order of the index named, or to a record.
  struct Aim {
    enum class To { First, Last, Record } to = To::First;
    QString index;
    qint64 id = -1;
    int row = -1;  // where the record stood, for a rollback that undid it
  };
  int Column(const QString& field) const;
  // The view's rows as the store has them, in the active order, their memo
  // fields (but the index's) not read yet; notes the store's version.
  QVector<Row> ReadRows() const;
  void Reload(qint64 keepId);
  // The view is to be read when it is first looked at, the cursor then
  // going to the aim.
  void ReadLater(Aim aim);
  void ReadIfMarked() const;
  int RowOfAim() const;
  // Read, and nothing written to the store since (not even by this view,
  // whose rows then are placed by the program's order, not the store's).
  bool HoldsStore() const;
  // A cursor move that runs the rule reads the view at once.
  bool MayReadLater() const { return !afterScroll; }
  bool IsLaterMemo(int column) const;
  void ReadMemos(Row& row) const;
  const QVariant& Cell(int row, int column) const;
  Returned ReadInPlace();
  // " WHERE ..." of the filter, its values appended to values.
  QString WhereClause(QVariantList& values) const;
  // " ORDER BY ..." of the index (none: the rowid), then the rowid.
  QString OrderClause(const QString& index, bool descending) const;
  void MoveCursor(int row, bool runRule);
  QVariant Stored(int column, const QVariant& value) const;
  static QVariant Loaded(FieldType type, const QVariant& value);
  int RowOfId(qint64 id) const;
  // Where the record that stood at row before a post stands now.
  int RowAfterPosting(int row, qint64 id) const;
  bool MatchesFilter(const Row& row) const;
  bool RowLess(const Row& a, const Row& b) const;
  // After a store: the row leaves the view when the filter no longer takes
  // it, or moves to its place in the index order.
  void Place(int row);
  void RemoveRow(int row);
  void ApplyPendingTexts();
  void Changed(bool byUser);

  TableDef def_;
  Store* store_ = nullptr;
  State state_ = State::Closed;
  QString index_;
  Filter filter_;
  // Filled when the view is read (mutable: looking at a view marked to be
  // read, or at a memo field, reads it).
  mutable QVector<Row> rows_;
  mutable int current_ = -1;
  mutable bool readLater_ = false;
  Aim aim_;
  mutable Store::Version readAt_;
  Row buffer_;
  bool modified_ = false;
  bool newRecordDefaults_ = false;
  QMap<int, QString> pending_;
  struct Kept {
    Filter filter;
    QString index;
    QVector<Row> rows;
    int current = -1;
    State state = State::Closed;
    Row buffer;
    bool modified = false;
    QMap<int, QString> pending;
    bool silent = false;
    bool readLater = false;
    Aim aim;
  };
  std::optional<Kept> kept_;
};

}  // namespace zunt
