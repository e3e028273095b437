#pragma once
// The about box "About".
#include <QDialog>

namespace zunt {

class AboutBox : public QDialog {
 public:
  explicit AboutBox(QWidget* parent = nullptr);
};

}  // namespace zunt
