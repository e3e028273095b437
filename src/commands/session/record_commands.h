#pragma once
// The commands of a grid's navigator bar that are more than a cursor move.

namespace zunt {

class Session;
class Table;

// Deletes the current record after the player agrees; nothing on an empty
// list.
void DeleteRecordAsked(Session& session, Table& table);

}  // namespace zunt
