#include "ui/empty_hint.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>

namespace zunt {
namespace {

// Keeps the label over the viewport and shown only while there are no rows.
class HintKeeper : public QObject {
 public:
  HintKeeper(QAbstractItemView* view, QLabel* label) : QObject(label), view_(view), label_(label) {
    view->viewport()->installEventFilter(this);
    QAbstractItemModel* model = view->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
      connect(model, signal, this, &HintKeeper::Update);
    connect(model, &QAbstractItemModel::modelReset, this, &HintKeeper::Update);
    connect(model, &QAbstractItemModel::layoutChanged, this, &HintKeeper::Update);
    Update();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) Update();
    return false;
  }

 private:
  void Update() {
    label_->setGeometry(view_->viewport()->rect().adjusted(8, 8, -8, -8));
    label_->setVisible(view_->model()->rowCount() == 0);
  }
  QAbstractItemView* view_;
  QLabel* label_;
};

}  // namespace

void ShowHintWhileEmpty(QAbstractItemView* view, const QString& text, const QString& objectName) {
  auto* label = new QLabel(text, view->viewport());
  label->setObjectName(objectName);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  label->setForegroundRole(QPalette::PlaceholderText);
  // Clicks go to the list under it, so its pop-up menu still opens.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  new HintKeeper(view, label);
}

}  // namespace zunt
