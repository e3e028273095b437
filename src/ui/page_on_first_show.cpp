#include "ui/page_on_first_show.h"

#include <QVBoxLayout>

#include "ui/menu_items.h"
#include "ui/widget_helpers.h"

namespace zunt {

PageOnFirstShow::PageOnFirstShow(std::function<QWidget*()> make, QWidget* parent)
    : QWidget(parent), make_(std::move(make)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

QWidget* PageOnFirstShow::Page() {
  if (page_) return page_;
  page_ = make_();
  make_ = nullptr;
  LetScrollAreasShrink(page_);
  layout()->addWidget(page_);
  // Its window-wide shortcuts, as the window gave the others theirs.
  AttachWindowWideShortcuts(*window());
  // Shown with this one, not an event later.
  if (isVisible()) page_->show();
  return page_;
}

void PageOnFirstShow::showEvent(QShowEvent* event) {
  Page();
  QWidget::showEvent(event);
}

}  // namespace zunt
