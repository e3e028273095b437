#pragma once
// "Копии при закрытии": how often the workspace is copied at close, into
// which folder, and how many of those copies are kept.
#include <QDialog>
#include <optional>

#include "commands/backup/backup_commands.h"

class QLineEdit;
class QSpinBox;

namespace zunt {

class Dialogs;

class BackupSettingsDialog : public QDialog {
 public:
  // The folder is chosen through the dialogs.
  BackupSettingsDialog(Dialogs& dialogs, QWidget* parent = nullptr);
  // Shows the settings modally; what they hold when closed with OK.
  std::optional<BackupSettings> Ask(const BackupSettings& settings);

 private:
  Dialogs& dialogs_;
  QSpinBox* days_;
  QLineEdit* folder_;
  QSpinBox* keep_;
};

}  // namespace zunt
