/*
 * Find builds a filter from the controls, runs Search as a command, keeps the hits in hits_ and
 * has Fill make one row for each in the same order. GoToCurrent relies on that order, as it uses
 * the row number as the index into hits_; sorting the rows alone would send the user to the wrong
 * record. A double-click or Enter on a row emits GoTo and leaves the dialog open. Open does not
 * wait for the dialog to close.
 */
#include "ui/dialogs/search_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/correspondence/record_values.h"
#include "commands/session/session.h"

namespace zunt {
namespace {

// The order has to match the header labels. The snippet stays last: it takes the remaining width,
// and Fill sizes only the columns before it.
enum Column { kGameColumn, kRacesColumn, kKindColumn, kTurnColumn, kDateColumn, kSnippetColumn };

}  // namespace

SearchDialog::SearchDialog(Session& session, QWidget* parent) : QDialog(parent), s_(session) {
  setObjectName(QStringLiteral("searchDialog"));
  setWindowTitle(QStringLiteral("Поиск"));
  query_ = new QLineEdit;
  query_->setObjectName(QStringLiteral("searchQuery"));
  query_->setPlaceholderText(QStringLiteral("слова, \"фраза\", начало*"));
  auto* find = new QPushButton(QStringLiteral("Найти"));
  find->setObjectName(QStringLiteral("searchFind"));
  // Enter in the query already starts Find through returnPressed; as an auto-default button this
  // one would be clicked too and search a second time.
  find->setAutoDefault(false);
  thisGame_ = new QCheckBox(QStringLiteral("Только эта игра"));
  thisGame_->setObjectName(QStringLiteral("searchThisGame"));
  kind_ = new QComboBox;
  kind_->setObjectName(QStringLiteral("searchKind"));
  // Entry 0 stands for no choice of kind; Filter looks up a kind only for an index above it.
  kind_->addItem(QStringLiteral("все виды"));
  kind_->addItems(SearchKindWords());
  byDate_ = new QCheckBox(QStringLiteral("Даты с"));
  byDate_->setObjectName(QStringLiteral("searchByDate"));
  from_ = new QDateEdit(s_.clock.Now().date().addYears(-1));
  from_->setObjectName(QStringLiteral("searchFrom"));
  to_ = new QDateEdit(s_.clock.Now().date());
  to_->setObjectName(QStringLiteral("searchTo"));
  for (QDateEdit* d : {from_, to_}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // Matches the unticked box at the start, since toggled comes only with a change.
    d->setEnabled(false);
    connect(byDate_, &QCheckBox::toggled, d, &QWidget::setEnabled);
  }
  results_ = new QTreeWidget;
  results_->setObjectName(QStringLiteral("searchResults"));
  results_->setRootIsDecorated(false);
  results_->setUniformRowHeights(true);
  results_->setHeaderLabels({QStringLiteral("Игра"), QStringLiteral("Расы"), QStringLiteral("Вид"), QStringLiteral("Ход"),
                             QStringLiteral("Дата"), QStringLiteral("Текст")});
  results_->header()->setStretchLastSection(true);
  results_->installEventFilter(this);
  count_ = new QLabel;
  count_->setObjectName(QStringLiteral("searchCount"));

  auto* top = new QHBoxLayout;
  top->addWidget(query_, 1);
  top->addWidget(find);
  auto* filters = new QHBoxLayout;
  filters->addWidget(thisGame_);
  filters->addWidget(new QLabel(QStringLiteral("Вид:")));
  filters->addWidget(kind_);
  filters->addWidget(byDate_);
  filters->addWidget(from_);
  filters->addWidget(new QLabel(QStringLiteral("по")));
  filters->addWidget(to_);
  filters->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(filters);
  layout->addWidget(results_, 1);
  layout->addWidget(count_);
  resize(1000, 480);

  connect(query_, &QLineEdit::returnPressed, this, &SearchDialog::Find);
  connect(find, &QPushButton::clicked, this, &SearchDialog::Find);
  connect(results_, &QTreeWidget::itemDoubleClicked, this, [this] { GoToCurrent(); });
}

void SearchDialog::Open() {
  // Serves an already open dialog too, which is then brought to the front. The old query is
  // selected, so typing replaces it.
  show();
  raise();
  activateWindow();
  query_->setFocus();
  query_->selectAll();
}

SearchFilter SearchDialog::Filter() const {
  SearchFilter f;
  // The game is asked for at each search, so the tick follows the session to another game.
  if (thisGame_->isChecked()) f.game = s_.Game();
  if (kind_->currentIndex() > 0) f.kinds = SearchKindsNamed(kind_->currentText()).value_or(QList<SearchKind>{});
  if (byDate_->isChecked()) {
    f.from = from_->date();
    f.to = to_->date();
  }
  return f;
}

void SearchDialog::Find() {
  std::optional<SearchResult> result;
  const SearchFilter filter = Filter();
  const QString query = query_->text();
  // A failed command leaves the earlier hits and their rows in place, still matching each other.
  if (!RunCommand(s_, [&] { result = Search(s_, query, filter); }) || !result) return;
  hits_ = result->hits;
  Fill();
  // Has to follow Fill, which writes the plain count. If 500 were found and 200 returned, this
  // text replaces "Найдено: 200".
  if (result->found > hits_.size()) count_->setText(MoreFoundText(*result));
}

QString SearchDialog::SnippetHtml(const QString& snippet) {
  // Each part after a start mark holds a match up to its end mark.
  const QStringList parts = snippet.split(kMatchStart);
  // split gives at least one part, so first() holds even for an empty snippet. The pieces are
  // escaped one by one: special characters in the text show as themselves, while the bold tags
  // added here still work.
  QString html = parts.first().toHtmlEscaped();
  for (qsizetype i = 1; i < parts.size(); ++i) {
    // With [ and ] as the marks, "a [b] c" has the parts "a " and "b] c", and only b turns bold.
    // If the end mark is missing, indexOf gives -1 and left(-1) takes the whole part, so all of it
    // is bold.
    const qsizetype end = parts[i].indexOf(kMatchEnd);
    html += QStringLiteral("<b>") + parts[i].left(end).toHtmlEscaped() + QStringLiteral("</b>");
    if (end >= 0) html += parts[i].mid(end + 1).toHtmlEscaped();
  }
  return html;
}

void SearchDialog::Fill() {
  results_->clear();
  for (const SearchHit& hit : hits_) {
    auto* item = new QTreeWidgetItem(results_);
    item->setText(kGameColumn, hit.game);
    item->setText(kRacesColumn, hit.races);
    item->setText(kKindColumn, SearchKindName(hit.kind));
    // Tested for presence, not for its value: turn 0 shows as 0, and a hit without a turn leaves
    // the cell blank.
    item->setText(kTurnColumn, hit.turn ? QString::number(*hit.turn) : QString());
    item->setText(kDateColumn, DateOrEmpty(hit.date));
    // A tree item draws its text plain, so the bold matches need a label; the tree takes it over
    // and removes it when cleared.
    auto* snippet = new QLabel(SnippetHtml(hit.snippet));
    snippet->setTextFormat(Qt::RichText);
    results_->setItemWidget(item, kSnippetColumn, snippet);
  }
  for (int c = kGameColumn; c < kSnippetColumn; ++c) results_->resizeColumnToContents(c);
  count_->setText(hits_.isEmpty() ? QStringLiteral("Ничего не найдено")
                                  : QStringLiteral("Найдено: %1").arg(hits_.size()));
  if (!hits_.isEmpty()) {
    // The first hit becomes current and the tree gets the focus, so Enter can go to it at once.
    results_->setCurrentItem(results_->topLevelItem(0));
    results_->setFocus();
  }
}

void SearchDialog::GoToCurrent() {
  // Without a current item this is -1 and nothing is emitted.
  const int row = results_->indexOfTopLevelItem(results_->currentItem());
  if (row >= 0 && row < hits_.size()) Q_EMIT GoTo(hits_[row]);
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter on a hit goes there (the tree's own activation key differs by style).
  if (watched == results_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      GoToCurrent();
      // Consumes the key, so neither the tree nor the dialog acts on the same Enter.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zunt
