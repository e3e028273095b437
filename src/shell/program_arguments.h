#pragma once
// What the command line asks for: the window, or a verb without one.
// --workspace DIR (or --workspace=DIR) may stand anywhere. Files named
// without a verb ("Open with", the desktop entry's %F) are opened by the
// window: imported as reports and messages.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

struct ProgramArguments {
  enum class Mode { Window, Verb, Help, ManPage, Wrong };  // ManPage: --help-man, for the build
  Mode mode = Mode::Window;
  std::optional<QString> workspace;
  bool quitWhenIdle = false;  // the window closes once it has started
  QString verb;
  QStringList rest;            // the verb's own arguments, in order
  QStringList unparsed;        // window mode: the toolkit's own options
  QStringList files;           // window mode: files opened with the program, absolute
  QString error;               // Wrong: what was wrong
};

// arguments: without the program name.
ProgramArguments ParseProgramArguments(const QStringList& arguments);

}  // namespace zunt
