/*
 * Answers an import's questions and a session's dialogs without a player, and starts programs for
 * the command line. ConsoleImportQuestions turns the overwrite and createGames flags into four
 * callbacks; the first uses SameReportFiled to tell a repeated delivery from a new report under a
 * taken name. ConsoleDialogs sends text to the console's errors and returns fixed answers, so no
 * verb waits for input. ConsoleDesktop passes program starts on to the shared process helpers.
 */
#include "shell/console_seams.h"

#include <QProcess>
#include <QStandardPaths>

#include "app/case_paths.h"
#include "app/file_routines.h"
#include "app/run_and_wait.h"
#include "shell/console.h"

namespace zunt {

namespace {

// The filed report of that name or of a later intermediate name whose bytes
// are the source's, or nothing.
std::optional<QString> SameReportFiled(const QString& source, const QString& target) {
  // The dot is looked for after the last slash, so one in a folder name is not taken for an
  // extension: "a.b/r.txt" gives the stem "a.b/r" and the extension ".txt". Without a slash the
  // index is -1 and the whole target is the file name.
  const qsizetype slash = target.lastIndexOf(u'/');
  const QString file = target.mid(slash + 1);
  const qsizetype dot = file.lastIndexOf(u'.');
  const QString stem = target.left(slash + 1) + (dot < 0 ? file : file.left(dot));
  const QString ext = dot < 0 ? QString() : file.mid(dot);
  QString candidate = target;
  // Tries r.txt, r-1.txt, r-2.txt and so on, and stops at the first free name: a same report filed
  // beyond a gap in the numbers is not found.
  for (int i = 1; ExistsIgnoringCase(candidate); ++i) {
    if (SameFileContent(source, candidate)) return ResolveCasePath(candidate);
    candidate = stem + u'-' + QString::number(i) + ext;
  }
  return std::nullopt;
}

}  // namespace

// The first callback keeps a reference to dialogs, which must outlive the returned questions; the
// flags are copied.
ImportQuestions ConsoleImportQuestions(Dialogs& dialogs, bool overwrite, bool createGames) {
  return {[&dialogs](const QString& source, const QString& target) {
            if (const auto same = SameReportFiled(source, target)) {
              dialogs.Message(QStringLiteral("Такой отчет уже разложен : \"") + *same + QStringLiteral("\"\nФайл : \"") +
                              source.mid(source.lastIndexOf(u'/') + 1) + u'"');
              return TakenName::Leave;
            }
            return TakenName::NextIntermediate;
          },
          [overwrite](const QString&, const QString&) { return overwrite ? Dialogs::Answer::Yes : Dialogs::Answer::No; },
          [createGames](const QString&, const QString&) { return createGames; },
          [createGames](const QString&, const QString&) { return createGames; }};
}

void ConsoleDialogs::Message(const QString& text) { console_.Err(text); }
void ConsoleDialogs::ErrorBox(const QString& text) { console_.Err(text); }

bool ConsoleDialogs::OkCancel(const QString&, Kind) { return false; }

// No also declines the recovery of a damaged store: OfferRecovery then throws and leaves the file
// alone.
bool ConsoleDialogs::YesNo(const QString&, Kind) { return false; }

Dialogs::Answer ConsoleDialogs::YesNoCancel(const QString&, Kind) { return overwrite_ ? Answer::Yes : Answer::No; }

std::optional<QString> ConsoleDialogs::Input(const QString&, const QString&, const QString&, bool) { return std::nullopt; }

std::optional<QString> ConsoleDialogs::OpenFile(const QString&, const QString&, const QStringList&) {
  return std::nullopt;
}

namespace {
// Gives callers a real object to step, so they need no null check when nothing is shown.
class NoProgress : public Dialogs::Progress {
 public:
  void Step(int) override {}
};
}  // namespace

std::unique_ptr<Dialogs::Progress> ConsoleDialogs::StartProgress(const QString&, int) {
  return std::make_unique<NoProgress>();
}

bool ConsoleDesktop::StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                                  const QStringList& environment) {
  return StartDetached(program, arguments, workingFolder, environment);
}

int ConsoleDesktop::StartWatched(const QString& program, const QStringList& arguments, const QString& workingFolder,
                                 const QStringList& environment, int waitMs) {
  return StartAndWatch(program, arguments, workingFolder, waitMs, environment);
}

QStringList ConsoleDesktop::InstalledLocales() {
  // The optional tells "not read yet" from an empty list, so even an empty result is read once.
  if (!locales_) locales_ = ReadInstalledLocales();
  return *locales_;
}

int ConsoleDesktop::RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                               int timeoutMs, QString* output) {
  return RunAndWait(program, arguments, workingFolder, timeoutMs, output);
}

QString ConsoleDesktop::FindProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

}  // namespace zunt
