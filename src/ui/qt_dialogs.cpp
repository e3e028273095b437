#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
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

}  // namespace

QWidget* QtDialogs::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return owner_;
}

void QtDialogs::ProcessEvents() { QCoreApplication::processEvents(); }

void QtDialogs::Message(const QString& text) {
  ArrowCursor arrow;
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                  QMessageBox::Ok, Owner());
  box.exec();
}

void QtDialogs::ErrorBox(const QString& text) {
  ArrowCursor arrow;
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), text, QMessageBox::Ok, Owner());
  box.exec();
}

bool QtDialogs::OkCancel(const QString& text, Kind kind) {
  ArrowCursor arrow;
  QMessageBox box(IconOf(kind), QStringLiteral("Подтверждение"), text,
                  QMessageBox::Ok | QMessageBox::Cancel, Owner());
  return box.exec() == QMessageBox::Ok;
}

Dialogs::Answer QtDialogs::YesNoCancel(const QString& text, Kind kind) {
  ArrowCursor arrow;
  QMessageBox box(IconOf(kind), QStringLiteral("Подтверждение"), text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Owner());
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
  }
}

std::optional<QString> QtDialogs::Input(const QString& caption, const QString& prompt,
                                        const QString& initial, bool secret) {
  ArrowCursor arrow;
  bool ok = false;
  const QString text = QInputDialog::getText(Owner(), caption, prompt,
                                             secret ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<QString> QtDialogs::OpenFile(const QString& caption, const QString& folder,
                                           const QStringList& filters) {
  ArrowCursor arrow;
  const QString file = QFileDialog::getOpenFileName(Owner(), caption, folder, filters.join(QStringLiteral(";;")));
  if (file.isEmpty()) return std::nullopt;
  return file;
}

void QtDialogs::Sound(Beep) { QApplication::beep(); }

namespace {
class QtProgress : public Dialogs::Progress {
 public:
  QtProgress(QWidget* owner, const QString& text, int total) : dialog_(text, QString(), 0, total, owner) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setCancelButton(nullptr);
    dialog_.setMinimumDuration(300);
    dialog_.setValue(0);
  }
  void Step(int done) override {
    dialog_.setValue(done);
    QApplication::processEvents();
  }

 private:
  QProgressDialog dialog_;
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
