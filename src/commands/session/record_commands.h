#pragma once
// The commands on a table's current record that are more than a cursor
// move: a grid's navigator bar deleting it, an editor storing what is typed.

namespace zunt {

class Session;
class Table;

// Deletes the current record after the player agrees; nothing on an empty
// list.
void DeleteRecordAsked(Session& session, Table& table);

// Stores the record being typed into, so a crash loses nothing typed; a
// record nothing was set in stays as it is (a new one is not dropped). A
// refusal of the table's rules leaves the record in editing, unsaid: the
// next command that stores it says it, not the pause in typing.
void SaveTypedRecord(Table& table);

}  // namespace zunt
