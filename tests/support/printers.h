/*
 * Prints QString and QByteArray values in double quotes, and a QStringList in brackets with one
 * quoted item per row.
 */
#pragma once
// Lets GoogleTest print Qt strings in failure messages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace Qt's types were built in.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[';
  for (const QString& s : l) *os << "\n  \"" << s.toStdString() << '"';
  *os << "\n]";
}
QT_END_NAMESPACE
