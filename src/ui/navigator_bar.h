#pragma once
// The navigator bar of a grid: first, prior, next, last, insert, delete,
// store, cancel and re-read, each a command of the table.
#include <QToolBar>

namespace zunt {

class Session;
class Table;
class TableGrid;

class NavigatorBar : public QToolBar {
 public:
  // After an insert the grid takes the keyboard with its cell editor open,
  // so what is typed next goes into the new record.
  NavigatorBar(Session& session, Table& table, TableGrid* grid, const QString& name, QWidget* parent = nullptr);
};

}  // namespace zunt
