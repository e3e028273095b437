#pragma once
// What the history benchmarks share: reports of made-up games (a header, a
// "Status of Players" table of the given races and, after it, sections of
// the size a real report carries, about 10 KB in all), and a started
// session over a workspace in ZUNT_BENCH_TMP (or the system's temporary
// folder) whose messages go to standard error.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app/system_clock.h"
#include "commands/session/session.h"
#include "shell/console.h"
#include "shell/console_seams.h"
#include "shell/lifecycle.h"
#include "timing.h"

namespace zunt::bench {

class QuietConsole : public Console {
 public:
  void Out(const QString&) override {}
  void Err(const QString& line) override { std::fprintf(stderr, "%s\n", qPrintable(line)); }
};

struct BenchSession {
  BenchSession() {
    const QByteArray tmp = qgetenv("ZUNT_BENCH_TMP");
    dir = std::make_unique<QTemporaryDir>((tmp.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(tmp)) +
                                          QStringLiteral("/zunt-history-XXXXXX"));
    if (!dir->isValid()) Die("no temporary folder");
    workspace = std::make_unique<Workspace>(dir->path() + u'/');
    session = BuildSession(*workspace, Session::Seams{dialogs, desktop, clock, locale});
    try {
      StartSession(*session);
    } catch (const ZuntError& e) {
      Die(qPrintable(e.text()));
    }
  }
  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<Workspace> workspace;
  QuietConsole console;
  ConsoleDialogs dialogs{console, false};
  ConsoleDesktop desktop;
  SystemClock clock;
  SystemLocale locale;
  std::unique_ptr<Session> session;
};

inline QByteArray StatusReport(const QString& game, const QString& race, int turn, int races) {
  QByteArray out = (race + QStringLiteral(" Report for Galaxy PLUS ") + game + QStringLiteral(" Turn ") +
                    QString::number(turn))
                       .toLatin1() +
                   "\n    Galaxy PLUS version 1.0\n\n    Size: 320  Planets: 170  Players: " + QByteArray::number(races) +
                   "\n\n\t\tStatus of Players\n\nN                  D    W    S    C     P       I    #  R  \n";
  for (int r = 0; r < races; ++r) {
    const double grow = 1.0 + 0.01 * turn * (1 + r % 7);
    out += QStringLiteral("Race%1            %2 %3 %4 %5 %6 %7 %8 War \n")
               .arg(r, 3, 10, QChar(u'0'))
               .arg(grow, 0, 'f', 2)
               .arg(grow * 1.1, 0, 'f', 2)
               .arg(1.0, 0, 'f', 2)
               .arg(1.0, 0, 'f', 2)
               .arg(1600.0 * grow + r, 0, 'f', 2)
               .arg(1500.0 * grow + r, 0, 'f', 2)
               .arg(3 + turn / 3 + r % 4)
               .toLatin1();
  }
  out += "\n\t\tYour Ship Types\n\nN  D  A  W  S  C  Mass\n";
  while (out.size() < 10000) out += "Planet    17   123.45   210.60   1000.00   1000.00   450.00   Drone     12.34\n";
  return out + "\n";
}

}  // namespace zunt::bench
