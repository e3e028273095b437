/*
 * Starts outside programs in three ways: RunAndWait blocks until the end and collects the output,
 * StartAndWatch follows the program for a short time and then lets it run on, and StartDetached
 * only starts it. StartAndWatch forks a middle process, which forks the program, polls it in Watch
 * and sends one int back through a pipe. The extra settings of the last two are laid over this
 * process's environment by EnvironmentWith.
 */
#include "app/run_and_wait.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace zunt {

// Gives the exit code, or -1 when the program does not start within ten seconds, outlasts
// timeoutMs or crashes. After a timeout the output still holds what had come so far; after a
// failed start it is left untouched.
int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder, int timeoutMs,
               QString* output) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.setProcessChannelMode(QProcess::MergedChannels);
  // A program that asks for input meets the end of file instead of waiting for an answer.
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted(10000)) return -1;
  const bool finished = process.waitForFinished(timeoutMs);
  if (output) *output = QString::fromLocal8Bit(process.readAll());
  if (!finished) {
    process.kill();
    // Lets the killed process be collected before the QProcess is destroyed.
    process.waitForFinished(2000);
    return -1;
  }
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

namespace {

// This program's environment with the "NAME=value" settings over it.
QProcessEnvironment EnvironmentWith(const QStringList& settings) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& setting : settings) {
    const qsizetype eq = setting.indexOf(u'=');
    // Skips a setting with no '=' or no name. The split is at the first '=', so "A=b=c" sets A to
    // "b=c".
    if (eq > 0) env.insert(setting.left(eq), setting.mid(eq + 1));
  }
  return env;
}

// Goes on after an interrupted or partial write; on another error it gives up, and the reader sees
// too few bytes.
void WriteResult(int fd, int result) {
  const char* p = reinterpret_cast<const char*>(&result);
  size_t left = sizeof result;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= size_t(n);
  }
}

// In the middle process: starts the program, waits at most waitMs for it
// and reports; the program, if still running, is left to init. Only
// async-signal-safe calls between fork and exec.
[[noreturn]] void Watch(int fd, const char* program, char* const* argv, char* const* envp, const char* folder,
                        int waitMs) {
  const pid_t child = ::fork();
  if (child < 0) {
    WriteResult(fd, -1);
    ::_exit(0);
  }
  if (child == 0) {
    // A folder that cannot be entered and a program that cannot be executed both end in 127, which
    // the caller gets as an exit code.
    if (folder[0] != '\0' && ::chdir(folder) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, STDIN_FILENO);
    if (envp)
      ::execve(program, argv, envp);
    else
      ::execv(program, argv);
    ::_exit(127);
  }
  int result = 0;
  for (int waited = 0;; waited += 20) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) {
      // A program ended by a signal is reported as the shell does it: signal 9 gives 137.
      result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (done < 0 && errno != EINTR) break;
    // Checked after the poll, so even a waitMs of 0 looks once. With 50 the polls come at 0, 20,
    // 40 and 60, and a program still running then leaves the result at 0, a success.
    if (waited >= waitMs) break;
    const timespec pause{0, 20 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
  WriteResult(fd, result);
  ::_exit(0);
}

}  // namespace

int StartAndWatch(const QString& program, const QStringList& arguments, const QString& workingFolder, int waitMs,
                  const QStringList& environment) {
  const QByteArray path = QFile::encodeName(program);
  const QByteArray folder = QFile::encodeName(workingFolder);
  // The lists own the bytes that argv and envp point into, so they must not change once the
  // pointers are taken.
  QList<QByteArray> words{path};
  for (const QString& a : arguments) words << a.toLocal8Bit();
  std::vector<char*> argv;
  for (QByteArray& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Made before the fork: between fork and exec nothing may allocate.
  QList<QByteArray> settings;
  if (!environment.isEmpty())
    for (const QString& setting : EnvironmentWith(environment).toStringList()) settings << setting.toLocal8Bit();
  std::vector<char*> envp;
  for (QByteArray& setting : settings) envp.push_back(setting.data());
  envp.push_back(nullptr);

  int pipe[2];
  // Close-on-exec keeps the started program from holding the write end; otherwise the read below
  // could wait for as long as that program runs if the middle process died without reporting.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return -1;
  const pid_t middle = ::fork();
  if (middle < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return -1;
  }
  if (middle == 0) {
    ::close(pipe[0]);
    Watch(pipe[1], path.constData(), argv.data(), environment.isEmpty() ? nullptr : envp.data(), folder.constData(),
          waitMs);
  }
  ::close(pipe[1]);
  int result = -1;
  char* p = reinterpret_cast<char*>(&result);
  size_t got = 0;
  while (got < sizeof result) {
    const ssize_t n = ::read(pipe[0], p + got, sizeof result - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(pipe[0]);
  // Collects the middle process so that no zombie stays; its own exit status is not needed, as the
  // result came by the pipe.
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  // Only a whole int counts as a report; an early end of the pipe gives -1.
  return got == sizeof result ? result : -1;
}

bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   const QStringList& environment) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(workingFolder);
  if (!environment.isEmpty()) process.setProcessEnvironment(EnvironmentWith(environment));
  return process.startDetached();
}

QStringList ReadInstalledLocales() {
  const QString locale = QStandardPaths::findExecutable(QStringLiteral("locale"));
  QString output;
  // No "locale" program, a timeout or a non-zero exit all give an empty list, the same as no
  // locales installed.
  if (locale.isEmpty() || RunAndWait(locale, {QStringLiteral("-a")}, {}, 10000, &output) != 0) return {};
  QStringList names = output.split(u'\n', Qt::SkipEmptyParts);
  for (QString& name : names) name = name.trimmed();
  return names;
}

}  // namespace zunt
