#pragma once
// Sections, keys and defaults of Zunt.ini and of the per-game settings file.
#include <QString>

namespace zunt::settings {

struct TextKey {
  QString section, key, fallback;
};
struct IntKey {
  QString section, key;
  int fallback;
};
struct BoolKey {
  QString section, key;
  bool fallback;
};

// Zunt.ini
// The outside programs have no place of their own on Linux: a path is the
// player's to set, and a start without one says the program is not found.
inline const TextKey kClientPath{QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QString()};
inline const BoolKey kClientFollowsProgram{QStringLiteral("GCOMM"), QStringLiteral("YesRelative_Zunt"),
                                           false};
inline const TextKey kAnalyserPath{QStringLiteral("BRY_1"), QStringLiteral("FileNameEXE"), QString()};
inline const BoolKey kAnalyserFollowsProgram{QStringLiteral("BRY_1"), QStringLiteral("YesRelative_Zunt"),
                                             false};
inline const BoolKey kAnalyserSavesToGame{QStringLiteral("BRY_1"), QStringLiteral("YesSaveToGame_Zunt"),
                                          true};
inline const BoolKey kBigGamesUseBry2{QStringLiteral("BRY_2"), QStringLiteral("YesIfRacesLarge60"), true};
inline const IntKey kReminderAgeing{QStringLiteral("ALARM"), QStringLiteral("DeleteAfter"), 90};
// Desktop notifications of due reminders and of turns coming within hours.
inline const BoolKey kDesktopNotify{QStringLiteral("ALARM"), QStringLiteral("Notify"), true};
// Reports whose server writes a bulletin block before the identification line.
inline const BoolKey kSkipBulletins{QStringLiteral("COMMON"), QStringLiteral("SkipBulletins"), false};
inline const IntKey kReportArchiver{QStringLiteral("ARC"), QStringLiteral("SendReport"), 0};

inline const QString kLayoutSection = QStringLiteral("PROPERTY_PRG");
inline const TextKey kLastTimeQuit{QStringLiteral("COMMON"), QStringLiteral("LastTimeQuit"), QString()};
inline const QString kVersionSection = QStringLiteral("VERSION");
inline const TextKey kVersionGame{kVersionSection, QStringLiteral("GalaxyPLUS"), QStringLiteral("Sargona,MSK")};
inline const TextKey kVersionName{kVersionSection, QStringLiteral("Name"), QStringLiteral("Zunt.exe")};
inline const TextKey kVersionText{kVersionSection, QStringLiteral("Version"),
                                  QStringLiteral("1.20  (06.04.2002)")};

// The panel sizes, in the order they are read and written.
struct LayoutKey {
  QString key;
  int fallback;
};
inline const LayoutKey kLayoutKeys[] = {
    {QStringLiteral("ListGamesHeight"), 233}, {QStringLiteral("ListGamesWidth"), 231},
    {QStringLiteral("InfoGMHeight"), 73},     {QStringLiteral("TRUST"), 49},
    {QStringLiteral("ListRacesWidth"), 255},  {QStringLiteral("ListRepsWidth"), 227},
    {QStringLiteral("OrdHeight"), 110},       {QStringLiteral("ListTurnsWidth"), 159},
    {QStringLiteral("LetterHeight"), 129},
};

// The cipher's key constants; the defaults give the program's own table.
inline const QString kCipherSection = QStringLiteral("CIPHER");

// Per-game settings file
inline const TextKey kGameCreated{QStringLiteral("COMMON"), QStringLiteral("CreateThisFile"), QString()};
inline const TextKey kYourRace{QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QString()};
inline const TextKey kYourRacePassword{QStringLiteral("NOW"), QStringLiteral("YouRacePswNow"), QString()};
inline const TextKey kYourNick{QStringLiteral("NOW"), QStringLiteral("YourNickInTeamNow"), QString()};

}  // namespace zunt::settings

namespace zunt::settings {
// The default order and mail address of a new game: the game server's
// address, which the player sets once.
inline const TextKey kServerEmail{QStringLiteral("GAMESERVER"), QStringLiteral("OrdersEmail"), QString()};
}  // namespace zunt::settings

namespace zunt::settings {
// "NotePad": the desktop's text editor for viewing a report.
inline const TextKey kNotepad{QStringLiteral("NOTEPAD"), QStringLiteral("Program"), QStringLiteral("xdg-open")};
}  // namespace zunt::settings

namespace zunt::settings {
// The copy of the workspace made at close: every so many days (0: none),
// into a folder (empty: "Zunt-backups" in the home folder), the newest so
// many of them kept.
inline const IntKey kBackupEveryDays{QStringLiteral("BACKUP"), QStringLiteral("EveryDays"), 7};
inline const TextKey kBackupFolder{QStringLiteral("BACKUP"), QStringLiteral("Folder"), QString()};
inline const IntKey kBackupKeep{QStringLiteral("BACKUP"), QStringLiteral("Keep"), 8};
}  // namespace zunt::settings
