#include "ui/pages/page.h"

#include "database/session.h"

namespace zunt {

Page::Page(Session& session, QWidget* parent) : QWidget(parent), s_(session) {
  connect(&s_, &Session::ViewChanged, this, [this] { Show(); });
}

bool Page::Run(const std::function<void()>& body, bool postFirst) { return RunCommand(s_, body, postFirst); }

}  // namespace zunt
