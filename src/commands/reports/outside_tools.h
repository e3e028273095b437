#pragma once
// The paths and options of the game client and the battle analyser on the
// page "Общее", and running the analyser on a report.
#include <QString>

namespace zunt {

class Session;

enum class Tool { Client, Analyser };

// Button "...": a program chosen in the file dialog becomes the path.
void ChooseToolPath(Session& session, Tool tool);
// Leaving a path field.
void SetToolPath(Session& session, Tool tool, const QString& text);
// The boxes "Отслеживать местоположение ... относительно Zunt".
void SetToolFollowsProgram(Session& session, Tool tool, bool on);
// "Сохранять в раздел \"Доп.Информация\"" and "Если рас >60  вызывать Bry_2.exe".
void SetAnalyserSavesToGame(Session& session, bool on);
void SetBigGamesUseBry2(Session& session, bool on);
// The archiver choice for sending reports.
void SetReportArchiver(Session& session, int index);

// The analyser's result file of the selected game and report turn.
QString AnalyserResultFile(const Session& session);
// "Запусть Bry_1.exe (анализ битв и бомбинга)"
void RunBattleAnalyser(Session& session);

}  // namespace zunt
