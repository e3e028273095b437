#pragma once
// Helpers that write report files.
#include <QDirIterator>

#include "commands/reports/report_lists.h"
#include "support/session_fixture.h"

namespace zunt::test {

// A report's text: identification line, version, size line, the status table.
inline QByteArray ReportText(const QString& race, const QString& game, int turn, const QString& date = {},
                             const QStringList& players = {}) {
  QByteArray out = (race + QStringLiteral(" Report for Galaxy PLUS ") + game + QStringLiteral(" Turn ") +
                    QString::number(turn) + (date.isEmpty() ? QString() : u' ' + date))
                       .toLatin1() +
                   "\r\n    Galaxy PLUS version 1.0\r\n\r\n    Size: 100  Planets: 50  Players: " +
                   QByteArray::number(players.isEmpty() ? 1 : players.size()) +
                   "\r\n\r\n\t\tStatus of Players\r\n\r\nN D W S C P I # R\r\n";
  const QStringList rows = players.isEmpty() ? QStringList{race} : players;
  for (const QString& p : rows) out += p.toLatin1() + " 1.00 1.00 1.00 1.00 100.00 100.00 2 War\r\n";
  return out + "\r\n";
}

// Every report of a game folder of the corpus (its turnNNN folders), sorted.
inline QStringList CorpusReportFiles(const QString& gameFolder) {
  QStringList files;
  QDirIterator it(gameFolder, {QStringLiteral("*.rep")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

using ReportSessionTest = SessionTest;

}  // namespace zunt::test
