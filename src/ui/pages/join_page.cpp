#include "ui/pages/join_page.h"

#include <QListWidget>

#include "database/session.h"

namespace zunt {

JoinPage::JoinPage(Session& session, QWidget* parent) : Page(session, parent) {
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("joinList"));
  list_->setToolTip(QStringLiteral("Двойной щелчок - запустить GComm.exe с объединением отчетов"));
  SetContent(list_);
  Show();
}

void JoinPage::Show() {
  if (shown_ == s_.joinList) return;
  shown_ = s_.joinList;
  list_->clear();
  list_->addItems(s_.joinList);
}

}  // namespace zunt
