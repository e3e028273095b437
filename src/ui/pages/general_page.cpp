/*
 * Lets the user edit the option catalogue and the program's options. Each widget sends its change
 * to the session as a command, and Show copies s_.options back into the widgets, so what is on
 * screen is what the session took and not merely what was typed. shown_ holds the options last
 * copied, which lets Show return early when nothing differs. The constructor calls Show last, when
 * all the widgets it fills exist.
 */
#include "ui/pages/general_page.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "database/fields.h"
#include "commands/session/session.h"
#include "commands/reports/outside_tools.h"
#include "commands/reports/report_forwarding.h"
#include "commands/reports/report_import.h"
#include "commands/schedule/reminder_commands.h"
#include "schedule/reminders.h"
#include "ui/table_grid.h"
#include "ui/typed_spin_box.h"
#include "ui/widget_helpers.h"

namespace zunt {

GeneralPage::GeneralPage(Session& session, QWidget* parent) : Page(session, Change::Options, parent) {
  using namespace fields;
  catalogue_ = new TableGrid(s_, s_.tables.catalogue, {{kCodeOption, true}, {kNameOption, true}});
  catalogue_->setObjectName(QStringLiteral("catalogueGrid"));
  // BeginTyping waits for Run to return true: without a new record it would open an editor on
  // whatever row is current.
  catalogue_->onInsert = [this] {
    if (Run([this] { s_.tables.catalogue.Insert(); })) catalogue_->BeginTyping();
  };
  catalogue_->onDelete = Call([](Session& s) { s.tables.catalogue.Delete(); });

  clientPath_ = new QLineEdit;
  clientPath_->setObjectName(QStringLiteral("clientPath"));
  analyserPath_ = new QLineEdit;
  analyserPath_->setObjectName(QStringLiteral("analyserPath"));
  auto* chooseClient = new QPushButton(QStringLiteral("..."));
  auto* chooseAnalyser = new QPushButton(QStringLiteral("..."));
  clientFollows_ = new QCheckBox(QStringLiteral("Отслеживать местоположение GComm относительно Zunt"));
  analyserFollows_ = new QCheckBox(QStringLiteral("Отслеживать местоположение Bry_1 относительно Zunt"));
  analyserSaves_ = new QCheckBox(QStringLiteral("Сохранять в раздел \"Доп.Информация\""));
  bigGames_ = new QCheckBox(QStringLiteral("Если рас >60  вызывать Bry_2.exe"));
  ageing_ = new TypedSpinBox(3, 356);
  ageing_->setObjectName(QStringLiteral("reminderAgeing"));
  ageing_->setToolTip(QStringLiteral("Двойной щелчок - по умолчанию"));
  bulletins_ = new QCheckBox(QStringLiteral("Искать строку отчета после бюллетеня"));
  bulletins_->setObjectName(QStringLiteral("skipBulletins"));
  notify_ = new QCheckBox(QStringLiteral("Уведомления рабочего стола"));
  notify_->setObjectName(QStringLiteral("desktopNotify"));
  arj_ = new QRadioButton(QStringLiteral("ARJ.exe"));
  rar_ = new QRadioButton(QStringLiteral("RAR32.exe"));
  zip_ = new QRadioButton(QStringLiteral("ZIP"));
  auto* archivers = new QGroupBox(QStringLiteral("Для ОТПРАВКИ отчетов использовать архиватор : "));
  auto* archiverLayout = new QHBoxLayout(archivers);
  // The buttons become children of the group box, and Qt lets only one radio button of a parent be
  // checked at a time. Checking one in Show therefore clears the other two.
  for (QRadioButton* b : {arj_, rar_, zip_}) archiverLayout->addWidget(b);

  auto* other = new QGroupBox(QStringLiteral("Прочее : "));
  auto* form = new QFormLayout(other);
  form->addRow(QStringLiteral("Полное имя файла  GComm.exe = "), Row({clientPath_, chooseClient}));
  form->addRow(clientFollows_);
  form->addRow(QStringLiteral("Полное имя файла  Bry_1.exe = "), Row({analyserPath_, chooseAnalyser}));
  form->addRow(analyserFollows_);
  form->addRow(analyserSaves_);
  form->addRow(bigGames_);
  form->addRow(Row({new QLabel(QStringLiteral("Удалять устаревшие сообщения из \"Напоминальника\" через  ")), ageing_,
                    new QLabel(QStringLiteral("дней"))},
                   true));
  form->addRow(notify_);
  form->addRow(bulletins_);
  form->addRow(archivers);

  // The client's and the analyser's rows work alike.
  const struct {
    Tool tool;
    QPushButton* choose;
    QLineEdit* path;
    QCheckBox* follows;
  } tools[] = {{Tool::Client, chooseClient, clientPath_, clientFollows_},
               {Tool::Analyser, chooseAnalyser, analyserPath_, analyserFollows_}};
  // Each pass wires one tool's button, path and check box to the same three commands. The handlers
  // run long after the loop, so they capture the tool and the path pointer by value; the array
  // itself is gone when the constructor returns.
  for (const auto& [tool, choose, path, follows] : tools) {
    On(choose, &QPushButton::clicked, [tool](Session& s) { ChooseToolPath(s, tool); });
    On(path, &QLineEdit::editingFinished, [tool, path](Session& s) { SetToolPath(s, tool, path->text()); }, false);
    On(follows, &QCheckBox::clicked, [tool](Session& s, bool on) { SetToolFollowsProgram(s, tool, on); }, false);
  }
  On(analyserSaves_, &QCheckBox::clicked, SetAnalyserSavesToGame);
  On(bigGames_, &QCheckBox::clicked, SetBigGamesUseBry2);
  // The field is set here directly because Show leaves it alone while it has the focus, and
  // pressing Enter finishes the edit without moving the focus away. The value is read back from
  // the options after the command, not taken from the text.
  connect(ageing_, &TypedSpinBox::editingFinished, this,
          [this] {
            Run([this] { SetReminderAgeing(s_, AgeingLimitOfText(ageing_->Text())); }, false);
            // The value as taken, also when it did not change ("abc" shows 90).
            ageing_->SetValue(s_.options.reminderAgeing);
          });
  // A double click leaves the focus in the field, so here too Show would pass it over and the
  // default has to be written into it by hand.
  connect(ageing_, &TypedSpinBox::DoubleClicked, this,
          [this] {
            Run([this] { SetReminderAgeing(s_, kDefaultAgeingLimit); }, false);
            ageing_->SetValue(s_.options.reminderAgeing);
          });
  On(bulletins_, &QCheckBox::clicked, SetSkipBulletins);
  On(notify_, &QCheckBox::clicked, SetDesktopNotify);
  // The archiver is captured by value, a separate constant for each button. The same three
  // constants are compared in Show, so a new archiver needs a button, an entry here and a branch
  // there.
  for (const auto& [button, archiver] : {std::pair{arj_, kArjArchiver}, {rar_, kRarArchiver}, {zip_, kZipArchiver}})
    On(button, &QRadioButton::clicked, [archiver](Session& s) { SetReportArchiver(s, archiver); });

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(Box(QStringLiteral("Справочник опций : "), catalogue_));
  // The stretch of 1 against the catalogue's 0 gives the spare width to this box, where the long
  // paths are.
  layout->addWidget(other, 1);
  Show();
}

// Copies the options into the widgets. The archiver is chosen by elimination: kZipArchiver checks
// zip_, kRarArchiver checks rar_, and any other value checks arj_, so one button is checked
// whatever the option holds.
void GeneralPage::Show() {
  // An empty shown_ equals no options, so the first call fills the widgets. Later the whole
  // structure is compared, and one changed option refreshes them all.
  if (shown_ == s_.options) return;
  shown_ = s_.options;
  const ProgramOptions& o = s_.options;
  // The blockers last until the function returns, so filling these widgets sends no command back
  // to the session. The path edits need none, since setText does not emit editingFinished.
  QSignalBlocker a(clientFollows_), b(analyserFollows_), c(analyserSaves_), d(bigGames_), e(ageing_), f(notify_), g(bulletins_);
  // A path being typed is not overwritten when some other option changes meanwhile; the analyser's
  // path and the ageing follow the same rule.
  if (!clientPath_->hasFocus()) clientPath_->setText(o.clientPath);
  if (!analyserPath_->hasFocus()) analyserPath_->setText(o.analyserPath);
  clientFollows_->setChecked(o.clientFollowsProgram);
  analyserFollows_->setChecked(o.analyserFollowsProgram);
  analyserSaves_->setChecked(o.analyserSavesToGame);
  bigGames_->setChecked(o.bigGamesUseBry2);
  if (!ageing_->hasFocus()) ageing_->SetValue(o.reminderAgeing);
  notify_->setChecked(o.desktopNotify);
  bulletins_->setChecked(o.skipBulletins);
  (o.reportArchiver == kZipArchiver ? zip_ : o.reportArchiver == kRarArchiver ? rar_ : arj_)->setChecked(true);
}

}  // namespace zunt
