#include "reports/report_header.h"

#include <QFileInfo>

#include "app/case_paths.h"
#include "app/errors.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "reports/report_words.h"
#include "schedule/day_numbers.h"

namespace zunt {

QString TrimBlanks(const QString& text) {
  QString t = text;
  TrimSet(CharSet(QStringLiteral("\t ")), t);
  return t;
}

void GalaxyReport::Reset() {
  game_.clear();
  race_.clear();
  version_.clear();
  date_.clear();
  full_ = false;
  turn_ = size_ = players_ = planets_ = -1;
}

bool GalaxyReport::LoadReport(const QString& path) {
  if (!QFileInfo(ResolveCasePath(path)).isFile()) return false;
  fileName_ = path;
  return ParseHeader();
}

bool GalaxyReport::ParseHeader() {
  Reset();
  const QString path = ResolveCasePath(fileName_);
  if (QFileInfo(path).isFile()) {
    const auto lines = ReadTextLines(path);
    if (!lines) throw FileError(QStringLiteral("Ошибка чтения файла : \"%1\"").arg(path));
    lines_ = *lines;
    int k = 0;
    for (const QString& raw : lines_) {
      if (processEvents) processEvents();
      const QString line = TrimBlanks(raw);
      if (line.isEmpty()) continue;
      ++k;
      if (k == 1) ReadLine1(line);
      if (k == 2) ReadLine2(line);
      if (k == 3) {
        ReadLine3(line);
        break;
      }
    }
  }
  if (!game_.isEmpty() && turn_ >= 0 && size_ > 0 && players_ > 0 && planets_ > 0) return true;
  const bool full = full_;
  Reset();
  full_ = full;
  return false;
}

void GalaxyReport::ReadLine1(const QString& line) {
  const qsizetype p = line.indexOf(QLatin1String("Galaxy PLUS"));
  if (p < 0) return;
  if (line.contains(QLatin1String("FULL Report"))) {
    full_ = true;
  } else {
    const QString race = TrimBlanks(ReportWord(line, 1));
    if (!race.isEmpty()) race_ = race;
  }
  const QString rest = TrimCopy(line.mid(p + 11));
  QString game;
  if (!GetWord(ReportSeparators(), rest, 1, game)) return;
  game = TrimBlanks(game);
  if (!game.isEmpty()) game_ = game;
  const qsizetype q = line.indexOf(QLatin1String("Turn"));
  if (q < 0) return;
  const QString afterTurn = TrimCopy(line.mid(q + 4));
  if (const auto turn = ReportNumber(ReportWord(afterTurn, 1))) turn_ = *turn;
  const QString date =
      TrimCopy(QStringList{ReportWord(afterTurn, 3), ReportWord(afterTurn, 4), ReportWord(afterTurn, 6)}.join(u' '));
  date_ = ParseReportDate(date);
}

void GalaxyReport::ReadLine2(const QString& line) {
  const QString marker = QStringLiteral("Galaxy PLUS version");
  const qsizetype p = line.indexOf(marker);
  if (p < 0) return;
  const QString rest = TrimBlanks(line.mid(p + marker.size()));
  QString version;
  GetWord(CharSet(QStringLiteral("\t -")), rest, 1, version);
  version_ = TrimBlanks(version);
}

void GalaxyReport::ReadLine3(const QString& line) {
  auto after = [&](const char* marker, int& into) {
    const QString m = QString::fromLatin1(marker);
    const qsizetype p = line.indexOf(m);
    if (p < 0) return false;
    if (const auto n = ReportNumber(ReportWord(TrimCopy(line.mid(p + m.size())), 1))) into = *n;
    return true;
  };
  if (!after("Size:", size_)) return;
  if (!after("Planets:", planets_)) return;
  after("Players:", players_);
}

QString FormatReportDate(int year, int month, int day, bool* real) {
  const bool ok = CheckDayOfMonth(year, month, day);
  if (real) *real = ok;
  if (!ok) return QStringLiteral("00.00.0000");
  return QStringLiteral("%1.%2.%3").arg(day, 2, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')).arg(year);
}

QString ParseReportDate(const QString& text) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const QString word = UpperCopy(ReportWord(text, 1));
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (word == QLatin1String(kMonths[i])) month = i + 1;
  // Day and year are unsigned 16-bit values, as the old reader kept them.
  const int day = quint16(ReportNumber(ReportWord(text, 2)).value_or(0));
  const int year = quint16(ReportNumber(ReportWord(text, 3)).value_or(0));
  if (day == 0 || month == 0 || year == 0) return QString();
  return FormatReportDate(year, month, day);
}

}  // namespace zunt
