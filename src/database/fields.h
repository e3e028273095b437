/*
 * Holds the field names as shared constants that serve both as keys for reading records and as
 * column names in the SQL that the schema builds. Being inline, each is one object for all the
 * sources that include it. TableDef::FieldIndex compares them ignoring case, but they enter the
 * SQL exactly as spelled here, so changing a value changes the column a new store gets and the
 * index names derived from it.
 */
#pragma once
// The field names of the nine tables, each written once. A name that several
// tables carry means the same there (GAME is always the game's name). The
// indexes are named after their fields.
#include <QString>

namespace zunt::fields {

inline const QString kCode = QStringLiteral("CODE");
inline const QString kGame = QStringLiteral("GAME");
inline const QString kNumTurn = QStringLiteral("NUMTURN");
inline const QString kDateTurn = QStringLiteral("DATETURN");
inline const QString kPrim = QStringLiteral("PRIM");
inline const QString kDateStart = QStringLiteral("DATESTART");
inline const QString kDateEnd = QStringLiteral("DATEEND");
inline const QString kTurns = QStringLiteral("TURNS");
inline const QString kTimeTurn = QStringLiteral("TIMETURN");
inline const QString kEmailOrders = QStringLiteral("EMAILORD");
inline const QString kTopicOrders = QStringLiteral("TOPICORD");
inline const QString kEmailMail = QStringLiteral("EMAILMAIL");
inline const QString kTopicMail = QStringLiteral("TOPICMAIL");
inline const QString kCharInto = QStringLiteral("CHARINTO");
inline const QString kInfoGM = QStringLiteral("INFOGM");
inline const QString kInfo = QStringLiteral("INFO");
// Carried by both games and races: a race whose own text is empty takes over its game's when it is
// made yours.
inline const QString kLetter = QStringLiteral("LETTER");
// The trimmed, upper-case form of GAME; the import fills it in where an old record has none.
inline const QString kGameIndex = QStringLiteral("GAMEINDEX");
inline const QString kJoinRaces = QStringLiteral("JOINRACES");

inline const QString kYes = QStringLiteral("YES");
inline const QString kCodeOption = QStringLiteral("CODEOPTION");
inline const QString kNameOption = QStringLiteral("NAMEOPTION");

inline const QString kRace = QStringLiteral("RACE");
inline const QString kRaceRip = QStringLiteral("RACE_RIP");
// The same kind of key for RACE, which the typed race search looks through.
inline const QString kRaceIndex = QStringLiteral("RACEINDEX");
// Set to 1 when the last letter exchanged with the race is incoming, otherwise 0.
inline const QString kYesLetter = QStringLiteral("YESLETTER");
inline const QString kItsYou = QStringLiteral("ITSYOU");
inline const QString kPassword = QStringLiteral("PSW");

inline const QString kRace1 = QStringLiteral("RACE1");
inline const QString kRace2 = QStringLiteral("RACE2");
inline const QString kTurn1 = QStringLiteral("TURN1");
inline const QString kDate1 = QStringLiteral("DATE1");
inline const QString kTurn2 = QStringLiteral("TURN2");
inline const QString kInWork = QStringLiteral("YEINWORK");
inline const QString kTrust = QStringLiteral("TRUST");

// A table that has both this field and GAME gets a lookup index on the pair.
inline const QString kNum = QStringLiteral("NUM");
// Together with RACESLAVE this singles out one correspondence within a game.
inline const QString kRaceOwn = QStringLiteral("RACEOWN");
inline const QString kRaceSlave = QStringLiteral("RACESLAVE");
inline const QString kRaceFrom = QStringLiteral("RACEFROM");
inline const QString kRaceTo = QStringLiteral("RACETO");
inline const QString kDate99 = QStringLiteral("DATE99");
inline const QString kTopic = QStringLiteral("TOPIC");
// Above zero means the letter is incoming.
inline const QString kItsIn = QStringLiteral("ITSIN");
inline const QString kMail = QStringLiteral("MAIL");
inline const QString kWall = QStringLiteral("WALL");

inline const QString kNick = QStringLiteral("NICK");
inline const QString kEmail = QStringLiteral("EMAIL");

}  // namespace zunt::fields
