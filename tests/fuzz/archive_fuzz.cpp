// The archive unpacker on any bytes as a .zip, a .rar and an .arj file, and
// as a .zip lying in the target folder. Besides memory errors it checks the
// promise of the unpacker: nothing appears or changes outside the target
// folder, the archive stays as it was, and the target folder holds only
// plain files, each one reported as placed.
#include <QDir>
#include <QSet>

#include "app/case_paths.h"
#include "app/errors.h"
#include "fuzz_files.h"
#include "reports/archive_files.h"

using namespace zunt;

namespace {

// The only call of ExtractArchive, so a change of its arguments is made here.
// The arj program is never run: for .arj only the header reading is fuzzed.
ExtractResult Extract(const QString& archive, const QString& target) {
  FolderNames names(target);
  const ArjRunner noArj = [](const QString&, const QString&, QString*) { return false; };
  return ExtractArchive(archive, names, noArj);
}

// Deep enough that "../../x" still lands inside the scratch folder, where it
// is seen. (The working folder stays: libFuzzer opens its seed files by
// their relative paths while it runs.)
struct Layout {
  QString root, target;
};

const Layout& Folders() {
  static const Layout layout = [] {
    Layout l;
    l.root = fuzz::ScratchFolder() + QStringLiteral("/root");
    l.target = l.root + QStringLiteral("/a/b/c/target");
    return l;
  }();
  return layout;
}

// ownName: the archive's name when it lies in the target folder itself.
void Check(const QString& archive, const QString& ownName, const QByteArray& bytes,
           const QMap<QString, QString>& before, const ExtractResult* result) {
  const Layout& f = Folders();
  const QString targetPrefix = f.target.mid(f.root.size() + 1) + u'/';
  QMap<QString, QString> outside, inside, outsideBefore;
  const auto after = fuzz::Listing(f.root);
  for (auto it = after.begin(); it != after.end(); ++it) {
    if (it.key().startsWith(targetPrefix))
      inside.insert(it.key().mid(targetPrefix.size()), it.value());
    else
      outside.insert(it.key(), it.value());
  }
  for (auto it = before.begin(); it != before.end(); ++it)
    if (!it.key().startsWith(targetPrefix)) outsideBefore.insert(it.key(), it.value());
  if (outside != outsideBefore) {
    QStringList changed;
    for (auto it = outside.begin(); it != outside.end(); ++it)
      if (outsideBefore.value(it.key()) != it.value()) changed << it.key() + u' ' + it.value();
    for (auto it = outsideBefore.begin(); it != outsideBefore.end(); ++it)
      if (!outside.contains(it.key())) changed << it.key() + QStringLiteral(" gone");
    fuzz::Fail(QStringLiteral("written outside the target folder: %1").arg(changed.join(u", ")));
  }
  if (fuzz::ReadFileOrDie(archive) != bytes) fuzz::Fail(QStringLiteral("the archive itself changed"));

  const QSet<QString> placed = result ? QSet<QString>(result->placed.begin(), result->placed.end()) : QSet<QString>();
  for (auto it = inside.begin(); it != inside.end(); ++it) {
    if (!it.value().startsWith(u'f')) fuzz::Fail(QStringLiteral("not a plain file in the target: %1").arg(it.key()));
    // After a thrown error the result is lost, so only the kind is checked.
    if (result && it.key() != ownName && !placed.contains(it.key()))
      fuzz::Fail(QStringLiteral("a file in the target not reported as placed: %1").arg(it.key()));
  }
  for (const QString& name : placed)
    if (!inside.contains(name)) fuzz::Fail(QStringLiteral("reported as placed but missing: %1").arg(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  const Layout& f = Folders();
  struct Case {
    const char* name;
    bool inTarget;  // as the import unpacks: the archive lies in the folder it fills
  };
  for (const Case& c : {Case{"input.zip", false}, Case{"input.rar", false}, Case{"input.arj", false},
                        Case{"input.zip", true}}) {
    fuzz::EmptyFolder(fuzz::ScratchFolder());
    if (!QDir().mkpath(f.target)) fuzz::Fail(QStringLiteral("cannot make %1").arg(f.target));
    const QString name = QLatin1String(c.name);
    const QString archive = (c.inTarget ? f.target : f.root + QStringLiteral("/a/b/c")) + u'/' + name;
    const QString ownName = c.inTarget ? name : QString();
    fuzz::WriteFileOrDie(archive, bytes);
    const auto before = fuzz::Listing(f.root);
    try {
      const ExtractResult result = Extract(archive, f.target);
      Check(archive, ownName, bytes, before, &result);
    } catch (const FileError&) {
      // Documented for a file of the target that cannot be written (a name
      // too long, say); still nothing may have leaked out.
      Check(archive, ownName, bytes, before, nullptr);
    }
  }
  return 0;
}
