// The main menu and the about box.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/shell/layout_settings.h"
#include "database/maintenance.h"
#include "database/session.h"
#include "reports/report_import.h"
#include "ui/import_dialog.h"
#include "ui/main_window.h"

namespace zunt {

// Builds the menu bar and the about box. The entries that do something run their command through
// Run when chosen, and commands that need the window's help get it as a callback or are followed
// by calls to the window's own methods.
void MainWindow::BuildMenus() {
  QMenu* reports = menuBar()->addMenu(QStringLiteral("Отчеты"));
  QAction* import = reports->addAction(QStringLiteral("Импорт Отчетов"));
  import->setObjectName(QStringLiteral("importReports"));
  connect(import, &QAction::triggered, this, [this] {
    // The import command asks its questions through this callback, which returns the dialog's
    // answer. The dialog is looked up only when the callback runs, so it may be made after the
    // menus but must exist by then.
    Run([this] { ImportReports(s_, [this](const QString& message) { return importDialog_->Show(message); }); });
  });

  QMenu* service = menuBar()->addMenu(QStringLiteral("Сервис"));
  service->addAction(QStringLiteral("Настройки внешнего вида программы - по умолчанию"), this, [this] {
    Run([this] {
      // The reset comes first, so that the sizes read from the same file and applied next are
      // those left by the reset.
      ResetLayout(s_.workspace.ProgramSettingsFile());
      ApplyLayoutSizes(ReadLayout(s_.workspace.ProgramSettingsFile()));
    });
  });
  service->addSeparator();
  service->addAction(QStringLiteral("Когда ближайшие игры"))->setEnabled(false);
  service->addAction(QStringLiteral("Упаковка и РеИндексация Базы Данных"), this, [this] {
    Run([this] { PackAndReindex(s_); });
  });
  service->addSeparator();
  service->addSeparator();
  service->addAction(QStringLiteral("Удалить ВСЕ из Базы Данных"), this, [this] { Run([this] { DeleteEverything(s_); }); });

  menuBar()->addAction(QStringLiteral("?"), this, [this] { Run([this] { ShowAbout(); }); });
}

// The box lives on the stack and exec waits until it is closed; its layout's widgets are its
// children and go with it.
void MainWindow::ShowAbout() {
  // Override cursors form a stack, so this one needs exactly one restoreOverrideCursor after exec,
  // which uncovers the cursor set before.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  QDialog box(this);
  box.setObjectName(QStringLiteral("TAboutBox"));
  box.setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(QStringLiteral("Zunt.exe")));
  layout->addWidget(new QLabel(QStringLiteral("Galaxy PLUS")));
  layout->addWidget(new QLabel(QStringLiteral("Версия : 1.20  (06.04.2002)")));
  auto* text = new QPlainTextEdit;
  text->setReadOnly(true);
  text->setPlainText(QStringLiteral("Программа предназначена для тех, \nкто много играет в Galaxy PLUS\n"
                                    "(на Саргоне или МСК).\nОчень может быть, что она им будет полезна."));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons);
  box.exec();
  QApplication::restoreOverrideCursor();
}

}  // namespace zunt
