/*
 * Shows the games table in a grid whose cell colours are worked out from the turn date and the
 * session's clock, and hangs the commands on games on its pop-up menu. The grid works on the table
 * itself, so the page's Show is empty. Colours depend on the time as well as on the data, and a
 * timer therefore repaints the grid even when no record changes.
 */
#include "ui/pages/games_box.h"


#include <QColor>
#include <QTimer>

#include "commands/correspondence/game_archive.h"
#include "database/fields.h"
#include "commands/games/games.h"
#include "commands/games/races.h"
#include "commands/session/session.h"
#include "commands/reports/race_list_commands.h"
#include "commands/schedule/coming_turns.h"
#include "ui/empty_hint.h"
#include "ui/menu_items.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

GamesBox::GamesBox(Session& session, QWidget* parent) : Page(session, {}, parent) {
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
  // The game's name and turn date warn of tonight's and tomorrow's turns.
  Table& games = s_.tables.games;
  // The numbers are positions in the column list above: 0 is kGame and 2 is kDateTurn. Moving or
  // inserting a column before them means changing this test as well. Other columns get a default
  // GridPaint, which sets no colours here.
  grid_->tableModel()->paint = [this, &games](int row, int column) -> GridPaint {
    if (column != 0 && column != 2) return {};
    // The clock is read anew for each cell painted and no result is kept, so a plain repaint is
    // enough to bring the colours up to date.
    const GameCellStyle style = GameCellStyleOf(TurnOutlookOfGame(games, row, s_.clock.Now()));
    GridPaint g;
    if (style.red) g.text = QColor(255, 0, 0);
    if (style.yellow) g.background = QColor(255, 255, 0);
    g.bold = style.bold;
    return g;
  };
  // The colours follow the clock: the grid is painted anew every minute.
  auto* minute = new QTimer(this);
  minute->setInterval(60 * 1000);
  // Only the viewport is updated: the records are not read anew, and the current row and an edit
  // in progress are not touched by this. A colour can lag behind the clock by up to the interval,
  // 60 * 1000 ms or one minute.
  connect(minute, &QTimer::timeout, grid_->viewport(), [this] { grid_->viewport()->update(); });
  minute->start();
  grid_->onInsert = Call([](Session& s) { s.tables.games.Insert(); });
  grid_->onDelete = Call(DeleteSelectedGame);
  // The delete item runs the same command as the grid's onDelete, so a change to how a game is
  // deleted belongs in DeleteSelectedGame. Its last argument ties the item to the games table
  // having records.
  AddMenuItems(AttachMenu(grid_, QStringLiteral("gamesMenu")), s_,
               {{QStringLiteral("newGame"), QStringLiteral("Новая Игра"),
                 [this](Session& s) {
                   NewGame(s);
                   grid_->setFocus();
                 },
                 {QKeySequence(Qt::CTRL | Qt::Key_N)}},
                {QStringLiteral("readRacesFromReport"), QStringLiteral("Список рас прочитать из отчета"),
                 ReadRacesFromReport},
                {QStringLiteral("saveGameInfo"), QStringLiteral("Сохранить инфу по игре"), SaveGameInfo},
                Separator(),
                {QStringLiteral("refreshAllLetterMarks"), QStringLiteral("Обновить цвета переписки для всех игр-рас"),
                 RefreshLetterMarksOfAllGames},
                Separator(),
                Separator(),
                {QStringLiteral("deleteGame"), QStringLiteral("Удалить игру из списка"), DeleteSelectedGame, {},
                 WhileNotEmpty(&Tables::games)}});
  // A word joiner keeps "!!Import" whole: a narrow list would otherwise break it after "!!".
  ShowHintWhileEmpty(grid_,
                     QStringLiteral("Начните с новой игры: «Новая Игра» в меню этого списка (правая кнопка мыши) "
                                    "или Ctrl+N.\n\nПришедшие отчеты и архивы кладите в папку «!!\u2060Import» "
                                    "(Отчеты → Открыть папку !!\u2060Import), затем Ctrl+I — «Импорт Отчетов»."),
                     QStringLiteral("gamesHint"));
  SetContent(Box(QStringLiteral("Игры : "), grid_));
}

}  // namespace zunt
