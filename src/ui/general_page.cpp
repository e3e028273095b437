// The page "Общее" and the status bar.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "database/session.h"
#include "reports/outside_tools.h"
#include "reports/report_forwarding.h"
#include "ui/main_window.h"
#include "ui/table_grid.h"

namespace zunt {
namespace {

// Builds the page of general options and the status bar. The page works in two directions: the
// player's changes go from the widgets to the session, mostly as commands through Run, and
// Session::ViewChanged copies the options back into the widgets. The signals are picked or blocked
// so that this copying back doesn't count as a change by the player. The status bar only gets its
// two labels here, a warning that starts hidden and the clock.
QWidget* Row(QWidget* field, QWidget* button) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(field);
  layout->addWidget(button);
  return row;
}

}  // namespace

// The fields are not filled while the page is built: they stay at the widgets' own defaults until
// the first ViewChanged arrives. An option added here therefore needs both a connection that
// stores it and a line in the ViewChanged handler that shows it.
QWidget* MainWindow::BuildGeneralPage() {
  auto* catalogue = new TableGrid(s_, s_.tables.catalogue,
                                  {{QStringLiteral("CODEOPTION"), QStringLiteral("Код"), true},
                                   {QStringLiteral("NAMEOPTION"), QStringLiteral("Опция"), true}});
  catalogue->onInsert = [this] { Run([this] { s_.tables.catalogue.Insert(); }); };
  catalogue->onDelete = [this] { Run([this] { s_.tables.catalogue.Delete(); }); };
  auto* catalogueBox = new QGroupBox(QStringLiteral("Справочник опций : "));
  (new QVBoxLayout(catalogueBox))->addWidget(catalogue);

  auto* other = new QGroupBox(QStringLiteral("Прочее : "));
  auto* form = new QFormLayout(other);
  clientPath_ = new QLineEdit;
  analyserPath_ = new QLineEdit;
  auto* chooseClient = new QPushButton(QStringLiteral("..."));
  auto* chooseAnalyser = new QPushButton(QStringLiteral("..."));
  form->addRow(QStringLiteral("Полное имя файла  GComm.exe = "), Row(clientPath_, chooseClient));
  clientFollows_ = new QCheckBox(QStringLiteral("Отслеживать местоположение GComm относительно Zunt"));
  form->addRow(clientFollows_);
  form->addRow(QStringLiteral("Полное имя файла  Bry_1.exe = "), Row(analyserPath_, chooseAnalyser));
  analyserFollows_ = new QCheckBox(QStringLiteral("Отслеживать местоположение Bry_1 относительно Zunt"));
  analyserSaves_ = new QCheckBox(QStringLiteral("Сохранять в раздел \"Доп.Информация\""));
  bigGames_ = new QCheckBox(QStringLiteral("Если рас >60  вызывать Bry_2.exe"));
  form->addRow(analyserFollows_);
  form->addRow(analyserSaves_);
  form->addRow(bigGames_);
  ageing_ = new QSpinBox;
  // Set before valueChanged is connected below. A new spin box holds 0, and this range lifts it to
  // 3; with the connection already made, that 3 would be written over the option.
  ageing_->setRange(3, 356);
  ageing_->setToolTip(QStringLiteral("Двойной щелчок - по умолчанию"));
  auto* ageingRow = new QWidget;
  auto* ageingLayout = new QHBoxLayout(ageingRow);
  ageingLayout->setContentsMargins(0, 0, 0, 0);
  ageingLayout->addWidget(new QLabel(QStringLiteral("Удалять устаревшие сообщения из \"Напоминальника\" через  ")));
  ageingLayout->addWidget(ageing_);
  ageingLayout->addWidget(new QLabel(QStringLiteral("дней")));
  ageingLayout->addStretch();
  form->addRow(ageingRow);
  auto* archivers = new QGroupBox(QStringLiteral("Для ОТПРАВКИ отчетов использовать архиватор : "));
  auto* archiverLayout = new QHBoxLayout(archivers);
  arj_ = new QRadioButton(QStringLiteral("ARJ.exe"));
  rar_ = new QRadioButton(QStringLiteral("RAR32.exe"));
  zip_ = new QRadioButton(QStringLiteral("ZIP"));
  // The three buttons share the group box as parent, and Qt keeps radio buttons with one parent
  // exclusive, so no button group is needed.
  archiverLayout->addWidget(arj_);
  archiverLayout->addWidget(rar_);
  archiverLayout->addWidget(zip_);
  form->addRow(archivers);

  // The chosen path isn't put into the line edit here; the edit takes it from the options at the
  // next ViewChanged.
  connect(chooseClient, &QPushButton::clicked, this, [this] { Run([this] { ChooseToolPath(s_, Tool::Client); }); });
  connect(chooseAnalyser, &QPushButton::clicked, this, [this] { Run([this] { ChooseToolPath(s_, Tool::Analyser); }); });
  // Sent on Enter or when the field loses the focus, so a half-typed path isn't stored at each
  // key. A setText from code doesn't send it.
  connect(clientPath_, &QLineEdit::editingFinished, this,
          [this] { Run([this] { SetToolPath(s_, Tool::Client, clientPath_->text()); }, false); });
  connect(analyserPath_, &QLineEdit::editingFinished, this,
          [this] { Run([this] { SetToolPath(s_, Tool::Analyser, analyserPath_->text()); }, false); });
  connect(clientFollows_, &QCheckBox::clicked, this,
          [this](bool on) { Run([this, on] { SetToolFollowsProgram(s_, Tool::Client, on); }, false); });
  connect(analyserFollows_, &QCheckBox::clicked, this,
          [this](bool on) { Run([this, on] { SetToolFollowsProgram(s_, Tool::Analyser, on); }, false); });
  connect(analyserSaves_, &QCheckBox::clicked, this, [this](bool on) { Run([this, on] { SetAnalyserSavesToGame(s_, on); }); });
  connect(bigGames_, &QCheckBox::clicked, this, [this](bool on) { Run([this, on] { SetBigGamesUseBry2(s_, on); }); });
  // Written straight to the options, without Run. Unlike clicked, valueChanged also comes from
  // setValue in code and while typing: entering 45 over a selected value stores 4, then 45.
  connect(ageing_, &QSpinBox::valueChanged, this, [this](int v) { s_.options.reminderAgeing = v; });
  connect(arj_, &QRadioButton::clicked, this, [this] { Run([this] { SetReportArchiver(s_, kArjArchiver); }); });
  connect(rar_, &QRadioButton::clicked, this, [this] { Run([this] { SetReportArchiver(s_, kRarArchiver); }); });
  connect(zip_, &QRadioButton::clicked, this, [this] { Run([this] { SetReportArchiver(s_, kZipArchiver); }); });
  // The options are the source here and the widgets follow. For the archiver, ZIP and RAR are
  // tested by name, and whatever other value is stored selects ARJ.
  connect(&s_, &Session::ViewChanged, this, [this] {
    const ProgramOptions& o = s_.options;
    // The blocker matters most for the spin box, whose setValue would otherwise write back to the
    // options. The radio buttons need none, as setChecked doesn't send clicked.
    QSignalBlocker a(clientFollows_), b(analyserFollows_), c(analyserSaves_), d(bigGames_), e(ageing_);
    // A field with the focus is left alone, so a refresh can't wipe out a path being typed.
    if (!clientPath_->hasFocus()) clientPath_->setText(o.clientPath);
    if (!analyserPath_->hasFocus()) analyserPath_->setText(o.analyserPath);
    clientFollows_->setChecked(o.clientFollowsProgram);
    analyserFollows_->setChecked(o.analyserFollowsProgram);
    analyserSaves_->setChecked(o.analyserSavesToGame);
    bigGames_->setChecked(o.bigGamesUseBry2);
    ageing_->setValue(o.reminderAgeing);
    (o.reportArchiver == kZipArchiver ? zip_ : o.reportArchiver == kRarArchiver ? rar_ : arj_)->setChecked(true);
  });

  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(catalogueBox);
  // The stretch of 1 against the catalogue's 0 gives the spare width to the options.
  layout->addWidget(other, 1);
  return page;
}

void MainWindow::BuildStatusBar() {
  warning_ = new QLabel(QStringLiteral("НЕТ приказа за этот ход !!!"));
  warning_->setObjectName(QStringLiteral("noOrderWarning"));
  warning_->setStyleSheet(QStringLiteral("QLabel { background: red; color: yellow; font-weight: bold; }"));
  // Hidden before it is added: the status bar shows an added widget unless it was hidden
  // explicitly.
  warning_->hide();
  clockLabel_ = new QLabel;
  statusBar()->addWidget(warning_);
  statusBar()->addPermanentWidget(clockLabel_);
}

}  // namespace zunt
