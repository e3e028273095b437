#pragma once
// The nine tables: their fields in field order and their indexes.
#include "database/table_def.h"

namespace zunt::schema {

// The layout of the nine tables, kept in the store's user_version. Raise it
// when a table or field changes, so that an older program refuses the store
// instead of misreading it.
inline constexpr int kSchemaVersion = 1;

const TableDef& Games();
const TableDef& GameOptions();
const TableDef& OptionCatalogue();
const TableDef& Races();
const TableDef& Treaties();
const TableDef& Mails();
const TableDef& Wall();
const TableDef& Team();
const TableDef& TeamRoster();

// In the order in which pending edits are stored and tables are closed.
QList<const TableDef*> All();

// CREATE TABLE and CREATE INDEX statements of a table.
QStringList CreateStatements(const TableDef& def);
// The indexes earlier versions made that no read uses any more (a sort
// order's own index on a list read by its game, the lookup by game alone
// beside the one by game and number): each cost every write of a record.
QStringList RetiredIndexes(const TableDef& def);

// Beside the nine tables, the history of the reports' status tables: the
// reports read (one row each, also when it held no table) and one row per
// game, turn and race, the figures as numbers where they are numbers.
inline const QString kStatusReports = QStringLiteral("StatusReports");
inline const QString kStatusHistory = QStringLiteral("StatusHistory");
QStringList StatusHistoryStatements();
// The history kept in an earlier layout (a rowid table with two indexes)
// is dropped and made anew: it is read again from the filed reports on
// first use. The query counts such a table; the statements drop it.
QString StatusHistoryLayoutQuery();
QStringList OldStatusHistoryStatements();

}  // namespace zunt::schema
