/*
 * Keeps three lists and an order editor in step with the session's race views. A row picked in a
 * list runs a selection command, and the row the command settled on is then read back from the
 * views. Typed text goes the other way, from the editor into the session at each change, with a
 * saver told of it. Show() paints from the views with the lists' signals blocked and showing_
 * raised, so that what it paints does not come back as the user's input.
 */
#include "ui/pages/race_game_page.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBlock>

#include "commands/orders/order_commands.h"
#include "commands/reports/outside_tools.h"
#include "commands/reports/report_forwarding.h"
#include "commands/reports/report_lists.h"
#include "ui/menu_items.h"
#include "ui/typing_saver.h"
#include "ui/widget_helpers.h"

namespace zunt {
namespace {

// The order and report commands act on the selected file and do nothing without one.
bool OrderSelected(const Session& s) { return !SelectedOrderPath(s).isEmpty(); }
bool ReportSelected(const Session& s) { return !SelectedReportPath(s).isEmpty(); }

// Refills the list only when its texts differ from items, so an unchanged list keeps its items.
// The blocked signals matter: clear(), addItems() and setCurrentRow() can emit currentRowChanged,
// which would run the selection command while state is only being shown. The row is set in either
// case, since the selection can change while the texts stay; -1 leaves no current row.
void ShowList(QListWidget* list, const QStringList& items, int selected) {
  QSignalBlocker block(list);
  // The counts are compared first, so item(i) is never asked for a row the list lacks: with 3
  // items shown and 4 wanted, same is false and the loop does not run.
  bool same = list->count() == items.size();
  for (int i = 0; same && i < items.size(); ++i) same = list->item(i)->text() == items[i];
  if (!same) {
    list->clear();
    list->addItems(items);
  }
  list->setCurrentRow(selected);
}

}  // namespace

RaceGamePage::RaceGamePage(Session& session, QWidget* parent) : Page(session, Change::Reports | Change::Orders, parent) {
  turns_ = new QListWidget;
  turns_->setObjectName(QStringLiteral("turnList"));
  orders_ = new QListWidget;
  orders_->setObjectName(QStringLiteral("orderList"));
  LoadOnCurrentRow(orders_, SelectOrder, &RaceViews::selectedOrder);
  QMenu* orderMenu = AttachMenu(orders_, QStringLiteral("orderMenu"));
  QMenu* newOrder = AddSubMenu(orderMenu, QStringLiteral("newOrderMenu"), QStringLiteral("Новый приказ"));
  const QList<QAction*> newOrderItems = AddMenuItems(newOrder, s_,
               {{QStringLiteral("newEmptyOrder"), QStringLiteral("пустой"),
                 [](Session& s) { NewOrder(s, OrderSkeleton::Empty); },
                 {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}},
                {QStringLiteral("newQueryOrder"), QStringLiteral("запрос на информацию по игре"),
                 [](Session& s) { NewOrder(s, OrderSkeleton::Query); }}});
  AddMenuItems(orderMenu, s_,
               {{QStringLiteral("sendOrder"), QStringLiteral("Отправить (положить в Clipboard  и вызвать почтовую программу)"),
                 SendOrder, {QKeySequence(Qt::CTRL | Qt::Key_Return), ShortcutScope::OnItsList}, OrderSelected},
                {QStringLiteral("rereadOrders"), QStringLiteral("Обновить на экране"), RereadOrders},
                {QStringLiteral("openOrderInEditor"), QStringLiteral("Открыть в NotePad"), OpenOrderInEditor, {},
                 OrderSelected},
                {QStringLiteral("deleteOrder"), QStringLiteral("Удалить Приказ"), DeleteSelectedOrder, {}, OrderSelected}});

  orderText_ = new QPlainTextEdit;
  orderText_->setObjectName(QStringLiteral("orderText"));
  // What is typed belongs to the order shown; it is saved while typing, when
  // the editor is left, and before anything else runs.
  auto* saver = new TypingSaver(s_, orderText_, SaveTypedOrder);
  connect(orderText_, &QPlainTextEdit::textChanged, this, [this, saver] {
    // Show() fills the editor with setPlainText(), which emits this signal too; that text came
    // from the session and must not go back as typed.
    if (showing_) return;
    const QString text = orderText_->toPlainText();
    // Splitting an empty string would give one empty line, so an empty editor is passed as an
    // empty list. "a", newline, "b" becomes two lines, which Show() joins with the same separator.
    OrderTyped(s_, text.isEmpty() ? QStringList() : text.split(u'\n'));
    // The copy of what is shown follows the typing, so the typed text alone does not make the next
    // Show() repaint the page.
    if (shown_) shown_->orderText = s_.views.race.orderText;
    saver->Typed();
  });
  ShareListShortcut(orders_, QStringLiteral("sendOrder"), orderText_);
  // The new order is there to be written: the editor takes the keys, on
  // the line below its heading.
  for (QAction* item : newOrderItems)
    connect(item, &QAction::triggered, this, [this] {
      // Without a selected order there is no text to write in, so the focus stays where it is.
      if (!OrderSelected(s_)) return;
      orderText_->setFocus(Qt::OtherFocusReason);
      // Blocks are numbered from 0, so 1 is the second line. A text of a single line has no such
      // block, and the cursor is then left alone.
      const QTextBlock below = orderText_->document()->findBlockByNumber(1);
      if (below.isValid()) orderText_->setTextCursor(QTextCursor(below));
    });
  reports_ = new QListWidget;
  reports_->setObjectName(QStringLiteral("reportList"));
  LoadOnCurrentRow(reports_, SelectReport, &RaceViews::selectedReport);
  On(reports_, &QListWidget::itemDoubleClicked, OpenReportInClient);
  AddMenuItems(AttachMenu(reports_, QStringLiteral("reportMenu")), s_,
               {{QStringLiteral("openReport"), QStringLiteral("Отчет запустить"), OpenReportInClient, {}, ReportSelected},
                {QStringLiteral("viewReportText"), QStringLiteral("Текст отчета (посмотреть в NotePad)"), ViewReportText,
                 {}, ReportSelected},
                {QStringLiteral("rereadReports"), QStringLiteral("Обновить на экране"), RereadReports},
                Separator(),
                {QStringLiteral("runAnalyser"), QStringLiteral("Запусть Bry_1.exe (анализ битв и бомбинга)"),
                 RunBattleAnalyser, {}, ReportSelected},
                Separator(),
                {QStringLiteral("sendReportToTeam"), QStringLiteral("Отправить отчет команде"), SendReportToTeam, {},
                 ReportSelected},
                {QStringLiteral("sendReportToAddress"), QStringLiteral("Отправить отчет на адрес"), SendReportToAddress,
                 {}, ReportSelected},
                Separator(),
                Separator(),
                {QStringLiteral("deleteReport"), QStringLiteral("Отчет Удалить"), DeleteSelectedReport, {}, ReportSelected}});
  LoadOnCurrentRow(turns_, SelectTurn, &RaceViews::selectedTurn);

  lists_ = new QSplitter(Qt::Horizontal);
  lists_->addWidget(Box(QStringLiteral("Ходы : "), turns_));
  lists_->addWidget(orders_);
  orderSplit_ = new QSplitter(Qt::Vertical);
  orderSplit_->addWidget(lists_);
  orderSplit_->addWidget(Box(QStringLiteral("Приказ : "), orderText_));
  reportsBox_ = Box(s_.views.race.reportCaption, reports_);
  page_ = new QSplitter(Qt::Horizontal);
  page_->addWidget(orderSplit_);
  page_->addWidget(reportsBox_);
  SetContent(page_);
  // The first fill: shown_ is still empty and so differs from the views.
  Show();
}

// Joins a list to its selection command by two connections whose order matters. Qt calls slots in
// the order they were connected, so the first runs the command and the second compares the list
// with the views as the command left them. The other way round, the new row would be put back
// before the command had seen it.
void RaceGamePage::LoadOnCurrentRow(QListWidget* list, void (*select)(Session&, int), int RaceViews::*selected) {
  // By the mouse or the keys alike; the row as a number, since the list's
  // items may be made anew while the command runs.
  On(list, &QListWidget::currentRowChanged, [select](Session& s, int row) {
    // The list reports -1 when it has no current row, and there is nothing to load then.
    if (row >= 0) select(s, row);
  });
  // A command that refused (or chose another row) is shown as it left the views.
  connect(list, &QListWidget::currentRowChanged, this, [this, list, selected] {
    // For example, the user goes from row 2 to row 5 and the command leaves the selection at 2:
    // the list is set back to 2. The signals are blocked for that, or the step back would run the
    // command again.
    const int row = s_.views.race.*selected;
    if (list->currentRow() == row) return;
    QSignalBlocker block(list);
    list->setCurrentRow(row);
  });
}

void RaceGamePage::Show() {
  if (shown_ == s_.views.race) return;
  shown_ = s_.views.race;
  const RaceViews& v = s_.views.race;
  reportsBox_->setTitle(v.reportCaption);
  ShowList(reports_, v.reports, v.selectedReport);
  ShowList(turns_, v.turns, v.selectedTurn);
  ShowList(orders_, v.orders, v.selectedOrder);
  const QString text = v.orderText.join(u'\n');
  // Setting the text anew would lose the cursor's place and the undo history, so an editor that
  // already holds this text is left alone.
  if (orderText_->toPlainText() != text) {
    showing_ = true;
    orderText_->setPlainText(text);
    showing_ = false;
  }
}

}  // namespace zunt
