/*
 * Shows the import folder and the archive store side by side and turns menu items, buttons and
 * options into calls on the ImportBuffer. The lists are only a picture of the folders: after a
 * deletion, an unpacking or a change of mask, Reread fills both anew. Options go into the buffer
 * as soon as they change, so Cancel does not take them back. The session and the buffer are held
 * by reference and must outlive the dialog.
 */
#include "ui/dialogs/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/session/session.h"
#include "commands/reports/import_buffer.h"
#include "ui/command_signals.h"
#include "ui/menu_items.h"
#include "ui/widget_helpers.h"

namespace zunt {
namespace {

// Empty when no row is current, as in an empty list.
QString Selected(const QListWidget* list) {
  return list->currentItem() ? list->currentItem()->text() : QString();
}

}  // namespace

ImportDialog::ImportDialog(Session& session, ImportBuffer& buffer, QWidget* parent)
    : QDialog(parent), s_(session), buffer_(buffer) {
  setObjectName(QStringLiteral("TDlgImport"));
  setWindowTitle(QStringLiteral("Буфер импорта"));
  message_ = new QLabel;
  message_->setAlignment(Qt::AlignCenter);
  message_->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));

  importList_ = new QListWidget;
  importList_->setObjectName(QStringLiteral("importList"));
  importList_->setToolTip(QStringLiteral("Буфер Импорта"));
  // The menu is built once; its handlers look up the current row when an item is triggered, not
  // now.
  const QList<QAction*> importActions = AddMenuItems(
      AttachMenu(importList_, QStringLiteral("importMenu")), s_,
      {{QStringLiteral("deleteImportFile"), QStringLiteral("Удалить ЭТОТ файл"),
        [this](Session&) { buffer_.DeleteImportFile(Selected(importList_)); }},
       {QStringLiteral("deleteZipFilesFromImport"), QStringLiteral("Удалить *.zip"),
        [this](Session&) { buffer_.DeleteZipFilesFromImport(); }},
       {QStringLiteral("deleteAllImportFiles"), QStringLiteral("Удалить ВСЕ"),
        [this](Session&) { buffer_.DeleteAllImportFiles(); }}});

  zipList_ = new QListWidget;
  zipList_->setObjectName(QStringLiteral("zipList"));
  zipList_->setToolTip(QStringLiteral("Архив для ZIP-файлов"));
  const QList<QAction*> zipActions = AddMenuItems(
      AttachMenu(zipList_, QStringLiteral("zipMenu")), s_,
      {{QStringLiteral("deleteArchiveFile"), QStringLiteral("Удалить этот файл"),
        [this](Session&) { buffer_.DeleteArchiveFile(Selected(zipList_)); }},
       {QStringLiteral("deleteAllArchives"), QStringLiteral("Удалить ВСЕ их архива ZIP-файлов"),
        [this](Session&) { buffer_.DeleteAllArchives(); }}});
  // Every deletion ends by showing both folders anew.
  for (QAction* action : importActions + zipActions) connect(action, &QAction::triggered, this, &ImportDialog::Reread);

  unpack_ = new QCheckBox(QStringLiteral("Раз`архивировать"));
  unpack_->setToolTip(QStringLiteral("ZIP- и RAR-архивы и письма с отчетами программа распаковывает сама, "
                                     "ARJ-архивы - программой arj (пакет arj)"));
  // Set before the connection below, so loading the buffer's value does not write it back.
  unpack_->setChecked(buffer_.unpack);
  connect(unpack_, &QCheckBox::toggled, this, [this](bool on) { buffer_.unpack = on; });
  moveToZip_ = new QCheckBox(QStringLiteral("После раз`архивации архивы переносить в каталог !ZIP"));
  moveToZip_->setToolTip(QStringLiteral("ZIP-архивы удаляются в любом случае, но если этот пункт отмечен, то "
                                        "программа может их \"перенести\""));
  moveToZip_->setChecked(buffer_.moveToZip);
  connect(moveToZip_, &QCheckBox::toggled, this, [this](bool on) { buffer_.moveToZip = on; });
  mask_ = new QComboBox;
  // The buffer remembers the choice as a position in Masks(), so the box has to hold the masks in
  // that same order.
  for (const auto& [label, mask] : ImportBuffer::Masks()) mask_->addItem(label, mask);
  // Set before connecting: otherwise showing the stored mask could already call Reread while the
  // dialog is being built.
  mask_->setCurrentIndex(buffer_.maskIndex);
  connect(mask_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Stored before Reread, so the buffer holds the new choice when it is asked for its files.
    buffer_.maskIndex = i;
    Reread();
  });
  auto* options = new QWidget;
  auto* optionsLayout = new QVBoxLayout(options);
  optionsLayout->addWidget(unpack_);
  optionsLayout->addWidget(moveToZip_);
  auto* maskRow = new QHBoxLayout;
  maskRow->addWidget(new QLabel(QStringLiteral("Маска отчетов : ")));
  maskRow->addWidget(mask_);
  optionsLayout->addLayout(maskRow);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // The action role makes the box emit neither accepted nor rejected for this button, so the
  // dialog stays open and the unpacked files can be seen in the lists.
  QPushButton* unpackButton = buttons->addButton(QStringLiteral("Раз`архивировать"), QDialogButtonBox::ActionRole);
  unpackButton->setObjectName(QStringLiteral("unpackButton"));
  unpackButton->setToolTip(QStringLiteral("Выполнить раз`архивацию по списку файлов в импорте"));
  // The last argument is postFirst: unpacking runs without posting the pending edits before it.
  OnSignal(s_, this, unpackButton, &QPushButton::clicked, [this](Session&) { buffer_.Unpack(); }, false);
  // Has to be connected after the command, because Qt calls the slots of a signal in the order of
  // their connection; the other way round the lists would show the folders as they were before
  // unpacking.
  connect(unpackButton, &QPushButton::clicked, this, &ImportDialog::Reread);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* lists = new QHBoxLayout;
  lists->addWidget(Box(QStringLiteral("Импорт : "), importList_));
  lists->addWidget(Box(QStringLiteral("Архив ZIP-файлов : "), zipList_));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message_);
  layout->addLayout(lists);
  layout->addWidget(Box(QStringLiteral("Варианты : "), options));
  layout->addWidget(buttons);
  resize(640, 480);
}

void ImportDialog::Reread() {
  // Clearing also drops the current row, so a file chosen before does not stay chosen.
  importList_->clear();
  importList_->addItems(buffer_.ImportFiles());
  zipList_->clear();
  zipList_->addItems(buffer_.ZipFiles());
}

bool ImportDialog::Show(const QString& message) {
  message_->setText(message);
  // The constructor leaves both lists empty, and the folders may have changed since the dialog was
  // last shown.
  Reread();
  return exec() == QDialog::Accepted;
}

}  // namespace zunt
