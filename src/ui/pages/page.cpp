/*
 * Re-shows a page when the session reports a change of a kind the page named, and lays out the
 * page's one content widget.
 */
#include "ui/pages/page.h"

#include <QVBoxLayout>

#include "commands/session/session.h"

namespace zunt {

Page::Page(Session& session, Changes shows, QWidget* parent) : QWidget(parent), s_(session) {
  // Without kinds no connection is made, so Show() runs only where the page itself calls it.
  if (!shows) return;
  connect(&s_, &Session::ViewChanged, this, [this, shows](Changes what) {
    if (!(what & shows)) return;
    ++reReads_;
    Show();
  });
}

void Page::SetContent(QWidget* content) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(content);
}

bool Page::Run(const std::function<void()>& body, bool postFirst) { return RunCommand(s_, body, postFirst); }

}  // namespace zunt
