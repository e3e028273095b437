/*
 * Keeps a list widget equal to s_.views.join and passes its current row to the join and remove
 * commands. The commands work on the session, and Show rebuilds the list only if the view differs
 * from the copy in shown_.
 */
#include "ui/pages/join_page.h"

#include <QListWidget>

#include "commands/session/session.h"
#include "database/fields.h"
#include "commands/orders/join_commands.h"
#include "ui/menu_items.h"
#include "ui/widget_helpers.h"

namespace zunt {

JoinPage::JoinPage(Session& session, QWidget* parent) : Page(session, Change::Reports, parent) {
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("joinList"));
  list_->setToolTip(QStringLiteral("Двойной щелчок - запустить GComm.exe с объединением отчетов"));
  // The row is read when a command runs, not when the menu is built; it is -1 when no line is
  // current.
  const auto selected = [this] { return list_->currentRow(); };
  AddMenuItems(AttachMenu(list_, QStringLiteral("joinMenu")), s_,
               {{QStringLiteral("joinReports"), QStringLiteral("Объединить отчеты по списку рас (главная раса - текущая)"),
                 [selected](Session& s) { JoinReports(s, selected()); }},
                {QStringLiteral("removeJoinEntry"), QStringLiteral("Удалить расу из списка"),
                 [selected](Session& s) { RemoveJoinListEntry(s, selected()); }, {},
                 [](const Session& s) { return !s.tables.games.Lines(fields::kJoinRaces).isEmpty(); }},
                {QStringLiteral("clearJoinList"), QStringLiteral("Очистить список"), ClearJoinList}});
  On(list_, &QListWidget::itemDoubleClicked, [selected](Session& s) { JoinReports(s, selected()); });
  SetContent(list_);
  Show();
}

void JoinPage::Show() {
  if (shown_ == s_.views.join) return;
  shown_ = s_.views.join;
  // The row must be read before clear, which drops it. With row 2 current and two lines left,
  // min(2, 1) selects the new last line; an empty list gives -1, no current line.
  const int row = list_->currentRow();
  list_->clear();
  list_->addItems(s_.views.join);
  list_->setCurrentRow(std::min(row, int(list_->count()) - 1));
}

}  // namespace zunt
