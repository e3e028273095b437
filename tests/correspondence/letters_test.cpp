/*
 * Checks how letters between races are built from templates, recorded, answered, sent and written
 * to the export folder. Plain tests call the placeholder expansion and the export writer directly,
 * while the fixture tests prepare a game with three races, run commands against it and then look
 * at the mail list, the store, the files and the messages shown. The letter commands act on the
 * current selection, so the order of selecting a race, moving to a letter and running the command
 * matters. Answers to questions are queued before the command that asks them, and earlier messages
 * are cleared where a test compares the exact list. The last tests hold two ways of exporting
 * against each other, byte for byte.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "app/atomic_file.h"
#include "app/text_files.h"
#include "app/settings_access.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/letter_export.h"
#include "commands/games/races.h"
#include "correspondence/letter_templates.h"
#include "commands/session/refresh.h"
#include "correspondence/export_files.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

using namespace fields;

TEST(ExpandPlaceholders, EachStepInItsOrder) {
  const LetterValues values{QStringLiteral("Vega"), QStringLiteral("Lyra"), QStringLiteral("06.04.2002 10:00:00"), 12};
  // The blanks around the date belong to the input; the expected reply line still has just one
  // blank on each side of it.
  const AnsweredLetter answered{11, QStringLiteral(" 01.02.2002 ")};
  const struct {
    const char* title;
    QStringList lines;
    bool reply;
    QStringList expanded;
  } cases[] = {
      {"the default template, a new letter", DefaultLetterTemplate(), false,
       {QStringLiteral("Привет от расы Vega"), QStringLiteral("Здравствуйте, Уважаемый Лидер Расы Lyra"), QString(),
        QString(), QString(), QStringLiteral("До свидания"), QStringLiteral("С уважением,  Vega"), QString(),
        QStringLiteral("Дата : 06.04.2002 10:00:00"), QStringLiteral("Ход : 12")}},
      {"its reply line", {DefaultLetterTemplate()[2]}, true,
       {QStringLiteral("В ответ на Ваше письмо от 01.02.2002 [ход=11]  сообщаю, что")}},
      {"{TEXT} alone, and with a blank after it", {QStringLiteral("{TEXT}"), QStringLiteral("{TEXT} ")}, false,
       {QString(), QStringLiteral("{TEXT} ")}},
      {"only the first of two", {QStringLiteral("###1 и ###1")}, false, {QStringLiteral("Vega и ###1")}},
      {"a new letter drops the reply values", {QStringLiteral("[###5|###6]")}, false, {QStringLiteral("[|]")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The expansion changes the list in place, so each case works on its own copy.
    QStringList lines = c.lines;
    // Without an answered letter the reply placeholders become empty text, so "[###5|###6]" turns
    // into "[|]"; with one, the default template's third line names turn 11 and its date. A line
    // is emptied by {TEXT} only when it holds nothing else, and a second ###1 in the same line
    // stays.
    ExpandPlaceholders(lines, values, c.reply ? std::optional<AnsweredLetter>(answered) : std::nullopt);
    EXPECT_EQ(lines, c.expanded);
  }
  // A value put in by an earlier step meets the later ones.
  QStringList lines{QStringLiteral("###2")};
  // ###2 first gives "X###4", then the ###4 step finds its mark inside that value and, with no
  // turn set, puts in 0, which makes "X0". Running ###4 before ###2 would leave "X###4" behind.
  ExpandPlaceholders(lines, {QStringLiteral("Vega"), QStringLiteral("X###4"), QString(), std::nullopt}, std::nullopt);
  EXPECT_EQ(lines, QStringList{QStringLiteral("X0")});
}

// The header's password is sent as typed, whatever placeholders it looks
// like holding; the rest of the header and the body are expanded.
TEST(ComposeLetter, ThePasswordOfTheHeaderStaysAsTyped) {
  // Turn 12 makes a wrongly expanded password easy to see: "pa###4ss" would come out as "pa12ss".
  const LetterValues values{QStringLiteral("Vega"), QStringLiteral("Lyra"), QStringLiteral("06.04.2002 10:00:00"), 12};
  const struct {
    const char* password;
    const char* body;
    const char* header;
    const char* first;
  } cases[] = {
      {"pa###4ss", "ход ###4", "#mail G Lyra G pa###4ss", "ход 12"},
      {"###1###2###3###5###6", "###1", "#mail G Lyra G ###1###2###3###5###6", "Vega"},
      {"{TEXT}", "{TEXT}", "#mail G Lyra G {TEXT}", ""},
      {"x###Ay", "###A ответ", "#mail G Lyra G x###Ay", ""},
      {"", "###2", "#mail G Lyra G ", "Lyra"},
  };
  for (const auto& c : cases) {
    // The body is passed without its frame. ComposeLetter puts the header in front, made of the
    // game, the addressee, the game again and the password, and adds "#end" with an empty line
    // after it. The ###A case loses its whole body line, while the same mark inside the password
    // leaves the header intact.
    const QStringList letter = ComposeLetter({QString::fromUtf8(c.body)}, QStringLiteral("G"), QString::fromUtf8(c.password),
                                             values, std::nullopt);
    EXPECT_EQ(letter, (QStringList{QString::fromUtf8(c.header), QString::fromUtf8(c.first), QStringLiteral("#end"), QString()}))
        << c.password;
  }
}

// Fixture for a player of race Vega in game G, writing to Lyra unless a test selects another race.
// It gives short access to the mail list and to the results that the commands leave in the
// session.
class LettersTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("G"));
    // Turn 12 is what the tests expect on new letters and, padded to three digits, in export names
    // as "turn012".
    T().games.SetValue(kNumTurn, 12);
    // A null template leaves the game without one, so a test that needs a template has to set it
    // itself.
    T().games.SetValue(kLetter, QVariant());
    T().games.Post();
    for (const char* race : {"Vega", "Lyra", "Orion"}) AddRace(QString::fromLatin1(race));
    BecomeYourRace(QStringLiteral("Vega"), QStringLiteral("pw"));
    SelectRace(QStringLiteral("Lyra"));
    // Messages from the setup are dropped, because many tests compare the full list of what was
    // said.
    ClearShown();
  }
  // Sets the player's own race and password directly in the session, then refreshes what depends
  // on them. An empty race stands for none chosen, the state in which recording is refused.
  void BecomeYourRace(const QString& race, const QString& password) {
    S().yourRace = race;
    S().yourRacePassword = password;
    RefreshRace(S());
  }
  Table& Mails() { return T().mails; }
  // The result tells whether the command ended without being refused or failing, not whether it
  // did its work. Replying to an outgoing letter, sending an incoming one or cancelling an export
  // only skips the work and still gives true, so such tests also check messages or files.
  bool Run(const std::function<void()>& body) { return RunCommand(S(), body); }
  // Reads the list as it stands, so under the race filter these are the numbers of one
  // correspondence, not of the whole table.
  QStringList Numbers() {
    QStringList n;
    for (int i = 0; i < Mails().Count(); ++i) n << Mails().ValueAt(i, kNum).toString();
    return n;
  }
  // Looks the race up by its exact name and returns its letter mark: 1 after an incoming letter, 0
  // once it is answered. A race that is not in the list gives -1, which cannot be mistaken for
  // either.
  int Owed(const QString& race) {
    for (int i = 0; i < T().races.Count(); ++i)
      if (T().races.ValueAt(i, kRace).toString() == race) return T().races.ValueAt(i, kYesLetter).toInt();
    return -1;
  }
};

TEST_F(LettersTest, IncomingLettersAreNumberedPerCorrespondence) {
  // Called without a text, the command takes the letter from the clipboard; the second call passes
  // its text and leaves the clipboard out of it.
  desktop.clipboard = QStringLiteral("Привет, Vega!\nЭто Lyra.");
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S()); }));
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("Второе")); }));
  EXPECT_EQ(Numbers(), (QStringList{"1", "2"}));
  // The letter just recorded is the current row, so this reads the second one; the first is
  // reached only after First().
  EXPECT_EQ(Mails().Lines(kMail), QStringList{QStringLiteral("Второе")});
  Mails().First();
  EXPECT_EQ(Mails().Lines(kMail), (QStringList{QStringLiteral("Привет, Vega!"), QStringLiteral("Это Lyra.")}));
  // For an incoming letter the selected race is the sender and the player's own race the
  // addressee.
  EXPECT_EQ(Mails().Text(kRaceFrom), QStringLiteral("Lyra"));
  EXPECT_EQ(Mails().Text(kRaceTo), QStringLiteral("Vega"));
  EXPECT_EQ(Mails().Integer(kItsIn), 1);
  EXPECT_EQ(Mails().Integer(kNumTurn), 12);
  EXPECT_EQ(Mails().Date(kDate99), QDate(2002, 4, 6));
  EXPECT_EQ(Owed(QStringLiteral("Lyra")), 1);

  SelectRace(QStringLiteral("Orion"));
  ASSERT_TRUE(Run([&] { NewLetter(S()); }));
  // Lyra already has letters 1 and 2, yet the first letter to Orion gets number 1, since counting
  // starts anew for each correspondence.
  EXPECT_EQ(Numbers(), QStringList{"1"});
  EXPECT_EQ(Mails().Text(kRaceSlave), QStringLiteral("Orion"));
  EXPECT_TRUE(dialogs.Said().isEmpty()) << dialogs.Said().join(u'\n').toStdString();
}

TEST_F(LettersTest, AReplyAnswersTheLettersTurnAndDate) {
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("от Lyra")); }));
  // The received letter is moved to turn 11 and 1 February so that its values differ from those of
  // the reply, which must carry turn 12 and 6 April. With equal values a mix-up of the two would
  // pass unnoticed.
  Mails().SetValue(kNumTurn, 11);
  Mails().SetValue(kDate99, QDate(2002, 2, 1));
  Mails().Post();
  T().games.SetLines(kLetter, DefaultLetterTemplate());
  T().games.Post();
  SelectRace(QStringLiteral("Lyra"));
  ASSERT_TRUE(Run([&] { ReplyToLetter(S()); }));
  EXPECT_EQ(Numbers(), (QStringList{"1", "2"}));
  const QStringList text = Mails().Lines(kMail);
  // The header, ten template lines, "#end" and the closing empty line make 13. The header shifts
  // the template by one, so its third line, the one about the answered letter, is text[3].
  ASSERT_EQ(text.size(), 13);
  EXPECT_EQ(text[0], QStringLiteral("#mail G Lyra G pw"));
  EXPECT_EQ(text[3], QStringLiteral("В ответ на Ваше письмо от 01.02.2002 [ход=11]  сообщаю, что"));
  EXPECT_EQ(text[10], QStringLiteral("Ход : 12"));
  EXPECT_EQ(text.mid(11), (QStringList{QStringLiteral("#end"), QString()}));
  EXPECT_EQ(Mails().Integer(kNumTurn), 12);
  EXPECT_EQ(Mails().Date(kDate99), QDate(2002, 4, 6));
  EXPECT_EQ(Mails().Integer(kItsIn), 0);
  // Recording the incoming letter set this mark to 1; writing the reply clears it.
  EXPECT_EQ(Owed(QStringLiteral("Lyra")), 0);

  // The reply itself is outgoing: no reply to it.
  ASSERT_TRUE(Run([&] { ReplyToLetter(S()); }));
  EXPECT_EQ(dialogs.Said().last(), QStringLiteral("Message: Бестолочь! Это не входящее письмо."));
  EXPECT_EQ(Numbers(), (QStringList{"1", "2"}));
}

// Without templates the built-in body; the template file of YourRace comes
// first, then the game's template; an empty file counts as none.
TEST_F(LettersTest, TheLetterStartsFromTheFirstTemplateThereIs) {
  // With an empty password the header keeps its last blank, as in "#mail G Lyra G ".
  BecomeYourRace(QStringLiteral("Vega"), QString());
  SelectRace(QStringLiteral("Lyra"));
  ASSERT_TRUE(Run([&] { NewLetter(S()); }));
  EXPECT_EQ(Mails().Lines(kMail),
            (QStringList{QStringLiteral("#mail G Lyra G "), QStringLiteral("Привет от расы : Vega"), QString(), QString(),
                         QString(), QStringLiteral("Пока"), QStringLiteral("   С уважением, Vega"),
                         QStringLiteral("   Дата : 06.04.2002 10:00:00   Ход N : 12"), QStringLiteral("#end"), QString()}));

  T().games.SetLines(kLetter, {QStringLiteral("игра ###2")});
  T().games.Post();
  SelectRace(QStringLiteral("Lyra"));
  const QString file = dir(QStringLiteral("G/Vega/!!SYS/Vega_Letter.txt"));
  // The file exists but holds nothing, so the lookup must pass over it and reach the game's
  // template.
  dir.Write(QStringLiteral("G/Vega/!!SYS/Vega_Letter.txt"), "");
  EXPECT_EQ(LetterTemplateLines(S()), QStringList{QStringLiteral("игра ###2")});
  // Now both templates hold text, and the one in the race's file wins over the game's.
  WriteTextLines(file, {QStringLiteral("раса ###1")});
  EXPECT_EQ(LetterTemplateLines(S()), QStringList{QStringLiteral("раса ###1")});
  ASSERT_TRUE(Run([&] { NewLetter(S()); }));
  EXPECT_EQ(Mails().Lines(kMail).mid(1, 1), QStringList{QStringLiteral("раса Vega")});
}

TEST_F(LettersTest, RecordingIsRefusedWithoutYourRaceOrWithTheFilterOff) {
  BecomeYourRace(QString(), QString());
  SelectRace(QStringLiteral("Lyra"));
  EXPECT_FALSE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("x")); }));
  EXPECT_FALSE(Run([&] { NewLetter(S()); }));
  EXPECT_EQ(dialogs.Said(), (QStringList{QStringLiteral("Message: Не задана Ваша Раса"),
                                         QStringLiteral("Message: Не задана Ваша Раса")}));
  // Both commands were refused before anything reached the table, so no half-made letter stays
  // behind.
  EXPECT_EQ(CountRows(QStringLiteral("Mails")), 0);

  BecomeYourRace(QStringLiteral("Vega"), QString());
  // Only the flag is switched here, which is enough for a plain insert into the list to be
  // refused.
  S().views.mail.raceFilter = false;
  ClearShown();
  EXPECT_FALSE(Run([&] { Mails().Insert(); }));
  EXPECT_EQ(dialogs.Said(), QStringList{QStringLiteral("Message: Включите фильтр по Вашей расе")});
  // The recording commands tick the filter themselves.
  EXPECT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("x")); }));
  EXPECT_TRUE(S().views.mail.raceFilter);
  // The one row comes from the recording command; the refused insert left none.
  EXPECT_EQ(CountRows(QStringLiteral("Mails")), 1);
}

TEST_F(LettersTest, TheExportFileIsNamedByTheLetterAndPrivate) {
  ASSERT_TRUE(Run([&] { NewLetter(S()); }));
  // Each field gets a value of its own, so the expected name shows which field goes where: sender,
  // addressee, turn 5, date, then letter number 12.
  Mails().SetValue(kRaceFrom, QStringLiteral("A"));
  Mails().SetValue(kRaceTo, QStringLiteral("B"));
  Mails().SetValue(kNumTurn, 5);
  Mails().SetValue(kNum, 12);
  Mails().SetValue(kDate99, QDate(2002, 2, 1));
  Mails().Post();
  EXPECT_EQ(LetterExportName(S()), QStringLiteral("A_B_Turn_5_(01.02.2002)_12.txt"));
  QString path;
  ASSERT_TRUE(Run([&] { path = SaveLetterToExport(S()); }));
  EXPECT_EQ(path, dir(QStringLiteral("!!Export/A_B_Turn_5_(01.02.2002)_12.txt")));
  EXPECT_EQ(ReadTextLines(path), Mails().Lines(kMail));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // The mask drops the file type bits and leaves the permissions. 0600 lets only the owner read or
  // write the file, which matters because the letter's header carries the password.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A race name that would lead elsewhere is refused, naming the letter.
  Mails().SetValue(kRaceTo, QStringLiteral("../../x"));
  Mails().Post();
  ClearShown();
  EXPECT_FALSE(Run([&] { SaveLetterToExport(S()); }));
  // A refused name must give exactly one message; the next check compares only its beginning, up
  // to the turn in the name.
  ASSERT_EQ(dialogs.Said().size(), 1);
  EXPECT_TRUE(dialogs.Said()[0].startsWith(QStringLiteral("Message: Письмо не сохранено : Имя \"A_../../x_Turn_5")))
      << dialogs.Said()[0].toStdString();
  EXPECT_FALSE(dir.Exists(QStringLiteral("x_Turn_5_(01.02.2002)_12.txt")));
}

TEST_F(LettersTest, SendingHandsAnOutgoingLetterToTheMailProgram) {
  T().games.SetValue(kEmailMail, QStringLiteral("server@galaxy"));
  T().games.SetValue(kTopicMail, QStringLiteral("от ###1 для ###2"));
  T().games.Post();
  SelectRace(QStringLiteral("Lyra"));
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("от Lyra")); }));
  // The current letter is the incoming one just recorded, so nothing is sent and a message is
  // shown, yet the command itself counts as run.
  ASSERT_TRUE(Run([&] { SendLetter(S()); }));
  EXPECT_EQ(dialogs.Said(), QStringList{QStringLiteral("Message: Бестолочь! Это не исходящее письмо.")});
  ASSERT_TRUE(Run([&] { NewLetter(S()); }));
  // This answer is for the question about deleting the exported file, asked once the letter has
  // been handed over.
  dialogs.okCancel = {true};
  ASSERT_TRUE(Run([&] { SaveAndSendLetter(S()); }));
  // The clipboard holds the whole letter with header and "#end", lines joined by a newline, while
  // the mail request is checked for the address and the start of the subject.
  EXPECT_EQ(desktop.clipboard, Mails().Lines(kMail).join(u'\n'));
  ASSERT_FALSE(desktop.mailRequests.isEmpty());
  EXPECT_TRUE(desktop.mailRequests.last().startsWith("mailto:server@galaxy?Subject="))
      << desktop.mailRequests.last().toStdString();
  EXPECT_EQ(dialogs.Said().last(), QStringLiteral("OkCancel(confirmation): Удалить файл(письмо) из Экспорта ?"));
  // Agreeing to the question removes the file that the command had saved, so the export folder no
  // longer has it.
  EXPECT_FALSE(dir.Exists(QStringLiteral("!!Export/") + LetterExportName(S())));
}

TEST_F(LettersTest, TransliterationRewritesTheStoredLetter) {
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("Привет, мир!\nЮля и Жора")); }));
  ASSERT_TRUE(Run([&] { TransliterateMessage(Mails(), kMail); }));
  // Reads the table itself and not the list, so the test fails if the new text stays in an
  // unposted edit.
  QSqlQuery q = S().store->Run(QStringLiteral("SELECT MAIL FROM Mails"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(SplitTextLines(q.value(0).toString()), (QStringList{QStringLiteral("Privet, mir!"), QStringLiteral("Ulja i Gora")}));
  // An empty letter is left alone, not even put into editing.
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QString()); }));
  // Had the empty letter been put into editing, the list would still be in that state on the next
  // line.
  TransliterateMessage(Mails(), kMail);
  EXPECT_FALSE(Mails().IsEditing());
}

TEST_F(LettersTest, TheSortBoxSelectsItsIndex) {
  // Pairs with MailSortItems by position: a new sort item needs its field at the same place here,
  // and an item without one would read past the end of this list.
  const QStringList indexes{kNum, kRaceOwn, kRaceFrom, kRaceTo, kNumTurn, kDate99, kTopic};
  for (qsizetype i = 0; i < MailSortItems().size(); ++i) {
    SelectMailSort(S(), MailSortItems()[i]);
    EXPECT_EQ(Mails().Index(), indexes[i]) << MailSortItems()[i].toStdString();
    EXPECT_EQ(S().views.mail.sortItem, MailSortItems()[i]);
  }
  SelectMailSort(S(), QString());  // no selection counts as the first item
  EXPECT_EQ(Mails().Index(), kNum);
}

TEST_F(LettersTest, TheCorrespondenceIsExportedFromTheChosenLetterOrWhole) {
  for (const char* text : {"первое", "второе", "третье"})
    ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QString::fromUtf8(text)); }));
  SelectRace(QStringLiteral("Orion"));
  ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QStringLiteral("от Orion")); }));
  SelectRace(QStringLiteral("Lyra"));
  // Both race names are filled in by one call, so a percent sign in them could not be taken for a
  // later mark. The number is then padded to four digits: Lyra, Vega and 1 give
  // "G_m_Lyra_Vega_turn012_0001_06_04_2002.txt".
  const auto name = [](const char* from, const char* to, int num) {
    return QStringLiteral("G_m_%1_%2_turn012_%3_06_04_2002.txt").arg(QLatin1String(from), QLatin1String(to)).arg(num, 4, 10, QChar(u'0'));
  };
  const struct {
    const char* title;
    std::optional<Dialogs::Answer> answer;
    int current;  // the row the list stands on
    QStringList files;
    bool done;
  } cases[] = {
      {"from the first", Dialogs::Answer::Yes, 2, {name("Lyra", "Vega", 1), name("Lyra", "Vega", 2), name("Lyra", "Vega", 3)}, true},
      {"from the current one", Dialogs::Answer::No, 1, {name("Lyra", "Vega", 2), name("Lyra", "Vega", 3)}, true},
      {"cancelled", Dialogs::Answer::Cancel, 1, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The folder is emptied for each case, otherwise files from the case before would spoil the
    // count below.
    QDir(dir(QStringLiteral("!!Export"))).removeRecursively();
    QDir().mkpath(dir(QStringLiteral("!!Export")));
    // Rows count from 0. Row 1 is letter 2, so answering No exports letters 2 and 3, while Yes
    // exports all three even from row 2.
    Mails().MoveTo(c.current);
    ClearShown();
    dialogs.yesNoCancel = {*c.answer};
    QStringList written;
    // Cancelling is an ordinary end: the command succeeds with an empty list, writes no file and
    // does not say it is done.
    ASSERT_TRUE(Run([&] { written = ExportRaceLetters(S()); }));
    QStringList files;
    for (const QString& path : written) files << path.mid(path.lastIndexOf(u'/') + 1);
    EXPECT_EQ(files, c.files);
    EXPECT_EQ(QDir(dir(QStringLiteral("!!Export"))).entryList(QDir::Files).size(), c.files.size());
    EXPECT_EQ(dialogs.Said().contains(QStringLiteral("Message: Готово")), c.done);
  }
  ClearShown();
  QStringList all;
  ASSERT_TRUE(Run([&] { all = ExportAllLetters(S()); }));
  // Three letters with Lyra and one with Orion: the whole export asks nothing and goes beyond the
  // selected race, which is why the race filter is off afterwards.
  EXPECT_EQ(all.size(), 4);
  EXPECT_FALSE(S().views.mail.raceFilter);
  EXPECT_EQ(dialogs.Said(), QStringList{QStringLiteral("Message: Готово")});
}

// A write that fails ends the export with its error, which lists the files
// written before it: the player knows what is in "!!Export".
TEST_F(LettersTest, AFailedExportListsTheFilesItWrote) {
  for (const char* text : {"первое", "второе", "третье"})
    ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QString::fromUtf8(text)); }));
  const QString exported = dir(QStringLiteral("!!Export/"));
  const auto name = [&](int num) {
    return exported + QStringLiteral("G_m_Lyra_Vega_turn012_%1_06_04_2002.txt").arg(num, 4, 10, QChar(u'0'));
  };
  // Making this folder also makes the export folder above it. The first two letters can then be
  // written, and the third fails because its path is taken by a folder.
  ASSERT_TRUE(QDir().mkpath(name(3)));  // a folder where the third letter's file would go
  ClearShown();
  dialogs.yesNoCancel = {Dialogs::Answer::Yes};
  EXPECT_FALSE(Run([&] { ExportRaceLetters(S()); }));
  const QStringList said = dialogs.Said();
  // The first entry is the question about where to start, the second the error.
  ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
  EXPECT_TRUE(said[1].startsWith(QStringLiteral("ErrorBox: ") + WriteErrorText(name(3)))) << said[1].toStdString();
  EXPECT_TRUE(said[1].endsWith(QStringLiteral("\nДо ошибки записаны файлы :\n\"%1\"\n\"%2\"").arg(name(1), name(2))))
      << said[1].toStdString();
  EXPECT_TRUE(QFile::exists(name(1)) && QFile::exists(name(2)));
}

// The files of the folder in code order.
QStringList FilesOf(const QString& folder) {
  // Hidden files are listed too, so a leftover with a leading dot would show up in the
  // comparisons.
  QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  files.sort();
  return files;
}

// The export folder is listed once, yet a file already there under another
// letter case is written over, not doubled, as a case-blind disk would.
TEST_F(LettersTest, AnExportedFileOfAnotherCaseIsReused) {
  for (const char* text : {"первое", "второе"}) ASSERT_TRUE(Run([&] { RecordIncomingLetter(S(), QString::fromUtf8(text)); }));
  const QString exported = dir(QStringLiteral("!!Export/"));
  const QString old = QStringLiteral("g_M_lyra_VEGA_turn012_0001_06_04_2002.TXT");
  dir.Write(QStringLiteral("!!Export/") + old, "old text");
  dialogs.yesNoCancel = {Dialogs::Answer::Yes};
  QStringList written;
  ASSERT_TRUE(Run([&] { written = ExportRaceLetters(S()); }));
  // The result names the path really written, so the first letter appears under the old file's
  // spelling and the second under its normal name.
  EXPECT_EQ(written, (QStringList{exported + old, exported + QStringLiteral("G_m_Lyra_Vega_turn012_0002_06_04_2002.txt")}));
  // In code order a capital G comes before a small g, so the second letter's file is listed first.
  EXPECT_EQ(FilesOf(exported), (QStringList{QStringLiteral("G_m_Lyra_Vega_turn012_0002_06_04_2002.txt"), old}));
  Mails().MoveTo(0);
  // The old file's text is gone: it holds the first letter, not "old text".
  EXPECT_EQ(ReadTextLines(exported + old), Mails().Lines(kMail));
}

// Names written in one export are found again without regard to case, as
// they were when the folder was listed for every file; whether the export
// keeps the paths or tells each as it is written (then it keeps none, and
// a failure does not list them again).
TEST(ExportedFiles, ANameWrittenIsFoundAgainInAnotherCase) {
  for (const bool told : {false, true}) {
    SCOPED_TRACE(told ? "told" : "kept");
    test::TempFolder dir;
    dir.Write(QStringLiteral("Kept.txt"), "kept");
    QStringList tellings;
    // Given a function, the writer reports each path through it; without one it collects them for
    // Paths() and for the failure text.
    ExportedFiles written = told ? ExportedFiles([&](const QString& path) { tellings << path; }) : ExportedFiles();
    written.WriteEntry(dir.path(), QStringLiteral("Team.txt"), {QStringLiteral("first")});
    // Finds the file written one step earlier and replaces its text, so "second" is what remains.
    // The next call does the same with a file that was there before the writer existed.
    written.WriteEntry(dir.path(), QStringLiteral("TEAM.TXT"), {QStringLiteral("second")});
    written.WriteEntry(dir.path(), QStringLiteral("kept.TXT"), {QStringLiteral("third")});
    written.Sync();
    // One entry for each write, not for each file: Team.txt stands twice, in its first spelling
    // both times.
    const QStringList expected{dir(QStringLiteral("Team.txt")), dir(QStringLiteral("Team.txt")), dir(QStringLiteral("Kept.txt"))};
    EXPECT_EQ(written.Paths(), told ? QStringList() : expected);
    EXPECT_EQ(tellings, told ? expected : QStringList());
    EXPECT_EQ(written.FailureText(QStringLiteral("Ошибка")).startsWith(QStringLiteral("Ошибка\nДо ошибки")), !told);
    EXPECT_EQ(FilesOf(dir.path()), (QStringList{QStringLiteral("Kept.txt"), QStringLiteral("Team.txt")}));
    EXPECT_EQ(ReadTextLines(dir(QStringLiteral("Team.txt"))), QStringList{QStringLiteral("second")});
    EXPECT_EQ(ReadTextLines(dir(QStringLiteral("Kept.txt"))), QStringList{QStringLiteral("third")});
  }
}

}  // namespace
}  // namespace zunt

namespace zunt {
namespace {

// Each file of the folder with its bytes.
QMap<QString, QByteArray> FolderBytes(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    // The name is joined to the folder as it is, so the folder must end with a slash, as
    // Exported() does.
    QFile f(folder + name);
    // EXPECT and not ASSERT, since the fatal form can be used only in functions that return
    // nothing.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    files.insert(name, f.readAll());
  }
  return files;
}

// Adds letters written straight into the table and an export folder that can be emptied between
// runs, for comparing exports.
class LetterExportTest : public LettersTest {
 protected:
  // A letter stored as a filter or an old table leaves it, not through the lists.
  void StoreLetter(const QString& game, int num, const QString& own, const QString& slave, bool incoming,
             const QVariant& turn, const QVariant& date, const QString& text) {
    // Sender and addressee follow from the direction: with own race Vega and the other Lyra, an
    // incoming letter goes from Lyra to Vega and an outgoing one the other way. The mail list does
    // not learn of the row until it is read again.
    S().OpenStore().Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, RACEOWN, RACESLAVE, RACEFROM, RACETO, NUMTURN, "
                                       "DATE99, ITSIN, MAIL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {game, num, own, slave, incoming ? slave : own, incoming ? own : slave, turn, date,
                         incoming ? 1 : 0, text});
  }
  QString Exported() { return dir(QStringLiteral("!!Export/")); }
  void EmptyExport() {
    QDir(Exported()).removeRecursively();
    QDir().mkpath(Exported());
  }
};

// The command line reads the letters from the store as it writes them; the
// window's export writes the letters of its list. Both give the same files,
// the same bytes and the same paths in the same order: over several races
// and owners (the order of "Ваша раса", then as stored), names that clash
// but for letter case (the later letter's text ends in the file), letters
// without turn or date, texts Windows-1251 lacks a character of, and a
// letter of another game that stays out.
TEST_F(LetterExportTest, TheCommandLineWritesTheFilesOfTheListsExport) {
  // The test leaves G for H and comes back, so the player's race is kept in the settings of G and
  // not just set in the session.
  Write(ws.GameSettingsFile(QStringLiteral("G")), settings::kYourRace, QStringLiteral("Vega"));
  AddRace(QStringLiteral("LYRA"));
  NewGameNamed(QStringLiteral("H"));
  const QDate day(2002, 4, 6);
  int num = 0;
  for (const char* slave : {"Lyra", "LYRA", "Orion"})
    for (int i = 0; i < 40; ++i) {
      // Runs from 1 to 120 over the three races, so every text is different even where the letter
      // numbers repeat.
      ++num;
      // The remainders mix the cases. For Lyra, i = 0 gives an outgoing letter of Orion without
      // turn or date, and i = 1 an incoming one to Vega with turn 11, 7 April and a star. Clashes
      // come about too: Lyra at i = 13 (num 14) and LYRA at i = 1 (num 42) both get number 0, turn
      // 11 and 7 April, so their file names differ only in case.
      StoreLetter(QStringLiteral("G"), num % 7, i % 3 ? QStringLiteral("Vega") : QStringLiteral("Orion"),
            QString::fromLatin1(slave), i % 2, i % 5 ? QVariant(10 + i % 4) : QVariant(),
            i % 6 ? QVariant(day.addDays(i % 3).toString(Qt::ISODate)) : QVariant(),
            QStringLiteral("Письмо %1 от %2\r\nстрока%3").arg(num).arg(QLatin1String(slave)).arg(i % 4 == 1 ? " ★" : ""));
    }
  StoreLetter(QStringLiteral("H"), 1, QStringLiteral("Vega"), QStringLiteral("Lyra"), true, 12, QVariant(), QStringLiteral("H"));
  SelectGame(QStringLiteral("G"));
  // The rows were stored behind the list's back, so it has to be read again before the window's
  // export can see them.
  T().mails.Reread();

  const struct {
    const char* title;
    std::optional<QString> race;
  } cases[] = {{"the whole game", std::nullopt}, {"one correspondence", QStringLiteral("Lyra")},
               {"its namesake but for case", QStringLiteral("LYRA")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EmptyExport();
    ClearShown();
    QStringList listed;
    if (c.race) {
      SelectRace(*c.race);
      // The whole-game case leaves the filter off, and the export of one correspondence needs it
      // on.
      if (!S().views.mail.raceFilter) SetMailRaceFilter(S(), true);
      dialogs.yesNoCancel = {Dialogs::Answer::Yes};
      ASSERT_TRUE(Run([&] { listed = ExportRaceLetters(S()); }));
    } else {
      ASSERT_TRUE(Run([&] { listed = ExportAllLetters(S()); }));
    }
    // The window's own question and closing word aside, the same is told:
    // which files went into UTF-8.
    QStringList told = dialogs.Said();
    told.removeAll(QStringLiteral("Message: Готово"));
    told.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("YesNoCancel")); });
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Message: В тексте есть знаки"))) << told[0].toStdString();
    const QMap<QString, QByteArray> files = FolderBytes(Exported());
    // Guards the comparison below: two empty folders would also be equal.
    ASSERT_GT(files.size(), 10);

    // Without this the files of the first export would still be there and could hide one that the
    // second failed to write.
    EmptyExport();
    ClearShown();
    // From another game's selection, which the export leaves as it was.
    SelectGame(QStringLiteral("H"));
    std::optional<QStringList> read;
    ASSERT_TRUE(Run([&] { read = ExportLettersFor(S(), QStringLiteral("G"), c.race); }));
    ASSERT_TRUE(read.has_value());
    // Compares the order as well as the paths; for clashing names the order decides whose text
    // ends in the file.
    EXPECT_EQ(*read, listed);
    EXPECT_EQ(FolderBytes(Exported()), files);
    EXPECT_EQ(dialogs.Said(), told);
    EXPECT_EQ(S().Game(), QStringLiteral("H"));
    // Goes back to G, because the next case starts with the window's export of that game.
    SelectGame(QStringLiteral("G"));
  }
}

// What is not in the lists is named, and nothing is written.
TEST_F(LetterExportTest, AGameOrRaceNotInTheListsIsNamed) {
  // Gives G a letter to export, so an empty folder afterwards shows that the lookup stopped the
  // export.
  StoreLetter(QStringLiteral("G"), 1, QStringLiteral("Vega"), QStringLiteral("Lyra"), true, 12, QVariant(), QStringLiteral("x"));
  const struct {
    const char* game;
    std::optional<QString> race;
    const char* said;
  } cases[] = {{"Nowhere", std::nullopt, "Message: Такая игра = \"Nowhere\" не найдена !"},
               {"g", std::nullopt, "Message: Такая игра = \"g\" не найдена !"},
               {"G", QStringLiteral("Deneb"), "Message: Раса = \"Deneb\" не найдена"},
               {"G", QStringLiteral("lyra"), "Message: Раса = \"lyra\" не найдена"}};
  // "g" and "lyra" differ from existing names only in case and are still not found: games and
  // races are matched exactly, unlike the names of export files.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    EmptyExport();
    ClearShown();
    std::optional<QStringList> read;
    ASSERT_TRUE(Run([&] { read = ExportLettersFor(S(), QString::fromUtf8(c.game), c.race); }));
    // No value means the game or race was not found, which is different from an empty list of
    // files. The command still counts as run, with the reason given as a message.
    EXPECT_FALSE(read.has_value());
    EXPECT_EQ(dialogs.Said(), QStringList{QString::fromUtf8(c.said)});
    EXPECT_TRUE(FolderBytes(Exported()).isEmpty());
  }
}

}  // namespace
}  // namespace zunt
