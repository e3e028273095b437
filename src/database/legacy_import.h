#pragma once
// Taking over the dBASE tables of an older installation, once.
#include <QString>

namespace zunt {

class Store;

// True when the folder holds games.DBF (in any letter case).
bool HasLegacyTables(const QString& folder);

// Copies every record of the old tables found in the folder into the store,
// in one transaction; the old files are only read. Throws on failure, with
// nothing imported.
void ImportLegacyTables(Store& store, const QString& folder);

}  // namespace zunt
