#pragma once
// A session over a workspace folder with the scripted seams, not started.
#include "app/workspace.h"
#include "commands/session/session.h"
#include "support/fake_clock.h"
#include "support/fake_desktop.h"
#include "support/fake_dialogs.h"

namespace zunt::test {

struct FakeSession {
  explicit FakeSession(const QString& folder) : workspace(folder) {}
  Workspace workspace;
  FakeDialogs dialogs;
  FakeDesktop desktop;
  FakeClock clock;
  FakeLocale locale;
  std::unique_ptr<Session> built = BuildSession(workspace, {dialogs, desktop, clock, locale});
  Session& session = *built;
};

}  // namespace zunt::test
