#pragma once
// A temporary folder for a test, with helpers to lay out files in it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zunt::test {

class TempFolder {
 public:
  TempFolder() { EXPECT_TRUE(dir_.isValid()); }
  // The folder's path with a trailing '/'.
  QString path() const { return dir_.path() + u'/'; }
  QString operator()(const QString& relative) const { return path() + relative; }

  void Write(const QString& relative, const QByteArray& content) const {
    const QString full = path() + relative;
    QDir().mkpath(full.left(full.lastIndexOf(u'/')));
    QFile f(full);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << full.toStdString();
    f.write(content);
  }
  QByteArray Read(const QString& relative) const {
    QFile f(path() + relative);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  bool Exists(const QString& relative) const { return QFileInfo::exists(path() + relative); }
  void MakeFolder(const QString& relative) const { QDir().mkpath(path() + relative); }

 private:
  QTemporaryDir dir_;
};

}  // namespace zunt::test
