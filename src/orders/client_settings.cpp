/*
 * Reads and writes the settings file that a game client has in each race's folder: a password, the
 * order directory, a fixed set of options and notes on other races. Each writer makes its folder
 * first and then goes through one helper, which sets the file's access and text form. No state is
 * kept between calls: the path is worked out anew from workspace, game and race.
 */
#include "orders/client_settings.h"

#include "app/file_routines.h"
#include "app/ini_file.h"
#include "app/text_routines.h"
#include "app/workspace.h"

namespace zunt {
namespace {

const QString kPasswordSection = QStringLiteral("Password");

struct ClientKey {
  const char* section;
  const char* key;
  const char* value;
};

constexpr ClientKey kAutoConfiguration[] = {
    {"GAME", "LoadHistory", "Yes"},          {"GAME", "LuckyMailFormat", "No"},
    {"GAME", "ToroidalMap", "Yes"},          {"GAME", "Showbroadcast", "Yes"},
    {"GAME", "LoadOrder", "0"},              {"Common", "MirrorScroll", "No"},
    {"Common", "MapAutoScroll", "No"},       {"Common", "RightButtonScroll", "2"},
    {"Common", "AlwaysShowNames", "Yes"},    {"Common", "MinimizeToTray", "No"},
    {"Common", "ShowSpinButtons", "No"},     {"Common", "ShowMapHint", "No"},
    {"Common", "UseLongFileName", "Yes"},    {"Common", "BattleProtocol", "Yes"},
    {"Common", "MSKBattle", "No"},           {"Common", "TableRightClick", "No"},
};

// The client reads its file in Windows-1251: a text it lacks is refused.
void WriteClientKey(const QString& file, const QString& section, const QString& key, const QString& value) {
  // The same file holds the password, so every key, even a harmless option, is written with
  // owner-only access.
  WriteIniString(file, section, key, value, FileAccess::OwnerOnly, TextForm::Cp1251Only);
}

}  // namespace

QString ClientSettingsFile(const Workspace& ws, const QString& game, const QString& race) {
  return Workspace::Entry(ws.RaceFolder(game, race), QStringLiteral("GComm.ini"));
}

// The race's name is the key within the password section; an empty result stands for a missing
// entry.
QString ReadClientPassword(const Workspace& ws, const QString& game, const QString& race) {
  return ReadIniString(ClientSettingsFile(ws, game, race), kPasswordSection, race, QString());
}

void WriteClientPassword(const Workspace& ws, const QString& game, const QString& race,
                         const QString& password) {
  ForceFolders(ws.RaceFolder(game, race));
  WriteClientKey(ClientSettingsFile(ws, game, race), kPasswordSection, race, password);
}

QString PathForClient(const QString& path, const QString& clientProgram) {
  if (!clientProgram.trimmed().endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) return path;
  QString windows = path;
  windows.replace(u'/', u'\\');
  return QStringLiteral("Z:") + windows;
}

void WriteClientOrderDirectory(const Workspace& ws, const QString& game, const QString& race,
                               const QString& clientProgram) {
  const QString orders = Workspace::SubFolder(ws.RaceFolder(game, race), kOrdersFolder);
  ForceFolders(orders);
  WriteClientKey(ClientSettingsFile(ws, game, race), QStringLiteral("Game"), QStringLiteral("OrderDirectory"),
                 PathForClient(orders, clientProgram));
}

void AutoConfigureClient(const Workspace& ws, const QString& game, const QString& race) {
  // Both names are needed to form the race's folder, so nothing is created or written without
  // them.
  if (game.isEmpty() || race.isEmpty()) return;
  ForceFolders(ws.RaceFolder(game, race));
  const QString file = ClientSettingsFile(ws, game, race);
  for (const ClientKey& k : kAutoConfiguration)
    WriteClientKey(file, QString::fromLatin1(k.section), QString::fromLatin1(k.key), QString::fromLatin1(k.value));
}

// Splits an entry at its first comma into colour and comment, then adds the turn to the comment.
// With lastTurn "12", "clRed, ally, north" gives clRed and "ally, north по 12-й", and an empty
// entry gives clYellow and "по 12-й".
ClientRaceNote ProposedClientNote(const QString& entry, const QString& lastTurn) {
  const QString e = TrimCopy(entry);
  ClientRaceNote note{QString(), e};
  if (!e.isEmpty()) {
    const qsizetype comma = e.indexOf(u',');
    if (comma < 0) {
      note = {e, QString()};
    } else {
      note.comment = e.mid(comma + 1);
      if (comma > 0) note.colour = TrimCopy(e.left(comma));
    }
  }
  note.colour = TrimCopy(note.colour);
  if (note.colour.isEmpty()) note.colour = QStringLiteral("clYellow");
  note.comment = TrimCopy(TrimCopy(note.comment) + QStringLiteral(" по ") + lastTurn + QStringLiteral("-й"));
  return note;
}

QString ReadClientRaceNote(const Workspace& ws, const QString& game, const QString& race, const QString& other) {
  return ReadIniString(ClientSettingsFile(ws, game, race), QStringLiteral("Races"), TrimCopy(other), QString());
}

void WriteClientRaceNote(const Workspace& ws, const QString& game, const QString& race, const QString& other,
                         const ClientRaceNote& note) {
  ForceFolders(ws.RaceFolder(game, race));
  // The other race's name is trimmed just as in ReadClientRaceNote, so both use the same key. The
  // colour must hold no comma, since an entry is split at the first one; the comment may.
  WriteClientKey(ClientSettingsFile(ws, game, race), QStringLiteral("Races"), TrimCopy(other),
                 note.colour + u',' + note.comment);
}

}  // namespace zunt
