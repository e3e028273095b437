#pragma once
// The page "Общее": the option catalogue "Справочник опций : " and the box
// "Прочее : " with the outside tools, the reminder ageing, the desktop
// notifications and the archiver.
#include <optional>

#include "app/program_options.h"
#include "ui/pages/page.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace zunt {

class TableGrid;
class TypedSpinBox;

class GeneralPage : public Page {
 public:
  explicit GeneralPage(Session& session, QWidget* parent = nullptr);

 protected:
  void Show() override;

 private:
  TableGrid* catalogue_;
  QLineEdit* clientPath_;
  QLineEdit* analyserPath_;
  QCheckBox* clientFollows_;
  QCheckBox* analyserFollows_;
  QCheckBox* analyserSaves_;
  QCheckBox* bigGames_;
  TypedSpinBox* ageing_;
  QCheckBox* notify_;
  QCheckBox* bulletins_;
  QRadioButton* arj_;
  QRadioButton* rar_;
  QRadioButton* zip_;
  std::optional<ProgramOptions> shown_;
};

}  // namespace zunt
