#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QRadioButton>

#include "app/settings_keys.h"
#include "app/shell/layout_settings.h"
#include "app/shell/lifecycle.h"
#include "database/session.h"
#include "schedule/day_numbers.h"
#include "reports/import_buffer.h"
#include "ui/import_dialog.h"
#include "ui/table_grid.h"

namespace zunt {

MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), s_(session) {
  setWindowTitle(QStringLiteral("Zunt (Galaxy PLUS)"));
  resize(1000, 700);
  s_.processEvents = [] { QCoreApplication::processEvents(); };
  importBuffer_ = std::make_unique<ImportBuffer>(s_);
  importDialog_ = new ImportDialog(s_, *importBuffer_, this);
  BuildMenus();
  mainNotebook_ = new QTabWidget;
  mainNotebook_->setObjectName(QStringLiteral("mainNotebook"));
  mainNotebook_->addTab(BuildGamePage(), QStringLiteral("Игра"));
  mainNotebook_->addTab(BuildGeneralPage(), QStringLiteral("Общее"));
  setCentralWidget(mainNotebook_);
  BuildStatusBar();
  connect(&s_, &Session::ViewChanged, this, &MainWindow::ShowState);

  // Creation: the workspace, settings and tables; a failure is shown and
  // nothing is saved at close that this run did not load.
  Run([this] { StartSession(s_); }, false);
  mainNotebook_->setCurrentIndex(0);
  gameNotebook_->setCurrentIndex(1);
  gamePage_ = 1;
  raceNotebook_->setCurrentIndex(0);
  ShowState();

  clock_ = new QTimer(this);
  clock_->setInterval(500);
  connect(clock_, &QTimer::timeout, this, [this] {
    if (firstTick_) FirstTick();
    ShowClock();
  });
  clock_->start();
}

MainWindow::~MainWindow() = default;

bool MainWindow::Run(const std::function<void()>& body, bool postFirst) {
  return RunCommand(s_, body, postFirst);
}

void MainWindow::FirstTick() {
  firstTick_ = false;
  RestoreLayout();
  showMaximized();
}

void MainWindow::RestoreLayout() {
  Run([this] { ApplyLayoutSizes(ReadLayout(s_.workspace.ProgramSettingsFile())); });
}

QList<int> MainWindow::LayoutSizes() const {
  QList<int> sizes;
  for (const SizedSplitter& sp : sized_) {
    const QList<int> panes = sp.splitter->sizes();
    sizes << (panes.size() == 2 ? (sp.firstPane ? panes[0] : panes[1]) : 0);
  }
  return sizes;
}

void MainWindow::ApplyLayoutSizes(const QList<int>& sizes) {
  for (qsizetype i = 0; i < sized_.size() && i < sizes.size(); ++i) {
    QSplitter* sp = sized_[i].splitter;
    const QList<int> panes = sp->sizes();
    int total = panes.size() == 2 ? panes[0] + panes[1] : 0;
    if (total <= 0) total = sp->orientation() == Qt::Horizontal ? width() : height();
    const int size = std::clamp(sizes[i], 0, std::max(total, sizes[i]));
    sp->setSizes(sized_[i].firstPane ? QList<int>{size, std::max(0, total - size)}
                                     : QList<int>{std::max(0, total - size), size});
  }
}

void MainWindow::ShowClock() {
  const QDateTime now = s_.clock.Now();
  const QDate d = now.date();
  clockLabel_->setText(s_.locale.ShortDate(d) + QStringLiteral("  ") + s_.locale.LongTime(now.time()) +
                       QStringLiteral("  ") + s_.locale.WeekdayName(IsoWeekday(d.day(), d.month(), d.year())));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  const bool closed = Run([this] { CloseSession(s_, LayoutSizes()); }, false);
  if (closed)
    event->accept();
  else
    event->ignore();
}

namespace {

void ShowList(QListWidget* list, const QStringList& items, int selected) {
  QSignalBlocker block(list);
  if (list->count() != items.size() || [&] {
        for (int i = 0; i < items.size(); ++i)
          if (list->item(i)->text() != items[i]) return true;
        return false;
      }())
  {
    list->clear();
    list->addItems(items);
  }
  list->setCurrentRow(selected);
}

}  // namespace

void MainWindow::ShowState() {
  QApplication::setApplicationDisplayName(s_.applicationTitle);
  yourRaceLabel_->setText(s_.yourRace);
  if (!search_->hasFocus() && search_->text() != s_.searchText) search_->setText(s_.searchText);
  searchPanel_->setVisible(s_.searchPanelVisible);
  raceInfoBox_->setTitle(s_.raceInfoCaption);
  raceLetterBox_->setTitle(s_.raceLetterCaption);
  reportsBox_->setTitle(s_.raceViews.reportCaption);
  ShowList(reports_, s_.raceViews.reports, s_.raceViews.selectedReport);
  ShowList(turns_, s_.raceViews.turns, s_.raceViews.selectedTurn);
  ShowList(orders_, s_.raceViews.orders, s_.raceViews.selectedOrder);
  if (orderText_->toPlainText() != s_.raceViews.orderText.join(u'\n'))
    orderText_->setPlainText(s_.raceViews.orderText.join(u'\n'));
  ShowList(joinList_, s_.joinList, joinList_->currentRow());
  notesFolder_->setText(s_.notesFolder);
  QStringList notes;
  if (!s_.notesFolder.isEmpty())
    notes = QDir(s_.notesFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  ShowList(notesList_, notes, notesList_->currentRow());
  {
    QSignalBlocker a(generalNotes_), b(treatyFilter_), c(mailFilter_), d(mailSort_), e(treatySort_);
    generalNotes_->setChecked(s_.generalNotes);
    treatyFilter_->setChecked(s_.treatyRaceFilter);
    mailFilter_->setChecked(s_.mailRaceFilter);
    mailSort_->setCurrentText(s_.mailSortItem);
    treatySort_->setCurrentText(s_.treatySortItem);
  }
  mailGrid_->tableModel()->SetColumnVisible(QStringLiteral("RACEOWN"), s_.mailOwnerColumnVisible);
  mailGrid_->ApplyColumnVisibility();
  warning_->setVisible(s_.noOrderWarning);
  racesGrid_->viewport()->update();
}

}  // namespace zunt
