#pragma once
// Paints a grid's selected row without hiding what its cells mean: each
// cell keeps its own colours (the warnings of coming turns and ending
// treaties), cells without one take a light tint of the selection colour,
// and a frame in the selection colour goes round the row.
#include <QStyledItemDelegate>

namespace zunt {

class SelectedRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The selection colour mixed into the cell's base colour.
  static QColor Tint(const QPalette& palette, QPalette::ColorGroup group);
};

}  // namespace zunt
