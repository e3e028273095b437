#pragma once
// "Буфер импорта": the import folder and the archive store, with unpacking
// and deletions. Shows an ImportBuffer and calls its commands.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace zunt {

class ImportBuffer;
class Session;

class ImportDialog : public QDialog {
  Q_OBJECT
 public:
  ImportDialog(Session& session, ImportBuffer& buffer, QWidget* parent = nullptr);
  // Shows the dialog modally with the message; true when closed with OK.
  bool Show(const QString& message);

 private:
  void Reread();
  Session& s_;
  ImportBuffer& buffer_;
  QLabel* message_;
  QListWidget* importList_;
  QListWidget* zipList_;
  QCheckBox* unpack_;
  QCheckBox* moveToZip_;
  QComboBox* mask_;
};

}  // namespace zunt
