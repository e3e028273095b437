#include "reports/report_identification.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  const QStringList words = ReportWords(l);
  const auto word = [&](int n) { return words.value(n - 1); };
  const QString race = TrimBlanks(word(1));
  if (race.isEmpty()) return true;
  out.race = race;
  const QString game = word(gameWord);
  if (game.isEmpty()) return true;
  out.game = game;
  const QString turn = word(8);
  if (turn.isEmpty()) return true;
  if (const auto n = ReportNumber(turn)) {
    out.turn = *n;
  } else {
    out.turn = LeadingNumber(turn);
    return true;
  }
  QStringList full, brief;
  for (int i = 9; i <= 13; ++i) full << word(i);
  brief << word(10) << word(11) << word(13);
  out.fullDate = TrimBlanks(full.join(u' '));
  out.shortDate = TrimBlanks(brief.join(u' '));
  return true;
}

namespace {

// The longest first line looked at; an identification line is far shorter.
constexpr qsizetype kLongestLine = 1 << 20;

bool IsBreak(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || IsBreak(c); }

// The high bit of each byte of x that is zero, exactly.
constexpr quint64 ZeroBytes(quint64 x) {
  constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The first byte that is not a space or a line break, many bytes at a
// time, so that a file of blank lines is scanned about as fast as it is read.
const char* FirstNonBlank(const char* p, const char* end) {
#if defined(__SSE2__)
  // Sixteen at a time where the processor has it (every x86-64 does).
  const __m128i space = _mm_set1_epi8(' '), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i blank =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
    if (_mm_movemask_epi8(blank) != 0xFFFF) break;
    p += 16;
  }
#endif
  constexpr quint64 kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  while (end - p >= 8) {
    quint64 v;
    std::memcpy(&v, p, 8);
    const quint64 blank = ZeroBytes(v ^ (kOnes * ' ')) | ZeroBytes(v ^ (kOnes * '\n')) | ZeroBytes(v ^ (kOnes * '\r'));
    if (blank != kHigh) break;
    p += 8;
  }
  while (p != end && IsBlank(*p)) ++p;
  return p;
}

// The first line that holds more than spaces, read in blocks so that blank
// lines cost no more than their bytes; nothing when there is none. A lone
// CR also ends a line.
std::optional<QByteArray> FirstNonEmptyLine(QFile& file) {
  const auto readError = [&] { return FileError(QStringLiteral("Ошибка чтения файла : \"%1\"").arg(file.fileName())); };
  // A first small block: the line is usually in the first few hundred bytes.
  QByteArray block(4096, Qt::Uninitialized);
  QByteArray spaces;  // the spaces that begin the current line, from earlier blocks
  for (bool first = true;; first = false) {
    if (!first && block.size() < (1 << 16)) block.resize(1 << 16);
    const qint64 got = file.read(block.data(), block.size());
    if (got < 0) throw readError();
    if (got == 0) return std::nullopt;
    const char* const begin = block.constData();
    const char* const end = begin + got;
    const char* const p = FirstNonBlank(begin, end);
    // The current line began after the last break before p.
    const char* lineStart = p;
    while (lineStart != begin && !IsBreak(lineStart[-1])) --lineStart;
    if (lineStart != begin) spaces.clear();
    if (p == end) {
      if (spaces.size() < kLongestLine) spaces.append(lineStart, qMin<qsizetype>(end - lineStart, kLongestLine));
      continue;
    }
    // The line's text: up to its end, which may lie in a later block.
    const char* stop = std::find_if(p, end, IsBreak);
    QByteArray line = spaces + QByteArray(lineStart, stop - lineStart);
    while (stop == end && line.size() < kLongestLine) {
      const qint64 more = file.read(block.data(), block.size());
      if (more < 0) throw readError();
      if (more == 0) break;
      const char* b = block.constData();
      const char* e = b + more;
      const char* found = std::find_if(b, e, IsBreak);
      line.append(b, found - b);
      if (found != e) break;
    }
    return line.left(kLongestLine);
  }
}

// The first line of the head that holds more than spaces, as
// FirstNonEmptyLine reads it from the file: none inside (an empty optional
// in the optional) when the whole file has none, and nothing at all when
// the head ends before the line does, so that the file must be read on.
std::optional<std::optional<QByteArray>> FirstNonEmptyLineOf(const FileHead& head) {
  const char* const begin = head.bytes.constData();
  const char* const end = begin + head.bytes.size();
  const char* const p = FirstNonBlank(begin, end);
  if (p == end) return head.whole ? std::optional<std::optional<QByteArray>>(std::optional<QByteArray>()) : std::nullopt;
  const char* lineStart = p;
  while (lineStart != begin && !IsBreak(lineStart[-1])) --lineStart;
  const char* const stop = std::find_if(p, end, IsBreak);
  if (stop == end && !head.whole && stop - lineStart < kLongestLine) return std::nullopt;
  return std::optional<QByteArray>(QByteArray(lineStart, qMin<qsizetype>(stop - lineStart, kLongestLine)));
}

}  // namespace

std::optional<bool> IdentifyReportHead(const FileHead& head, ReportLine& out) {
  const auto line = FirstNonEmptyLineOf(head);
  if (!line) return std::nullopt;
  out = ReportLine{};
  if (!*line) return false;
  ReadReportLine(DecodeCp1251(**line), out);
  return true;
}

std::optional<int> FindReportLine(ReportLineReader& reader, ReportLine& out) {
  QByteArrayView raw;
  for (int n = 0; n < kBulletinLines && reader.Next(raw); ++n) {
    const QByteArrayView bytes = TrimBlankBytes(raw);
    if (bytes.isEmpty()) continue;
    ReportLine read;
    ReadReportLine(DecodeCp1251(bytes.toByteArray()), read);
    if (read.race.isEmpty() || read.game.isEmpty()) continue;
    out = read;
    return n;
  }
  return std::nullopt;
}

bool IdentifyReportFile(const QString& path, ReportLine& out, bool skipBulletins) {
  out = ReportLine{};
  if (skipBulletins) {
    const QString found = QFile::exists(path) ? path : ResolveCasePath(path);
    if (!QFile::exists(found)) return false;
    ReportLineReader reader(found);
    if (FindReportLine(reader, out)) return true;
    // No identification line among those lines, which may all have been
    // blank: read as without a bulletin block.
  }
  // Read in blocks of its own, so Qt's buffer would only add a copy. The
  // path as given is tried first: finding another spelling lists folders.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    file.setFileName(ResolveCasePath(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  }
  const std::optional<QByteArray> line = FirstNonEmptyLine(file);
  if (!line) return false;
  ReportLine read;
  ReadReportLine(DecodeCp1251(*line), read);
  out = read;
  return true;
}

namespace {

// The text's lines one at a time, ended as the file readers end them: at
// CR LF, LF or a lone CR.
class TextLines {
 public:
  explicit TextLines(QStringView text) : text_(text) {}
  bool Next(QStringView& line) {
    if (at_ > text_.size() || (at_ == text_.size() && at_ > 0)) return false;
    qsizetype end = at_;
    while (end < text_.size() && text_[end] != u'\n' && text_[end] != u'\r') ++end;
    line = text_.sliced(at_, end - at_);
    if (end < text_.size() && text_[end] == u'\r' && end + 1 < text_.size() && text_[end + 1] == u'\n') ++end;
    at_ = end + 1;
    return true;
  }

 private:
  QStringView text_;
  qsizetype at_ = 0;
};

}  // namespace

bool IdentifyReportText(QStringView text, ReportLine& out, bool skipBulletins) {
  out = ReportLine{};
  QStringView line;
  if (skipBulletins) {
    TextLines lines(text);
    for (int n = 0; n < kBulletinLines && lines.Next(line); ++n) {
      ReportLine read;
      if (!ReadReportLine(line.toString(), read) || read.race.isEmpty() || read.game.isEmpty()) continue;
      out = read;
      return true;
    }
  }
  TextLines lines(text);
  while (lines.Next(line)) {
    ReportLine read;
    if (!ReadReportLine(line.toString(), read)) continue;
    out = read;
    return true;
  }
  return false;
}

bool IsServerMskName(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return UpperCopy(TrimCopy(dot < 0 ? name : name.left(dot))) == QLatin1String("GALREP");
}

namespace {

// Filed as ".rep" whatever it came as (a mail program saves "lupus1.txt"),
// so the report list, which shows "*.rep", shows it.
QString WithReportExtension(const QString& name) {
  const QString rep = QStringLiteral(".rep");
  if (name.endsWith(rep, Qt::CaseInsensitive)) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  return (dot > 0 ? name.left(dot) : name) + rep;
}

}  // namespace

QString PlainFiledName(const QString& source, const QString& race, int turn) {
  const QString name = source.mid(source.lastIndexOf(u'/') + 1);
  if (turn < 0) return name;
  const QString nnn = IntToPadded(turn, 3, u'0');
  if (!IsServerMskName(name)) return nnn + u'-' + WithReportExtension(name);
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
  return FiledReportName(FolderNames(ws.RaceFolder(game, race)), source, race, turn, question);
}

std::optional<QString> FiledReportName(const FolderNames& raceFolder, const QString& source, const QString& race,
                                       int turn, const TakenNameQuestion& question) {
  const QString name = PlainFiledName(source, race, turn);
  if (turn < 0 || !IsServerMskName(source.mid(source.lastIndexOf(u'/') + 1))) return name;
  const std::optional<QString> taken = raceFolder.Find(name);
  if (!taken) return name;
  switch (question(source, raceFolder.Folder() + *taken)) {
    case TakenName::SameName: return name;
    case TakenName::Leave: return std::nullopt;
    case TakenName::NextIntermediate: break;
  }
  // As UniqueFileName numbers a taken name: 015-Vega015-1.rep, -2 ...
  const qsizetype dot = name.lastIndexOf(u'.');
  for (int i = 1;; ++i) {
    const QString candidate = name.left(dot) + u'-' + QString::number(i) + name.mid(dot);
    if (!raceFolder.Contains(candidate)) return candidate;
  }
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
