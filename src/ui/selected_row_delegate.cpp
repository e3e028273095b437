/*
 * Draws a selected row cell by cell, each cell working out its own part of the row's frame. paint
 * lays down the tint first, lets the base class draw the cell as if it were not selected, and puts
 * the frame on last, since a cell's own background would otherwise cover it.
 */
#include "ui/selected_row_delegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

namespace zunt {
namespace {

constexpr int kFrameWidth = 2;
constexpr double kTintShare = 0.3;

// Adding 0.5 before the cut to int rounds to the nearest: 200 and 100 at share 0.3 give 170.5,
// stored as 170.
QColor Mixed(const QColor& base, const QColor& over, double share) {
  const auto mix = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
  return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()), mix(base.blue(), over.blue()));
}

// Whether a shown column stands before (step -1) or after (step 1) this one.
bool ShownColumnBeside(const QHeaderView* header, int logical, int step) {
  // Walks the visual order, because a moved header section keeps its logical number while its
  // neighbours on screen change.
  for (int v = header->visualIndex(logical) + step; v >= 0 && v < header->count(); v += step)
    if (!header->isSectionHidden(header->logicalIndex(v))) return true;
  return false;
}

}  // namespace

QColor SelectedRowDelegate::Tint(const QPalette& palette, QPalette::ColorGroup group) {
  return Mixed(palette.color(group, QPalette::Base), palette.color(group, QPalette::Highlight), kTintShare);
}

void SelectedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (!(option.state & QStyle::State_Selected)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  // A cell with a colour of its own paints it over the tint.
  if (!index.data(Qt::BackgroundRole).isValid()) painter->fillRect(option.rect, Tint(option.palette, group));
  // The style's focus mark would veil the colours: the current cell gets a
  // thin line of its own inside the frame.
  QStyleOptionViewItem cell(option);
  cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
  QStyledItemDelegate::paint(painter, cell, index);

  const QRect r = option.rect;
  const QColor frame = option.palette.color(group, QPalette::Highlight);
  if (option.state & QStyle::State_HasFocus) {
    painter->save();
    painter->setPen(QPen(frame, 1, Qt::DotLine));
    // Leaves one pixel free inside the frame. In a cell 100 wide from 0, the frame's sides cover
    // 0-1 and 98-99 and this line stands at 3 and 96, as drawRect reaches one pixel past the
    // rectangle's width.
    painter->drawRect(r.adjusted(kFrameWidth + 1, kFrameWidth + 1, -kFrameWidth - 2, -kFrameWidth - 2));
    painter->restore();
  }
  painter->fillRect(QRect(r.left(), r.top(), r.width(), kFrameWidth), frame);
  // QRect's bottom() is top + height - 1, hence the + 1: for a height of 20 from 0 the bar starts
  // at 18.
  painter->fillRect(QRect(r.left(), r.bottom() - kFrameWidth + 1, r.width(), kFrameWidth), frame);
  const auto* view = qobject_cast<const QTableView*>(option.widget);
  const QHeaderView* header = view ? view->horizontalHeader() : nullptr;
  // Only the outermost shown columns close the frame; without a table header to ask, the cell
  // draws both its sides.
  if (!header || !ShownColumnBeside(header, index.column(), -1))
    painter->fillRect(QRect(r.left(), r.top(), kFrameWidth, r.height()), frame);
  if (!header || !ShownColumnBeside(header, index.column(), 1))
    painter->fillRect(QRect(r.right() - kFrameWidth + 1, r.top(), kFrameWidth, r.height()), frame);
}

}  // namespace zunt
