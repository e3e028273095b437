#pragma once
// The commands of the mail list: letters recorded from the clipboard,
// replies and new letters composed from the templates, their export files
// and their hand-off to the mail program.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

class Session;
class Table;

// The template a new letter starts from: YourRace's race-template file,
// else the game's template; empty when neither has lines.
QStringList LetterTemplateLines(const Session& session);

// "Входящее письмо (взять из Clipboard)": the clipboard's text as the
// correspondent's letter to YourRace; the correspondent owes no answer now
// but is owed one (YESLETTER := 1).
void RecordIncomingLetter(Session& session);
// The same with a given text (the command line's standard input); the
// letter's number.
int RecordIncomingLetter(Session& session, const QString& text);
// "Исходящее (наш ответ)": refused on a letter that is not incoming.
void ReplyToLetter(Session& session);
// "Письмо новое - пустое".
void NewLetter(Session& session);

// RACEFROM_RACETO_Turn_N_(dd.mm.yyyy)_NUM.txt of the current letter.
QString LetterExportName(const Session& session);
// "Сохранить в текстовый файл (в Экспорт)": the path written, or empty when
// the letter has no game. A name that is no file name is refused naming it.
QString SaveLetterToExport(Session& session);
// "Отправить письмо ...": the current outgoing letter to the mail program.
void SendLetter(Session& session);
// "Сохранить в текст.файл  в Экспорт ...": saved, sent, and the file
// deleted again when the player says so.
void SaveAndSendLetter(Session& session);
// "Открыть в NotePad".
void OpenLetterInEditor(Session& session);

// "Перекодировать в \"Птичий\"" on a message list: every line of the
// current record's memo in Latin letters, stored; an empty message is left
// alone.
void TransliterateMessage(Table& table, const QString& memoField);
// "Сортировка списка": the item chosen and the index it selects.
void SelectMailSort(Session& session, const QString& item);
// The items of the sort box, in order.
const QStringList& MailSortItems();

// "Экспорт переписки" -> "по этой расе": the letters of YourRace and the
// selected race into "!!Export", from the first or (asked when the filter is
// on) the current one; "Готово" when all are written. The paths written.
QStringList ExportRaceLetters(Session& session);
// "Экспорт переписки" -> "по всем расам": every letter of the game.
QStringList ExportAllLetters(Session& session);

// The same named from the command line: the game and race are selected as
// a click on them would (so YourRace and its password are the game's), then
// the command runs. Nothing after a message naming what is not there.
// The incoming letter's number.
std::optional<int> RecordIncomingLetterFor(Session& session, const QString& game, const QString& race,
                                           const QString& text);
// The composed letter's lines: a new one, or the reply to the
// correspondence's letter of that number.
std::optional<QStringList> ComposeLetterFor(Session& session, const QString& game, const QString& race,
                                            std::optional<int> replyTo);

}  // namespace zunt
