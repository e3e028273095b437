#pragma once
// The rules each table runs whenever a record is inserted, stored, deleted
// or scrolled to, whatever command causes it. BuildSession installs them.

namespace zunt {

class Session;

void InstallGameRules(Session& session);
void InstallRaceRules(Session& session);
void InstallOptionRules(Session& session);
void InstallMailRules(Session& session);

}  // namespace zunt
