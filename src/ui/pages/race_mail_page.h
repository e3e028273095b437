#pragma once
// The race page "Почта": the letters with the selected race.
#include <optional>

#include "commands/session/session.h"
#include "ui/pages/page.h"

class QCheckBox;
class QComboBox;
class QSplitter;

namespace zunt {

class CipherDialog;
class TableGrid;

class RaceMailPage : public Page {
 public:
  explicit RaceMailPage(Session& session, QWidget* parent = nullptr);
  QSplitter* Splitter() const { return split_; }

 protected:
  void Show() override;

 private:
  QSplitter* split_;
  TableGrid* grid_;
  QCheckBox* filter_;
  QComboBox* sort_;
  CipherDialog* cipher_ = nullptr;  // made when first opened
  std::optional<MailView> shown_;
};

}  // namespace zunt
