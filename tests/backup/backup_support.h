#pragma once
// What the backup tests share: a workspace made from the report corpus by
// the real program, the files and the store's rows of a workspace to
// compare, and archives packed entry by entry as a hostile or careless
// packer would.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/zunt_process.h"

namespace zunt::test::backup {

inline const QString kCorpus = QStringLiteral(ZUNT_CORPUS);

// The files of a workspace by relative path (the running program's own
// entries and the store left out), and its folders as "name/".
inline QMap<QString, QByteArray> WorkspaceTree(const QString& root) {
  QMap<QString, QByteArray> tree;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QString relative = QDir(root).relativeFilePath(it.filePath());
    if (relative.startsWith(QLatin1String("Zunt.db")) || relative.startsWith(QLatin1String("Zunt.lock")) ||
        relative == QLatin1String("Zunt.socket"))
      continue;
    if (it.fileInfo().isDir()) {
      tree.insert(relative + u'/', {});
    } else {
      QFile f(it.filePath());
      EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << it.filePath().toStdString();
      tree.insert(relative, f.readAll());
    }
  }
  return tree;
}

// Every table of the store with every row, each row all its columns in
// order, the rows sorted: two stores of equal content compare equal.
inline QMap<QString, QStringList> StoreRows(const QString& storePath) {
  QMap<QString, QStringList> tables;
  const QString connection = QStringLiteral("backup-test-rows");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(storePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
    EXPECT_TRUE(db.open()) << storePath.toStdString();
    QStringList names;
    QSqlQuery list(db);
    EXPECT_TRUE(list.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")));
    while (list.next()) names << list.value(0).toString();
    db.transaction();  // one moment of the store for all tables
    for (const QString& name : names) {
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(name)));
      QStringList rows;
      while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
          values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << values.join(u'\x1f');
      }
      rows.sort();
      tables.insert(name, rows);
    }
    db.commit();
  }
  QSqlDatabase::removeDatabase(connection);
  return tables;
}

// The game Andromeda with its seven races and their turn-4 reports, filed
// by the real program, the player's race Draco; a few files of the player
// beside it (one with a Cyrillic name, an empty folder).
inline void MakeCorpusWorkspace(const QString& root, const QString& runtime) {
  QDir().mkpath(root + QStringLiteral("!!Import"));
  const QDir turn(kCorpus + QStringLiteral("/Andromeda/turn004"));
  for (const QString& name : turn.entryList({QStringLiteral("*.rep")}, QDir::Files))
    ASSERT_TRUE(QFile::copy(turn.filePath(name), root + QStringLiteral("!!Import/") + name));
  const process::Ran r = process::Zunt({QStringLiteral("--workspace"), root, QStringLiteral("import"),
                                        QStringLiteral("--create-games")},
                                       runtime);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  QFile ini(root + QStringLiteral("Andromeda/Andromeda.ini"));
  ASSERT_TRUE(ini.open(QIODevice::Append));
  ini.write("[NOW]\r\nYouRaceNow=Draco\r\n");
  ini.close();
  QDir().mkpath(root + QStringLiteral("Пустой каталог"));
  QFile notes(root + QStringLiteral("Andromeda/Заметки о Lupus.txt"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("\xcf\xee\xea\xe0 \xec\xe8\xf0\r\n");
}

// One entry of an archive packed by the test.
struct Entry {
  QByteArray name;
  QByteArray content;
  mode_t type = AE_IFREG;
  QByteArray link;  // a symlink's target, or a hard link's other name
  bool hardLink = false;
};

inline QByteArray Sha256(const QByteArray& data) {
  return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// A list that matches the files given (names under "workspace/").
inline QByteArray ManifestOf(const QList<Entry>& entries) {
  QJsonArray files, folders;
  for (const Entry& e : entries) {
    const QString name = QString::fromUtf8(e.name);
    if (!name.startsWith(QLatin1String("workspace/"))) continue;
    if (e.type == AE_IFDIR)
      folders.append(name.mid(10).chopped(name.endsWith(u'/') ? 1 : 0));
    else if (e.type == AE_IFREG && e.link.isEmpty())
      files.append(QJsonObject{{QStringLiteral("path"), name.mid(10)},
                               {QStringLiteral("size"), e.content.size()},
                               {QStringLiteral("sha256"), QString::fromLatin1(Sha256(e.content))}});
  }
  return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("zunt-backup")},
                                   {QStringLiteral("version"), 1},
                                   {QStringLiteral("folders"), folders},
                                   {QStringLiteral("files"), files}})
      .toJson();
}

// Packs the entries, in order, into a tar.zst (or ZIP) at path.
inline void Pack(const QString& path, const QList<Entry>& entries) {
  archive* a = archive_write_new();
  if (path.endsWith(QLatin1String(".zip"))) {
    archive_write_set_format_zip(a);
  } else {
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_zstd(a);
  }
  ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.constData());
    archive_entry_set_filetype(entry, e.type);
    archive_entry_set_perm(entry, 0644);
    if (e.hardLink) archive_entry_set_hardlink(entry, e.link.constData());
    else if (!e.link.isEmpty()) archive_entry_set_symlink(entry, e.link.constData());
    archive_entry_set_size(entry, e.type == AE_IFREG && !e.hardLink ? e.content.size() : 0);
    EXPECT_EQ(archive_write_header(a, entry), ARCHIVE_OK) << e.name.toStdString();
    if (!e.content.isEmpty()) archive_write_data(a, e.content.constData(), size_t(e.content.size()));
    archive_entry_free(entry);
  }
  archive_write_close(a);
  archive_write_free(a);
}

}  // namespace zunt::test::backup
