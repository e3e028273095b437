#pragma once
// A session over a workspace folder with the scripted seams, not started.
#include "app/workspace.h"
#include "database/session.h"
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
  Session session{workspace, {dialogs, desktop, clock, locale}};
};

}  // namespace zunt::test
