#include "ui/pages/race_game_page.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>

#include "reports/outside_tools.h"
#include "reports/report_forwarding.h"
#include "reports/report_lists.h"
#include "ui/menu_items.h"
#include "ui/widget_helpers.h"

namespace zunt {
namespace {

void ShowList(QListWidget* list, const QStringList& items, int selected) {
  QSignalBlocker block(list);
  bool same = list->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = list->item(i)->text() == items[i];
  if (!same) {
    list->clear();
    list->addItems(items);
  }
  list->setCurrentRow(selected);
}

}  // namespace

RaceGamePage::RaceGamePage(Session& session, QWidget* parent) : Page(session, parent) {
  turns_ = new QListWidget;
  turns_->setObjectName(QStringLiteral("turnList"));
  orders_ = new QListWidget;
  orders_->setObjectName(QStringLiteral("orderList"));
  orderText_ = new QPlainTextEdit;
  orderText_->setObjectName(QStringLiteral("orderText"));
  reports_ = new QListWidget;
  reports_->setObjectName(QStringLiteral("reportList"));
  connect(reports_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Run([this, row = reports_->row(item)] { SelectReport(s_, row); }); });
  connect(reports_, &QListWidget::itemDoubleClicked, this, [this] { Run([this] { OpenReportInClient(s_); }); });
  AddMenuItems(AttachMenu(reports_, QStringLiteral("reportMenu")), s_,
               {{QStringLiteral("openReport"), QStringLiteral("Отчет запустить"), OpenReportInClient},
                {QStringLiteral("viewReportText"), QStringLiteral("Текст отчета (посмотреть в NotePad)"), ViewReportText},
                {QStringLiteral("rereadReports"), QStringLiteral("Обновить на экране"), RereadReports},
                Separator(),
                {QStringLiteral("runAnalyser"), QStringLiteral("Запусть Bry_1.exe (анализ битв и бомбинга)"),
                 RunBattleAnalyser},
                Separator(),
                {QStringLiteral("sendReportToTeam"), QStringLiteral("Отправить отчет команде"), SendReportToTeam},
                {QStringLiteral("sendReportToAddress"), QStringLiteral("Отправить отчет на адрес"), SendReportToAddress},
                Separator(),
                Separator(),
                {QStringLiteral("deleteReport"), QStringLiteral("Отчет Удалить"), DeleteSelectedReport}});
  connect(turns_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Run([this, row = turns_->row(item)] { SelectTurn(s_, row); }); });

  lists_ = new QSplitter(Qt::Horizontal);
  lists_->addWidget(Box(QStringLiteral("Ходы : "), turns_));
  lists_->addWidget(orders_);
  orderSplit_ = new QSplitter(Qt::Vertical);
  orderSplit_->addWidget(lists_);
  orderSplit_->addWidget(Box(QStringLiteral("Приказ : "), orderText_));
  reportsBox_ = Box(s_.raceViews.reportCaption, reports_);
  page_ = new QSplitter(Qt::Horizontal);
  page_->addWidget(orderSplit_);
  page_->addWidget(reportsBox_);
  SetContent(page_);
  Show();
}

void RaceGamePage::Show() {
  if (shown_ == s_.raceViews) return;
  shown_ = s_.raceViews;
  const RaceViews& v = s_.raceViews;
  reportsBox_->setTitle(v.reportCaption);
  ShowList(reports_, v.reports, v.selectedReport);
  ShowList(turns_, v.turns, v.selectedTurn);
  ShowList(orders_, v.orders, v.selectedOrder);
  const QString text = v.orderText.join(u'\n');
  if (orderText_->toPlainText() != text) orderText_->setPlainText(text);
}

}  // namespace zunt
