#pragma once
// Small pieces the windows are built from.
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>

namespace zunt {

// A titled group holding one widget.
inline QGroupBox* Box(const QString& title, QWidget* content) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(content);
  return box;
}

// Widgets one above the other, without margins.
inline QWidget* Column(std::initializer_list<QWidget*> widgets) {
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* x : widgets) layout->addWidget(x);
  return w;
}

// A pop-up menu of a list or grid, owned by it, shown at the mouse.
inline QMenu* AttachMenu(QAbstractScrollArea* view, const QString& objectName = {}) {
  auto* menu = new QMenu(view);
  menu->setObjectName(objectName);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                   [view, menu](const QPoint& p) { menu->popup(view->viewport()->mapToGlobal(p)); });
  return menu;
}

}  // namespace zunt
