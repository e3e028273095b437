/*
 * Turns correspondence records into text files and keeps account of what was written. A record's
 * fields make its file name, WriteMemo refuses a name that would lead out of the folder, and
 * ExportedFiles::WriteEntry settles the path before the private Write puts the lines there. Each
 * written file is noted for the messages to the player and for Sync, which has to run after the
 * writes, since they leave the syncing for later.
 */
#include "correspondence/export_files.h"

#include "app/atomic_file.h"
#include "app/errors.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "app/workspace.h"
#include "database/fields.h"
#include "database/record_view.h"
#include "database/table.h"

namespace zunt {
namespace {

// The value is rounded, not cut, so 6.9999 gives 7. A null field goes to the padding as an empty
// string, not as the digit 0.
QString Num(const RecordView& t, const QString& field, int width) {
  const QVariant v = t.Value(field);
  const QString digits = v.isNull() ? QString() : QString::number(qRound64(v.toDouble()));
  return PadCopy(digits, u'0', width, false);
}

QString Txt(const RecordView& t, const QString& field) { return t.Text(field); }

QString DateText(const RecordView& t, const QString& field) {
  const QDate d = t.Date(field);
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The characters are replaced before ".txt" is added, so the dot of the extension stays while
// those of a date do not: "05.03.2001" ends as "05_03_2001". A slash is not in the set; WriteMemo
// refuses it.
QString Finish(QString name) {
  ReplaceCharsOfSet(true, CharSet(QStringLiteral(" *+.:?\\")), u'_', name);
  return name + QStringLiteral(".txt");
}

void WriteMemo(const RecordView& t, const QString& memo, const QString& folder, const QString& name,
               ExportedFiles& written) {
  // A slash would lead into another folder; such a name fails as it would
  // on a disk that refuses the character.
  if (name.contains(u'/') || name.contains(QChar(0)))
    throw FileError(QStringLiteral("Недопустимое имя файла : \"%1\"").arg(name));
  // Letters and messages are the player's own correspondence.
  written.WriteEntry(folder, name, t.Lines(memo), FileAccess::OwnerOnly);
}

// The files, one a line.
QString FileList(const QStringList& paths) {
  // Each path brings its own leading line break, so the list can follow a heading directly.
  QString list;
  for (const QString& path : paths) list += QStringLiteral("\n\"") + path + u'"';
  return list;
}

}  // namespace

void ExportedFiles::Write(const QString& path, const QStringList& lines, FileAccess access) {
  Write(path, lines, access, Target::MayExist);
}

// The bookkeeping comes after the write: a file whose write throws is neither counted for Sync nor
// listed as written.
void ExportedFiles::Write(const QString& path, const QStringList& lines, FileAccess access, Target target) {
  const TextEncoding encoding = WriteTextLines(path, lines, access, Durability::SyncedLater, target);
  ++unsynced_;
  // Holds at most kFilesSyncedEach + 1 paths however many files are written. Sync uses this list
  // only while the count is within the limit, and then it is complete.
  if (firstUnsynced_.size() <= kFilesSyncedEach) firstUnsynced_ << path;
  // Keeps the slash: "a/b/c.txt" gives "a/b/".
  const QString folder = path.left(path.lastIndexOf(u'/') + 1);
  if (!unsyncedFolders_.contains(folder)) unsyncedFolders_ << folder;
  Add(path, encoding);
}

void ExportedFiles::WriteEntry(const QString& folder, const QString& name, const QStringList& lines,
                               FileAccess access) {
  auto it = folders_.find(folder);
  if (it == folders_.end()) it = folders_.try_emplace(folder, Folder{FolderNames(folder), {}}).first;
  Folder& f = it->second;
  // "Mail.txt" and "MAIL.TXT" give the same key. Two different names that share a hash only cost
  // another listing of the folder.
  const size_t key = qHash(name.toCaseFolded());
  // A name neither listed nor written in any case is a new file: nothing
  // stands there to be looked at before it is written.
  if (!f.written.contains(key)) {
    // Noted before the write, so that after a failed write the same name is looked up on the disk
    // instead of being taken for new.
    f.written.insert(key);
    const bool free = !f.listed.Contains(name);
    Write(f.listed.Folder() + (free ? name : f.listed.Spelling(name)), lines, access,
          free ? Target::New : Target::MayExist);
    return;
  }
  // The stored listing is older than the files of this export, so a fresh one is made to find the
  // spelling under which the name was first written.
  Write(f.listed.Folder() + FolderNames(folder).Spelling(name), lines, access, Target::MayExist);
}

void ExportedFiles::Sync() {
  if (unsynced_ <= kFilesSyncedEach)
    SyncWrittenFiles(firstUnsynced_);
  else
    SyncWrittenFolders(unsyncedFolders_);
  // Reached only when the sync did not throw; after a failure the files stay noted and a later
  // Sync takes them again.
  unsynced_ = 0;
  firstUnsynced_.clear();
  unsyncedFolders_.clear();
}

// Only lists the file and leaves the counts for Sync alone. The UTF-8 list is kept even when the
// files are told.
void ExportedFiles::Add(const QString& path, TextEncoding encoding) {
  if (told_)
    told_(path);
  else
    paths_ << path;
  if (encoding == TextEncoding::Utf8) utf8_ << path;
}

QString ExportedFiles::Utf8Text() const {
  if (utf8_.isEmpty()) return {};
  return QStringLiteral("В тексте есть знаки, которых нет в кодировке Windows-1251: чтобы они не пропали, "
                        "в кодировке UTF-8 (с меткой порядка байтов) записаны файлы :") +
         FileList(utf8_);
}

QString ExportedFiles::FailureText(const QString& failure) const {
  if (told_ || paths_.isEmpty()) return failure;
  return failure + QStringLiteral("\nДо ошибки записаны файлы :") + FileList(paths_);
}

// Game "G1", races "A" and "B", turn 123, number 4567 and 5 March 2001 give
// "G1_m_A_B_turn123_4567_05_03_2001.txt".
QString LetterFileName(const RecordView& t) {
  return Finish(Txt(t, fields::kGame) + QStringLiteral("_m_") + Txt(t, fields::kRaceFrom) + u'_' + Txt(t, fields::kRaceTo) +
                QStringLiteral("_turn") + Num(t, fields::kNumTurn, 3) + u'_' + Num(t, fields::kNum, 4) + u'_' + DateText(t, fields::kDate99));
}

QString WallFileName(const RecordView& t) {
  return Finish(Txt(t, fields::kGame) + QStringLiteral("_w_") + Txt(t, fields::kRaceFrom) + QStringLiteral("_turn") +
                Num(t, fields::kNumTurn, 3) + u'_' + Num(t, fields::kNum, 4) + u'_' + DateText(t, fields::kDate99));
}

// The number stands before the sender here, unlike in the wall name. Treaty names share the "_t_"
// mark.
QString TeamFileName(const RecordView& t) {
  return Finish(Txt(t, fields::kGame) + QStringLiteral("_t_") + Num(t, fields::kNum, 4) + u'_' + Txt(t, fields::kRaceFrom) +
                QStringLiteral("_turn") + Num(t, fields::kNumTurn, 3) + u'_' + DateText(t, fields::kDate99));
}

QString TreatyFileName(const RecordView& t) {
  QString name = Txt(t, fields::kGame) + QStringLiteral("_t_") + Txt(t, fields::kRace1) + u'_' + Txt(t, fields::kRace2) +
                 QStringLiteral("_[turn1=") + Num(t, fields::kTurn1, 3) + QStringLiteral("_turn2=") + Num(t, fields::kTurn2, 3) +
                 QStringLiteral("]_(") + DateText(t, fields::kDate1) + QStringLiteral(")_") + Txt(t, fields::kPrim);
  // Has to come before Finish, which would turn the question mark into '_'. Brackets, '=' and
  // parentheses are not in its set and stay in the name.
  return Finish(ReplaceAll(name, QStringLiteral("?"), QStringLiteral("ли")));
}

void ExportLetterFile(const RecordView& t, const QString& folder, ExportedFiles& written) {
  WriteMemo(t, fields::kMail, folder, LetterFileName(t), written);
}
void ExportWallFile(const RecordView& t, const QString& folder, ExportedFiles& written) {
  WriteMemo(t, fields::kWall, folder, WallFileName(t), written);
}
void ExportTeamFile(const RecordView& t, const QString& folder, ExportedFiles& written) {
  WriteMemo(t, fields::kMail, folder, TeamFileName(t), written);
}
void ExportTreatyFile(const RecordView& t, const QString& folder, ExportedFiles& written) {
  WriteMemo(t, fields::kTrust, folder, TreatyFileName(t), written);
}

QString LetterFileName(const Table& mails) { return LetterFileName(CurrentRecord(mails)); }
QString TreatyFileName(const Table& treaties) { return TreatyFileName(CurrentRecord(treaties)); }

void WriteTeamList(Table& roster, const QString& game, const QString& now, const QString& folder,
                   ExportedFiles& written) {
  // An empty roster leaves no file at all, not one with a bare heading.
  if (roster.IsEmpty()) return;
  const QString equals(46, u'='), dashes(46, u'-');
  QStringList lines{QString(), QStringLiteral("Дата : ") + now, QStringLiteral("Партия : ") + game,
                    QStringLiteral("            СОСТАВ КОМАНДЫ В ЭТОЙ ИГРЕ"), equals, QString()};
  for (int i = 0; i < roster.Count(); ++i) {
    // Both the member's fields and the roster.Lines call below read the record under the cursor,
    // so the move comes first.
    roster.MoveTo(i);
    const CurrentRecord member(roster);
    lines << QString() << dashes
          << QStringLiteral("Код=") + Num(member, fields::kCode, 0) + QStringLiteral("  Nick=") + Txt(member, fields::kNick) +
                 QStringLiteral("  e-mail=") + Txt(member, fields::kEmail)
          << QStringLiteral("         ОБЩАЯ ИНФОРМАЦИЯ ПО УЧАСТНИКУ");
    lines << roster.Lines(fields::kInfo);
    lines << dashes << QString();
  }
  lines << QString() << equals;
  written.WriteEntry(folder, QStringLiteral("ListTeam.txt"), lines, FileAccess::OwnerOnly);
}

}  // namespace zunt
