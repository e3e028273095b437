/*
 * Creates the session and installs its table rules; the game rules keep a reference to it, so its
 * address must last.
 */
#include "commands/session/session.h"
#include "commands/session/table_rules.h"

namespace zunt {

std::unique_ptr<Session> BuildSession(const Workspace& workspace, Session::Seams seams) {
  std::unique_ptr<Session> session(new Session(workspace, seams));
  InstallGameRules(*session);
  InstallRaceRules(*session);
  InstallOptionRules(*session);
  InstallMailRules(*session);
  return session;
}

}  // namespace zunt
