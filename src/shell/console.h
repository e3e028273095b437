#pragma once
// Where a verb's output and messages go: standard output and error (UTF-8,
// LF), or lines kept to be sent back to a command line that handed the verb
// over to the window.
#include <QString>
#include <QStringList>

namespace zunt {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Out(const QString& line) = 0;
  virtual void Err(const QString& line) = 0;
};

class StandardConsole : public Console {
 public:
  void Out(const QString& line) override;
  void Err(const QString& line) override;
};

class KeptConsole : public Console {
 public:
  void Out(const QString& line) override { out << line; }
  void Err(const QString& line) override { err << line; }
  QStringList out, err;
};

}  // namespace zunt
