#include "shell/console.h"

#include <unistd.h>

#include <cstdio>

#include "app/folder_names.h"

namespace zunt {
namespace {

void Write(std::FILE* stream, const QString& line) {
  // Names from reports and archives may hold terminal escapes.
  std::fputs(ShownText(line).toUtf8().constData(), stream);
  std::fputc('\n', stream);
  // A terminal sees each line at once; a pipe gets them in blocks (the C
  // library writes what is left at exit), one write for many lines. What
  // standard output is does not change while the program runs: asked once,
  // not once a line of an export's thousands.
  static const bool outIsTerminal = isatty(fileno(stdout)) != 0;
  if (stream == stderr || outIsTerminal) std::fflush(stream);
}

}  // namespace

void StandardConsole::Out(const QString& line) { Write(stdout, line); }
void StandardConsole::Err(const QString& line) { Write(stderr, line); }

}  // namespace zunt
