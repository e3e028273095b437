#pragma once
// The pop-up menu and the number-cell colours shared by the wall and team
// message grids.
#include <QString>

#include "commands/correspondence/message_commands.h"

namespace zunt {

class Session;
class TableGrid;

void AttachMessageMenu(TableGrid* grid, Session& session, Channel channel, const QString& menuName);
// The number of an incoming message: aqua on blue.
void PaintIncomingNumbers(TableGrid* grid, Session& session, Channel channel);

}  // namespace zunt
