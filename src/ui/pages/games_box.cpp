#include "ui/pages/games_box.h"


#include "correspondence/game_archive.h"
#include "database/fields.h"
#include "database/games.h"
#include "database/races.h"
#include "database/session.h"
#include "reports/race_list_commands.h"
#include "ui/menu_items.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

GamesBox::GamesBox(Session& session, QWidget* parent) : Page(session, parent) {
  using namespace fields;
  grid_ = new TableGrid(s_, s_.tables.games,
                        {{kGame},
                         {kNumTurn, true},
                         {kDateTurn, true},
                         {kPrim, true},
                         {kDateStart, true},
                         {kDateEnd, true},
                         {kTurns, true},
                         {kTimeTurn, true},
                         {kEmailOrders, true},
                         {kTopicOrders, true},
                         {kEmailMail, true},
                         {kTopicMail, true},
                         {kCharInto, true}});
  grid_->setObjectName(QStringLiteral("gamesGrid"));
  grid_->onInsert = [this] { Run([this] { s_.tables.games.Insert(); }); };
  grid_->onDelete = [this] { Run([this] { DeleteSelectedGame(s_); }); };
  AddMenuItems(AttachMenu(grid_, QStringLiteral("gamesMenu")), s_,
               {{QStringLiteral("newGame"), QStringLiteral("Новая Игра"),
                 [this](Session& s) {
                   NewGame(s);
                   grid_->setFocus();
                 }},
                {QStringLiteral("readRacesFromReport"), QStringLiteral("Список рас прочитать из отчета"),
                 ReadRacesFromReport},
                {QStringLiteral("saveGameInfo"), QStringLiteral("Сохранить инфу по игре"), SaveGameInfo},
                Separator(),
                {QStringLiteral("refreshAllLetterMarks"), QStringLiteral("Обновить цвета переписки для всех игр-рас"),
                 RefreshLetterMarksOfAllGames},
                Separator(),
                Separator(),
                {QStringLiteral("deleteGame"), QStringLiteral("Удалить игру из списка"), DeleteSelectedGame}});
  SetContent(Box(QStringLiteral("Игры : "), grid_));
}

}  // namespace zunt
