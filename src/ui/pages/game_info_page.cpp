/*
 * Binds two memos to the kInfo and kInfoGM fields of the games table and stacks them in a vertical
 * splitter; the page copies no text itself, so its Show is empty.
 */
#include "ui/pages/game_info_page.h"

#include <QSplitter>

#include "database/fields.h"
#include "commands/session/session.h"
#include "ui/bound_fields.h"
#include "ui/widget_helpers.h"

namespace zunt {

GameInfoPage::GameInfoPage(Session& session, QWidget* parent) : Page(session, {}, parent) {
  split_ = new QSplitter(Qt::Vertical);
  Table& games = s_.tables.games;
  split_->addWidget(
      Box(QStringLiteral("Моя информация : "), new BoundMemo(s_, games, fields::kInfo, QStringLiteral("gameInfo"))));
  split_->addWidget(Box(QStringLiteral("Информация от GM : "),
                        new BoundMemo(s_, games, fields::kInfoGM, QStringLiteral("gameInfoGM"))));
  SetContent(split_);
}

}  // namespace zunt
