/*
 * Describes the tables once and derives the rest from that: columns, captions, old file names, and
 * the SQL that creates tables and indexes. Whether a table has GAME, NUM or the two correspondent
 * fields decides its indexes, so adding a field to a definition can change them too. The status
 * history stands apart, with its own statements for creating it, dropping it and recognising its
 * old layout. Nothing here runs SQL; the functions return text for the caller to execute.
 */
#include "database/schema.h"

#include "database/fields.h"
#include "database/store.h"

namespace zunt {

// Letter case is ignored, so an old file's field matches however it is written. Returns -1 when
// the field is absent, which callers use as a test for optional columns.
int TableDef::FieldIndex(const QString& field) const {
  for (qsizetype i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// For fields that must exist: an unknown name throws instead of giving -1. The reference points
// into this definition and lives as long as it does.
const FieldDef& TableDef::Field(const QString& field) const {
  const int i = FieldIndex(field);
  if (i < 0) throw StoreError(QStringLiteral("В таблице %1 нет поля %2").arg(name, field));
  return fields[i];
}

namespace schema {
namespace {

using T = FieldType;
using namespace fields;

// Captions are Cyrillic literals, hence fromUtf8. Without a caption, error messages fall back to
// the field's name.
FieldDef Text(const QString& name, int width, const char* caption = "") {
  return {name, T::Text, width, QString::fromUtf8(caption)};
}
// Width 0 stands here for a type that has no text width.
FieldDef Of(const QString& name, FieldType type, const char* caption = "") {
  return {name, type, 0, QString::fromUtf8(caption)};
}

}  // namespace

// Each definition is a local static, built at the first call and the same object afterwards, so
// references and pointers to it can be kept. The order of the fields becomes the order of the
// columns in the store.
const TableDef& Games() {
  static const TableDef def{
      QStringLiteral("games"), QStringLiteral("games.DBF"),
      {Of(kCode, T::Number, "Nп/п"), Text(kGame, 32, "Игра"), Of(kNumTurn, T::Number, "Nхода"),
       Of(kDateTurn, T::Date, "ДатаХода"), Text(kPrim, 96, "Примечание"), Of(kDateStart, T::Date, "ДатаСтарта"),
       Of(kDateEnd, T::Date, "ДатаОкончания"), Text(kTurns, 20, "ДниНедели(ходы)"), Text(kTimeTurn, 5, "ВремяХода"),
       Text(kEmailOrders, 64, "e-mail(приказы)"), Text(kTopicOrders, 64, "ТемаПисем(приказы)"),
       Text(kEmailMail, 64, "e-mail(почта)"), Text(kTopicMail, 64, "ТемаПисем(почта)"),
       Of(kCharInto, T::Small, "КолЦифрДляХодаВПриказе"), Of(kInfoGM, T::Memo), Of(kInfo, T::Memo),
       Of(kLetter, T::Memo), Text(kGameIndex, 32), Of(kJoinRaces, T::Memo)},
      {kGameIndex, kGame}};
  return def;
}

// It has GAME but no NUM, so it is looked up through OptGame_by_GAME and gets no index on
// CODEOPTION.
const TableDef& GameOptions() {
  static const TableDef def{QStringLiteral("OptGame"), QStringLiteral("OptGame.DBF"),
                            {Text(kGame, 32), Of(kYes, T::Flag, "Вкл"), Of(kCodeOption, T::Small, "Код"),
                             Text(kNameOption, 64, "Опция")},
                            {kCodeOption}};
  return def;
}

// Without a GAME field this list is read whole, so its sort index LOpt_CODEOPTION is created.
const TableDef& OptionCatalogue() {
  static const TableDef def{QStringLiteral("LOpt"), QStringLiteral("LOpt.DBF"),
                            {Of(kCodeOption, T::Small, "Код"), Text(kNameOption, 32, "Опция")},
                            {kCodeOption}};
  return def;
}

const TableDef& Races() {
  static const TableDef def{
      QStringLiteral("Races"), QStringLiteral("Races.dbf"),
      {Text(kGame, 32), Text(kRace, 32, "Раса"), Text(kRaceRip, 40, "(в отчете)"), Text(kRaceIndex, 32),
       Of(kYesLetter, T::Small, "ЕстьНеОтвеченноеПисьмо"), Of(kItsYou, T::Small, "1-ВашаРаса"),
       Text(kPassword, 64, "Пароль"), Of(kInfo, T::Memo), Of(kLetter, T::Memo)},
      {kRaceIndex, kRace}};
  return def;
}

// The sort orders listed last for this table name fields only; being read by game, it gets the
// single index trusts_by_GAME.
const TableDef& Treaties() {
  static const TableDef def{
      QStringLiteral("trusts"), QStringLiteral("trusts.DBF"),
      {Of(kCode, T::Number, "Nп/п"), Text(kGame, 32), Text(kRace1, 32, "Раса"), Text(kRace2, 32, "С кем договор"),
       Of(kTurn1, T::Number, "Ход(начало)"), Of(kDate1, T::Date, "Дата"), Of(kTurn2, T::Number, "Ход(оконч)"),
       Text(kPrim, 96, "Примечание"), Of(kInWork, T::Small, "0-уже не работает"), Of(kTrust, T::Memo)},
      {kTurn2, kTurn1, kDate1, kRace1, kRace2}};
  return def;
}

// The only definition with both RACEOWN and RACESLAVE, so besides Mails_by_GAME_NUM it gets the
// two correspondence indexes.
const TableDef& Mails() {
  static const TableDef def{
      QStringLiteral("Mails"), QStringLiteral("Mails.dbf"),
      {Text(kGame, 32), Of(kNum, T::Number, "Nп/п"), Text(kRaceOwn, 32, "\"Хозяин\""),
       Text(kRaceSlave, 32, "Корресп."), Text(kRaceFrom, 32, "ОтКого(раса)"), Text(kRaceTo, 32, "Кому(раса)"),
       Of(kNumTurn, T::Number, "Nхода"), Of(kDate99, T::Date, "Дата"), Text(kTopic, 64, "Тема"),
       Of(kItsIn, T::Small, "1 - входящее"), Of(kMail, T::Memo)},
      {kNum, kRaceOwn, kRaceFrom, kRaceTo, kNumTurn, kDate99, kTopic}};
  return def;
}

// RACEFROM alone does not make a correspondence, so the one index here is Wall_by_GAME_NUM.
const TableDef& Wall() {
  static const TableDef def{
      QStringLiteral("Wall"), QStringLiteral("Wall.DBF"),
      {Text(kGame, 32), Of(kNum, T::Number, "Nп/п"), Text(kRaceFrom, 32, "ОтКого(раса)"),
       Of(kNumTurn, T::Number, "Nхода"), Of(kDate99, T::Date, "Дата"), Text(kTopic, 64, "Тема"),
       Of(kItsIn, T::Small, "1 - входящее"), Of(kWall, T::Memo)},
      {kNum}};
  return def;
}

const TableDef& Team() {
  static const TableDef def{
      QStringLiteral("Team"), QStringLiteral("Team.DBF"),
      {Text(kGame, 32), Of(kNum, T::Number, "N"), Text(kRaceFrom, 32, "От кого"), Of(kNumTurn, T::Number, "Nхода"),
       Of(kDate99, T::Date, "Дата"), Text(kTopic, 64, "Тема"), Of(kItsIn, T::Small, "1 - входящее"),
       Of(kMail, T::Memo)},
      {kNum}};
  return def;
}

// Members are numbered by CODE, not NUM, so the lookup is by game alone.
const TableDef& TeamRoster() {
  static const TableDef def{QStringLiteral("LTeam"), QStringLiteral("LTeam.DBF"),
                            {Text(kGame, 32), Text(kNick, 32, "Nick"), Of(kCode, T::Number, "Код"),
                             Text(kEmail, 64, "e-mail"), Of(kInfo, T::Memo)},
                            {kCode}};
  return def;
}

// The import walks this list, so a table left out of it would not be carried over. The pointers
// refer to the static definitions and are not to be deleted.
QList<const TableDef*> All() {
  return {&Games(), &Races(), &Treaties(), &Mails(), &Wall(), &TeamRoster(), &Team(), &GameOptions(),
          &OptionCatalogue()};
}

namespace {

// The games list has GAME too but is read whole, so it is excluded by name; the option catalogue
// is excluded for lacking the field.
bool ReadByGame(const TableDef& def) { return def.FieldIndex(kGame) >= 0 && def.name != Games().name; }

}  // namespace

// Names indexes that CreateStatements does not make for tables read by game: those per sort order
// and, where NUM exists, the one on GAME alone. For Wall these are Wall_NUM and Wall_by_GAME.
QStringList RetiredIndexes(const TableDef& def) {
  QStringList names;
  if (!ReadByGame(def)) return names;
  for (const QString& index : def.indexes) names << def.name + u'_' + index;
  // Tables without NUM are passed over because their index on GAME alone is still in use; naming
  // it here would list a live index as retired.
  if (def.FieldIndex(kNum) >= 0) names << def.name + QStringLiteral("_by_") + kGame;
  return names;
}

// The table comes first, since its indexes need it to exist. IF NOT EXISTS lets the statements run
// again on a filled store, but it also means a column added to a definition does not reach a table
// already there.
QStringList CreateStatements(const TableDef& def) {
  QStringList columns;
  for (const FieldDef& f : def.fields) {
    QString type;
    // Dates share TEXT with strings because they are stored in ISO form, which also sorts in date
    // order as plain text. Field widths are not part of the column type.
    switch (f.type) {
      case FieldType::Text:
      case FieldType::Date:
      case FieldType::Memo: type = QStringLiteral("TEXT"); break;
      case FieldType::Number: type = QStringLiteral("NUMERIC"); break;
      case FieldType::Small:
      case FieldType::Flag: type = QStringLiteral("INTEGER"); break;
    }
    columns << QStringLiteral("\"%1\" %2").arg(f.name, type);
  }
  QStringList statements;
  statements << QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2)").arg(def.name, columns.join(QStringLiteral(", ")));
  // A list read whole has an index for each of its sort orders; one read
  // filtered by its game only ever uses the lookups below.
  if (!ReadByGame(def))
    for (const QString& index : def.indexes)
      statements << QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1_%2\" ON \"%1\" (\"%2\")").arg(def.name, index);
  // Every view but the games list is filtered by its game, the messages
  // numbered within it and the letters by their correspondents: without
  // these each filtered read walks the whole table. The lookup by game and
  // number serves one by the game alone.
  QList<QStringList> lookups;
  // This branch and the next exclude each other through NUM, so a table never gets both GAME and
  // GAME, NUM. The games list has no NUM and gets neither.
  if (ReadByGame(def) && def.FieldIndex(kNum) < 0) lookups << QStringList{kGame};
  if (def.FieldIndex(kGame) >= 0 && def.FieldIndex(kNum) >= 0) lookups << QStringList{kGame, kNum};
  // The letters of one correspondence in number order, with their direction,
  // answer the list and the unanswered-letter marks from the index alone.
  // The list itself, ordered by number and then by record, is read in that
  // order from one without the direction (which would stand between them).
  if (def.FieldIndex(kRaceOwn) >= 0 && def.FieldIndex(kRaceSlave) >= 0)
    lookups << QStringList{kGame, kRaceOwn, kRaceSlave, kNum, kItsIn} << QStringList{kGame, kRaceOwn, kRaceSlave, kNum};
  // For the columns GAME and NUM of Mails this gives the index "Mails_by_GAME_NUM" on ("GAME",
  // "NUM").
  for (const QStringList& columns : lookups)
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1_by_%2\" ON \"%1\" (\"%3\")")
                      .arg(def.name, columns.join(u'_'), columns.join(QStringLiteral("\", \"")));
  return statements;
}

// To be run in the given order, tables before their indexes. The unique index allows one entry per
// report name in a game, and the history's primary key one row per race and turn, so storing a
// turn again must replace its rows or it will conflict.
QStringList StatusHistoryStatements() {
  return {
      QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (GAME TEXT NOT NULL, REPORT TEXT NOT NULL, OWNER TEXT, "
                     "TURN INTEGER, FULL INTEGER, ROWS INTEGER, DISAGREE INTEGER)")
          .arg(kStatusReports),
      QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1_by_GAME_REPORT\" ON \"%1\" (GAME, REPORT)")
          .arg(kStatusReports),
      QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1_by_GAME_TURN\" ON \"%1\" (GAME, TURN)").arg(kStatusReports),
      // The rows live in their key's order, with no second tree to write:
      // a game's history is read turn by turn, and a report's rows are
      // found by its turn (which StatusReports gives) within the game.
      QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (GAME TEXT NOT NULL, TURN INTEGER NOT NULL, "
                     "RACE TEXT NOT NULL, RACE_RIP TEXT, DEAD INTEGER, POS INTEGER, D REAL, W REAL, S REAL, C REAL, "
                     "P REAL, I REAL, PLANETS REAL, V REAL, R TEXT, T TEXT, REPORT TEXT, "
                     "PRIMARY KEY (GAME, TURN, RACE)) WITHOUT ROWID")
          .arg(kStatusHistory),
  };
}

// SQLite drops a table's indexes along with it, so they need no statements of their own. The
// stored history goes too, and StatusHistoryStatements has to run afterwards to have the tables
// again.
QStringList OldStatusHistoryStatements() {
  return {QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(kStatusHistory),
          QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(kStatusReports)};
}

// Gives 1 when the history table exists in its layout with row ids, and 0 when it is absent or
// already without them, so a new store is not mistaken for an old one. Only %1 is filled in: a
// percent sign before a letter is no place marker for arg, so the LIKE pattern stays whole.
QString StatusHistoryLayoutQuery() {
  return QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '%1' "
                        "AND sql NOT LIKE '%WITHOUT ROWID%'")
      .arg(kStatusHistory);
}

}  // namespace schema
}  // namespace zunt
