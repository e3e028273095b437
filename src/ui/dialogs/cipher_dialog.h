#pragma once
// "Шифровка-расшифровка": a text pasted into the upper box, its enciphered or
// deciphered form shown in the lower one.
#include <QDialog>

#include "texttools/cipher.h"

class QGroupBox;
class QPlainTextEdit;

namespace zunt {

class CipherDialog : public QDialog {
 public:
  explicit CipherDialog(QWidget* parent = nullptr);
  // "Шифровальщик": both boxes emptied, shown modally with that key.
  void Open(const CipherKey& key);

 private:
  void Show(const QString& caption, const QStringList& lines);
  CipherKey key_;
  QPlainTextEdit* source_;
  QPlainTextEdit* result_;
  QGroupBox* resultBox_;
};

}  // namespace zunt
