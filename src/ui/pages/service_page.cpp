/*
 * Lays out a read-only text area above a two-row table whose cells can't be edited. The page names
 * no kinds of change, so no session change re-shows it.
 */
#include "ui/pages/service_page.h"

#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableWidget>

#include "reports/status_table.h"

namespace zunt {

ServicePage::ServicePage(Session& session, QWidget* parent) : Page(session, {}, parent) {
  auto* report = new QPlainTextEdit;
  report->setReadOnly(true);
  report->setLineWrapMode(QPlainTextEdit::NoWrap);
  report->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
  auto* table = new QTableWidget(2, StatusTable::kColumns);
  // Column count and headings both come from StatusTable, which keeps them matched.
  table->setHorizontalHeaderLabels(StatusTable().HeaderRow());
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(report);
  split->addWidget(table);
  SetContent(split);
}

}  // namespace zunt
