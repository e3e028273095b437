/*
 * Decides which texts can serve as the folder name of a game or race, and words the refusal when
 * one cannot. A name must first be valid as a single folder name, then must not collide with an
 * entry the program itself uses at that place. The Is functions answer, the Text functions
 * explain, and the Checked functions join the two: they throw the explanation or return the
 * trimmed name to use.
 */
#include "app/folder_names.h"

#include "app/atomic_file.h"
#include "app/errors.h"
#include "app/text_routines.h"
#include "app/workspace.h"

namespace zunt {

namespace {

// Longest file name the file systems here take, in bytes of its UTF-8 form.
constexpr qsizetype kLongestName = 255;

// The second range takes in DEL and the C1 controls, which some terminals obey as they do those
// below 0x20.
bool IsControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

}  // namespace

bool IsValidFolderName(const QString& name) {
  const QString t = TrimCopy(name);
  if (t.isEmpty() || t == u'.' || t == QLatin1String("..")) return false;
  // The limit is in bytes and covers the name before trimming: 127 Cyrillic letters take 254 bytes
  // and pass, 128 take 256 and do not.
  if (name.toUtf8().size() > kLongestName) return false;
  for (QChar c : t)
    if (c == u'/' || c == u'\\' || c == u':' || IsControl(c)) return false;
  return true;
}

namespace {

QString Escaped(const QString& text, bool keepLineBreaks) {
  QString shown;
  shown.reserve(text.size());
  for (QChar c : text) {
    // A bell character, 0x07, is shown as the four characters \x07. Line breaks and tabs stay only
    // where the caller allows them.
    if (IsControl(c) && !(keepLineBreaks && (c == u'\n' || c == u'\t')))
      shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
    else
      shown += c;
  }
  return shown;
}

}  // namespace

QString ShownName(const QString& name) { return Escaped(name, false); }
QString ShownText(const QString& text) { return Escaped(text, true); }

QString InvalidFolderNameText(const QString& name) {
  return QStringLiteral("Имя \"%1\" не годится для имени каталога или файла "
                        "(пустое, \".\", \"..\", длиннее 255 байт или содержит / \\ : или управляющие символы)")
      .arg(ShownName(name));
}

QString CheckedFolderName(const QString& name) {
  if (!IsValidFolderName(name)) throw MyInvalid(InvalidFolderNameText(name));
  return TrimCopy(name);
}

namespace {

// The names compared as ResolveEntryName finds entries.
QString Folded(const QString& name) { return TrimCopy(name).toCaseFolded(); }

// Expects a name already passed through Folded; the constants are folded here so that both sides
// compare alike.
bool IsFixedFolderName(const QString& folded) {
  for (const QString& name : {kImportFolder, kExportFolder, kZipFolder, kAnyFolder, kOrdersFolder, kSysFolder,
                              kMailFolder, kWallFolder, kTeamFolder, kTrustFolder})
    if (folded == name.toCaseFolded()) return true;
  return false;
}

// Hidden names of the program's own: unfinished writes, the mail it took,
// the folder a received message is unpacked in.
bool IsProgramsHiddenName(const QString& folded) {
  return folded.startsWith(QLatin1String(".zunt-")) || IsUnfinishedWriteName(folded);
}

// The program's files in its folder: its settings, store (with its journal
// files), lock and hand-over socket all begin "Zunt."; the rest are fixed.
bool IsProgramFileName(const QString& folded) {
  // The dot belongs to the prefix, so "zunt.ini" is taken while "zunt2" stays free.
  if (folded.startsWith(QLatin1String("zunt."))) return true;
  static const QStringList fixed{kEditorTempName.toCaseFolded(), QStringLiteral("!alarm.txt"),
                                 QStringLiteral("!mymess.txt"), QStringLiteral("~listrep.!!!")};
  if (fixed.contains(folded)) return true;
  // The old dBASE tables taken over at the first start, with their memo and
  // index files.
  static const QStringList tables{QStringLiteral("games"), QStringLiteral("optgame"), QStringLiteral("lopt"),
                                  QStringLiteral("races"), QStringLiteral("trusts"),  QStringLiteral("mails"),
                                  QStringLiteral("wall"),  QStringLiteral("team"),    QStringLiteral("lteam")};
  // The split is at the last dot, so "games.dbf" is taken, while "games", "games.txt" and
  // "games.old.dbf" are free.
  const qsizetype dot = folded.lastIndexOf(u'.');
  if (dot < 0) return false;
  const QString extension = folded.mid(dot + 1);
  return tables.contains(folded.left(dot)) &&
         (extension == QLatin1String("dbf") || extension == QLatin1String("dbt") || extension == QLatin1String("mdx"));
}

QString ReservedText(const QString& name, const QString& where, const QString& what) {
  return QStringLiteral("Имя \"%1\" занято самой программой %2 и не годится для имени %3")
      .arg(ShownName(TrimCopy(name)), where, what);
}

}  // namespace

bool IsReservedGameName(const QString& game) {
  const QString folded = Folded(game);
  return IsFixedFolderName(folded) || IsProgramsHiddenName(folded) || IsProgramFileName(folded);
}

// Program file names are not tested here, because a race's folder lies inside its game's. The
// settings file depends on the game: for the game "Alpha" the race "alpha.INI" is refused, for
// "Beta" it is not.
bool IsReservedRaceName(const QString& game, const QString& race) {
  const QString folded = Folded(race);
  return IsFixedFolderName(folded) || IsProgramsHiddenName(folded) ||
         folded == Folded(TrimCopy(game) + QStringLiteral(".ini"));
}

bool IsGameFolderName(const QString& game) { return IsValidFolderName(game) && !IsReservedGameName(game); }

bool IsRaceFolderName(const QString& game, const QString& race) {
  return IsGameFolderName(game) && IsValidFolderName(race) && !IsReservedRaceName(game, race);
}

// Meant for a name IsGameFolderName has refused. It does not test for a reserved name itself, so a
// usable name would get the reserved text too.
QString GameFolderNameText(const QString& game) {
  if (!IsValidFolderName(game)) return InvalidFolderNameText(game);
  return ReservedText(game, QStringLiteral("в рабочем каталоге"), QStringLiteral("игры"));
}

// The checks run in the order of IsRaceFolderName, so the text is about the first one that failed;
// a bad game name is reported before the race is looked at.
QString RaceFolderNameText(const QString& game, const QString& race) {
  if (!IsGameFolderName(game)) return GameFolderNameText(game);
  if (!IsValidFolderName(race)) return InvalidFolderNameText(race);
  return ReservedText(race, QStringLiteral("в каталоге игры \"%1\"").arg(ShownName(TrimCopy(game))),
                      QStringLiteral("расы"));
}

QString CheckedGameName(const QString& game) {
  if (!IsGameFolderName(game)) throw MyInvalid(GameFolderNameText(game));
  return TrimCopy(game);
}

QString CheckedRaceName(const QString& game, const QString& race) {
  if (!IsRaceFolderName(game, race)) throw MyInvalid(RaceFolderNameText(game, race));
  return TrimCopy(race);
}

}  // namespace zunt
