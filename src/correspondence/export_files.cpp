#include "correspondence/export_files.h"

#include "app/errors.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "app/workspace.h"
#include "database/table.h"

namespace zunt {
namespace {

QString Num(const Table& t, const char* field, int width) {
  const QVariant v = t.Value(QString::fromLatin1(field));
  const QString digits = v.isNull() ? QString() : QString::number(qRound64(v.toDouble()));
  return PadCopy(digits, u'0', width, false);
}

QString Txt(const Table& t, const char* field) { return t.Text(QString::fromLatin1(field)); }

QString DateText(const Table& t, const char* field) {
  const QDate d = t.Date(QString::fromLatin1(field));
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString Finish(QString name) {
  ReplaceCharsOfSet(true, CharSet(QStringLiteral(" *+.:?\\")), u'_', name);
  return name + QStringLiteral(".txt");
}

QString WriteMemo(const Table& t, const QString& memo, const QString& folder, const QString& name) {
  // A slash would lead into another folder; such a name fails as it would
  // on a disk that refuses the character.
  if (name.contains(u'/') || name.contains(QChar(0)))
    throw FileError(QStringLiteral("Недопустимое имя файла : \"%1\"").arg(name));
  const QString path = Workspace::Entry(folder, name);
  WriteTextLines(path, t.Lines(memo));
  return path;
}

}  // namespace

QString LetterFileName(const Table& t) {
  return Finish(Txt(t, "GAME") + QStringLiteral("_m_") + Txt(t, "RACEFROM") + u'_' + Txt(t, "RACETO") +
                QStringLiteral("_turn") + Num(t, "NUMTURN", 3) + u'_' + Num(t, "NUM", 4) + u'_' + DateText(t, "DATE99"));
}

QString WallFileName(const Table& t) {
  return Finish(Txt(t, "GAME") + QStringLiteral("_w_") + Txt(t, "RACEFROM") + QStringLiteral("_turn") +
                Num(t, "NUMTURN", 3) + u'_' + Num(t, "NUM", 4) + u'_' + DateText(t, "DATE99"));
}

QString TeamFileName(const Table& t) {
  return Finish(Txt(t, "GAME") + QStringLiteral("_t_") + Num(t, "NUM", 4) + u'_' + Txt(t, "RACEFROM") +
                QStringLiteral("_turn") + Num(t, "NUMTURN", 3) + u'_' + DateText(t, "DATE99"));
}

QString TreatyFileName(const Table& t) {
  QString name = Txt(t, "GAME") + QStringLiteral("_t_") + Txt(t, "RACE1") + u'_' + Txt(t, "RACE2") +
                 QStringLiteral("_[turn1=") + Num(t, "TURN1", 3) + QStringLiteral("_turn2=") + Num(t, "TURN2", 3) +
                 QStringLiteral("]_(") + DateText(t, "DATE1") + QStringLiteral(")_") + Txt(t, "PRIM");
  return Finish(ReplaceAll(name, QStringLiteral("?"), QStringLiteral("ли")));
}

QString ExportLetterFile(const Table& t, const QString& folder) {
  return WriteMemo(t, QStringLiteral("MAIL"), folder, LetterFileName(t));
}
QString ExportWallFile(const Table& t, const QString& folder) {
  return WriteMemo(t, QStringLiteral("WALL"), folder, WallFileName(t));
}
QString ExportTeamFile(const Table& t, const QString& folder) {
  return WriteMemo(t, QStringLiteral("MAIL"), folder, TeamFileName(t));
}
QString ExportTreatyFile(const Table& t, const QString& folder) {
  return WriteMemo(t, QStringLiteral("TRUST"), folder, TreatyFileName(t));
}

void WriteTeamList(Table& roster, const QString& game, const QString& now, const QString& folder) {
  if (roster.IsEmpty()) return;
  const QString equals(46, u'='), dashes(46, u'-');
  QStringList lines{QString(), QStringLiteral("Дата : ") + now, QStringLiteral("Партия : ") + game,
                    QStringLiteral("            СОСТАВ КОМАНДЫ В ЭТОЙ ИГРЕ"), equals, QString()};
  for (int i = 0; i < roster.Count(); ++i) {
    roster.MoveTo(i);
    lines << QString() << dashes
          << QStringLiteral("Код=") + Num(roster, "CODE", 0) + QStringLiteral("  Nick=") + Txt(roster, "NICK") +
                 QStringLiteral("  e-mail=") + Txt(roster, "EMAIL")
          << QStringLiteral("         ОБЩАЯ ИНФОРМАЦИЯ ПО УЧАСТНИКУ");
    lines << roster.Lines(QStringLiteral("INFO"));
    lines << dashes << QString();
  }
  lines << QString() << equals;
  WriteTextLines(Workspace::Entry(folder, QStringLiteral("ListTeam.txt")), lines);
}

}  // namespace zunt
