/*
 * Builds a page with the grid of treaties above a memo for the current treaty's text, and wires
 * the grid's menu, the race filter and the sort box to commands. Those commands work on the
 * session; the way back is Show, which copies the session's treaty view into the filter and the
 * sort box. The constructor calls Show last, because Show uses widgets that are created there.
 */
#include "ui/pages/treaty_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>

#include <QMenu>

#include "commands/correspondence/treaty_commands.h"
#include "database/fields.h"
#include "commands/games/race_colours.h"
#include "commands/games/races.h"
#include "ui/bound_fields.h"
#include "ui/menu_items.h"
#include "ui/navigator_bar.h"
#include "ui/paint_colours.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

TreatyPage::TreatyPage(Session& session, QWidget* parent) : Page(session, Change::Treaties, parent) {
  using namespace fields;
  // The order of these columns is relied on below: the painter passes the column's index on as a
  // TreatyColumn, and the notes menu compares it with 5, which is kPrim counted from 0.
  auto* grid = new TableGrid(s_, s_.tables.treaties,
                             {{kRace1}, {kRace2}, {kTurn1}, {kDate1}, {kTurn2}, {kPrim}, {kInWork}});
  grid->setObjectName(QStringLiteral("treatyGrid"));
  Table& treaties = s_.tables.treaties;
  grid->onInsert = Call([](Session& s) { s.tables.treaties.Insert(); });
  // Coloured by the turns the treaty has left.
  grid->tableModel()->paint = [this, &treaties](int row, int column) -> GridPaint {
    // The last turn of the treaty less the turn of the game: 12 in kTurn2 at turn 10 gives 2, and
    // a treaty that has run out gives a negative number.
    const int left = treaties.ValueAt(row, kTurn2).toInt() - s_.tables.games.Integer(kNumTurn);
    return GridPaintOf(TreatyCellPaint(treaties.ValueAt(row, kInWork).toInt(), left, TreatyColumn(column)));
  };
  QMenu* menu = AttachMenu(grid, QStringLiteral("treatyMenu"));
  QMenu* notes = AddSubMenu(menu, QStringLiteral("treatyNotesMenu"), QStringLiteral("Стандартные примечания"));
  QList<MenuItem> noteItems;
  for (qsizetype i = 0; i < StandardTreatyNotes().size(); ++i) {
    const QString note = StandardTreatyNotes()[i];
    // The note is captured by value, because the command runs long after this pass of the loop has
    // ended. Object names count from 1, so the note at index 0 becomes treatyNote1.
    noteItems << MenuItem{QStringLiteral("treatyNote%1").arg(i + 1), note, [note](Session& s) { ApplyTreatyNote(s, note); }};
  }
  AddMenuItems(notes, s_, noteItems);
  // The commands on the current treaty do nothing without one.
  const EnabledWhen treaty = WhileNotEmpty(&Tables::treaties);
  AddMenuItems(menu, s_, {{QStringLiteral("goToPartnerRace"), QStringLiteral("Перейти на расу"), GoToPartnerRace, {}, treaty}});
  // Kept in a variable so that enableNotes can hide it together with the use of the notes.
  QAction* noteSeparator = menu->addSeparator();
  AddMenuItems(menu, s_,
               {{QStringLiteral("newTreaty"), QStringLiteral("Новый договор"), NewTreaty},
                {QStringLiteral("treatyToClient"), QStringLiteral("Внести в GComm"), TreatyToClient, {}, treaty},
                Separator(),
                {QStringLiteral("openTreatyInEditor"), QStringLiteral("Открыть в NotePad"), OpenTreatyInEditor, {}, treaty},
                Separator(),
                {QStringLiteral("exportTreaties"), QStringLiteral("Экспорт договоров"), [](Session& s) { ExportTreaties(s); }}});
  // The notes are for the column "Примечание" of a treaty with its race.
  const auto enableNotes = [this, grid, notes, noteSeparator, &treaties] {
    // With no current cell the index is invalid and its column is -1, so the notes stay off.
    const bool prim = grid->currentIndex().column() == 5;
    noteSeparator->setVisible(prim);
    notes->setEnabled(prim && !treaties.IsEmpty() && !treaties.Text(kRace1).trimmed().isEmpty());
  };
  connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, enableNotes);
  // The signal comes only when the current cell changes, so the first state has to be set by hand.
  enableNotes();
  filter_ = new QCheckBox(QStringLiteral("Фильтр по расе"));
  filter_->setObjectName(QStringLiteral("treatyRaceFilter"));
  // The signal clicked comes from the player and not from setChecked, so Show can set the box
  // without running the command again.
  On(filter_, &QCheckBox::clicked, SetTreatyRaceFilter);
  sort_ = new QComboBox;
  sort_->setToolTip(QStringLiteral("Сортировка списка"));
  sort_->setObjectName(QStringLiteral("treatySort"));
  sort_->addItems(TreatySortItems());
  // The signal activated also comes only from the player's choice. The command gets the item's
  // text, not its index, and value() gives an empty string for an index outside the list.
  On(sort_, &QComboBox::activated, [](Session& s, int i) { SelectTreatySort(s, TreatySortItems().value(i)); });
  split_ = new QSplitter(Qt::Vertical);
  split_->addWidget(Column({Row({filter_, sort_, new NavigatorBar(s_, s_.tables.treaties, grid, QStringLiteral("treatyNavigator"))}, true),
                            grid}));
  split_->addWidget(new BoundMemo(s_, s_.tables.treaties, kTrust, QStringLiteral("treatyText")));
  SetContent(split_);
  Show();
}

void TreatyPage::Show() {
  // While shown_ is still empty it equals no view, so the first call always fills the widgets;
  // later calls return early unless the view has changed.
  if (shown_ == s_.views.treaty) return;
  shown_ = s_.views.treaty;
  QSignalBlocker a(filter_), b(sort_);
  filter_->setChecked(s_.views.treaty.raceFilter);
  // The box is not editable, so a text that is not among its items leaves the choice as it was.
  sort_->setCurrentText(s_.views.treaty.sortItem);
}

}  // namespace zunt
