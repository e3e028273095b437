#pragma once
// A tab widget that repaints itself only when its own layout changed.
#include <QSize>
#include <QTabWidget>

namespace zunt {

// Showing another page of a notebook asks every notebook around it to lay
// itself out again; a plain QTabWidget then repaints all of itself, so a
// page opened in the race notebook repainted the whole window. This one
// lays out and repaints only when its size, its tab bar or its corner
// widgets changed, and otherwise just passes the request on to its parent.
class Notebook : public QTabWidget {
 public:
  explicit Notebook(QWidget* parent = nullptr) : QTabWidget(parent) {}

 protected:
  bool event(QEvent* event) override;

 private:
  struct Frame {
    QSize size, tabBar, leftCorner, rightCorner;
    bool tabBarShown = false;
    bool operator==(const Frame&) const = default;
  };
  Frame Current() const;
  Frame laidOut_;
  bool hasLaidOut_ = false;
};

}  // namespace zunt
