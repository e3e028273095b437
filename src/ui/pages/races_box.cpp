/*
 * Shows the races table in a grid with a search field above it and the player's own race below,
 * and runs the race commands from the menu, double clicks and the search field. The cells' colours
 * are worked out from the row's fields and the session's yourRace whenever the grid asks for them,
 * so a change of yourRace needs a repaint, which Show() requests. Apart from that, Show() brings
 * only the search text and the label up to date.
 */
#include "ui/pages/races_box.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "commands/correspondence/letter_commands.h"
#include "database/fields.h"
#include "commands/games/race_colours.h"
#include "ui/paint_colours.h"
#include "commands/games/races.h"
#include "orders/client_settings.h"
#include "commands/orders/join_commands.h"
#include "commands/reports/race_list_commands.h"
#include "ui/menu_items.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

RacesBox::RacesBox(Session& session, QWidget* parent) : Page(session, Change::Races, parent) {
  using namespace fields;
  Table& races = s_.tables.races;
  grid_ = new TableGrid(s_, races, {{kRace}, {kRaceRip}, {kYesLetter}, {kPassword, false, true}});
  grid_->setObjectName(QStringLiteral("racesGrid"));
  grid_->setToolTip(QStringLiteral("Двойной щелчок -> Ваша раса"));
  // A double click runs MakeYourRace, so it must not open a cell editor as well.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->onInsert = Call([](Session& s) { s.tables.races.Insert(); });
  grid_->onDoubleClick = Call(MakeYourRace);
  grid_->tableModel()->paint = [this, &races](int row, int column) -> GridPaint {
    // Only kRace and kRaceRip, columns 0 and 1, get colours of their own; the letter mark and the
    // password keep the default painting.
    if (column > 1) return {};
    const QString race = races.ValueAt(row, kRace).toString();
    // An empty name never counts as the player's race. Without that check a record with no name
    // would match while yourRace is empty too.
    const CellPaint p = RaceCellPaint(races.ValueAt(row, kYesLetter).toInt(), race, races.ValueAt(row, kRaceRip).toString(),
                                      !race.isEmpty() && race == s_.yourRace, column == 0);
    return GridPaintOf(p);
  };

  QMenu* menu = AttachMenu(grid_, QStringLiteral("racesMenu"));
  // The commands on the current race, and emptying the list, have nothing
  // to act on in an empty list.
  const EnabledWhen race = WhileNotEmpty(&Tables::races);
  AddMenuItems(menu, s_,
               {{QStringLiteral("makeYourRace"), QStringLiteral("Это Ваша раса"), MakeYourRace, {}, race},
                {QStringLiteral("updateRacesFromLatestReport"), QStringLiteral("Список рас обновить из последнего отчета"),
                 UpdateRacesFromLatestReport},
                {QStringLiteral("changeRacePassword"), QStringLiteral("Изменить пароль расы"), ChangeRacePassword, {}, race},
                Separator(),
                {QStringLiteral("refreshLetterMarks"), QStringLiteral("Обновить цвета переписки"), RefreshLetterMarks},
                Separator(),
                {QStringLiteral("addToJoinList"), QStringLiteral("Положить в список для объединения отчетов"),
                 AddRaceToJoinList, {}, race}});
  menu->addSeparator();
  // Menu items stand in the order they are added, so the submenu's place comes from being made
  // between the two AddMenuItems() calls on this menu.
  QMenu* exports = AddSubMenu(menu, QStringLiteral("exportLettersMenu"), QStringLiteral("Экспорт переписки"));
  AddMenuItems(exports, s_,
               {{QStringLiteral("exportRaceLetters"), QStringLiteral("по этой расе"),
                 [](Session& s) { ExportRaceLetters(s); }},
                {QStringLiteral("exportAllLetters"), QStringLiteral("по всем расам"),
                 [](Session& s) { ExportAllLetters(s); }}});
  AddMenuItems(menu, s_,
               {Separator(),
                {QStringLiteral("autoConfigureClient"), QStringLiteral("АвтоНастройка GComm"),
                 [](Session& s) { AutoConfigureClient(s.workspace, s.RaceGame(), s.Race()); }},
                Separator(),
                Separator(),
                {QStringLiteral("clearRaces"), QStringLiteral("Очистить список рас"), ClearRaces, {}, race},
                Separator()});
  // This item is checkable and runs no command: its state goes straight to the grid's model and is
  // not kept in the session.
  QAction* reveal = menu->addAction(QStringLiteral("Показывать пароли"));
  reveal->setObjectName(QStringLiteral("revealPasswords"));
  reveal->setCheckable(true);
  connect(reveal, &QAction::toggled, this, [this](bool on) { grid_->tableModel()->SetRevealSecrets(on); });

  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("raceSearch"));
  search_->setPlaceholderText(QStringLiteral("Поиск по неполному имени ... "));
  search_->setToolTip(QStringLiteral("Поиск по неполному имени ... "));
  // Entering the field passes false for postFirst, so pending edits are not posted before the
  // search begins. Leaving it uses the default and posts them first, and the text is read only
  // when that command runs.
  OnEvent(search_, QEvent::FocusIn, [this] { Run([this] { SearchRaceEntered(s_); }, false); });
  OnEvent(search_, QEvent::FocusOut, [this] { Run([this] { SearchRaceLeft(s_, search_->text()); }); });
  // textEdited is emitted for the user's typing but not for setText(), so the text Show() puts in
  // the field does not start a search.
  On(search_, &QLineEdit::textEdited, SearchRaceTyped);
  // The field sits in a panel of its own, which a double click on the box hides or shows as a
  // whole.
  searchPanel_ = Row({search_});

  yourRace_ = new QLabel;
  yourRace_->setObjectName(QStringLiteral("yourRaceLabel"));
  yourRace_->setToolTip(QStringLiteral("Двойной щелчок - перейти на эту расу"));
  OnEvent(yourRace_, QEvent::MouseButtonDblClick, Call(GoToYourRaceCommand));

  auto* box = new QGroupBox(QStringLiteral("Расы : "));
  box->setToolTip(QStringLiteral("Двойной щелчок - открыть(закрыть) поиск по имени расы ..."));
  // Whether the search panel shows is the page's own: no command needs it.
  OnEvent(box, QEvent::MouseButtonDblClick, [this] { searchPanel_->setVisible(searchPanel_->isHidden()); });
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->setContentsMargins(2, 2, 2, 2);
  boxLayout->addWidget(searchPanel_);
  boxLayout->addWidget(grid_);
  boxLayout->addWidget(new QLabel(QStringLiteral("Ваша Раса для переписки : ")));
  boxLayout->addWidget(yourRace_);
  SetContent(box);
  Show();
}

void RacesBox::Show() {
  // The search and the player's race are compared separately, so a change of the search alone does
  // not repaint the grid.
  if (shownSearch_ != s_.views.search) {
    shownSearch_ = s_.views.search;
    // While the field has the focus its text is the user's, and replacing it would disturb the
    // typing and move the cursor.
    if (!search_->hasFocus() && search_->text() != s_.views.search.text) search_->setText(s_.views.search.text);
  }
  // An empty optional differs even from an empty string, so the first call sets the label in any
  // case.
  if (shownYourRace_ != s_.yourRace) {
    shownYourRace_ = s_.yourRace;
    yourRace_->setText(s_.yourRace);
    grid_->tableModel()->RepaintAll();  // the player's race has its own colours
  }
}

}  // namespace zunt
