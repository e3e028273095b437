/*
 * Builds and adjusts plain widgets for the windows. Row makes a parentless container that the
 * caller must place, and OnEvent ties a callback to a widget through a filter object.
 */
#include "ui/widget_helpers.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QSplitter>

namespace zunt {
namespace {

class EventHook : public QObject {
 public:
  EventHook(QObject* parent, QEvent::Type type, std::function<void()> call)
      : QObject(parent), type_(type), call_(std::move(call)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) call_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> call_;
};

}  // namespace

void LetScrollAreasShrink(QWidget* widget) {
  // The search goes through nested children too, but finds only those present at the call; areas
  // added later keep their own minimum.
  for (QAbstractScrollArea* area : widget->findChildren<QAbstractScrollArea*>()) area->setMinimumSize(24, 24);
}

void SplitEvenly(QSplitter* splitter) {
  // Sizes before the first layout are weights: the room is shared out so.
  splitter->setSizes({1000, 1000});
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
}

QWidget* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : widgets) layout->addWidget(w);
  if (stretchAtEnd) layout->addStretch();
  return row;
}

void OnEvent(QWidget* widget, QEvent::Type type, std::function<void()> call) {
  // The hook is the widget's child and goes with it; a second call adds another hook beside the
  // first.
  widget->installEventFilter(new EventHook(widget, type, std::move(call)));
}

}  // namespace zunt
