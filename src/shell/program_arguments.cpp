#include "shell/program_arguments.h"

namespace zunt {

const QStringList& KnownVerbs() {
  static const QStringList verbs{QStringLiteral("identify"), QStringLiteral("header"), QStringLiteral("players"),
                                 QStringLiteral("import"),   QStringLiteral("order"),  QStringLiteral("join"),
                                 QStringLiteral("letter"),   QStringLiteral("export"), QStringLiteral("wall"),
                                 QStringLiteral("team"),     QStringLiteral("treaty"),
                                 QStringLiteral("turns"),    QStringLiteral("remind")};
  return verbs;
}

ProgramArguments ParseProgramArguments(const QStringList& arguments) {
  ProgramArguments a;
  QStringList words;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& w = arguments[i];
    if (w == QLatin1String("--workspace")) {
      if (i + 1 >= arguments.size()) {
        a.mode = ProgramArguments::Mode::Wrong;
        a.error = QStringLiteral("После --workspace нужен каталог");
        return a;
      }
      a.workspace = arguments[++i];
    } else if (w.startsWith(QLatin1String("--workspace="))) {
      a.workspace = w.mid(12);
    } else {
      words << w;
    }
  }
  if (words.isEmpty()) return a;
  const QString& first = words.first();
  if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
    a.mode = ProgramArguments::Mode::Help;
    return a;
  }
  if (KnownVerbs().contains(first)) {
    a.mode = ProgramArguments::Mode::Verb;
    a.verb = first;
    a.rest = words.mid(1);
    return a;
  }
  if (!first.startsWith(u'-')) {
    a.mode = ProgramArguments::Mode::Wrong;
    a.error = QStringLiteral("Неизвестная команда : ") + first;
    return a;
  }
  // Options of the window: ours, and the toolkit's own (which it takes
  // itself); anything else is a wrong command, found before any window.
  static const QStringList kToolkitWithValue{
      QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
      QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
      QStringLiteral("qwindowtitle"), QStringLiteral("session"),        QStringLiteral("style"),
      QStringLiteral("stylesheet"), QStringLiteral("display"),          QStringLiteral("geometry"),
      QStringLiteral("title"),    QStringLiteral("name"),               QStringLiteral("visual")};
  static const QStringList kToolkitFlags{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                         QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync")};
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString& w = words[i];
    QString name = w;
    while (name.startsWith(u'-')) name.remove(0, 1);
    const QString bare = name.section(u'=', 0, 0);
    if (w.startsWith(u'-') && bare == QLatin1String("quit-when-idle")) {
      a.quitWhenIdle = true;
    } else if (w.startsWith(u'-') && kToolkitFlags.contains(bare)) {
      a.unparsed << w;
    } else if (w.startsWith(u'-') && kToolkitWithValue.contains(bare)) {
      a.unparsed << w;
      if (!name.contains(u'=') && i + 1 < words.size()) a.unparsed << words[++i];
    } else {
      a.mode = ProgramArguments::Mode::Wrong;
      a.error = QStringLiteral("Неизвестный параметр : ") + w;
      return a;
    }
  }
  return a;
}

QString UsageText() {
  return QStringLiteral(
      "Использование: zunt [--workspace КАТАЛОГ]            окно программы\n"
      "               zunt identify [--skip-bulletins] ФАЙЛ... строка опознания отчета: файл, раса, игра, ход,\n"
      "                                                      полная дата, краткая дата, имя в каталоге расы\n"
      "               zunt header ФАЙЛ                      заголовок отчета: имя<TAB>значение\n"
      "               zunt players ФАЙЛ                     таблица \"Status of Players\", затем RacesL и SumPop\n"
      "               zunt import [--workspace КАТАЛОГ] [--overwrite|--skip] [--create-games]\n"
      "                           [--skip-bulletins]\n"
      "                                                      импорт отчетов из \"!!Import\" без вопросов;\n"
      "                                                      отчет с уже занятым именем заменяется (--overwrite)\n"
      "                                                      или остается в \"!!Import\" (--skip, по умолчанию);\n"
      "                                                      промежуточный отчет МСК ложится под следующим\n"
      "                                                      свободным именем\n"
      "                                                      (--create-games: игра, которой нет в списке,\n"
      "                                                      создается по отчету, пустой список рас\n"
      "                                                      читается из отчета)\n"
      "                                                      (--skip-bulletins: строка опознания ищется\n"
      "                                                      в первых 200 строках, после бюллетеня сервера;\n"
      "                                                      так же при SkipBulletins=1 в Zunt.ini)\n"
      "               zunt order new ИГРА РАСА ХОД [--query] новый приказ расы на ход (пустой или запрос\n"
      "                                                      информации по игре); печатает путь к файлу\n"
      "               zunt order list ИГРА РАСА [ХОД]       файлы приказов расы (на ход или все)\n"
      "               zunt join ИГРА ГЛАВНАЯ_РАСА           список последних отчетов рас из списка для\n"
      "                                                      объединения (\"~ListRep.!!!\"); печатает его строки\n"
      "               zunt letter incoming ИГРА РАСА < ФАЙЛ  входящее письмо расы Вашей расе (текст ФАЙЛа);\n"
      "                                                      печатает номер письма\n"
      "               zunt letter new ИГРА РАСА              новое письмо расе; печатает его текст\n"
      "               zunt letter reply ИГРА РАСА НОМЕР      ответ на письмо расы с этим номером; печатает текст\n"
      "               zunt wall incoming ИГРА РАСА < ФАЙЛ    входящая стенка расы; печатает ее номер\n"
      "               zunt wall new ИГРА                     наша стенка; печатает ее текст\n"
      "               zunt team incoming ИГРА NICK < ФАЙЛ    входящее сообщение команды; печатает номер\n"
      "               zunt team new ИГРА                     наше сообщение команде; печатает его текст\n"
      "               zunt treaty new ИГРА РАСА ХОД          договор Вашей расы с РАСОЙ по ХОД; печатает текст\n"
      "               zunt turns                             ближайшие ходы игр: строка, today/tomorrow/-, часы\n"
      "               zunt remind add ДАТА ВРЕМЯ СООБЩЕНИЕ...  новое напоминание в \"!Alarm.txt\"\n"
      "               zunt remind list                       напоминания с метками [+] и [-]\n"
      "               zunt export treaties ИГРА              договоры игры в \"!!Export\"; печатает пути файлов\n"
      "               zunt export letters ИГРА [РАСА]        письма игры (или Вашей расы с РАСОЙ) в \"!!Export\";\n"
      "                                                      печатает пути файлов\n"
      "               zunt --quit-when-idle                 окно закрывается, как только запустится\n"
      "--workspace КАТАЛОГ можно указать до или после команды. Пока с каталогом работает окно\n"
      "программы, import, order new, join, letter, wall, team, treaty, export и remind add\n"
      "выполняет окно.\n"
      "Коды выхода: 0 - все сделано; 1 - ошибка или отказ; 2 - неверная команда;\n"
      "             75 - рабочий каталог занят другой копией программы.");
}

}  // namespace zunt
