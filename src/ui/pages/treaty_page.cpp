#include "ui/pages/treaty_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>

#include "database/fields.h"
#include "database/races.h"
#include "ui/bound_fields.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

TreatyPage::TreatyPage(Session& session, QWidget* parent) : Page(session, parent) {
  using namespace fields;
  auto* grid = new TableGrid(s_, s_.tables.treaties,
                             {{kRace1}, {kRace2}, {kTurn1}, {kDate1}, {kTurn2}, {kPrim}, {kInWork}});
  grid->setObjectName(QStringLiteral("treatyGrid"));
  filter_ = new QCheckBox(QStringLiteral("Фильтр по расе"));
  filter_->setObjectName(QStringLiteral("treatyRaceFilter"));
  connect(filter_, &QCheckBox::clicked, this, [this](bool on) { Run([this, on] { SetTreatyRaceFilter(s_, on); }); });
  sort_ = new QComboBox;
  sort_->setToolTip(QStringLiteral("Сортировка списка"));
  sort_->addItems({QStringLiteral("Ход окончания"), QStringLiteral("Раса (с кем)"), QStringLiteral("Раса (Ваша)"),
                   QStringLiteral("Ход заключения"), QStringLiteral("Дата заключения")});
  split_ = new QSplitter(Qt::Vertical);
  split_->addWidget(Column({Row({filter_, sort_}, true), grid}));
  split_->addWidget(new BoundMemo(s_.tables.treaties, kTrust));
  SetContent(split_);
  Show();
}

void TreatyPage::Show() {
  if (shown_ == s_.treatyView) return;
  shown_ = s_.treatyView;
  QSignalBlocker a(filter_), b(sort_);
  filter_->setChecked(s_.treatyView.raceFilter);
  sort_->setCurrentText(s_.treatyView.sortItem);
}

}  // namespace zunt
