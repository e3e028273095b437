#pragma once
// The nine tables: their fields in field order and their indexes.
#include "database/table_def.h"

namespace zunt::schema {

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

}  // namespace zunt::schema
