/*
 * Shows a ready list of games with a line about the moment below it. Open fills the list and then
 * runs the dialog modally; Fill alone changes the contents without showing the window. The ticks
 * are set from the games and not read back, so changing one here has no effect outside the dialog.
 */
#include "ui/dialogs/coming_turns_dialog.h"

#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunt {

ComingTurnsDialog::ComingTurnsDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgTurnInG"));
  setWindowTitle(QStringLiteral("Информация : "));
  auto* heading = new QLabel(QStringLiteral("В ближайшее время ходопроизводство в след.партиях :"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setAutoFillBackground(true);
  heading->setStyleSheet(QStringLiteral("QLabel { color: #00ffff; background: #0000ff; padding: 2px; }"));
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("ListGames"));
  // The desktop's fixed-pitch font keeps the schedules in columns.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  moment_ = new QLabel;
  QFont bold = moment_->font();
  bold.setBold(true);
  moment_->setFont(bold);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(list_, 1);
  layout->addWidget(moment_);
  layout->addWidget(ok, 0, Qt::AlignRight);
  resize(520, 360);
}

void ComingTurnsDialog::Fill(const QList<ComingTurn>& games, const QString& moment) {
  moment_->setText(moment);
  // Emptied first, so a second call replaces the games and does not add to them.
  list_->clear();
  for (const ComingTurn& game : games) {
    // The list as parent appends the item and owns it, so the rows keep the order of `games`.
    auto* item = new QListWidgetItem(game.text, list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(game.Ticked() ? Qt::Checked : Qt::Unchecked);
  }
}

void ComingTurnsDialog::Open(const QList<ComingTurn>& games, const QString& moment) {
  Fill(games, moment);
  exec();
}

}  // namespace zunt
