/*
 * Sorts a command line into one ProgramArguments in two passes. The first takes the workspace out
 * wherever it stands and keeps the other words in order. The first of those words then picks help,
 * the manual page or a verb; failing these, the words are read as window options and files. A
 * fault ends the parse at once with mode Wrong and its text in error, so mode has to be looked at
 * before the other fields.
 */
#include "shell/program_arguments.h"

#include <QFileInfo>

#include "shell/verb_table.h"

namespace zunt {

ProgramArguments ParseProgramArguments(const QStringList& arguments) {
  ProgramArguments a;
  QStringList words;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& w = arguments[i];
    if (w == QLatin1String("--workspace")) {
      if (i + 1 >= arguments.size()) {
        a.mode = ProgramArguments::Mode::Wrong;
        a.error = QStringLiteral("После --workspace нужен каталог");
        return a;
      }
      // The next word is taken whatever it looks like, even an option, and the loop steps past it.
      // Given twice, the later folder wins.
      a.workspace = arguments[++i];
    } else if (w.startsWith(QLatin1String("--workspace="))) {
      // 12 is the length of "--workspace=", so "--workspace=games" gives "games"; with nothing
      // after the sign the folder is set, but empty.
      a.workspace = w.mid(12);
    } else {
      words << w;
    }
  }
  if (words.isEmpty()) return a;
  const QString& first = words.first();
  if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
    a.mode = ProgramArguments::Mode::Help;
    return a;
  }
  if (first == QLatin1String("--help-man")) {
    a.mode = ProgramArguments::Mode::ManPage;
    return a;
  }
  // Verbs are looked for before files, so a file named like a verb needs a path such as "./name"
  // to be opened.
  if (VerbNames().contains(first)) {
    a.mode = ProgramArguments::Mode::Verb;
    a.verb = first;
    a.rest = words.mid(1);
    return a;
  }
  // A first word that is neither a verb nor a file is reported as an unknown command; later words
  // get the missing file message below.
  if (!first.startsWith(u'-') && !QFileInfo(first).isFile()) {
    a.mode = ProgramArguments::Mode::Wrong;
    a.error = QStringLiteral("Неизвестная команда : ") + first;
    return a;
  }
  // Options of the window: ours, and the toolkit's own (which it takes
  // itself); anything else is a wrong command, found before any window.
  static const QStringList kToolkitWithValue{
      QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
      QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
      QStringLiteral("qwindowtitle"), QStringLiteral("session"),        QStringLiteral("style"),
      QStringLiteral("stylesheet"), QStringLiteral("display"),          QStringLiteral("geometry"),
      QStringLiteral("title"),    QStringLiteral("name"),               QStringLiteral("visual")};
  static const QStringList kToolkitFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                         QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& w = words[i];
    QString name = w;
    while (name.startsWith(u'-')) name.remove(0, 1);
    // "-style" and "--style=x" both come down to "style", so one list entry covers each spelling.
    const QString bare = name.section(u'=', 0, 0);
    if (!w.startsWith(u'-')) {
      if (!QFileInfo(w).isFile()) {
        a.mode = ProgramArguments::Mode::Wrong;
        a.error = QStringLiteral("Файл не найден : \"%1\"").arg(w);
        return a;
      }
      a.files << QFileInfo(w).absoluteFilePath();
    } else if (bare == QLatin1String("quit-when-idle")) {
      a.quitWhenIdle = true;
    } else if (kToolkitFlags.contains(bare)) {
      a.unparsed << w;
    } else if (kToolkitWithValue.contains(bare)) {
      a.unparsed << w;
      // A value standing as its own word goes along with its option, or the next pass would take
      // it for a file: "-style x" adds two words, "-style=x" one.
      if (!name.contains(u'=') && i + 1 < words.size()) a.unparsed << words[++i];
    } else {
      a.mode = ProgramArguments::Mode::Wrong;
      a.error = QStringLiteral("Неизвестный параметр : ") + w;
      return a;
    }
  }
  return a;
}

}  // namespace zunt
