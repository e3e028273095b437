#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QTimer>

#include "shell/layout_settings.h"
#include "shell/lifecycle.h"
#include "shell/start_store_check.h"
#include "commands/backup/backup_commands.h"
#include "commands/games/maintenance.h"
#include "commands/session/last_view.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "commands/reports/import_buffer.h"
#include "commands/reports/report_import.h"
#include "schedule/day_numbers.h"
#include "commands/schedule/reminder_commands.h"
#include "ui/command_signals.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/backup_settings_dialog.h"
#include "ui/dialogs/coming_turns_dialog.h"
#include "ui/dialogs/import_dialog.h"
#include "ui/menu_items.h"
#include "ui/notebooks.h"
#include "ui/page_on_first_show.h"
#include "ui/pages/game_info_page.h"
#include "ui/pages/games_box.h"
#include "ui/pages/general_page.h"
#include "ui/pages/race_game_page.h"
#include "ui/pages/race_mail_page.h"
#include "ui/pages/races_box.h"
#include "ui/pages/treaty_page.h"
#include "ui/panel_sizes.h"
#include "ui/search_navigator.h"
#include "ui/shortcuts.h"
#include "ui/widget_helpers.h"

namespace zunt {
namespace {

// How long the window's size must stay put before the panels get their
// sizes: the window manager maximises in several steps.
constexpr int kSettleMs = 250;

// How long after the window has settled the background check of the store
// begins: the player's first steps come first.
constexpr int kStoreCheckAfterMs = 5000;
// How often its end looks again whether a command or a dialog is done.
constexpr int kStoreCheckRetryMs = 1000;

const QString kCaption = QStringLiteral("Zunt (Galaxy PLUS)");

}  // namespace

MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), s_(session) {
  setWindowTitle(kCaption);
  resize(750, 530);
  importBuffer_ = std::make_unique<ImportBuffer>(s_);
  BuildMenus();
  mainNotebook_ = new Notebook;
  mainNotebook_->setObjectName(QStringLiteral("mainNotebook"));
  mainNotebook_->addTab(BuildGamePage(), QStringLiteral("Игра"));
  // Made when first opened: every start shows the game page.
  mainNotebook_->addTab(new PageOnFirstShow([this] { return new GeneralPage(s_); }), QStringLiteral("Общее"));
  // A click on a tab stores the pending edits.
  OnSignal(s_, this, mainNotebook_->tabBar(), &QTabBar::tabBarClicked, [](Session&) {});
  setCentralWidget(mainNotebook_);
  // The pages made later do the same when they are made.
  LetScrollAreasShrink(mainNotebook_);
  BuildStatusBar();
  InstallShortcuts(*this);
  // The title and the no-order warning follow the game, race and orders.
  connect(&s_, &Session::ViewChanged, this, [this](Changes what) {
    if (what & (Change::Games | Change::Races | Change::Orders | Change::Reports)) Show();
  });
  // The title follows the races cursor also while the search moves it.
  connect(&s_.tables.races, &Table::CurrentChanged, this, &MainWindow::Show);
  connect(&s_.tables.games, &Table::CurrentChanged, this, &MainWindow::Show);

  // Creation: the workspace, settings and tables; a failure is shown and
  // nothing is saved at close that this run did not load.
  RunCommand(s_, [this] { StartWindowSession(s_); }, false);
  ReturnToLastView();
  WantLayout();
  Show();

  settle_ = new QTimer(this);
  settle_->setObjectName(QStringLiteral("layoutSettleTimer"));
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMs);
  connect(settle_, &QTimer::timeout, this, &MainWindow::RestoreLayout);
  storeCheckTimer_ = new QTimer(this);
  storeCheckTimer_->setObjectName(QStringLiteral("storeCheckTimer"));
  storeCheckTimer_->setSingleShot(true);
  storeCheckTimer_->setInterval(kStoreCheckAfterMs);
  connect(storeCheckTimer_, &QTimer::timeout, this, &MainWindow::CheckStoreInBackground);
  clock_ = new QTimer(this);
  clock_->setInterval(500);
  connect(clock_, &QTimer::timeout, this, &MainWindow::Tick);
  clock_->start();
}

void MainWindow::Tick() {
  // Stopped while the tick runs: a reminder's box holds the clock.
  clock_->stop();
  if (firstTick_) FinishStartUp();
  ShowClock();
  // A command's own questions may be open: the due check waits for it to end.
  if (!s_.CommandRunning()) RunCommand(s_, [this] { ClockTick(s_); }, false);
  clock_->start(1000);
}

MainWindow::~MainWindow() {
  // Its thread calls back into the window: done before the window goes.
  storeCheck_.reset();
}

void MainWindow::CheckStoreInBackground() {
  if (storeCheck_ || !s_.tablesOpened) return;
  storeCheck_ = std::make_unique<EarlyStoreCheck>(StoreFile(s_.workspace), EarlyStoreCheck::Priority::Idle, [this] {
    QMetaObject::invokeMethod(this, &MainWindow::StoreCheckEnded, Qt::QueuedConnection);
  });
  if (storeCheck_->Ended()) StoreCheckEnded();
}

void MainWindow::StoreCheckEnded() {
  if (!storeCheck_ || !storeCheck_->Ended()) return;
  // What it found is told between commands, with no dialog open: the store
  // may be closed and opened again.
  if (s_.CommandRunning() || QApplication::activeModalWidget()) {
    QTimer::singleShot(kStoreCheckRetryMs, this, &MainWindow::StoreCheckEnded);
    return;
  }
  RunCommand(s_, [this] { ConcludeStoreCheck(s_, std::move(storeCheck_)); }, false);
  Q_EMIT StoreChecked();
}

void MainWindow::ImportOpenedFiles(const QStringList& files) {
  RunCommand(s_, [&] {
    zunt::ImportOpenedFiles(s_, files, [this](const QString& message) { return ImportBox().Show(message); });
  });
}

ImportDialog& MainWindow::ImportBox() { return MadeOnUse(importDialog_, s_, *importBuffer_, this); }

void MainWindow::FinishStartUp() {
  if (!firstTick_) return;
  firstTick_ = false;
  RunCommand(s_, [this] { StartClock(s_); }, false);
  move(0, 0);
  // The panels get their sizes once the maximised size has settled (the
  // event handler below restarts the wait on every resize).
  showMaximized();
  settle_->start();
}

bool MainWindow::event(QEvent* event) {
  const bool result = QMainWindow::event(event);
  if (event->type() == QEvent::Resize && settle_ && settle_->isActive()) {
    settle_->start();
    // Once the window fills the screen as maximised, the panels can take
    // their sizes at once; later resizes within the wait apply them again.
    if (isMaximized() && screen() && frameGeometry().size() == screen()->availableGeometry().size()) {
      panels_->Apply();
      AnnounceStartUp();
    }
  }
  return result;
}

void MainWindow::ReturnToLastView() {
  if (!s_.tablesOpened) return;
  const LastView last = ReadLastView(s_.workspace.ProgramSettingsFile());
  RunCommand(s_, [&] { zunt::ReturnToLastView(s_, last); }, false);
  // A page the notebook lacks stays at the start's.
  if (last.gamePage && *last.gamePage < gameNotebook_->count()) gameNotebook_->setCurrentIndex(*last.gamePage);
  if (last.racePage && *last.racePage < raceNotebook_->count()) raceNotebook_->setCurrentIndex(*last.racePage);
}

void MainWindow::RestoreLayout() {
  RunCommand(s_, [this] { panels_->Apply(); });
  AnnounceStartUp();
}

void MainWindow::AnnounceStartUp() {
  if (startUpAnnounced_) return;
  startUpAnnounced_ = true;
  if (s_.tablesOpened && s_.startCheck == Store::Check::None) storeCheckTimer_->start();
  Q_EMIT StartUpDone();
}

QList<int> MainWindow::LayoutSizes() const { return panels_->Current(); }

void MainWindow::WantLayout() {
  const QString ini = s_.workspace.ProgramSettingsFile();
  if (HasStoredLayout(ini))
    panels_->SetWanted(ReadLayout(ini));
  else
    panels_->SetFirstStart(ReadLayout(ini));
}

void MainWindow::ShowClock() {
  const QDateTime now = s_.clock.Now();
  const QDate d = now.date();
  clockLabel_->setText(s_.locale.DateTimeText(now) + QStringLiteral("   (") +
                       s_.locale.WeekdayName(IsoWeekday(d.day(), d.month(), d.year())) + u')');
}

void MainWindow::closeEvent(QCloseEvent* event) {
  const NotebookPages pages{gameNotebook_->currentIndex(), raceNotebook_->currentIndex()};
  const bool closed = RunCommand(s_, [&] { CloseSession(s_, LayoutSizes(), pages); }, false);
  // After the settings are written, so that the copy holds them too.
  if (closed) RunCommand(s_, [&] { BackUpAtClose(s_); }, false);
  if (closed)
    event->accept();
  else
    event->ignore();
}

void MainWindow::Show() {
  const QString title = ApplicationTitle(s_);
  if (QApplication::applicationDisplayName() != title) {
    QApplication::setApplicationDisplayName(title);
    // The platform shows the caption with the application's title only when
    // the caption is set again.
    setWindowTitle(QString());
    setWindowTitle(kCaption);
  }
  warning_->setVisible(NoOrderWarning(s_));
}

void MainWindow::BuildMenus() {
  QMenu* reports = AddSubMenu(menuBar(), QStringLiteral("reportsMenu"), QStringLiteral("&Отчеты"));
  AddMenuItems(reports, s_,
               {{QStringLiteral("importReports"), QStringLiteral("Импорт Отчетов"),
                 [this](Session& s) {
                   ImportReports(s, [this](const QString& message) { return ImportBox().Show(message); });
                 },
                 {QKeySequence(Qt::CTRL | Qt::Key_I)}},
                {QStringLiteral("openImportFolder"), QStringLiteral("Открыть папку !!Import"), OpenImportFolder},
                Separator(),
                {QStringLiteral("rereadLists"), QStringLiteral("Обновить списки на экране"), RefreshGame,
                 {QKeySequence(Qt::Key_F5)}}});
  QMenu* service = AddSubMenu(menuBar(), QStringLiteral("serviceMenu"), QStringLiteral("&Сервис"));
  AddMenuItems(service, s_,
               {{QStringLiteral("resetLayout"), QStringLiteral("Настройки внешнего вида программы - по умолчанию"),
                 [this](Session& s) {
                   ResetLayout(s.workspace.ProgramSettingsFile());
                   WantLayout();
                   panels_->Apply();
                 }},
                Separator(),
                {QStringLiteral("comingTurns"), QStringLiteral("Когда ближайшие игры"),
                 [this](Session& s) {
                   const QDateTime now = s.clock.Now();
                   MadeOnUse(comingTurns_, this).Open(ComingTurns(s, now), PresentMomentText(s, now));
                 }},
                {QStringLiteral("searchRecords"), QStringLiteral("Поиск…"),
                 [this](Session& s) {
                   MadeOnUse(search_, s, this, mainNotebook_, gameNotebook_, raceNotebook_).OpenSearch();
                 },
                 {QKeySequence(Qt::CTRL | Qt::Key_F)}},
                {QStringLiteral("searchBack"), QStringLiteral("Назад, к месту до перехода"),
                 [this](Session&) { search_->Back(); }, {QKeySequence(Qt::ALT | Qt::Key_Left)},
                 [this](const Session&) { return search_ && search_->CanGoBack(); }},
                {QStringLiteral("packDatabase"), QStringLiteral("Упаковка и РеИндексация Базы Данных"), PackAndReindex},
                Separator(),
                {QStringLiteral("backUp"), QStringLiteral("Резервная копия…"), BackUpFromMenu},
                {QStringLiteral("restoreBackup"), QStringLiteral("Восстановить из копии…"), RestoreFromMenu},
                {QStringLiteral("backupSettings"), QStringLiteral("Копии при закрытии…"),
                 [this](Session& s) {
                   if (const auto b = BackupSettingsDialog(s.dialogs, this).Ask(ReadBackupSettings(
                           s.workspace.ProgramSettingsFile())))
                     SetBackupSettings(s, *b);
                 }},
                Separator(),
                {QStringLiteral("deleteEverything"), QStringLiteral("Удалить ВСЕ из Базы Данных"), DeleteEverything}});
  QAction* about = menuBar()->addAction(QStringLiteral("&?"));
  about->setObjectName(QStringLiteral("about"));
  OnSignal(s_, this, about, &QAction::triggered, [this](Session&) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    AboutBox(this).exec();
    QApplication::restoreOverrideCursor();
  });
}

QWidget* MainWindow::BuildGamePage() {
  auto* games = new GamesBox(s_);
  auto* gameNotebook = gameNotebook_ = new GameNotebook(s_);
  auto* upper = new QSplitter(Qt::Horizontal);
  upper->addWidget(games);
  upper->addWidget(gameNotebook);
  auto* races = new RacesBox(s_);
  auto* raceNotebook = raceNotebook_ = new RaceNotebook(s_);
  auto* lower = new QSplitter(Qt::Horizontal);
  lower->addWidget(races);
  lower->addWidget(raceNotebook);
  auto* page = new QSplitter(Qt::Vertical);
  page->addWidget(upper);
  page->addWidget(lower);
  // In the order of the keys of "PROPERTY_PRG". The first-start shares
  // give the texts typed (the GM's information, the treaty, the order) and
  // the upper notebook's lists room on a screen of today; the races list
  // shows all its columns.
  const QList<PanelSizes::Panel> panels{
      {page, 0, 0.42},
      {upper, 0},
      {gameNotebook->Info()->Splitter(), 1, 0.4},
      {gameNotebook->Treaties()->Splitter(), 1, 0.45},
      {lower, 0, 0.33},
      {raceNotebook->Game()->ReportsSplitter(), 1},
      {raceNotebook->Game()->OrderSplitter(), 1, 0.6},
      {raceNotebook->Game()->TurnsSplitter(), 0},
      {raceNotebook->Mail()->Splitter(), 0, 0.3},
  };
  const char* names[] = {"ListGamesHeight", "ListGamesWidth", "InfoGMHeight", "TRUST", "ListRacesWidth",
                         "ListRepsWidth", "OrdHeight", "ListTurnsWidth", "LetterHeight"};
  for (qsizetype i = 0; i < panels.size(); ++i) panels[i].splitter->setObjectName(QString::fromLatin1(names[i]));
  panels_ = new PanelSizes(panels, this);
  return page;
}

void MainWindow::BuildStatusBar() {
  warning_ = new QLabel(QStringLiteral("НЕТ приказа за этот ход !!!"));
  warning_->setObjectName(QStringLiteral("noOrderWarning"));
  warning_->setStyleSheet(QStringLiteral("QLabel { background: red; color: yellow; font-weight: bold; }"));
  warning_->hide();
  clockLabel_ = new QLabel;
  clockLabel_->setObjectName(QStringLiteral("clockLabel"));
  // What the command line last handed over ("Новое письмо: Orion (Andromeda)").
  auto* arrival = new QLabel;
  arrival->setObjectName(QStringLiteral("arrivalLabel"));
  connect(&s_, &Session::Announced, arrival, &QLabel::setText);
  statusBar()->addWidget(warning_);
  statusBar()->addWidget(arrival, 1);
  statusBar()->addPermanentWidget(clockLabel_);
}

}  // namespace zunt
