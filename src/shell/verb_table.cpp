/*
 * Turns the words of a command line into a checked call, against one static list that the help is
 * also made from. ParseVerb picks a row through RowOf, sorts the remaining words into arguments
 * and flags, and measures the arguments against the counts that ArgumentCounts reads from the
 * row's own argument text. The placeholders in the rows are therefore syntax as well as help: a
 * bracket, trailing dots or a space inside a flag's value changes what is accepted. A line that
 * does not fit ends in WrongCommand before a verb's function is called.
 */
#include "shell/verb_table.h"

#include "shell/verbs.h"

namespace zunt {
namespace {

using namespace verbs;

const VerbFlag kSkipBulletins{QStringLiteral("--skip-bulletins"), {},
                              QStringLiteral("строка опознания ищется в первых 200 строках, после бюллетеня "
                                             "сервера; так же при SkipBulletins=1 в Zunt.ini")};
const VerbFlag kText{kTextFlag, QStringLiteral("ТЕКСТ"), QStringLiteral("текст вместо стандартного ввода")};

// The literals hold Cyrillic, hence fromUtf8. The marks for standard input are left for Incoming
// and Receive to set on the finished row.
VerbRow Row(const char* name, const char* sub, const char* arguments, QList<VerbFlag> flags,
            std::variant<ReadingFunction, WritingFunction> function, const char* description) {
  return VerbRow{QString::fromUtf8(name), QString::fromUtf8(sub), QString::fromUtf8(arguments), std::move(flags),
                 false, function, QString::fromUtf8(description)};
}

// A row whose text comes on standard input.
VerbRow Incoming(const char* name, const char* arguments, WritingFunction function, const char* description) {
  VerbRow row = Row(name, "incoming", arguments, {kText}, function, description);
  row.readsInput = true;
  row.recordsOnly = true;
  return row;
}

// The parameter type of Reads or Writes fixes which alternative the variant holds, so each table
// row states its kind openly.
std::variant<ReadingFunction, WritingFunction> Reads(ReadingFunction f) { return f; }
std::variant<ReadingFunction, WritingFunction> Writes(WritingFunction f) { return f; }

// "receive": one mail message on standard input, from a mail filter.
VerbRow Receive() {
  // The value of --letter is two words, which makes ParseVerb take the next two words of the
  // command line. The message flag has no description and so gets no help entry, yet ParseVerb
  // accepts it like the others.
  VerbRow row = Row("receive", "", "",
                    {{QStringLiteral("--create-games"), {},
                      QStringLiteral("игра, которой нет в списке, создается по отчету")},
                     {QStringLiteral("--letter"), QStringLiteral("ИГРА РАСА"),
                      QStringLiteral("письмо без отчетов записывается как входящее письмо этой расы")},
                     {kMessageFlag, QStringLiteral("BASE64"), {}, true}},
                    Writes(verbs::Receive),
                    "одно письмо на стандартном вводе (для почтового фильтра): отчеты и архивы раскладываются, "
                    "письмо расы записывается как входящее; код 0 принято, 1 не для Zunt, 75 каталог занят");
  row.readsMessage = true;
  return row;
}

// The argument words of a row: how many are needed, and how many at most
// (-1: no limit).
std::pair<qsizetype, qsizetype> ArgumentCounts(const VerbRow& row) {
  // The counts come from the placeholders: "ИГРА РАСА [ХОД]" gives 2 and 3, "ФАЙЛ..." gives 1 and
  // -1, "[ФАЙЛ...]" gives 0 and -1, and an empty text gives 0 and 0.
  const QStringList words = row.arguments.split(u' ', Qt::SkipEmptyParts);
  qsizetype needed = 0;
  for (const QString& w : words)
    if (!w.startsWith(u'[')) ++needed;
  // "ФАЙЛ..." and "[ФАЙЛ...]" both repeat.
  QString last = words.isEmpty() ? QString() : words.last();
  if (last.endsWith(u']')) last.chop(1);
  const bool repeats = last.endsWith(QLatin1String("..."));
  return {needed, repeats ? -1 : words.size()};
}

// The pointer leads into the row's own flag list, so it is good for as long as the row is. Null
// means the row does not know the flag.
const VerbFlag* FlagOf(const VerbRow& row, const QString& name) {
  for (const VerbFlag& f : row.flags)
    if (f.name == name) return &f;
  return nullptr;
}

// The first matching row wins. A row without a sub-word matches whatever follows, since the next
// word is then an argument; value(0) yields an empty string when nothing follows, so a bare
// "order" matches no row instead of reading past the end.
const VerbRow& RowOf(const QString& verb, const QStringList& rest) {
  const QList<VerbRow>& rows = VerbTable();
  for (const VerbRow& row : rows)
    if (row.name == verb && (row.sub.isEmpty() || row.sub == rest.value(0))) return row;
  // An empty rest must leave here, because the message below reads rest[0]. That message is for a
  // known verb with an unknown second word.
  if (rest.isEmpty() || !VerbNames().contains(verb)) throw WrongCommand{};
  throw WrongCommand{QStringLiteral("Неизвестная команда : %1 %2").arg(verb, rest[0])};
}

}  // namespace

// Built at the first call and kept until the program ends, which lets VerbCall hold a plain
// pointer to its row. The order of rows is the order of both help texts. Reads marks the kind of
// function, not that no file is made: backup and restore create files but are not listed among the
// writing verbs.
const QList<VerbRow>& VerbTable() {
  static const QList<VerbRow> rows{
      Row("identify", "", "ФАЙЛ...", {kSkipBulletins}, Reads(Identify),
          "строка опознания отчета: файл, раса, игра, ход, полная дата, краткая дата, имя в каталоге расы"),
      Row("header", "", "ФАЙЛ", {kSkipBulletins}, Reads(Header), "заголовок отчета: имя<TAB>значение"),
      Row("players", "", "ФАЙЛ", {kSkipBulletins}, Reads(Players),
          "таблица \"Status of Players\", затем RacesL и SumPop"),
      Row("stats", "", "ИГРА",
          {{QStringLiteral("--measure"), QStringLiteral("ПОКАЗАТЕЛЬ"),
            QStringLiteral("один показатель, столбец на расу: D, W, S, C, P, I, #, V, M (военный потенциал "
                           "I × (W + S)) или его имя (\"население\", ...)")},
           {QStringLiteral("--race"), QStringLiteral("РАСА"), QStringLiteral("только эта раса")},
           {QStringLiteral("--csv"), {}, QStringLiteral("CSV для электронных таблиц вместо столбцов через TAB")}},
          Reads(Stats),
          "история таблиц \"Status of Players\" отчетов игры по ходам: Races, Turn, D, W, S, C, P, I, #, R, V"),
      Row("import", "", "[ФАЙЛ...]",
          {{QStringLiteral("--overwrite"), {}, QStringLiteral("отчет с уже занятым именем заменяется")},
           {QStringLiteral("--skip"), {},
            QStringLiteral("отчет с уже занятым именем остается в \"!!Import\" (по умолчанию)")},
           {QStringLiteral("--create-games"), {},
            QStringLiteral("игра, которой нет в списке, создается по отчету, пустой список рас читается из отчета")},
           {QStringLiteral("--maildir"), QStringLiteral("КАТАЛОГ"),
            QStringLiteral("письма из new/ и cur/ Maildir, еще не взятые, сначала копируются в \"!!Import\"; "
                           "сами письма не меняются")},
           kSkipBulletins},
          Writes(Import),
          "импорт отчетов из \"!!Import\" без вопросов (данные ФАЙЛы, отчеты, архивы или письма, сначала "
          "копируются туда); промежуточный отчет МСК ложится под следующим свободным именем"),
      Receive(),
      Row("order", "new", "ИГРА РАСА ХОД",
          {{QStringLiteral("--query"), {}, QStringLiteral("запрос информации по игре вместо пустого приказа")}},
          Writes(NewOrder), "новый приказ расы на ход; печатает путь к файлу"),
      Row("order", "list", "ИГРА РАСА [ХОД]", {}, Reads(ListOrders), "файлы приказов расы (на ход или все)"),
      Row("join", "", "ИГРА ГЛАВНАЯ_РАСА", {}, Writes(Join),
          "список последних отчетов рас из списка для объединения (\"~ListRep.!!!\"); печатает его строки"),
      Incoming("letter", "ИГРА РАСА", IncomingLetter,
               "входящее письмо расы Вашей расе (текст ФАЙЛа); печатает номер письма"),
      Row("letter", "new", "ИГРА РАСА", {}, Writes(NewLetter), "новое письмо расе; печатает его текст"),
      Row("letter", "reply", "ИГРА РАСА НОМЕР", {}, Writes(ReplyLetter),
          "ответ на письмо расы с этим номером; печатает текст"),
      Incoming("wall", "ИГРА РАСА", IncomingWall, "входящая стенка расы; печатает ее номер"),
      Row("wall", "new", "ИГРА", {}, Writes(NewWall), "наша стенка; печатает ее текст"),
      Incoming("team", "ИГРА NICK", IncomingTeam, "входящее сообщение команды; печатает номер"),
      Row("team", "new", "ИГРА", {}, Writes(NewTeam), "наше сообщение команде; печатает его текст"),
      Row("treaty", "new", "ИГРА РАСА ХОД", {}, Writes(NewTreaty), "договор Вашей расы с РАСОЙ по ХОД; печатает текст"),
      Row("turns", "", "", {}, Reads(ListTurns), "ближайшие ходы игр: строка, today/tomorrow/-, часы"),
      Row("remind", "add", "ДАТА ВРЕМЯ СООБЩЕНИЕ...", {}, Writes(AddReminder),
          "новое напоминание в \"!Alarm.txt\"; дата дд.мм.гггг, время чч:мм"),
      Row("remind", "list", "", {}, Reads(ListReminders), "напоминания с метками [+] (ждет) и [-] (выключено)"),
      Row("search", "", "ЗАПРОС...",
          {{QStringLiteral("--game"), QStringLiteral("ИГРА"), QStringLiteral("только в этой игре")},
           {QStringLiteral("--kind"), QStringLiteral("ВИД"),
            QStringLiteral("только записи этого вида: письмо, стена, команда, договор, раса, игра, шаблон, заметки")},
           {QStringLiteral("--all"), {}, QStringLiteral("все найденные записи, а не 500 первых")}},
          Reads(Search),
          "поиск по письмам, стенкам, сообщениям команды, договорам, информации, шаблонам и заметкам, лучшие "
          "первыми (когда найдено больше 5000 — записанные последними): игра, расы, вид, ход, дата, отрывок с найденными словами в [ ]; \"фраза\" и начало* слова; код 1 — "
          "ничего не найдено"),
      Row("export", "treaties", "ИГРА", {}, Writes(ExportTreaties), "договоры игры в \"!!Export\"; печатает пути файлов"),
      Row("export", "letters", "ИГРА [РАСА]", {}, Writes(ExportLetters),
          "письма игры (или Вашей расы с РАСОЙ) в \"!!Export\"; печатает пути файлов"),
      Row("backup", "", "ФАЙЛ",
          {{kVerifyFlag, {}, QStringLiteral("только проверка архива ФАЙЛ по его описи; ничего не пишется")}},
          Reads(Backup),
          "резервная копия рабочего каталога в ФАЙЛ (.tar.zst, .zip по имени) с описью размеров и SHA-256 "
          "каждого файла; без блокировки, рядом с работающим окном"),
      Row("restore", "", "ФАЙЛ КАТАЛОГ", {}, Reads(Restore),
          "копия ФАЙЛ, проверенная по описи, восстанавливается в пустой или новый КАТАЛОГ (второй аргумент, "
          "не --workspace); база данных открывается и проверяется"),
  };
  return rows;
}

// Each name once, in the order of first appearance: the two "order" rows give one "order".
QStringList VerbNames() {
  QStringList names;
  for (const VerbRow& row : VerbTable())
    if (!names.contains(row.name)) names << row.name;
  return names;
}

// Asks for the flag's name rather than its value, so a flag that takes no value, such as --csv, is
// found too.
bool VerbCall::Has(const QString& flag) const { return !LastOf({flag}).isEmpty(); }

// The last one given wins: "--game A --game B" yields B. A missing flag and an empty value both
// give an empty string; Has tells them apart.
QString VerbCall::Value(const QString& flag) const {
  QString value;
  for (const auto& [name, v] : flags)
    if (name == flag) value = v;
  return value;
}

// Last by place on the command line, not in names. This settles flags that exclude each other:
// "--overwrite --skip" asked for both gives "--skip".
QString VerbCall::LastOf(const QStringList& names) const {
  QString last;
  for (const auto& f : flags)
    if (names.contains(f.first)) last = f.first;
  return last;
}

// Flags may stand before, between or after the arguments, and their order is kept for Value and
// LastOf. Values are taken out along with their flags, so they never count as arguments.
VerbCall ParseVerb(const QString& verb, const QStringList& rest) {
  VerbCall call;
  call.row = &RowOf(verb, rest);
  // A row with a sub-word was matched on the first word of rest, so that word exists and is
  // dropped here.
  const QStringList words = call.row->sub.isEmpty() ? rest : rest.mid(1);
  bool flagsEnd = false;  // after "--" every word is an argument
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& w = words[i];
    // Only two dashes make a flag; a word such as "-5" is an argument.
    if (flagsEnd || !w.startsWith(QLatin1String("--"))) {
      call.arguments << w;
    } else if (w == QLatin1String("--")) {
      flagsEnd = true;
    } else {
      const QString name = w.section(u'=', 0, 0);
      const VerbFlag* flag = FlagOf(*call.row, name);
      // The "=" form is refused for a flag without a value, as in "--csv=1", and for one whose
      // value is several words, since a single word cannot carry them. "--race=X" passes.
      if (!flag || ((flag->value.isEmpty() || flag->value.contains(u' ')) && name != w)) throw WrongCommand{QStringLiteral("Неизвестный параметр : ") + w};
      QString value;
      if (name != w) {
        // Everything after the first "=" is the value, further "=" signs included; "--race=" gives
        // an empty one.
        value = w.mid(name.size() + 1);
      } else if (!flag->value.isEmpty()) {
        // One word more than the spaces in the placeholder: "ИГРА РАСА" needs two. With the flag
        // at index 0, three words are enough (0 + 2 < 3) and two are not. The words are joined by
        // a newline, so a reader of the value must split it there, and they are taken even if they
        // begin with dashes.
        const qsizetype count = flag->value.count(u' ') + 1;
        if (i + count >= words.size()) throw WrongCommand{QStringLiteral("После %1 нужен %2").arg(name, flag->value)};
        value = words.mid(i + 1, count).join(u'\n');
        i += count;
      }
      call.flags.append({name, value});
    }
  }
  // Counted only now, when flags and their values are out of the way. "order new" with two
  // arguments fails against its three.
  const auto [needed, most] = ArgumentCounts(*call.row);
  if (call.arguments.size() < needed) throw WrongCommand{};
  // most is also the index of the first argument too many: "turns x" allows 0, so arguments[0],
  // "x", is named.
  if (most >= 0 && call.arguments.size() > most)
    throw WrongCommand{QStringLiteral("Лишний аргумент : ") + call.arguments[most]};
  return call;
}

// Turn 0 is accepted. "-1", "5a", an empty word and a number too large for int are refused.
int TurnArgument(const QString& word) {
  bool ok = false;
  const int turn = word.toInt(&ok);
  if (!ok || turn < 0) throw WrongCommand{QStringLiteral("Неверный номер хода : ") + word};
  return turn;
}

}  // namespace zunt
