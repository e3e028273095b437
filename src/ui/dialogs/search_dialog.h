#pragma once
// "Поиск": the query, its filters and the hits, each with its game,
// races, kind, turn, date and the snippet with the matches in bold. Enter
// or a double-click on a hit asks to go there. Made on first use.
#include <QDialog>
#include <QList>

#include "commands/search/search_commands.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace zunt {

class Session;

class SearchDialog : public QDialog {
  Q_OBJECT
 public:
  SearchDialog(Session& session, QWidget* parent);
  // Shows the dialog with the query field ready for typing, the last hits
  // still listed.
  void Open();
  // Runs the query typed, with the filters set.
  void Find();
  const QList<SearchHit>& Hits() const { return hits_; }

  // The snippet as rich text: the matches in bold, the rest escaped.
  static QString SnippetHtml(const QString& snippet);

 Q_SIGNALS:
  void GoTo(const zunt::SearchHit& hit);

 private:
  SearchFilter Filter() const;
  void Fill();
  void GoToCurrent();
  bool eventFilter(QObject* watched, QEvent* event) override;

  Session& s_;
  QLineEdit* query_;
  QCheckBox* thisGame_;
  QComboBox* kind_;
  QCheckBox* byDate_;
  QDateEdit* from_;
  QDateEdit* to_;
  QTreeWidget* results_;
  QLabel* count_;
  QList<SearchHit> hits_;
};

}  // namespace zunt
