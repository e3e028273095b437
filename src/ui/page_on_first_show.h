#pragma once
// A notebook page made when it is first shown.
#include <QWidget>
#include <functional>

namespace zunt {

// Stands in a notebook for a page the start need not make: most starts show
// two or three of the game notebook's eight pages. The page is made when
// this is first shown, and fills it.
class PageOnFirstShow : public QWidget {
  Q_OBJECT

 public:
  explicit PageOnFirstShow(std::function<QWidget*()> make, QWidget* parent = nullptr);
  // The page, made now if it was not yet.
  QWidget* Page();
  // The page if it was made, else nothing.
  QWidget* Made() const { return page_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::function<QWidget*()> make_;
  QWidget* page_ = nullptr;
};

}  // namespace zunt
