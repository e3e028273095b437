/*
 * Reads the history of the selected game and writes its chart or figures to a file the player
 * chooses. Both saves take the same path: ProposedPath suggests a name, AskPath asks and completes
 * it, and WriteFileAtomically writes the bytes; a cancelled question ends the command with nothing
 * written. The two text functions work from the history they are given and read no files.
 */
#include "commands/reports/chart_commands.h"

#include "app/atomic_file.h"
#include "app/folder_names.h"
#include "commands/reports/status_history.h"
#include "commands/session/session.h"

namespace zunt {
namespace {

// The proposed file: the game's folder, the game and measure in the name.
QString ProposedPath(const Session& s, Measure measure, const QString& suffix) {
  const QString game = s.Game();
  // A game whose name cannot serve as a folder name goes into neither the path nor the file name;
  // the program folder is proposed instead. Otherwise game "G1", a measure named "A B" and ".png"
  // give "G1-A_B.png".
  const bool own = IsGameFolderName(game);
  const QString folder = own ? s.workspace.GameFolder(game) : s.workspace.ProgramFolder();
  QString name = (own ? game + u'-' : QString()) + MeasureName(measure) + suffix;
  // Done before the folder is joined on, since blanks in the folder's path must stay for it to be
  // found.
  name.replace(u' ', u'_');
  return folder + name;
}

// The chosen path, with the suffix when the player left it off.
std::optional<QString> AskPath(Session& s, const QString& caption, const QString& proposed, const QString& filter,
                               const QString& suffix) {
  std::optional<QString> path = s.dialogs.SaveFile(caption, proposed, {filter});
  // Case does not matter: "a.PNG" stays as it is, "a" becomes "a.png" and "a.txt" becomes
  // "a.txt.png".
  if (path && !path->endsWith(suffix, Qt::CaseInsensitive)) *path += suffix;
  return path;
}

}  // namespace

GameHistory SelectedGameHistory(Session& s) {
  if (s.Game().isEmpty()) return {};
  return ReadGameHistory(s, s.Game());
}

void SaveChartPicture(Session& s, Measure measure, const QByteArray& png) {
  const QString suffix = QStringLiteral(".png");
  const auto path = AskPath(s, QStringLiteral("Сохранить как PNG"), ProposedPath(s, measure, suffix),
                            QStringLiteral("Рисунки PNG (*.png)"), suffix);
  if (path) WriteFileAtomically(*path, png);
}

void SaveChartTable(Session& s, Measure measure, const GameHistory& history) {
  const QString suffix = QStringLiteral(".csv");
  const auto path = AskPath(s, QStringLiteral("Сохранить как CSV"), ProposedPath(s, measure, suffix),
                            QStringLiteral("Таблицы CSV (*.csv)"), suffix);
  if (!path) return;
  const QString text = CsvText(HistoryTable(history, measure));
  // The two sizes differ exactly when the text goes beyond ASCII: "a" is one unit and one byte,
  // "я" one unit and two bytes. Plain ASCII reads the same in either coding and gets no mark.
  QByteArray bytes = text.toUtf8();
  // Spreadsheets take a file with a byte-order mark as UTF-8 for sure.
  if (bytes.size() != text.size()) bytes.prepend("\xEF\xBB\xBF");
  WriteFileAtomically(*path, bytes);
}

QString NothingToDrawText(const GameHistory& history) {
  const QList<int> turns = history.Turns();
  if (turns.isEmpty()) return QStringLiteral("В отчетах этой игры нет таблицы \"Status of Players\": рисовать нечего.");
  if (turns.size() == 1)
    return QStringLiteral("Отчеты игры есть только за один ход (%1): график появится со вторым ходом.").arg(turns.first());
  return {};
}

QString HistoryStatusText(const GameHistory& history) {
  const QList<int> turns = history.Turns();
  QString text = QStringLiteral("Ходов: %1, рас: %2").arg(turns.size()).arg(history.Races().size());
  if (history.disagreements > 0)
    text += QStringLiteral("; расхождений между отчетами одного хода: %1 (показаны первые)").arg(history.disagreements);
  return text;
}

}  // namespace zunt
