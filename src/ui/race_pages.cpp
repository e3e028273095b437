// The lower half of the page "Игра": the races list and the race notebook.
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "correspondence/letter_templates.h"
#include "database/race_colours.h"
#include "database/races.h"
#include "database/session.h"
#include "orders/client_settings.h"
#include "reports/outside_tools.h"
#include "reports/race_list_commands.h"
#include "reports/report_forwarding.h"
#include "reports/report_lists.h"
#include "ui/bound_fields.h"
#include "ui/main_window.h"
#include "ui/widget_helpers.h"
#include "ui/table_grid.h"

namespace zunt {
namespace {

// Paint::Default gives an invalid colour; the painter of the races grid tests for it first and
// does not ask for it.
QColor ColourOf(Paint p) {
  switch (p) {
    case Paint::Black: return Qt::black;
    case Paint::Red: return Qt::red;
    case Paint::Aqua: return Qt::cyan;
    case Paint::Grey: return Qt::gray;
    case Paint::Blue: return Qt::blue;
    case Paint::Default: break;
  }
  return {};
}


// Calls back on double-clicks, focus in and focus out of a widget.
class EventHook : public QObject {
 public:
  EventHook(QObject* parent, QEvent::Type type, std::function<void()> call)
      : QObject(parent), type_(type), call_(std::move(call)) {}
  // The callback runs before the widget itself handles the event. Returning false lets the event
  // go on to the widget, so a hooked line edit still gets its focus.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type_) call_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> call_;
};

// The widget is the parent of its hook, so the hook is deleted with it and the caller keeps
// nothing. A hook answers one event type; for two types, as with the search line, call this twice.
void Hook(QWidget* w, QEvent::Type type, std::function<void()> call) {
  w->installEventFilter(new EventHook(w, type, std::move(call)));
}

}  // namespace

// Builds the group box with the search line, the races grid with its menu, and the label of the
// player's own race. Most actions wrap a command in Run and read the session when they are
// triggered, not when the box is built. The widgets are kept in members because these actions,
// which run later, use them.
QWidget* MainWindow::BuildRacesBox() {
  Table& races = s_.tables.races;
  racesGrid_ = new TableGrid(s_, races,
                             {{QStringLiteral("RACE"), QStringLiteral("Раса")},
                              {QStringLiteral("RACE_RIP"), QStringLiteral("(в отчете)")},
                              {QStringLiteral("YESLETTER"), QStringLiteral("ЕстьНеОтвеченноеПисьмо")},
                              {QStringLiteral("PSW"), QStringLiteral("Пароль"), false, true}});
  racesGrid_->setObjectName(QStringLiteral("racesGrid"));
  racesGrid_->setToolTip(QStringLiteral("Двойной щелчок -> Ваша раса"));
  // No cell is edited in place, so a double-click is free to choose the player's race.
  racesGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  racesGrid_->onInsert = [this] { Run([this] { s_.tables.races.Insert(); }); };
  racesGrid_->onDoubleClick = [this] { Run([this] { MakeYourRace(s_); }); };
  racesGrid_->tableModel()->paint = [this](int row, int column) -> GridPaint {
    // Only the race and its name in the report, columns 0 and 1, are coloured; the others keep the
    // grid's usual look.
    if (column > 1) return {};
    Table& t = s_.tables.races;
    const auto& def = t.Def();
    // Values are fetched by field name, because a column's place in the grid need not be the
    // field's place in the table.
    const QString race = t.ValueAt(row, def.FieldIndex(QStringLiteral("RACE"))).toString();
    // The mark is read as a double and rounded, so 0.9999 counts as 1 where plain truncation would
    // give 0. A row without a race name is never taken for the player's own: with no race chosen
    // yet, two empty names would otherwise match.
    const CellPaint p = RaceCellPaint(qRound(t.ValueAt(row, def.FieldIndex(QStringLiteral("YESLETTER"))).toDouble()), race,
                                      t.ValueAt(row, def.FieldIndex(QStringLiteral("RACE_RIP"))).toString(),
                                      !race.isEmpty() && race == s_.yourRace, column == 0);
    GridPaint g;
    // Default colours are left unset here, so that an invalid colour is not stored in their place.
    if (p.text != Paint::Default) g.text = ColourOf(p.text);
    if (p.background != Paint::Default) g.background = ColourOf(p.background);
    g.bold = p.bold;
    return g;
  };

  QMenu* menu = AttachMenu(racesGrid_, QStringLiteral("racesMenu"));
  menu->addAction(QStringLiteral("Это Ваша раса"), this, [this] { Run([this] { MakeYourRace(s_); }); });
  menu->addAction(QStringLiteral("Список рас обновить из последнего отчета"), this,
                  [this] { Run([this] { UpdateRacesFromLatestReport(s_); }); });
  menu->addAction(QStringLiteral("Изменить пароль расы"), this, [this] { Run([this] { ChangeRacePassword(s_); }); });
  menu->addSeparator();
  menu->addAction(QStringLiteral("Обновить цвета переписки"), this, [this] { Run([this] { RefreshLetterMarks(s_); }); });
  menu->addSeparator();
  menu->addAction(QStringLiteral("Положить в список для объединения отчетов"))->setEnabled(false);
  menu->addSeparator();
  QMenu* exportMenu = menu->addMenu(QStringLiteral("Экспорт переписки"));
  exportMenu->addAction(QStringLiteral("по этой расе"))->setEnabled(false);
  exportMenu->addAction(QStringLiteral("по всем расам"))->setEnabled(false);
  menu->addSeparator();
  // The workspace, game and race are read at the click, so the command works on the race that is
  // current then.
  menu->addAction(QStringLiteral("АвтоНастройка GComm"), this,
                  [this] { Run([this] { AutoConfigureClient(s_.workspace, s_.RaceGame(), s_.Race()); }); });
  menu->addSeparator();
  menu->addSeparator();
  menu->addAction(QStringLiteral("Очистить список рас"), this, [this] { Run([this] { ClearRaces(s_); }); });
  menu->addSeparator();
  revealPasswords_ = menu->addAction(QStringLiteral("Показывать пароли"));
  revealPasswords_->setCheckable(true);
  // This goes straight to the grid's model and not through Run. The action starts unchecked, so no
  // signal comes until the player first ticks it.
  connect(revealPasswords_, &QAction::toggled, this,
          [this](bool on) { racesGrid_->tableModel()->SetRevealSecrets(on); });

  search_ = new QLineEdit;
  search_->setPlaceholderText(QStringLiteral("Поиск по неполному имени ... "));
  search_->setToolTip(QStringLiteral("Поиск по неполному имени ... "));
  Hook(search_, QEvent::FocusIn, [this] { s_.searchHasFocus = true; });
  // The order matters: SearchRaceLeft is given only the session, so the focus flag and the typed
  // text must be stored there before it runs.
  Hook(search_, QEvent::FocusOut, [this] {
    s_.searchHasFocus = false;
    s_.searchText = search_->text();
    Run([this] { SearchRaceLeft(s_); });
  });
  // The signal textEdited comes only from the player's typing; text set by the program with
  // setText does not start a search.
  connect(search_, &QLineEdit::textEdited, this,
          [this](const QString& text) { Run([this, text] { SearchRaceTyped(s_, text); }); });
  searchPanel_ = new QWidget;
  auto* searchLayout = new QHBoxLayout(searchPanel_);
  searchLayout->setContentsMargins(0, 0, 0, 0);
  searchLayout->addWidget(search_);

  yourRaceLabel_ = new QLabel;
  yourRaceLabel_->setObjectName(QStringLiteral("yourRaceLabel"));
  yourRaceLabel_->setToolTip(QStringLiteral("Двойной щелчок - перейти на эту расу"));
  // A label has no signal for a double-click, so the event itself is hooked; the same holds for
  // the group box below.
  Hook(yourRaceLabel_, QEvent::MouseButtonDblClick, [this] { Run([this] { GoToYourRaceCommand(s_); }); });

  auto* box = new QGroupBox(QStringLiteral("Расы : "));
  box->setToolTip(QStringLiteral("Двойной щелчок - открыть(закрыть) поиск по имени расы ..."));
  // Only the flag in the session is switched here, followed by Changed. The search panel itself is
  // not touched, so its visibility has to be brought in line with the flag elsewhere.
  Hook(box, QEvent::MouseButtonDblClick, [this] {
    s_.searchPanelVisible = !s_.searchPanelVisible;
    s_.Changed();
  });
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(searchPanel_);
  layout->addWidget(racesGrid_);
  layout->addWidget(new QLabel(QStringLiteral("Ваша Раса для переписки : ")));
  layout->addWidget(yourRaceLabel_);
  return box;
}

// Builds the four tabs for the current race: game, mail, information and letter template. The last
// two are memos bound to the INFO and LETTER fields of the races table, each in a box whose
// caption comes from the session. The game page is built before the mail page, and both add their
// splitters to sized_, so changing the order of the tabs here also changes the order in that list.
QTabWidget* MainWindow::BuildRaceNotebook() {
  raceNotebook_ = new QTabWidget;
  raceNotebook_->setObjectName(QStringLiteral("raceNotebook"));
  raceNotebook_->addTab(BuildRaceGamePage(), QStringLiteral("Игра"));
  raceNotebook_->addTab(BuildMailPage(), QStringLiteral("Почта"));
  raceInfoBox_ = Box(s_.raceInfoCaption, new BoundMemo(s_.tables.races, QStringLiteral("INFO")));
  raceNotebook_->addTab(raceInfoBox_, QStringLiteral("Информация"));
  auto* letter = new BoundMemo(s_.tables.races, QStringLiteral("LETTER"));
  letter->setToolTip(QStringLiteral("Двойной щелчок по ПУСТОМУ шаблону - текст по умолчанию !"));
  // The memo passes on every double-click; whether the template is empty, as the tooltip asks, is
  // left to the command.
  letter->onDoubleClick = [this] { Run([this] { DefaultTemplateOnRaceMemo(s_); }); };
  letter->onLeave = [this] { Run([this] { LeaveRaceTemplateMemo(s_); }, false); };
  raceLetterBox_ = Box(s_.raceLetterCaption, letter);
  raceNotebook_->addTab(raceLetterBox_, QStringLiteral("ШаблонПисьма"));
  // The command is empty on purpose: a click on a tab still goes through Run and whatever it does
  // around a command. The signal also comes for the tab already open, and with -1 for a click
  // beside the tabs, so the index is ignored.
  connect(raceNotebook_, &QTabWidget::tabBarClicked, this, [this](int) { Run([] {}); });
  return raceNotebook_;
}

// Builds the page from nested splitters: turns beside orders, the order's text below them, and the
// reports to the right of it all. A click in the turns or the reports sends the row's number to
// the session.
QWidget* MainWindow::BuildRaceGamePage() {
  turns_ = new QListWidget;
  orders_ = new QListWidget;
  orderText_ = new QPlainTextEdit;
  reports_ = new QListWidget;
  reports_->setObjectName(QStringLiteral("reportList"));
  // The command gets only the row, counted from 0, so a click on the third report passes 2. The
  // row is looked up when the inner command runs, so the item must still be in the list by then.
  connect(reports_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Run([this, item] { SelectReport(s_, reports_->row(item)); }); });
  // Opening takes no row and relies on the selection in the session. The first click of a
  // double-click has already sent itemClicked, so the report under the pointer is selected before
  // this runs.
  connect(reports_, &QListWidget::itemDoubleClicked, this, [this] { Run([this] { OpenReportInClient(s_); }); });
  QMenu* reportMenu = AttachMenu(reports_, QStringLiteral("reportMenu"));
  // Like the double-click, this passes only the session, so it acts on the report selected there.
  reportMenu->addAction(QStringLiteral("Отчет запустить"), this, [this] { Run([this] { OpenReportInClient(s_); }); });
  reportMenu->addAction(QStringLiteral("Текст отчета (посмотреть в NotePad)"), this,
                        [this] { Run([this] { ViewReportText(s_); }); });
  reportMenu->addAction(QStringLiteral("Обновить на экране"), this, [this] { Run([this] { RereadReports(s_); }); });
  reportMenu->addSeparator();
  reportMenu->addAction(QStringLiteral("Запусть Bry_1.exe (анализ битв и бомбинга)"), this,
                        [this] { Run([this] { RunBattleAnalyser(s_); }); });
  reportMenu->addSeparator();
  reportMenu->addAction(QStringLiteral("Отправить отчет команде"), this, [this] { Run([this] { SendReportToTeam(s_); }); });
  reportMenu->addAction(QStringLiteral("Отправить отчет на адрес"), this,
                        [this] { Run([this] { SendReportToAddress(s_); }); });
  reportMenu->addSeparator();
  reportMenu->addSeparator();
  reportMenu->addAction(QStringLiteral("Отчет Удалить"), this, [this] { Run([this] { DeleteSelectedReport(s_); }); });
  // Works as for the reports: the row is the only thing that tells the command which turn is
  // meant.
  connect(turns_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Run([this, item] { SelectTurn(s_, turns_->row(item)); }); });
  auto* lists = new QSplitter(Qt::Horizontal);
  lists->addWidget(Box(QStringLiteral("Ходы : "), turns_));
  lists->addWidget(orders_);
  auto* orderSplit = new QSplitter(Qt::Vertical);
  orderSplit->addWidget(lists);
  orderSplit->addWidget(Box(QStringLiteral("Приказ : "), orderText_));
  reportsBox_ = Box(s_.raceViews.reportCaption, reports_);
  auto* page = new QSplitter(Qt::Horizontal);
  page->addWidget(orderSplit);
  page->addWidget(reportsBox_);
  // The splitters are entered from the outermost to the innermost; anything that goes through
  // sized_ by position depends on this order.
  sized_ << SizedSplitter{page, false} << SizedSplitter{orderSplit, false} << SizedSplitter{lists, true};
  return page;
}

// Builds the page with the list of letters, its filter and sort box on top, and the text of the
// current letter below, through a memo bound to the MAIL field of the same table.
QWidget* MainWindow::BuildMailPage() {
  mailGrid_ = new TableGrid(s_, s_.tables.mails,
                            {{QStringLiteral("NUM"), QStringLiteral("Nп/п")},
                             {QStringLiteral("RACEOWN"), QStringLiteral("\"Хозяин\"")},
                             {QStringLiteral("RACEFROM"), QStringLiteral("ОтКого(раса)")},
                             {QStringLiteral("RACETO"), QStringLiteral("Кому(раса)")},
                             {QStringLiteral("NUMTURN"), QStringLiteral("Nхода")},
                             {QStringLiteral("DATE99"), QStringLiteral("Дата")},
                             {QStringLiteral("TOPIC"), QStringLiteral("Тема")},
                             {QStringLiteral("ITSIN"), QStringLiteral("1 - входящее")}});
  mailFilter_ = new QCheckBox(QStringLiteral("Фильтр по расе"));
  // The signal clicked carries the new state and comes only from the player, so setting the box
  // from the program does not run the filter command.
  connect(mailFilter_, &QCheckBox::clicked, this, [this](bool on) { Run([this, on] { SetMailRaceFilter(s_, on); }); });
  mailSort_ = new QComboBox;
  mailSort_->setToolTip(QStringLiteral("Сортировка списка"));
  mailSort_->addItems({QStringLiteral("Nп/п"), QStringLiteral("Ваша раса"), QStringLiteral("ОтКого (раса)"),
                       QStringLiteral("Кому(раса)"), QStringLiteral("Ход "), QStringLiteral("Дата"),
                       QStringLiteral("Тема письма")});
  auto* bar = new QWidget;
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->addWidget(mailFilter_);
  barLayout->addWidget(mailSort_);
  // The stretch takes the spare width, which keeps the filter and the sort box together at the
  // left.
  barLayout->addStretch();
  auto* top = new QWidget;
  auto* topLayout = new QVBoxLayout(top);
  // Without margins the bar and the grid line up with the edges of the memo in the pane below.
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addWidget(bar);
  topLayout->addWidget(mailGrid_);
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(top);
  split->addWidget(new BoundMemo(s_.tables.mails, QStringLiteral("MAIL")));
  // Comes after the three splitters of the game page, as the notebook builds that page first.
  sized_ << SizedSplitter{split, true};
  return split;
}

}  // namespace zunt
