#include "reports/report_header.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/case_paths.h"
#include "app/errors.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "reports/report_identification.h"
#include "reports/report_words.h"
#include "schedule/day_numbers.h"
#include "texttools/cp1251.h"

namespace zunt {

QString TrimBlanks(const QString& text) {
  QString t = text;
  TrimSet(CharSet(QStringLiteral("\t ")), t);
  return t;
}

QByteArrayView TrimBlankBytes(QByteArrayView bytes) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  qsizetype b = 0, e = bytes.size();
  while (b < e && blank(bytes[b])) ++b;
  while (e > b && blank(bytes[e - 1])) --e;
  return bytes.sliced(b, e - b);
}

namespace {

FileError ReadError(const QString& path) {
  return FileError(QStringLiteral("Ошибка чтения файла : \"%1\"").arg(path));
}

// The first occurrence of the needle in [p, end), or null. Sixty-four
// places at a time where the processor has SSE2, so that searching a report
// without the needle costs less than reading it.
const char* FindBytes(const char* p, const char* end, QByteArrayView needle) {
  const qsizetype n = needle.size();
  if (n == 0) return p;
  if (end - p < n) return nullptr;
  const char* const last = end - n;  // the last place the needle can start
#if defined(__SSE2__)
  if (n >= 2) {
    // Only places whose first and last bytes both match are compared.
    const __m128i first = _mm_set1_epi8(needle[0]), final = _mm_set1_epi8(needle[n - 1]);
    const auto candidates = [&](const char* q) {
      return _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), first),
                           _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + n - 1)), final));
    };
    const auto match = [&](const char* q) -> const char* {
      for (unsigned mask = unsigned(_mm_movemask_epi8(candidates(q))); mask != 0; mask &= mask - 1) {
        const char* at = q + __builtin_ctz(mask);
        if (std::memcmp(at + 1, needle.data() + 1, size_t(n - 2)) == 0) return at;
      }
      return nullptr;
    };
    for (; last - p >= 63; p += 64) {
      const __m128i any = _mm_or_si128(_mm_or_si128(candidates(p), candidates(p + 16)),
                                       _mm_or_si128(candidates(p + 32), candidates(p + 48)));
      if (_mm_movemask_epi8(any) == 0) continue;
      for (int i = 0; i < 64; i += 16)
        if (const char* at = match(p + i)) return at;
    }
    for (; last - p >= 15; p += 16)
      if (const char* at = match(p)) return at;
  }
#endif
  for (; p <= last; ++p) {
    p = static_cast<const char*>(std::memchr(p, needle[0], size_t(last - p + 1)));
    if (!p) return nullptr;
    if (std::memcmp(p + 1, needle.data() + 1, size_t(n - 1)) == 0) return p;
  }
  return nullptr;
}

// Before each read up to kAlignedKeep unread bytes are moved so that the
// read lands 64-byte aligned: the kernel copies from the page cache to such
// a place markedly faster. A longer unread line only moves to the front, so
// it is not copied again and again while it grows.
constexpr qsizetype kAlign = 64, kAlignedKeep = 4096;

}  // namespace

ReportLineReader::ReportLineReader(const QString& path, qsizetype block)
    : file_(path), block_(std::max<qsizetype>(block, 1)) {
  // Read in blocks of its own, so Qt's buffer would only add a copy.
  if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) throw ReadError(path);
  // A small file gets a buffer of its size: a block's worth for each of
  // thousands of reports costs more than reading them.
  const qint64 size = file_.size();
  const qsizetype first = size > 0 && size < block_ ? qsizetype(size) + 1 : block_;
  buffer_ = QByteArray(first + kAlignedKeep + 2 * kAlign, Qt::Uninitialized);
}

// Keeps the unread bytes and reads a block after them (into a bigger buffer
// when they fill it); false at the end of the file.
bool ReportLineReader::Fill() {
  if (atEnd_) return false;
  char* const data = buffer_.data();
  const qsizetype left = end_ - begin_;
  qsizetype to = 0;
  if (left <= kAlignedKeep) {
    const qsizetype origin = qsizetype(-reinterpret_cast<quintptr>(data) & quintptr(kAlign - 1));
    to = origin + (-left & (kAlign - 1));
  }
  if (to != begin_) {
    std::memmove(data + to, data + begin_, size_t(left));
    begin_ = to;
    end_ = to + left;
  }
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const qint64 got = file_.read(buffer_.data() + end_, std::min(block_, buffer_.size() - end_));
  if (got < 0) throw ReadError(file_.fileName());
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  end_ += got;
  total_ += got;
  return true;
}

bool ReportLineReader::Next(QByteArrayView& line) {
  if (afterCr_) {
    // The LF of a CR LF may be the first byte of the next block.
    if (begin_ == end_) Fill();
    if (begin_ < end_ && buffer_.at(begin_) == '\n') ++begin_;
    afterCr_ = false;
  }
  for (qsizetype scanned = 0;;) {
    const char* const data = buffer_.constData();
    const char* const start = data + begin_;
    const char* const stop = data + end_;
    const char* p = std::find_if(start + scanned, stop, [](char c) { return c == '\n' || c == '\r'; });
    if (p != stop) {
      line = QByteArrayView(start, p - start);
      afterCr_ = *p == '\r';
      begin_ = p + 1 - data;
      return true;
    }
    scanned = end_ - begin_;
    if (!Fill()) break;
  }
  if (begin_ == end_) return false;
  // The last line, without a line end.
  line = QByteArrayView(buffer_.constData() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

bool ReportLineReader::SkipPast(QByteArrayView bytes) {
  if (bytes.isEmpty()) return true;
  for (;;) {
    const char* const data = buffer_.constData();
    if (const char* at = FindBytes(data + begin_, data + end_, bytes)) {
      begin_ = at + bytes.size() - data;
      // The bytes hold no LF, so a CR before them is passed.
      afterCr_ = false;
      return true;
    }
    // The bytes may start in the last few of this block.
    begin_ = std::max(begin_, end_ - (bytes.size() - 1));
    if (!Fill()) {
      begin_ = end_;
      return false;
    }
  }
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

std::unique_ptr<ReportLineReader> GalaxyReport::ReaderAtHeader(const QString& path) const {
  auto reader = std::make_unique<ReportLineReader>(path);
  if (!skipBulletins) return reader;
  // Past the lines before the identification line, when it is among the
  // first ones; from the start otherwise.
  ReportLine line;
  const int skip = FindReportLine(*reader, line).value_or(0);
  reader = std::make_unique<ReportLineReader>(path);
  QByteArrayView raw;
  for (int n = 0; n < skip; ++n) reader->Next(raw);
  return reader;
}

bool GalaxyReport::ParseHeader() {
  Reset();
  const QString path = ResolveCasePath(fileName_);
  if (QFileInfo(path).isFile()) {
    const std::unique_ptr<ReportLineReader> at = ReaderAtHeader(path);
    ReportLineReader& reader = *at;
    int k = 0;
    for (QByteArrayView raw; k < 3 && reader.Next(raw);) {
      if (processEvents) processEvents();
      const QByteArrayView bytes = TrimBlankBytes(raw);
      if (bytes.isEmpty()) continue;
      const QString line = DecodeCp1251(bytes.toByteArray());
      ++k;
      if (k == 1) ReadLine1(line);
      if (k == 2) ReadLine2(line);
      if (k == 3) ReadLine3(line);
    }
  }
  if (!game_.isEmpty() && turn_ >= 0 && size_ > 0 && players_ > 0 && planets_ > 0) return true;
  const bool full = full_;
  Reset();
  full_ = full;
  return false;
}

QStringList GalaxyReport::ReadLines() const {
  if (fileName_.isEmpty()) return {};
  const QString path = ResolveCasePath(fileName_);
  if (!QFileInfo(path).isFile()) return {};
  const auto lines = ReadTextLines(path);
  if (!lines) throw ReadError(path);
  return *lines;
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
