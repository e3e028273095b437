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

// Writes the sixteen settings the client works best with for this program.
// Nothing happens when the game or race name is empty.
void AutoConfigureClient(const Workspace& workspace, const QString& game, const QString& race);

}  // namespace zunt
