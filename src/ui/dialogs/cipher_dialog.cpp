/*
 * Splits the upper box's text into lines, passes them with the stored key to the cipher functions
 * and shows the returned lines in the lower box under a caption naming the operation. Open stores
 * the key before it runs the dialog, and the buttons use it when clicked. Neither operation
 * changes the source, so both can be tried on the same text.
 */
#include "ui/dialogs/cipher_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace zunt {
namespace {

// The lights of the two buttons, drawn: a lit and an unlit green one.
QIcon Light(bool lit) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkGray, 1.5));
  p.setBrush(lit ? QColor(0, 230, 0) : QColor(0, 90, 0));
  p.drawEllipse(QRectF(3, 3, 18, 18));
  // The lit lamp gets a pale spot near its top left as a reflection, drawn without a pen so that
  // it has no outline.
  if (lit) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 255, 220));
    p.drawEllipse(QRectF(7, 6, 6, 5));
  }
  return QIcon(pixmap);
}

QPlainTextEdit* TextBox() {
  auto* box = new QPlainTextEdit;
  // Without wrapping, a line on the screen is one line as LinesOf splits them.
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setStyleSheet(QStringLiteral("QPlainTextEdit { background: silver; }"));
  return box;
}

QGroupBox* Group(const QString& title, QWidget* inside) {
  auto* group = new QGroupBox(title);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(inside);
  return group;
}

QStringList LinesOf(const QPlainTextEdit* box) {
  const QString text = box->toPlainText();
  // An empty box gives no lines, where split alone would give one empty line. Other empty lines
  // are kept: "a", an empty line and "b" give three entries, and a newline at the end adds an
  // empty one.
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

}  // namespace

CipherDialog::CipherDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgCodir"));
  setWindowTitle(QStringLiteral("Шифровка-расшифровка"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  source_ = TextBox();
  source_->setObjectName(QStringLiteral("cipherSource"));
  result_ = TextBox();
  result_->setObjectName(QStringLiteral("cipherResult"));
  resultBox_ = Group(QStringLiteral("Результат : "), result_);
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(Group(QStringLiteral("Первоисточник : "), source_));
  split->addWidget(resultBox_);

  auto* encipher = new QPushButton(Light(true), QString());
  encipher->setObjectName(QStringLiteral("encipher"));
  encipher->setToolTip(QStringLiteral("Шифровать"));
  // The button shows only a lamp and has no text, so screen readers need this name.
  encipher->setAccessibleName(QStringLiteral("Шифровать"));
  auto* decipher = new QPushButton(Light(false), QString());
  decipher->setObjectName(QStringLiteral("decipher"));
  decipher->setToolTip(QStringLiteral("Расшифровать"));
  decipher->setAccessibleName(QStringLiteral("Расшифровать"));
  auto* help = new QPushButton(QIcon::fromTheme(QStringLiteral("help-browser")), QStringLiteral("?"));
  help->setObjectName(QStringLiteral("cipherHelp"));
  help->setToolTip(QStringLiteral("Help`ик"));
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(encipher, &QPushButton::clicked, this,
          [this] { Show(QStringLiteral("Результат :  Шифровка"), EncipheredLetter(LinesOf(source_), key_)); });
  connect(decipher, &QPushButton::clicked, this,
          [this] { Show(QStringLiteral("Результат :  Расшифровка"), DecipheredLetter(LinesOf(source_), key_)); });
  // The help takes the place of the last result; the source stays, so the operation can be run
  // again.
  connect(help, &QPushButton::clicked, this, [this] { result_->setPlainText(CipherHelpLines().join(u'\n')); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addStretch();
  for (QPushButton* b : {encipher, decipher, help}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Group(QStringLiteral("Текст : "), split), 1);
  layout->addLayout(buttons);
  resize(640, 480);
}

void CipherDialog::Open(const CipherKey& key) {
  // Stored in the member because the button handlers run later, inside exec().
  key_ = key;
  source_->clear();
  result_->clear();
  // The caption of an earlier operation would otherwise stand above the emptied box when the
  // dialog is opened again.
  resultBox_->setTitle(QStringLiteral("Результат : "));
  exec();
}

void CipherDialog::Show(const QString& caption, const QStringList& lines) {
  resultBox_->setTitle(caption);
  result_->setPlainText(lines.join(u'\n'));
}

}  // namespace zunt
