#include "ui/pages/race_memo_page.h"

#include <QGroupBox>

#include "commands/session/session.h"
#include "ui/bound_fields.h"
#include "ui/widget_helpers.h"

namespace zunt {

RaceMemoPage::RaceMemoPage(Session& session, const QString& field, std::function<QString(const Session&)> caption,
                           QWidget* parent)
    : Page(session, {}, parent), caption_(std::move(caption)) {
  memo_ = new BoundMemo(s_, s_.tables.races, field, QStringLiteral("raceMemo") + field);
  box_ = Box(caption_(s_), memo_);
  SetContent(box_);
  // The caption follows the races table itself, as the memo does: it names
  // the race shown, also while the search moves the cursor without a command.
  for (auto signal : {&Table::CurrentChanged, &Table::RecordChanged, &Table::Reset})
    connect(&s_.tables.races, signal, this, [this] { Show(); });
}

void RaceMemoPage::Show() {
  const QString caption = caption_(s_);
  if (box_->title() != caption) box_->setTitle(caption);
}

}  // namespace zunt
