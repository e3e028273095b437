/*
 * Registers treaties between YourRace and the selected race, sorts and annotates them, passes them
 * to the client's race notes and exports them. A typed last turn is checked by TypedLastTurn, then
 * AddTreaty appends the row and builds the treaty text from it. The remaining commands act on the
 * current row of the treaties table, so anything that moves the table or changes its filter
 * decides which treaty they touch.
 */
#include "commands/correspondence/treaty_commands.h"

#include "app/folder_names.h"
#include "app/launch.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "commands/correspondence/export_run.h"
#include "correspondence/export_files.h"
#include "commands/correspondence/record_values.h"
#include "database/fields.h"
#include "database/record_view.h"
#include "commands/games/games.h"
#include "commands/session/refresh.h"
#include "commands/games/races.h"
#include "commands/session/session.h"
#include "orders/client_settings.h"

namespace zunt {
namespace {

using namespace fields;

// A game without a turn counts as turn 0.
int TurnOfGame(const Session& s) { return GameTurn(s).value_or(0); }

// The last turn typed for a new treaty; nothing, after the message, when it
// is no number or lies before the current turn.
std::optional<int> TypedLastTurn(Session& s, const QString& typed) {
  const QString text = TrimCopy(typed);
  bool ok = false;
  // The whole text must be a number: "15" passes, while "15a" and an empty answer clear ok.
  const int last = text.toInt(&ok);
  if (!ok) {
    s.dialogs.Message(QStringLiteral("Это НЕ число = \"") + text + u'"');
    return std::nullopt;
  }
  // The current turn itself is allowed: in turn 20 a treaty may end with 20, but not with 19.
  if (last < TurnOfGame(s)) {
    s.dialogs.Message(QStringLiteral("Окончание раньше текущего хода = \"") + text + u'"');
    return std::nullopt;
  }
  return last;
}

QStringList ExportAllOfGame(Session& s) {
  // Switched off before the loop, because Count and MoveTo work on the rows the table shows. It is
  // not switched back here, and the table ends on the last row.
  SetTreatyRaceFilter(s, false);
  Table& t = s.tables.treaties;
  const QString folder = s.workspace.ProgramSubFolder(kExportFolder);
  return RunExport(s, [&](ExportedFiles& written) {
    for (int i = 0; i < t.Count(); ++i) {
      t.MoveTo(i);
      ExportTreatyFile(CurrentRecord(t), folder, written);
    }
  });
}

}  // namespace

// The second race is named before the first throughout. With A, B, 12 and 22 the text speaks of "B
// и A", is registered in turn 12 and runs "по 22-й ход включительно".
QStringList TreatyText(const QString& r1, const QString& r2, const QString& now, int turn1, int turn2) {
  const QString stars(16, u'*');
  return {QStringLiteral("Договор между расами : ") + r2 + QStringLiteral(" и ") + r1,
          QStringLiteral("Дата-время регистрации : ") + now,
          QStringLiteral("Ход регистрации : ") + QString::number(turn1),
          QString(),
          QStringLiteral("Предмет договора :"),
          stars,
          QStringLiteral("Расы ") + r2 + QStringLiteral(" и ") + r1 + QStringLiteral(" заключили мирный договор"),
          QStringLiteral("по ") + QString::number(turn2) + QStringLiteral("-й ход включительно с условием"),
          QStringLiteral("не размещать любые вооруженные корабли,"),
          QStringLiteral("а также корабли массой больше единицы на планетах друг друга"),
          QStringLiteral("без разрешения хозяина."),
          stars,
          QString(),
          QStringLiteral("Подтверждение от ") + r2 + QStringLiteral(" (дата-время-ход) :"),
          QStringLiteral("Подтверждение от ") + r1 + QStringLiteral(" (дата-время-ход) :"),
          QString()};
}

// Does not check lastTurn itself; callers pass a value accepted by TypedLastTurn. The partner is
// the race selected at the moment of the call.
bool AddTreaty(Session& s, int lastTurn) {
  Table& t = s.tables.treaties;
  const int turn = TurnOfGame(s);
  // The values are positional and must follow the table's field order.
  t.Append({0, s.RaceGame(), s.yourRace, s.Race(), turn, s.clock.Now().date(), lastTurn,
            QStringLiteral("В процессе заключения")});
  // The append has to come first: the text below is built from the races and turns read back from
  // the new row. Post then stores this flag and the text together.
  t.SetValue(kInWork, 1);
  // Each line with its line break, so the last, empty line stays a line.
  t.SetValue(kTrust, JoinTextLines(TreatyText(t.Text(kRace1), t.Text(kRace2), s.locale.DateTimeText(s.clock.Now()),
                                              t.Integer(kTurn1), t.Integer(kTurn2))));
  t.Post();
  return true;
}

void TreatyToClient(Session& s) {
  const Table& t = s.tables.treaties;
  if (t.IsEmpty()) return;
  const QString other = TrimCopy(t.Text(kRace2));
  const QString race = t.Text(kRace1);
  const QString game = s.RaceGame();
  // Without a partner, or with a race that cannot name a folder, nothing is asked or written.
  if (other.isEmpty() || !IsRaceFolderName(game, race)) return;
  // The proposal combines the note the client already has with the treaty's last turn. The player
  // edits just the comment; the other parts are written as proposed.
  ClientRaceNote note = ProposedClientNote(ReadClientRaceNote(s.workspace, game, race, other), t.Text(kTurn2));
  const auto answer = s.dialogs.Input(QStringLiteral("Комментарий к расе в GComm"),
                                      QStringLiteral("Введите (для ") + other + u')', note.comment, false);
  if (!answer) return;
  note.comment = TrimCopy(*answer);
  WriteClientRaceNote(s.workspace, game, race, other, note);
}

void NewTreaty(Session& s) {
  const int turn = TurnOfGame(s);
  // Ten turns ahead is offered: 22 in turn 12, or 10 for a game without a turn.
  const auto answer = s.dialogs.Input(QStringLiteral("Новый договор с расой ") + s.Race(), QStringLiteral("По какой ход ?"),
                                      QString::number(turn + 10), false);
  if (!answer) return;
  const std::optional<int> last = TypedLastTurn(s, *answer);
  if (!last) return;
  AddTreaty(s, *last);
  // Works on the row just added. Cancelling its question leaves the client's note alone but keeps
  // the treaty, which is already stored.
  TreatyToClient(s);
}

const QStringList& StandardTreatyNotes() {
  static const QStringList notes{QStringLiteral("Ждем подтверждения "),   QStringLiteral("Ждем подтверждения нашего подтверждения"),
                                 QStringLiteral("Заключен"),              QStringLiteral("Продлен"),
                                 QStringLiteral("Не отвечает"),           QStringLiteral("Отказ от заключения"),
                                 QStringLiteral("Досрочное прекращение"), QStringLiteral("Нарушение договора")};
  return notes;
}

void ApplyTreatyNote(Session& s, const QString& note) {
  Table& t = s.tables.treaties;
  // A row with a blank first race is left unannotated.
  if (t.IsEmpty() || IsBlank(t.Text(kRace1))) return;
  t.SetValue(kPrim, note);
  t.Post();
}

const QStringList& TreatySortItems() {
  static const QStringList items{QStringLiteral("Ход окончания"), QStringLiteral("Раса (с кем)"),
                                 QStringLiteral("Раса (Ваша)"), QStringLiteral("Ход заключения"),
                                 QStringLiteral("Дата заключения")};
  return items;
}

void SelectTreatySort(Session& s, const QString& item) {
  // Runs parallel to TreatySortItems: position 2, "Раса (Ваша)", selects kRace1. A change to one
  // list needs the same change in the other.
  static const QStringList indexes{kTurn2, kRace2, kRace1, kTurn1, kDate1};
  // An unknown item gives -1, raised to 0, so the list falls back to sorting by last turn.
  const qsizetype at = std::max<qsizetype>(0, TreatySortItems().indexOf(item));
  s.views.treaty.sortItem = TreatySortItems()[at];
  s.tables.treaties.SetIndex(indexes[at]);
  s.Changed();
}

void GoToPartnerRace(Session& s) {
  Table& t = s.tables.treaties;
  if (!s.tables.races.IsOpen() || t.IsEmpty() || t.Text(kRace2).isEmpty()) return;
  // The race change re-filters the treaties; the list comes back to this one.
  const QString race1 = t.Text(kRace1), race2 = t.Text(kRace2), turn2 = t.Text(kTurn2);
  GoToRace(s, race2);
  for (int i = 0; i < t.Count(); ++i) {
    // A row is recognised by both races and the last turn; if several agree, the first is taken.
    // Without a match the table stays where the race change left it.
    if (t.ValueAt(i, kRace1).toString() == race1 && t.ValueAt(i, kRace2).toString() == race2 &&
        t.ValueAt(i, kTurn2).toString() == turn2) {
      t.MoveTo(i);
      break;
    }
  }
}

void OpenTreatyInEditor(Session& s) {
  const Table& t = s.tables.treaties;
  if (t.IsEmpty() || t.Text(kGame).isEmpty()) return;
  OpenInEditor({s.desktop, s.dialogs}, s.workspace, t.Lines(kTrust));
}

// Unlike ExportTreatiesFor, it works on the game already selected and ends with a message.
QStringList ExportTreaties(Session& s) {
  const QStringList written = ExportAllOfGame(s);
  s.dialogs.Message(QStringLiteral("Готово"));
  return written;
}

std::optional<QStringList> NewTreatyFor(Session& s, const QString& game, const QString& race, const QString& lastTurn) {
  if (!SelectGameNamed(s, game)) return std::nullopt;
  Table& races = s.tables.races;
  // The key search needs the order by race name.
  races.SetIndex(kRace);
  const bool found = races.FindKey(race);
  // Restored before the result is tested, so a race that is not found leaves the usual order as
  // well.
  races.SetIndex(kRaceIndex);
  if (!found) {
    s.dialogs.Message(QStringLiteral("Раса = \"") + race + QStringLiteral("\" не найдена"));
    return std::nullopt;
  }
  // Checked after the game is selected, because the limit is that game's current turn.
  const std::optional<int> last = TypedLastTurn(s, lastTurn);
  if (!last) return std::nullopt;
  // Takes its partner from s.Race(), so the search above must have left the races table on the
  // found row.
  AddTreaty(s, *last);
  return s.tables.treaties.Lines(kTrust);
}

std::optional<QStringList> ExportTreatiesFor(Session& s, const QString& game) {
  if (!SelectGameNamed(s, game)) return std::nullopt;
  return ExportAllOfGame(s);
}

}  // namespace zunt
