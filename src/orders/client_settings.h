#pragma once
// The outside game client's settings file "GComm.ini" of a race.
#include <QString>

namespace zunt {

class Workspace;

QString ClientSettingsFile(const Workspace& workspace, const QString& game, const QString& race);

// The race's password as the client knows it, trimmed; empty when absent.
QString ReadClientPassword(const Workspace& workspace, const QString& game, const QString& race);
void WriteClientPassword(const Workspace& workspace, const QString& game, const QString& race,
                         const QString& password);

// A path as the client must be given it: a Windows client (its path ends in
// ".exe", started through wine) sees the files on wine's drive Z:, so it
// gets "Z:" + the path with backslashes; a native client the path itself.
QString PathForClient(const QString& path, const QString& clientProgram);

// "OrderDirectory" in section "Game": the race's order folder, with its
// trailing separator, as the client sees it.
void WriteClientOrderDirectory(const Workspace& workspace, const QString& game, const QString& race,
                               const QString& clientProgram);

// Writes the sixteen settings the client works best with for this program.
// Nothing happens when the game or race name is empty.
void AutoConfigureClient(const Workspace& workspace, const QString& game, const QString& race);

// The client's note on another race: "colour,comment" in section "Races".
struct ClientRaceNote {
  QString colour;   // "clYellow" unless the player chose another
  QString comment;
};
// The note proposed for a treaty partner from the entry there now and the
// treaty's last turn: the comment gains " по " + turn + "-й".
ClientRaceNote ProposedClientNote(const QString& entry, const QString& lastTurn);
// The partner's entry in the client's file of the race, and its writing
// (every other key of the file kept as it was).
QString ReadClientRaceNote(const Workspace& workspace, const QString& game, const QString& race, const QString& other);
void WriteClientRaceNote(const Workspace& workspace, const QString& game, const QString& race, const QString& other,
                         const ClientRaceNote& note);

}  // namespace zunt
