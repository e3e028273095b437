/*
 * Edits a copy of the backup settings: Ask loads the three fields, runs the dialog modally and
 * builds a new BackupSettings from them on OK. Any other way of closing returns nothing, so the
 * caller can tell it from an unchanged OK. The dialogs object is held by reference and must
 * outlive this one.
 */
#include "ui/dialogs/backup_settings_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialogs.h"

namespace zunt {

BackupSettingsDialog::BackupSettingsDialog(Dialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("backupSettingsDialog"));
  setWindowTitle(QStringLiteral("Копии при закрытии"));
  days_ = new QSpinBox;
  days_->setObjectName(QStringLiteral("backupEveryDays"));
  days_->setRange(0, 365);
  // Stands in for the minimum of the range: 0 shows as these words without the suffix, while 7
  // shows as "7 дн.".
  days_->setSpecialValueText(QStringLiteral("не делать"));
  days_->setSuffix(QStringLiteral(" дн."));
  folder_ = new QLineEdit;
  folder_->setObjectName(QStringLiteral("backupFolder"));
  folder_->setMinimumWidth(320);
  auto* choose = new QPushButton(QStringLiteral("Выбрать..."));
  choose->setObjectName(QStringLiteral("backupChooseFolder"));
  connect(choose, &QPushButton::clicked, this, [this] {
    // A cancelled choice returns nothing, and the folder already in the field stays.
    if (const auto folder = dialogs_.ChooseFolder(QStringLiteral("Каталог копий"), folder_->text()))
      folder_->setText(*folder);
  });
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(choose);
  keep_ = new QSpinBox;
  keep_->setObjectName(QStringLiteral("backupKeep"));
  keep_->setRange(1, 999);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Копия при закрытии раз в : "), days_);
  form->addRow(QStringLiteral("Каталог копий : "), folderRow);
  form->addRow(QStringLiteral("Хранить последних копий : "), keep_);
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("backupSettingsOk"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

std::optional<BackupSettings> BackupSettingsDialog::Ask(const BackupSettings& settings) {
  // The spin boxes clamp what they are given: 400 days would show, and come back after OK, as 365,
  // and 0 kept copies as 1.
  days_->setValue(settings.everyDays);
  folder_->setText(settings.folder);
  keep_->setValue(settings.keep);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return BackupSettings{days_->value(), folder_->text().trimmed(), keep_->value()};
}

}  // namespace zunt
