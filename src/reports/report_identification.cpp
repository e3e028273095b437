#include "reports/report_identification.h"

#include <QFile>

#include "app/case_paths.h"
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/file_routines.h"
#include "app/text_routines.h"
#include "app/workspace.h"
#include "reports/report_header.h"
#include "reports/report_words.h"
#include "texttools/cp1251.h"

namespace zunt {

bool ReadReportLine(const QString& line, ReportLine& out) {
  const QString l = TrimCopy(line);
  if (l.isEmpty()) return false;
  const QString u = UpperCopy(l);
  int gameWord = 0;
  if (u.contains(QLatin1String("REPORT FOR GALAXY PLUS")))
    gameWord = 6;
  else if (u.contains(QLatin1String("INTERMEDIATE REPORT")))
    gameWord = 4;
  else
    return true;
  const QString race = TrimBlanks(ReportWord(l, 1));
  if (race.isEmpty()) return true;
  out.race = race;
  const QString game = ReportWord(l, gameWord);
  if (game.isEmpty()) return true;
  out.game = game;
  const QString turn = ReportWord(l, 8);
  if (turn.isEmpty()) return true;
  if (const auto n = ReportNumber(turn)) {
    out.turn = *n;
  } else {
    out.turn = LeadingNumber(turn);
    return true;
  }
  QStringList full, brief;
  for (int i = 9; i <= 13; ++i) full << ReportWord(l, i);
  brief << ReportWord(l, 10) << ReportWord(l, 11) << ReportWord(l, 13);
  out.fullDate = TrimBlanks(full.join(u' '));
  out.shortDate = TrimBlanks(brief.join(u' '));
  return true;
}

namespace {

// The longest first line looked at; an identification line is far shorter.
constexpr qsizetype kLongestLine = 1 << 20;

// The first line that holds more than spaces, read in blocks so that blank
// lines cost no more than their bytes; nothing when there is none. A lone
// CR also ends a line.
std::optional<QByteArray> FirstNonEmptyLine(QFile& file) {
  QByteArray line;
  bool inText = false;  // a byte other than a space was seen on this line
  QByteArray block(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 got = file.read(block.data(), block.size());
    if (got < 0) throw FileError(QStringLiteral("Ошибка чтения файла : \"%1\"").arg(file.fileName()));
    if (got == 0) break;
    const char* p = block.constData();
    for (qint64 i = 0; i < got; ++i) {
      const char c = p[i];
      if (c == '\n' || c == '\r') {
        if (inText) return line;
        line.clear();
      } else {
        if (c != ' ') inText = true;
        if (line.size() < kLongestLine) line += c;
      }
    }
  }
  if (inText) return line;
  return std::nullopt;
}

}  // namespace

bool IdentifyReportFile(const QString& path, ReportLine& out) {
  out = ReportLine{};
  QFile file(ResolveCasePath(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const std::optional<QByteArray> line = FirstNonEmptyLine(file);
  if (!line) return false;
  ReportLine read;
  ReadReportLine(DecodeCp1251(*line), read);
  out = read;
  return true;
}

bool IsServerMskName(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return UpperCopy(TrimCopy(dot < 0 ? name : name.left(dot))) == QLatin1String("GALREP");
}

QString PlainFiledName(const QString& source, const QString& race, int turn) {
  const QString name = source.mid(source.lastIndexOf(u'/') + 1);
  if (turn < 0) return name;
  const QString nnn = IntToPadded(turn, 3, u'0');
  if (!IsServerMskName(name)) return nnn + u'-' + name;
  return nnn + u'-' + race + nnn + QStringLiteral(".rep");
}

TakenNameQuestion AskTakenName(Dialogs& dialogs) {
  return [&dialogs](const QString&, const QString&) {
    return dialogs.OkCancel(QStringLiteral("Отчет с таким именем уже есть. Ok-сохранить,как следующий промежуточный, "
                                           "Cancel-перезаписать"))
               ? TakenName::NextIntermediate
               : TakenName::SameName;
  };
}

std::optional<QString> FiledReportName(const Workspace& ws, const QString& source, const QString& game,
                                       const QString& race, int turn, const TakenNameQuestion& question) {
  const QString name = PlainFiledName(source, race, turn);
  if (turn < 0 || !IsServerMskName(source.mid(source.lastIndexOf(u'/') + 1))) return name;
  const QString target = ws.RaceFolder(game, race) + name;
  if (!ExistsIgnoringCase(target)) return name;
  switch (question(source, target)) {
    case TakenName::SameName: return name;
    case TakenName::Leave: return std::nullopt;
    case TakenName::NextIntermediate: break;
  }
  const QString unique = UniqueFileName(target);
  return unique.mid(unique.lastIndexOf(u'/') + 1);
}

QString TurnEntry(int turn) { return QStringLiteral("Turn=") + IntToPadded(turn, 3, u'0'); }

int TurnOfEntry(const QString& entry) {
  QString word;
  GetWord(CharSet(QStringLiteral("=")), TrimCopy(entry), 2, word);
  word = TrimCopy(word);
  if (const auto n = ReportNumber(word)) return *n;
  return LeadingNumber(word);
}

}  // namespace zunt
