#pragma once
// The turns lists an import killed before it wrote them, mended at start.

namespace zunt {

class Session;

// For every game an unfinished import noted: each race folder's turns list
// gets the turns of the reports filed there, and the note goes. A list that
// cannot be written is shown in an error box and its note kept for the next
// start.
void MendPendingTurnLists(Session& session);

}  // namespace zunt
