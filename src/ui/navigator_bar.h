#pragma once
// The navigator bar of a grid: first, prior, next, last, insert, delete,
// store, cancel and re-read, each a command of the table.
#include <QToolBar>

namespace zunt {

class Session;
class Table;

class NavigatorBar : public QToolBar {
 public:
  NavigatorBar(Session& session, Table& table, const QString& name, QWidget* parent = nullptr);
};

}  // namespace zunt
