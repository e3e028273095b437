// Every text file the program writes, given a character Windows-1251 lacks:
// a file for the game server or its client refuses it and says which and
// where; an export or the game archive keeps it (in UTF-8) and says so; the
// program's own files keep it without a word. None loses it silently.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "app/ini_file.h"
#include "app/launch.h"
#include "app/program_options.h"
#include "app/settings_access.h"
#include "app/text_files.h"
#include "commands/correspondence/game_archive.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/message_commands.h"
#include "commands/correspondence/template_commands.h"
#include "commands/correspondence/treaty_commands.h"
#include "commands/games/races.h"
#include "commands/orders/join_commands.h"
#include "commands/orders/order_commands.h"
#include "commands/schedule/reminder_commands.h"
#include "commands/session/refresh.h"
#include "correspondence/export_files.h"
#include "orders/client_settings.h"
#include "reports/report_fixture.h"
#include "schedule/reminder_files.h"
#include "shell/lifecycle.h"

namespace zunt {
namespace {

using namespace fields;

// The ü is the second letter, so each expected column below is one past the place where the name
// starts.
const QString kName = QStringLiteral("Müller");
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// Prepares a game with one race whose name fits Windows-1251 and one whose name does not, so that
// a file can meet a lacking character in its text or in a path it lists.
class TextWritersTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Andromeda"));
    T().games.SetValue(kJoinRaces, QStringLiteral("Vega\r\nLyrä\r\n"));
    T().games.Post();
    // The third argument is the password that ends up in the order: after "#order Andromeda " (17
    // characters) the M is at 18 and the ü at 19, the place the first writer expects.
    AddRace(QStringLiteral("Vega"), QStringLiteral("Vega"), kName);
    AddRace(QStringLiteral("Lyrä"));
    AddRace(QStringLiteral("Orion"));
    // Both races get a report of turn 10, hence the 10 in the order names. The text is Vega's in
    // both; only the folder and file names differ.
    for (const QString& race : {QStringLiteral("Vega"), QStringLiteral("Lyrä")})
      dir.Write(QStringLiteral("Andromeda/%1/010-%1.rep").arg(race),
                test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 10));
    SelectRace(QStringLiteral("Vega"));
    // Drops whatever the preparation showed.
    ClearShown();
  }
  // The reply the program reads back from the file.
  QString Read(const QString& file) { return ReadTextLines(dir(file)).value_or(QStringList()).join(u'\n'); }
  // A missing file or key reads as an empty string, so the test fails on the comparison and not on
  // the reading.
  QString Ini(const QString& file, const char* section, const char* key) {
    return ReadIniString(dir(file), QString::fromLatin1(section), QString::fromLatin1(key), QString());
  }
};

// Chooses the checks made after a write: a refusal is judged by the message and the untouched
// file, the other two by reading the name back.
enum class Outcome {
  Refused,  // nothing written, the character and its place told
  Told,     // written in UTF-8, the player told
  Kept,     // written in UTF-8 without a word: the program's own file
};

// The writers run in table order on one workspace, each in a fresh session. The lambdas call S()
// and T() only when run, so they reach the session of their own turn and not the one open when the
// table was built.
TEST_F(TextWritersTest, NoWriterLosesACharacterSilently) {
  const QString vega = QStringLiteral("Andromeda/Vega/");
  const QString exported = QStringLiteral("!!Export/");
  // An empty readBack must never be called, and a Refused writer never does so. The default
  // prepare does nothing, so the loop can call it without asking.
  const struct Writer {
    const char* what;
    Outcome outcome;
    QString file;  // in the workspace; for Told the file the note names
    std::function<void()> write;
    std::function<QString()> readBack;  // for Told and Kept
    QString where = {};                 // for Refused: line and column
    QString character = QStringLiteral("«ü» (U+00FC)");
    std::function<void()> prepare = [] {};
  } writers[] = {
      {"a new order with the password", Outcome::Refused, vega + QStringLiteral("!!ORD/Vega10.ord"),
       [&] { NewOrder(S(), OrderSkeleton::Empty); }, {}, QStringLiteral("в строке 1, в позиции 19")},
      {"the order typed", Outcome::Refused, vega + QStringLiteral("!!ORD/Vega10x0.ord"),
       [&] {
         RereadOrders(S());
         OrderTyped(S(), {QStringLiteral("#order Andromeda pw turn 10"), QStringLiteral("; ") + kName});
         SaveTypedOrder(S());
       },
       {}, QStringLiteral("в строке 2, в позиции 4"), QStringLiteral("«ü» (U+00FC)"),
       [&] { dir.Write(vega + QStringLiteral("!!ORD/Vega10x0.ord"), "#order Andromeda pw turn 10\r\n"); }},
      {"the client's password", Outcome::Refused, vega + QStringLiteral("GComm.ini"),
       [&] {
         // Answers the one question asked on the way. Assigning, instead of appending, also
         // discards answers left by an earlier writer.
         dialogs.okCancel = {true};
         MakeYourRace(S());
       },
       {}, QStringLiteral("в строке 2, в позиции 7")},
      {"the client's note on a treaty partner", Outcome::Refused, vega + QStringLiteral("GComm.ini"),
       [&] {
         // The partner is the selected race and the file belongs to the player's own, so the two
         // must differ here: Orion is selected, yet Vega's GComm.ini is the one refused.
         S().yourRace = QStringLiteral("Vega");
         SelectRace(QStringLiteral("Orion"));
         // Taken from the front: the first question gets 30, the second the note.
         dialogs.inputs = {QStringLiteral("30"), kName};
         NewTreaty(S());
       },
       {}, QStringLiteral("в строке 2, в позиции 17")},
      {"the join list", Outcome::Refused, QStringLiteral("~ListRep.!!!"),
       [&] { WriteJoinListFor(S(), QStringLiteral("Andromeda"), QStringLiteral("Vega")); }, {},
       // the native path, no Windows client being set
       QStringLiteral("в строке 2, в позиции %1").arg(dir(QStringLiteral("Andromeda/Lyr")).size() + 1),
       QStringLiteral("«ä» (U+00E4)")},
      {"the letters exported", Outcome::Told, exported,
       [&] {
         // The export needs a letter to write. Its file name is worked out in readBack, after the
         // write, from the tables as they then stand.
         RecordIncomingLetter(S(), kName);
         ExportAllLetters(S());
       },
       [&] { return Read(exported + LetterFileName(T().mails)); }},
      {"a letter saved for sending", Outcome::Told, exported,
       [&] {
         RecordIncomingLetter(S(), kName);
         SaveLetterToExport(S());
       },
       [&] { return Read(exported + LetterExportName(S())); }},
      {"a wall message saved for sending", Outcome::Told, exported,
       [&] {
         // The race name lacks a Windows-1251 form as well, but only kName is looked for
         // afterwards.
         RecordIncomingMessage(S(), Channel::Wall, kName, QStringLiteral("Lyrä"));
         SaveMessageToExport(S(), Channel::Wall);
       },
       [&] { return Read(exported + MessageExportName(S(), Channel::Wall)); }},
      {"the treaties exported", Outcome::Told, exported,
       [&] {
         AddTreaty(S(), 30);
         T().treaties.SetLines(kTrust, {kName});
         // The edited lines are posted before the export is asked to write them.
         T().treaties.Post();
         ExportTreaties(S());
       },
       [&] { return Read(exported + TreatyFileName(T().treaties)); }},
      {"the game archive", Outcome::Told, QStringLiteral("Andromeda/!!SYS/GameMyInfo.txt"),
       [&] {
         T().games.SetLines(kInfo, {kName});
         T().games.Post();
         SaveGameInfo(S());
       },
       [&] { return Read(QStringLiteral("Andromeda/!!SYS/GameMyInfo.txt")); }},
      {"the reminders", Outcome::Kept, QStringLiteral("!Alarm.txt"),
       [&] { AddReminder(S(), QStringLiteral("01.01.2099|>10:00|>") + kName); },
       [&] { return ReadReminders(ws, QDate(2098, 1, 1), 90).value(0).text; }},
      {"the reminder messages", Outcome::Kept, QStringLiteral("!MyMess.txt"),
       [&] { WriteMessageHistory(ws, {kName}); }, [&] { return ReadMessageHistory(ws).join(u'\n'); }},
      {"the program's settings", Outcome::Kept, QStringLiteral("Zunt.ini"),
       [&] {
         // The path is written as the session closes, and readBack takes it from the file, not
         // from the options still in memory.
         S().options.clientPath = QStringLiteral("/home/") + kName + QStringLiteral("/GComm.exe");
         CloseSession(S(), {});
       },
       [&] { return ReadProgramOptions(ws.ProgramSettingsFile(), ws.ProgramFolder()).clientPath; }},
      {"the game's settings", Outcome::Kept, QStringLiteral("Andromeda/Andromeda.ini"),
       [&] { NickTyped(S(), kName); },
       [&] { return Ini(QStringLiteral("Andromeda/Andromeda.ini"), "NOW", "YourNickInTeamNow"); }},
      {"the race's letter template", Outcome::Kept, vega + QStringLiteral("!!SYS/Vega_Letter.txt"),
       [&] {
         S().yourRace = QStringLiteral("Vega");
         T().races.SetLines(kLetter, {kName});
         T().races.Post();
         SaveRaceTemplateMemo(S());
       },
       [&] { return LetterTemplateLines(S()).join(u'\n'); }},
      {"the text for the editor", Outcome::Kept, QStringLiteral("~temp.txt"),
       [&] { OpenInEditor(S().Launching(), ws, {kName}); }, [&] { return Read(QStringLiteral("~temp.txt")); }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    // The old session is gone before the next one opens the same workspace.
    session.reset();
    Start();  // each on the workspace the writers before it left
    SelectRace(QStringLiteral("Vega"));
    // Runs before the snapshot, so a file it creates counts as one that was there already.
    w.prepare();
    const QString path = dir(w.file);
    // Absent and empty are kept apart: no value means the refused file must still not exist
    // afterwards, while empty bytes mean it must still be there and empty.
    const std::optional<QByteArray> before = QFile::exists(path) ? std::optional(dir.Read(w.file)) : std::nullopt;
    // Whatever the start and the preparation showed must not pass for something the writer said.
    ClearShown();
    RunCommand(S(), w.write);
    // Keeps message and error boxes only. The scripted questions, sounds and progress lines are
    // recorded in the same list but tell the player nothing about a lost character.
    const QStringList said = dialogs.Said().filter(QRegularExpression(QStringLiteral("^(Message|Error)")));
    switch (w.outcome) {
      case Outcome::Refused: {
        // The three values are put in by one call, so a percent sign in the path is not taken for
        // a place to fill.
        const QString refusal = QStringLiteral("Файл \"%1\" не записан: %2 знак %3, которого нет в кодировке Windows-1251")
                                    .arg(path, w.where, w.character);
        EXPECT_TRUE(said.contains(QStringLiteral("Message: ") + refusal)) << said.join(u'\n').toStdString();
        // Compared byte for byte, so a file cut short or half written before the refusal fails, as
        // does a new file left empty.
        if (before)
          EXPECT_EQ(dir.Read(w.file), *before);
        else
          EXPECT_FALSE(QFile::exists(path));
        break;
      }
      case Outcome::Told:
        if (said.isEmpty()) {
          ADD_FAILURE() << "nothing said";
          // Goes on to the next writer, not just out of the switch: first() must not be called on
          // an empty list, and one silent writer should not hide the results of the rest.
          continue;
        }
        // The path is matched only as a beginning. For the exports it is the folder, so any file
        // in it fits, and readBack then shows that the expected one holds the name.
        EXPECT_TRUE(said.first().startsWith(QStringLiteral(
            "Message: В тексте есть знаки, которых нет в кодировке Windows-1251: чтобы они не пропали, "
            "в кодировке UTF-8 (с меткой порядка байтов) записаны файлы :\n\"") + path))
            << said.join(u'\n').toStdString();
        EXPECT_TRUE(w.readBack().contains(kName)) << w.readBack().toStdString();
        break;
      case Outcome::Kept:
        EXPECT_EQ(said, QStringList());
        // Looked for in the raw bytes, because the text read back does not show whether the mark
        // was there.
        EXPECT_TRUE(dir.Read(w.file).startsWith(kUtf8Mark));
        EXPECT_TRUE(w.readBack().contains(kName)) << w.readBack().toStdString();
        break;
    }
  }
}

}  // namespace
}  // namespace zunt
