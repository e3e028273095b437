#pragma once
// "Информация : ": every game with its turn schedule, those with a turn later
// today or tomorrow ticked.
#include <QDialog>

#include "commands/schedule/coming_turns.h"

class QLabel;
class QListWidget;

namespace zunt {

class ComingTurnsDialog : public QDialog {
 public:
  explicit ComingTurnsDialog(QWidget* parent = nullptr);
  // Fills the list anew and shows it modally.
  void Open(const QList<ComingTurn>& games, const QString& moment);
  void Fill(const QList<ComingTurn>& games, const QString& moment);

 private:
  QListWidget* list_;
  QLabel* moment_;
};

}  // namespace zunt
