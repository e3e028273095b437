#pragma once
// A session over the store opened for reading only, beside a running
// window, for the verbs that write nothing to it (the search may have its
// index brought up to date by a session of its own, search_catch_up.h).
#include <memory>

#include "shell/console_seams.h"
#include "app/system_clock.h"
#include "app/workspace.h"

namespace zunt {

class Console;
class Session;

struct ReadingSession {
  ReadingSession(const Workspace& workspace, Console& c);
  ~ReadingSession();
  Workspace workspace;
  ConsoleDialogs dialogs;
  ConsoleDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  std::unique_ptr<Session> session;
};

}  // namespace zunt
