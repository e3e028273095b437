#include "database/schema.h"

namespace zunt {

int TableDef::FieldIndex(const QString& field) const {
  for (qsizetype i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

namespace schema {
namespace {

using T = FieldType;

FieldDef F(const char* name, FieldType type, int width = 0) {
  return {QString::fromLatin1(name), type, width};
}

QStringList L(std::initializer_list<const char*> names) {
  QStringList list;
  for (const char* n : names) list << QString::fromLatin1(n);
  return list;
}

}  // namespace

const TableDef& Games() {
  static const TableDef def{
      QStringLiteral("games"), QStringLiteral("games.DBF"),
      {F("CODE", T::Number), F("GAME", T::Text, 32), F("NUMTURN", T::Number), F("DATETURN", T::Date),
       F("PRIM", T::Text, 96), F("DATESTART", T::Date), F("DATEEND", T::Date), F("TURNS", T::Text, 20),
       F("TIMETURN", T::Text, 5), F("EMAILORD", T::Text, 64), F("TOPICORD", T::Text, 64),
       F("EMAILMAIL", T::Text, 64), F("TOPICMAIL", T::Text, 64), F("CHARINTO", T::Small), F("INFOGM", T::Memo),
       F("INFO", T::Memo), F("LETTER", T::Memo), F("GAMEINDEX", T::Text, 32), F("JOINRACES", T::Memo)},
      L({"GAMEINDEX", "GAME"})};
  return def;
}

const TableDef& GameOptions() {
  static const TableDef def{QStringLiteral("OptGame"), QStringLiteral("OptGame.DBF"),
                            {F("GAME", T::Text, 32), F("YES", T::Flag), F("CODEOPTION", T::Small),
                             F("NAMEOPTION", T::Text, 64)},
                            L({"CODEOPTION"})};
  return def;
}

const TableDef& OptionCatalogue() {
  static const TableDef def{QStringLiteral("LOpt"), QStringLiteral("LOpt.DBF"),
                            {F("CODEOPTION", T::Small), F("NAMEOPTION", T::Text, 32)},
                            L({"CODEOPTION"})};
  return def;
}

const TableDef& Races() {
  static const TableDef def{
      QStringLiteral("Races"), QStringLiteral("Races.dbf"),
      {F("GAME", T::Text, 32), F("RACE", T::Text, 32), F("RACE_RIP", T::Text, 40), F("RACEINDEX", T::Text, 32),
       F("YESLETTER", T::Small), F("ITSYOU", T::Small), F("PSW", T::Text, 64), F("INFO", T::Memo),
       F("LETTER", T::Memo)},
      L({"RACEINDEX", "RACE"})};
  return def;
}

const TableDef& Treaties() {
  static const TableDef def{
      QStringLiteral("trusts"), QStringLiteral("trusts.DBF"),
      {F("CODE", T::Number), F("GAME", T::Text, 32), F("RACE1", T::Text, 32), F("RACE2", T::Text, 32),
       F("TURN1", T::Number), F("DATE1", T::Date), F("TURN2", T::Number), F("PRIM", T::Text, 96),
       F("YEINWORK", T::Small), F("TRUST", T::Memo)},
      L({"TURN2", "TURN1", "DATE1", "RACE1", "RACE2"})};
  return def;
}

const TableDef& Mails() {
  static const TableDef def{
      QStringLiteral("Mails"), QStringLiteral("Mails.dbf"),
      {F("GAME", T::Text, 32), F("NUM", T::Number), F("RACEOWN", T::Text, 32), F("RACESLAVE", T::Text, 32),
       F("RACEFROM", T::Text, 32), F("RACETO", T::Text, 32), F("NUMTURN", T::Number), F("DATE99", T::Date),
       F("TOPIC", T::Text, 64), F("ITSIN", T::Small), F("MAIL", T::Memo)},
      L({"NUM", "RACEOWN", "RACEFROM", "RACETO", "NUMTURN", "DATE99", "TOPIC"})};
  return def;
}

const TableDef& Wall() {
  static const TableDef def{
      QStringLiteral("Wall"), QStringLiteral("Wall.DBF"),
      {F("GAME", T::Text, 32), F("NUM", T::Number), F("RACEFROM", T::Text, 32), F("NUMTURN", T::Number),
       F("DATE99", T::Date), F("TOPIC", T::Text, 64), F("ITSIN", T::Small), F("WALL", T::Memo)},
      L({"NUM"})};
  return def;
}

const TableDef& Team() {
  static const TableDef def{
      QStringLiteral("Team"), QStringLiteral("Team.DBF"),
      {F("GAME", T::Text, 32), F("NUM", T::Number), F("RACEFROM", T::Text, 32), F("NUMTURN", T::Number),
       F("DATE99", T::Date), F("TOPIC", T::Text, 64), F("ITSIN", T::Small), F("MAIL", T::Memo)},
      L({"NUM"})};
  return def;
}

const TableDef& TeamRoster() {
  static const TableDef def{QStringLiteral("LTeam"), QStringLiteral("LTeam.DBF"),
                            {F("GAME", T::Text, 32), F("NICK", T::Text, 32), F("CODE", T::Number),
                             F("EMAIL", T::Text, 64), F("INFO", T::Memo)},
                            L({"CODE"})};
  return def;
}

QList<const TableDef*> All() {
  return {&Games(), &Races(), &Treaties(), &Mails(), &Wall(), &TeamRoster(), &Team(), &GameOptions(),
          &OptionCatalogue()};
}

QStringList CreateStatements(const TableDef& def) {
  QStringList columns;
  for (const FieldDef& f : def.fields) {
    QString type;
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
  for (const QString& index : def.indexes)
    statements << QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1_%2\" ON \"%1\" (\"%2\")").arg(def.name, index);
  return statements;
}

}  // namespace schema
}  // namespace zunt
