#include "ui/pages/race_mail_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSplitter>

#include "database/fields.h"
#include "database/races.h"
#include "ui/bound_fields.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

RaceMailPage::RaceMailPage(Session& session, QWidget* parent) : Page(session, parent) {
  using namespace fields;
  grid_ = new TableGrid(s_, s_.tables.mails,
                        {{kNum}, {kRaceOwn}, {kRaceFrom}, {kRaceTo}, {kNumTurn}, {kDate99}, {kTopic}, {kItsIn}});
  grid_->setObjectName(QStringLiteral("mailGrid"));
  filter_ = new QCheckBox(QStringLiteral("Фильтр по расе"));
  filter_->setObjectName(QStringLiteral("mailRaceFilter"));
  connect(filter_, &QCheckBox::clicked, this, [this](bool on) { Run([this, on] { SetMailRaceFilter(s_, on); }); });
  sort_ = new QComboBox;
  sort_->setToolTip(QStringLiteral("Сортировка списка"));
  sort_->addItems({QStringLiteral("Nп/п"), QStringLiteral("Ваша раса"), QStringLiteral("ОтКого (раса)"),
                   QStringLiteral("Кому(раса)"), QStringLiteral("Ход "), QStringLiteral("Дата"),
                   QStringLiteral("Тема письма")});
  split_ = new QSplitter(Qt::Vertical);
  split_->addWidget(Column({Row({filter_, sort_}, true), grid_}));
  split_->addWidget(new BoundMemo(s_.tables.mails, kMail));
  SetContent(split_);
  Show();
}

void RaceMailPage::Show() {
  if (shown_ == s_.mailView) return;
  shown_ = s_.mailView;
  QSignalBlocker a(filter_), b(sort_);
  filter_->setChecked(s_.mailView.raceFilter);
  sort_->setCurrentText(s_.mailView.sortItem);
  grid_->tableModel()->SetColumnVisible(fields::kRaceOwn, s_.mailView.ownerColumnVisible);
  grid_->ApplyColumnVisibility();
}

}  // namespace zunt
