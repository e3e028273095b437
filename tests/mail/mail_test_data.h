#pragma once
// The fixture files of the mail tests and the report text they carry.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace zunt::mailtest {

inline QByteArray Fixture(const QString& relative) {
  QFile file(QStringLiteral(ZUNT_TEST_DATA) + QLatin1Char('/') + relative);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A real report of the report corpus: no mail message.
inline QByteArray CorpusReport() {
  return Fixture(QStringLiteral("../reports/fixtures/corpus/Andromeda/turn004/Imperium_Romanum.rep"));
}

// The lines of the report text in fixtures/make_mail_fixtures.py.
inline QStringList ReportLines(int turn = 5) {
  return {
      QStringLiteral("         Лупус Report for Galaxy PLUS Andromeda Turn %1").arg(turn),
      QStringLiteral("                Galaxy PLUS version 1.0-NG-GPLUS-Emulator"),
      QString(),
      QStringLiteral("                Size: 320  Planets: 170  Players: 10"),
      QString(),
      QStringLiteral("Расы: Лупус, Вульпекула, Драко"),
      QStringLiteral("Ёжик и щука: съешь же ещё этих мягких французских булок."),
  };
}

}  // namespace zunt::mailtest
