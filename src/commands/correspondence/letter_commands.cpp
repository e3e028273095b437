#include "commands/correspondence/letter_commands.h"

#include <QFile>

#include "app/errors.h"
#include "app/folder_names.h"
#include "app/launch.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "commands/correspondence/export_run.h"
#include "correspondence/export_files.h"
#include "correspondence/letter_templates.h"
#include "mail/letter_input.h"
#include "commands/correspondence/record_values.h"
#include "database/fields.h"
#include "database/record_view.h"
#include "commands/games/games.h"
#include "commands/games/races.h"
#include "commands/session/session.h"
#include "orders/mail_handoff.h"
#include "orders/mail_request.h"
#include "texttools/translit.h"

namespace zunt {
namespace {

using namespace fields;

bool IsIncoming(const Table& mails) { return !mails.IsEmpty() && mails.Integer(kItsIn) >= 1; }

// The first steps of every recording command: the list in number order,
// filtered to the correspondence, on its last letter; the next number.
int PrepareNewLetter(Session& s) {
  Table& mails = s.tables.mails;
  s.views.mail.sortItem = QStringLiteral("Nп/п");
  mails.SetIndex(kNum);
  if (!s.views.mail.raceFilter) SetMailRaceFilter(s, true);
  mails.Last();
  // A list not read yet is not read for its last number (nor for the new
  // letter): a mail filter's delivery costs as much in a long
  // correspondence as in a short one.
  const std::optional<QVariant> last = mails.LastValue(kNum);
  return last ? qRound(last->toDouble()) + 1 : 1;
}

// The letter with its text in one row; a list not read yet stays so.
void AppendLetter(Session& s, int number, bool incoming, const QString& text) {
  const QString own = s.yourRace, other = s.Race();
  s.tables.mails.AppendUnread({s.RaceGame(), number, own, other, incoming ? other : own, incoming ? own : other,
                         s.tables.games.Value(kNumTurn), s.clock.Now().date(), QString(), incoming ? 1 : 0, text});
}

void MarkCorrespondent(Session& s, bool owed) {
  Table& races = s.tables.races;
  if (races.IsEmpty()) return;
  races.SetValue(kYesLetter, owed ? 1 : 0);
  races.Post();
}

void Compose(Session& s, const std::optional<AnsweredLetter>& answered) {
  const int number = PrepareNewLetter(s);
  const LetterValues values{s.yourRace, s.Race(), s.locale.DateTimeText(s.clock.Now()), GameTurn(s)};
  // Each line with its line break, so the last, empty line stays a line.
  AppendLetter(s, number, false,
               JoinTextLines(ComposeLetter(LetterTemplateLines(s), s.RaceGame(), s.yourRacePassword, values, answered)));
  MarkCorrespondent(s, false);
}

bool RefuseUnlessOutgoing(Session& s) {
  const Table& mails = s.tables.mails;
  if (!mails.IsEmpty() && mails.Integer(kItsIn) < 1) return false;
  s.dialogs.Message(QStringLiteral("Бестолочь! Это не исходящее письмо."));
  return true;
}

void HandOff(Session& s) {
  const Table& mails = s.tables.mails;
  HandOffToMailClient(s.desktop, s.dialogs, mails.Lines(kMail).join(u'\n'), s.tables.games.Text(kEmailMail),
                      MailText::Value(ExpandSubject(s.tables.games.Text(kTopicMail), mails.Text(kRaceFrom),
                                                    mails.Text(kRaceTo))));
}

// Selects the game and the race as clicks on them would; false after a
// message when either is not in the lists.
bool SelectGameAndRace(Session& s, const QString& game, const QString& race) {
  if (!SelectGameNamed(s, game)) return false;
  Table& races = s.tables.races;
  if (races.IsOpen() && races.IsAt(kRace, race)) return true;
  // Looked up by name, listed by the index, without reading the list again
  // in the other order.
  if (races.Index() != kRaceIndex) races.SetIndex(kRaceIndex);
  if (!races.FindKeyOn(kRace, race)) {
    s.dialogs.Message(QStringLiteral("Раса = \"") + race + QStringLiteral("\" не найдена"));
    return false;
  }
  return true;
}

// The letters of the list from the row on, each into "!!Export".
QStringList ExportFrom(Session& s, int row) {
  Table& mails = s.tables.mails;
  const QString folder = s.workspace.ProgramSubFolder(kExportFolder);
  return RunExport(s, [&](ExportedFiles& written) {
    for (int i = row; i >= 0 && i < mails.Count(); ++i) {
      mails.MoveTo(i);
      ExportLetterFile(CurrentRecord(mails), folder, written);
    }
  });
}

// Nothing when the player cancels.
std::optional<QStringList> ExportTheRace(Session& s) {
  Table& mails = s.tables.mails;
  int start = 0;
  if (s.views.mail.raceFilter) {
    switch (s.dialogs.YesNoCancel(QStringLiteral("Экспорт : с первой строки списка ?"))) {
      case Dialogs::Answer::Cancel: return std::nullopt;
      case Dialogs::Answer::No: start = std::max(0, mails.Position()); break;
      case Dialogs::Answer::Yes: break;
    }
  } else {
    SetMailRaceFilter(s, true);
  }
  return ExportFrom(s, start);
}

QStringList ExportTheGame(Session& s) {
  SetMailRaceFilter(s, false);
  return ExportFrom(s, 0);
}

}  // namespace

QStringList ExportRaceLetters(Session& s) {
  const std::optional<QStringList> written = ExportTheRace(s);
  // Cancel ends the command without a word; a failed file throws before this.
  if (!written) return {};
  s.dialogs.Message(QStringLiteral("Готово"));
  return *written;
}

QStringList ExportAllLetters(Session& s) {
  const QStringList written = ExportTheGame(s);
  s.dialogs.Message(QStringLiteral("Готово"));
  return written;
}

std::optional<int> RecordIncomingLetterFor(Session& s, const QString& game, const QString& race, const QString& text) {
  if (!SelectGameAndRace(s, game, race)) return std::nullopt;
  return RecordIncomingLetter(s, text);
}

std::optional<QStringList> ComposeLetterFor(Session& s, const QString& game, const QString& race,
                                            std::optional<int> replyTo) {
  if (!SelectGameAndRace(s, game, race)) return std::nullopt;
  if (!replyTo) {
    NewLetter(s);
    return s.tables.mails.Lines(kMail);
  }
  if (!s.views.mail.raceFilter) SetMailRaceFilter(s, true);
  Table& mails = s.tables.mails;
  const int row = mails.FindRow(kNum, *replyTo);
  if (row < 0) {
    s.dialogs.Message(QStringLiteral("Письмо N %1 не найдено").arg(*replyTo));
    return std::nullopt;
  }
  mails.MoveTo(row);
  if (!IsIncoming(mails)) {
    ReplyToLetter(s);  // says why
    return std::nullopt;
  }
  ReplyToLetter(s);
  return mails.Lines(kMail);
}

void TransliterateMessage(Table& table, const QString& memoField) {
  if (table.IsEmpty()) return;
  QStringList lines = table.Lines(memoField);
  if (lines.isEmpty()) return;
  for (QString& line : lines) line = TranslitLine(line);
  table.SetLines(memoField, lines);
  table.Post();
}

const QStringList& MailSortItems() {
  static const QStringList items{QStringLiteral("Nп/п"),       QStringLiteral("Ваша раса"), QStringLiteral("ОтКого (раса)"),
                                 QStringLiteral("Кому(раса)"), QStringLiteral("Ход "),      QStringLiteral("Дата"),
                                 QStringLiteral("Тема письма")};
  return items;
}

void SelectMailSort(Session& s, const QString& item) {
  static const QStringList indexes{kNum, kRaceOwn, kRaceFrom, kRaceTo, kNumTurn, kDate99, kTopic};
  const qsizetype at = std::max<qsizetype>(0, MailSortItems().indexOf(item));
  s.views.mail.sortItem = MailSortItems()[at];
  s.tables.mails.SetIndex(indexes[at]);
  s.Changed();
}

QStringList LetterTemplateLines(const Session& s) {
  if (IsRaceFolderName(s.RaceGame(), s.yourRace)) {
    const QString file = RaceTemplateFile(s.workspace, s.RaceGame(), s.yourRace);
    if (const auto lines = ReadTextLines(file); lines && !lines->isEmpty()) return *lines;
  }
  return s.tables.games.Lines(kLetter);
}

void RecordIncomingLetter(Session& s) { RecordIncomingLetter(s, s.desktop.ClipboardText()); }

int RecordIncomingLetter(Session& s, const QString& text) {
  if (IsLetterTooLarge(text)) throw MyInvalid(LetterTooLargeText());
  const int number = PrepareNewLetter(s);
  AppendLetter(s, number, true, SplitTextLines(text).join(QStringLiteral("\r\n")));
  MarkCorrespondent(s, true);
  return number;
}

void ReplyToLetter(Session& s) {
  const Table& mails = s.tables.mails;
  if (!IsIncoming(mails)) {
    s.dialogs.Message(QStringLiteral("Бестолочь! Это не входящее письмо."));
    return;
  }
  const QVariant turn = mails.Value(kNumTurn);
  const AnsweredLetter answered{turn.isNull() ? 0 : qRound(turn.toDouble()), DateOrEmpty(mails.Value(kDate99))};
  Compose(s, answered);
}

void NewLetter(Session& s) { Compose(s, std::nullopt); }

QString LetterExportName(const Session& s) {
  const Table& m = s.tables.mails;
  return m.Text(kRaceFrom) + u'_' + m.Text(kRaceTo) + QStringLiteral("_Turn_") + DecimalOrEmpty(m.Value(kNumTurn)) +
         QStringLiteral("_(") + DateOrEmpty(m.Value(kDate99)) + QStringLiteral(")_") + DecimalOrEmpty(m.Value(kNum)) +
         QStringLiteral(".txt");
}

QString SaveLetterToExport(Session& s) {
  const Table& mails = s.tables.mails;
  if (mails.IsEmpty() || mails.Text(kGame).isEmpty()) return {};
  const QString name = LetterExportName(s);
  // Built from race names: never a path that leads out of "!!Export".
  if (!IsValidFolderName(name))
    throw MyInvalid(QStringLiteral("Письмо не сохранено : ") + InvalidFolderNameText(name));
  const QString path = s.workspace.ProgramSubFolder(kExportFolder) + name;
  // The letter carries the password in its "#mail " line.
  RunExport(s, [&](ExportedFiles& written) { written.Write(path, mails.Lines(kMail), FileAccess::OwnerOnly); });
  return path;
}

void SendLetter(Session& s) {
  if (RefuseUnlessOutgoing(s) || s.tables.mails.Text(kGame).isEmpty()) return;
  HandOff(s);
}

void SaveAndSendLetter(Session& s) {
  if (RefuseUnlessOutgoing(s) || s.tables.mails.Text(kGame).isEmpty()) return;
  const QString path = SaveLetterToExport(s);
  HandOff(s);
  if (s.dialogs.OkCancel(QStringLiteral("Удалить файл(письмо) из Экспорта ?"))) QFile::remove(path);
}

void OpenLetterInEditor(Session& s) {
  const Table& mails = s.tables.mails;
  if (mails.IsEmpty() || mails.Text(kGame).isEmpty()) return;
  OpenInEditor({s.desktop, s.dialogs}, s.workspace, mails.Lines(kMail));
}

}  // namespace zunt
