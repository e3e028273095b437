#pragma once
// The treaties of a game: the new treaty with its text, the standard notes,
// the sort orders, the jump to the partner race, and their export.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

class Session;

// The sixteen lines a new treaty's text starts with.
QStringList TreatyText(const QString& race1, const QString& race2, const QString& now, int turn1, int turn2);

// "Новый договор": asks for the last turn; refused with its message when the
// answer is no number or lies before the current turn.
void NewTreaty(Session& session);
// The same with the last turn given; false after a message.
bool AddTreaty(Session& session, int lastTurn);

// The eight notes of "Стандартные примечания", in order.
const QStringList& StandardTreatyNotes();
// The note into PRIM of the current treaty (nothing without RACE1).
void ApplyTreatyNote(Session& session, const QString& note);

const QStringList& TreatySortItems();
void SelectTreatySort(Session& session, const QString& item);

// "Внести в GComm": the comment on the treaty partner, confirmed by the
// player, into the client's file of the treaty's own race.
void TreatyToClient(Session& session);

// "Перейти на расу".
void GoToPartnerRace(Session& session);
// "Открыть в NotePad".
void OpenTreatyInEditor(Session& session);

// "Экспорт договоров": every treaty of the game into "!!Export"; "Готово".
QStringList ExportTreaties(Session& session);

// From the command line, the game and race selected as clicks would:
// the new treaty's text, or the paths written. The last turn is refused
// as the dialog refuses the answer typed.
std::optional<QStringList> NewTreatyFor(Session& session, const QString& game, const QString& race,
                                        const QString& lastTurn);
std::optional<QStringList> ExportTreatiesFor(Session& session, const QString& game);

}  // namespace zunt
