#include "ui/pages/page.h"

#include <QVBoxLayout>

#include "commands/session/session.h"

namespace zunt {

Page::Page(Session& session, QWidget* parent) : QWidget(parent), s_(session) {
  connect(&s_, &Session::ViewChanged, this, [this] { Show(); });
}

void Page::SetContent(QWidget* content) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
}

bool Page::Run(const std::function<void()>& body, bool postFirst) { return RunCommand(s_, body, postFirst); }

}  // namespace zunt
