#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <limits>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>

namespace zunt {
namespace {

QMessageBox::Icon IconOf(Dialogs::Kind kind) {
  switch (kind) {
    case Dialogs::Kind::Information: return QMessageBox::Information;
    case Dialogs::Kind::Confirmation: return QMessageBox::Question;
    case Dialogs::Kind::Warning: return QMessageBox::Warning;
    case Dialogs::Kind::Error: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// A modal question must show the arrow even inside busy work.
class ArrowCursor {
 public:
  ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

// The caption as the title bar shows it: the desktop adds the application's
// title (the game and race) after the caption.
QString ShownCaption(const QString& caption) {
  const QString app = QApplication::applicationDisplayName();
  if (app.isEmpty() || caption.endsWith(app)) return caption;
  return caption.isEmpty() ? app : caption + QStringLiteral(" \u2014 ") + app;
}

// Wide enough for the whole caption beside the title bar's buttons.
int CaptionWidth(const QString& caption) {
  QFont font = QApplication::font();
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(ShownCaption(caption)) + 140;
}

int Run(QMessageBox::Icon icon, const QString& caption, const QString& text, QMessageBox::StandardButtons buttons,
        QWidget* owner) {
  ArrowCursor arrow;
  QMessageBox box(icon, caption, text, buttons, owner);
  // A message box sizes itself to its text; a spacer row makes room for
  // the caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(CaptionWidth(caption), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  return box.exec();
}

}  // namespace

QWidget* QtDialogs::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return owner_;
}

void QtDialogs::ProcessEvents() { QCoreApplication::processEvents(); }

void QtDialogs::Message(const QString& text) {
  Run(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, Owner());
}

void QtDialogs::ErrorBox(const QString& text) {
  Run(QMessageBox::Critical, QStringLiteral("Ошибка"), text, QMessageBox::Ok, Owner());
}

bool QtDialogs::OkCancel(const QString& text, Kind kind) {
  return Run(IconOf(kind), QStringLiteral("Подтверждение"), text, QMessageBox::Ok | QMessageBox::Cancel, Owner()) ==
         QMessageBox::Ok;
}

bool QtDialogs::YesNo(const QString& text, Kind kind) {
  return Run(IconOf(kind), QStringLiteral("Подтверждение"), text, QMessageBox::Yes | QMessageBox::No, Owner()) ==
         QMessageBox::Yes;
}

Dialogs::Answer QtDialogs::YesNoCancel(const QString& text, Kind kind) {
  switch (Run(IconOf(kind), QStringLiteral("Подтверждение"), text,
              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Owner())) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
  }
}

std::optional<QString> QtDialogs::Input(const QString& caption, const QString& prompt,
                                        const QString& initial, bool secret) {
  ArrowCursor arrow;
  QInputDialog dialog(Owner());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setTextValue(initial);
  dialog.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
  // The dialog's layout fixes its size from its contents: the text field
  // carries the width the caption needs.
  if (auto* field = dialog.findChild<QLineEdit*>()) field->setMinimumWidth(CaptionWidth(caption) - 40);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<QString> QtDialogs::OpenFile(const QString& caption, const QString& folder,
                                           const QStringList& filters) {
  ArrowCursor arrow;
  QFileDialog dialog(Owner(), caption, folder, filters.join(QStringLiteral(";;")));
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Wide enough for the size, type and date columns to be read.
  dialog.resize(std::max(dialog.width(), CaptionWidth(caption) + 400), std::max(dialog.height(), 520));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::optional<QString> QtDialogs::SaveFile(const QString& caption, const QString& path, const QStringList& filters) {
  ArrowCursor arrow;
  QFileDialog dialog(Owner(), caption, path, filters.join(QStringLiteral(";;")));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.selectFile(path);
  dialog.resize(std::max(dialog.width(), CaptionWidth(caption) + 400), std::max(dialog.height(), 520));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first();
}

void QtDialogs::Sound(Beep) { QApplication::beep(); }

namespace {

// How long work goes on before its progress window shows.
constexpr int kProgressAfterMs = 300;

// The progress window shows itself only from Step, never from a timer of
// its own: a timer would put it up in the middle of a message box, where it
// would cover the box and, being modal, take the box's input.
class QtProgress : public Dialogs::Progress {
 public:
  QtProgress(QWidget* owner, const QString& text, int total) : dialog_(text, QString(), 0, total, owner) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setCancelButton(nullptr);
    dialog_.setMinimumDuration(std::numeric_limits<int>::max());
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.reset();
    clock_.start();
  }
  void Step(int done) override {
    dialog_.setValue(done);
    if (!dialog_.isVisible() && clock_.elapsed() >= kProgressAfterMs && !QApplication::activeModalWidget())
      dialog_.show();
    QApplication::processEvents();
  }

 private:
  QProgressDialog dialog_;
  QElapsedTimer clock_;
};

}  // namespace

std::unique_ptr<Dialogs::Progress> QtDialogs::StartProgress(const QString& text, int total) {
  return std::make_unique<QtProgress>(Owner(), text, total);
}

void QtDialogs::SetBusy(bool busy) {
  if (busy) {
    if (busyDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0 && --busyDepth_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace zunt
