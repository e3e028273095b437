/*
 * Builds a form of line edits, a grid of options and a letter memo, each bound to a session table,
 * so the page copies no values itself and its Show is empty. The form and the memo work on the
 * games table. The grid works on the options table but takes the names it shows from the
 * catalogue, which is why the catalogue's signals are wired to it too.
 */
#include "ui/pages/game_settings_page.h"

#include <QFormLayout>
#include <QScrollArea>
#include <QSplitter>

#include "commands/correspondence/template_commands.h"
#include "database/fields.h"
#include "commands/session/session.h"
#include "ui/bound_fields.h"
#include "ui/table_grid.h"
#include "ui/widget_helpers.h"

namespace zunt {

GameSettingsPage::GameSettingsPage(Session& session, QWidget* parent) : Page(session, {}, parent) {
  using namespace fields;
  Table& g = s_.tables.games;
  auto field = [&](const QString& name, const QString& hint = {}) {
    auto* edit = new BoundLineEdit(s_, g, name);
    edit->setObjectName(QStringLiteral("field") + name);
    edit->setToolTip(hint);
    return edit;
  };
  const QString email = QStringLiteral("e-mail"), topic = QStringLiteral("Тема писем");
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Приказы = "), Row({field(kEmailOrders, email), field(kTopicOrders, topic)}));
  form->addRow(QStringLiteral("Почта = "), Row({field(kEmailMail, email), field(kTopicMail, topic)}));
  form->addRow(QStringLiteral("Дата старта = "), field(kDateStart));
  form->addRow(QStringLiteral("Ходы (дни недели) ="), field(kTurns));
  form->addRow(QStringLiteral("Время хода = "), field(kTimeTurn));
  form->addRow(QStringLiteral("Кол.цифр для N хода в приказе = "), field(kCharInto));
  auto* formWidget = new QWidget;
  formWidget->setLayout(form);

  // "Опция" shows the catalogue's name for the code as it is now.
  Table& catalogue = s_.tables.catalogue;
  Table& options = s_.tables.options;
  // A null code skips the search and counts as -1, like a code the catalogue lacks, and both give
  // an empty name. A code found at catalogue row 4 gives kNameOption of row 4. The captured
  // references lead to the session's tables, so the lambda stays usable after the constructor
  // returns.
  const auto optionName = [&catalogue, &options](int row) {
    const QVariant code = options.ValueAt(row, kCodeOption);
    const int found = code.isNull() ? -1 : catalogue.FindRow(kCodeOption, code);
    return found < 0 ? QString() : catalogue.ValueAt(found, kNameOption).toString();
  };
  options_ = new TableGrid(s_, options, {{kCodeOption, true}, {kNameOption, false, false, optionName}});
  options_->setObjectName(QStringLiteral("optionsGrid"));
  // Typing begins only if Run returns true, so an insert that did not go through opens no editor
  // on another row.
  options_->onInsert = [this] {
    if (Run([this] { s_.tables.options.Insert(); })) options_->BeginTyping();
  };
  options_->onDelete = Call([](Session& s) { s.tables.options.Delete(); });
  // A change in the catalogue alters no row of the options table, so the grid has to be repainted
  // from here or it would go on showing the old names.
  for (auto signal : {&Table::Reset, &Table::RecordChanged})
    connect(&catalogue, signal, options_, [this] { options_->tableModel()->RepaintAll(); });
  connect(&catalogue, &Table::RowChanged, options_, [this] { options_->tableModel()->RepaintAll(); });

  auto* letter = new BoundMemo(s_, g, kLetter, QStringLiteral("gameLetterMemo"));
  letter->setToolTip(QStringLiteral("Двойной щелчок по ПУСТОМУ шаблону - текст по умолчанию !"));
  letter->onDoubleClick = Call(DefaultTemplateOnGameMemo);

  // The fields and options scroll when the panel is lower than they are.
  auto* settings = new QScrollArea;
  settings->setWidget(Column({formWidget, Box(QStringLiteral("Опции : "), options_)}));
  settings->setWidgetResizable(true);
  settings->setFrameShape(QFrame::NoFrame);
  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(settings);
  split->addWidget(Box(QStringLiteral("Шаблон письма : "), letter));
  SetContent(split);
}

}  // namespace zunt
