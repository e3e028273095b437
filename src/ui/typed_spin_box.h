#pragma once
// A spin box whose text is the player's until the field is left: anything
// may be typed (the page decides on leaving what it becomes); the arrows
// step a number within the bounds.
#include <QAbstractSpinBox>
#include <optional>

namespace zunt {

class TypedSpinBox : public QAbstractSpinBox {
  Q_OBJECT
 public:
  TypedSpinBox(int minimum, int maximum, QWidget* parent = nullptr);
  void SetValue(int value);
  QString Text() const;
  // Room for the largest value, as a plain spin box leaves.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void SetText(const QString& text);

 Q_SIGNALS:
  void DoubleClicked();

 protected:
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<int> Number() const;
  int minimum_, maximum_;
};

}  // namespace zunt
