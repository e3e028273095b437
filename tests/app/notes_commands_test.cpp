// The notes files of the page "ДопИнфа": the folder the list shows, and the
// file commands with every message they show.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/folder_names.h"
#include "commands/notes/notes_commands.h"
#include "commands/session/refresh.h"
#include "support/session_fixture.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

// Folder() reads the session anew on each call and returns a copy, so a path kept from before a
// change of game or box stays the old one.
class NotesCommandsTest : public test::SessionTest {
 protected:
  void Run(const std::function<void()>& body) { RunCommand(S(), body); }
  QString Folder() const { return session->views.notes.folder; }
};

// Changing the box takes effect here through ChooseNotesFolder, while after NewGameNamed the
// folder is read at once: making a game has to move the notes folder by itself.
TEST_F(NotesCommandsTest, TheFolderFollowsTheGameAndTheBox) {
  const QString general = ws.ProgramSubFolder(QStringLiteral("!ANY"));
  // No game: the general folder whether the box is ticked or not.
  for (const bool ticked : {false, true}) {
    S().views.notes.general = ticked;
    ChooseNotesFolder(S());
    EXPECT_EQ(Folder(), general);
  }
  // The loop leaves the box ticked, which would hide the game's own folder, so it is cleared
  // before the game is made.
  S().views.notes.general = false;
  NewGameNamed(QStringLiteral("Alpha"));
  EXPECT_EQ(Folder(), ws.GameFolder(QStringLiteral("Alpha")) + QStringLiteral("!ANY/"));
  EXPECT_TRUE(QDir(Folder()).exists());
  S().views.notes.general = true;
  ChooseNotesFolder(S());
  EXPECT_EQ(Folder(), general);
}

TEST_F(NotesCommandsTest, CreateTrimsAddsTxtAndRefusesWhatExistsOrIsNoName) {
  NewGameNamed(QStringLiteral("Alpha"));
  ClearShown();
  // One answer per run, taken in order. "  план  " makes план.txt; "ПЛАН" is refused because names
  // are compared without case; "a/b" fails as a name; nullopt is a cancelled dialog; blanks alone
  // end without a message.
  dialogs.inputs = {QStringLiteral("  план  "), QStringLiteral("ПЛАН"), QStringLiteral("a/b"), std::nullopt,
                    QStringLiteral("   ")};
  for (int i = 0; i < 5; ++i) Run([&] { CreateNotesFile(S()); });
  // Five questions and two messages. Both messages show the name with .txt already added, so the
  // extension is put on before the name is checked or looked up.
  EXPECT_EQ(dialogs.shown,
            (QStringList{QStringLiteral("Input: Имя нового текстового файла | Введите имя | "),
                         QStringLiteral("Input: Имя нового текстового файла | Введите имя | "),
                         QStringLiteral("Message: Такой файл = \"") + Folder() + QStringLiteral("ПЛАН.txt\"  уже существует !"),
                         QStringLiteral("Input: Имя нового текстового файла | Введите имя | "),
                         QStringLiteral("Message: ") + InvalidFolderNameText(QStringLiteral("a/b.txt")),
                         QStringLiteral("Input: Имя нового текстового файла | Введите имя | "),
                         QStringLiteral("Input: Имя нового текстового файла | Введите имя | ")}));
  EXPECT_EQ(S().views.notes.files, QStringList{QStringLiteral("план.txt")});
  QFile made(Folder() + QStringLiteral("план.txt"));
  ASSERT_TRUE(made.open(QIODevice::ReadOnly));
  EXPECT_EQ(made.readAll(), QByteArray("New Text File\r\n"));
}

TEST_F(NotesCommandsTest, RenameKeepsTheFolderAndRefusesATakenName) {
  NewGameNamed(QStringLiteral("Alpha"));
  dialogs.inputs = {QStringLiteral("первый"), QStringLiteral("второй")};
  Run([&] { CreateNotesFile(S()); });
  Run([&] { CreateNotesFile(S()); });
  // Drops the dialogs of the two creations, so the list compared below holds those of the renames
  // alone.
  ClearShown();
  // A folder part typed is dropped: the file stays where it was.
  dialogs.inputs = {QStringLiteral(" ../elsewhere/новый.txt "), QStringLiteral("второй.txt"), QStringLiteral("x.txt")};
  // The typed " ../elsewhere/новый.txt " is trimmed and cut to its last part, новый.txt.
  Run([&] { RenameNotesFile(S(), QStringLiteral("первый.txt")); });
  EXPECT_EQ(S().views.notes.files, (QStringList{QStringLiteral("второй.txt"), QStringLiteral("новый.txt")}));
  Run([&] { RenameNotesFile(S(), QStringLiteral("новый.txt")); });
  // A file gone from under the list.
  Run([&] { RenameNotesFile(S(), QStringLiteral("пропавший.txt")); });
  // The old name is offered as the starting text. For the missing file the question still comes
  // first; its absence shows up as a failed rename, not as an earlier check.
  EXPECT_EQ(dialogs.shown,
            (QStringList{QStringLiteral("Input: Переименовать файл | Введите новое имя файла | первый.txt"),
                         QStringLiteral("Input: Переименовать файл | Введите новое имя файла | новый.txt"),
                         QStringLiteral("Message: Такой файл уже существует : \"") + Folder() + QStringLiteral("второй.txt\""),
                         QStringLiteral("Input: Переименовать файл | Введите новое имя файла | пропавший.txt"),
                         QStringLiteral("Message: Не удачное переименование файла \"пропавший.txt -> x.txt\"")}));
  // Neither the taken name nor the failed rename may change the list.
  EXPECT_EQ(S().views.notes.files, (QStringList{QStringLiteral("второй.txt"), QStringLiteral("новый.txt")}));
}

TEST_F(NotesCommandsTest, DeleteAsksTwiceAndOpenHandsTheFileToTheDesktop) {
  dialogs.inputs = {QStringLiteral("заметки")};
  Run([&] { CreateNotesFile(S()); });
  const QString path = Folder() + QStringLiteral("заметки.txt");
  ClearShown();
  // The first deletion uses up two answers, yes and then no at the last question. The second uses
  // the remaining no at its first question, so its last question is not shown.
  dialogs.okCancel = {true, false, false};
  Run([&] { DeleteNotesFile(S(), QStringLiteral("заметки.txt")); });
  Run([&] { DeleteNotesFile(S(), QStringLiteral("заметки.txt")); });
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(dialogs.shown,
            (QStringList{QStringLiteral("OkCancel(confirmation): Вы желаете удалить файл : ") + path + QStringLiteral(" ?"),
                         QStringLiteral("OkCancel(warning): Последний раз спрашиваю!  Удаляем ?"),
                         QStringLiteral("OkCancel(confirmation): Вы желаете удалить файл : ") + path + QStringLiteral(" ?")}));
  Run([&] { OpenNotesFile(S(), QStringLiteral("заметки.txt")); });
  // The command is given the bare name from the list and must join it with the notes folder before
  // handing it on.
  EXPECT_EQ(desktop.openedDocuments, QStringList{path});
  // The file goes after a yes to both questions, and the list must lose the entry in the same
  // command.
  dialogs.okCancel = {true, true};
  Run([&] { DeleteNotesFile(S(), QStringLiteral("заметки.txt")); });
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(S().views.notes.files.isEmpty());
}

}  // namespace
}  // namespace zunt
