#pragma once
// Date and time texts as comparable codes: a date code is
// year * 10000 + month * 100 + day, a time code hour * 10000 + minute * 100
// + second; -1 stands for no valid date or time. These are the strict
// readers: dd.mm.yyyy or dd.mm.yy, hh:mm or hh:mm:ss.
#include <QDateTime>
#include <QString>

namespace zunt {

int PackCode(int a, int b, int c);

struct SplitDate {
  bool ok = false;
  int year = 0, month = 0, day = 0;
};
struct SplitTime {
  bool ok = false;
  int hour = 0, minute = 0, second = 0;
};

SplitDate SplitDateText(const QString& text);
SplitTime SplitTimeText(const QString& text);

// Two-digit years: 16..99 are 19xx, 15 and below 20xx.
int ExpandTwoDigitYear(int value);

int DateCodeOfText(const QString& text);
int DateCodeOf(const QDateTime& moment);
int TimeCodeOfText(const QString& text);
int TimeCodeOf(const QDateTime& moment);
int MinuteCodeOf(const QDateTime& moment);

}  // namespace zunt
