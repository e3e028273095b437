#pragma once
// The game archive: everything known about the selected game as text files
// in its folder, written before a game is deleted and on request.

namespace zunt {

class Session;

void ArchiveGame(Session& session);
// "Сохранить инфу по игре"
void SaveGameInfo(Session& session);

}  // namespace zunt
