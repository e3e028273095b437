/*
 * Checks which folder is picked for the user's private runtime files and that nobody else can
 * enter it. The candidates come in a fixed order: the session's runtime folder, then zunt-<uid> in
 * the temporary folder, then zunt in the cache folder. Each case builds these places under a fresh
 * root, spoils some of them, points the environment variables there and only then asks for the
 * folder. The answer is compared by path and by mode, and the full list of folders must begin with
 * the same one.
 */
#include "app/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <iostream>
#include <optional>

#include "support/environment.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

// Uses lstat, so a link shows its own mode and not its target's. If the call fails, st stays
// zeroed and the returned 0 fails the caller's comparison with 0700 too.
mode_t ModeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
  return st.st_mode & 07777;
}

// Another local user can make any name in the shared temporary folder
// first; only a folder (no link) of this user that nobody else may enter is
// taken, the next one in line otherwise.
TEST(PrivateFolder, OnlyAFolderOfTheUsersAloneIsTaken) {
  enum class Runtime { OursAlone, OpenToOthers, Missing, Unset };
  // The planted, linked and open variants occupy our own name, zunt-<uid>. QtsPlantedByAnother
  // occupies Qt's name instead, leaving ours free, which is why Temp is still expected there.
  enum class InTemp { Nothing, PlantedByAnother, LinkToOurs, OursOpenToOthers, QtsPlantedByAnother };
  enum class Taken { Runtime, Temp, Cache };
  struct Case {
    const char* what;
    Runtime runtime;
    InTemp inTemp;
    Taken taken;
  } cases[] = {
      {"the session's runtime folder", Runtime::OursAlone, InTemp::Nothing, Taken::Runtime},
      {"a runtime folder others may enter", Runtime::OpenToOthers, InTemp::Nothing, Taken::Temp},
      {"a runtime folder that is missing", Runtime::Missing, InTemp::Nothing, Taken::Temp},
      {"no runtime folder", Runtime::Unset, InTemp::Nothing, Taken::Temp},
      {"no runtime folder, Qt's own planted by another user", Runtime::Unset, InTemp::QtsPlantedByAnother, Taken::Temp},
      {"no runtime folder, ours planted by another user", Runtime::Unset, InTemp::PlantedByAnother, Taken::Cache},
      {"no runtime folder, ours planted as a link", Runtime::Unset, InTemp::LinkToOurs, Taken::Cache},
      {"no runtime folder, ours open to others", Runtime::Unset, InTemp::OursOpenToOthers, Taken::Cache},
  };
  const QString ours = QStringLiteral("zunt-%1").arg(::geteuid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool plants = c.inTemp == InTemp::PlantedByAnother || c.inTemp == InTemp::QtsPlantedByAnother;
    // Giving a folder to another user needs root, so these cases are skipped for ordinary users.
    if (plants && ::geteuid() != 0) {
      std::cout << "skipped without root (a folder of another user): " << c.what << '\n';
      continue;
    }
    const test::TempFolder root;
    const QString runtime = root(QStringLiteral("run"));
    const QString temp = root(QStringLiteral("tmp"));
    const QString cache = root(QStringLiteral("cache"));
    QDir().mkpath(temp);
    if (c.runtime == Runtime::OursAlone || c.runtime == Runtime::OpenToOthers) {
      // mkpath's mode depends on the umask, so the mode under test is set explicitly.
      QDir().mkpath(runtime);
      ::chmod(QFile::encodeName(runtime).constData(), c.runtime == Runtime::OursAlone ? 0700 : 0755);
    }
    // The case with Qt's folder runs as root alone, so the user part of Qt's runtime-<user> name
    // is "root".
    const QString planted = temp + u'/' + (c.inTemp == InTemp::QtsPlantedByAnother ? QStringLiteral("runtime-root") : ours);
    switch (c.inTemp) {
      case InTemp::Nothing: break;
      case InTemp::PlantedByAnother:
      case InTemp::QtsPlantedByAnother:
        ASSERT_TRUE(QDir().mkpath(planted));
        ::chmod(QFile::encodeName(planted).constData(), 0700);
        // The mode is already 0700, which leaves the foreign owner as the one reason to refuse the
        // folder.
        ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        break;
      case InTemp::LinkToOurs: {
        const QString target = root(QStringLiteral("elsewhere"));
        QDir().mkpath(target);
        ::chmod(QFile::encodeName(target).constData(), 0700);
        // The target is the user's own with mode 0700, so a check that followed the link would
        // find nothing to refuse.
        ASSERT_TRUE(QFile::link(target, planted));
        break;
      }
      case InTemp::OursOpenToOthers:
        ASSERT_TRUE(QDir().mkpath(planted));
        ::chmod(QFile::encodeName(planted).constData(), 0777);
        break;
    }
    test::Environment env;
    // Missing sets the variable to a path that was not created; Unset removes the variable.
    env.Set("XDG_RUNTIME_DIR", c.runtime == Runtime::Unset ? std::nullopt : std::optional(runtime));
    env.Set("TMPDIR", temp);
    env.Set("XDG_CACHE_HOME", cache);

    const QString expected = c.taken == Taken::Runtime ? runtime
                             : c.taken == Taken::Temp  ? temp + u'/' + ours
                                                       : cache + QStringLiteral("/zunt");
    EXPECT_EQ(PrivateRuntimeFolder(), expected);
    // In the Temp and Cache cases the test did not make this folder, so the call itself must have
    // created it with this mode.
    EXPECT_EQ(ModeOf(expected), 0700u);
    const QStringList all = PrivateRuntimeFolders();
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all.first(), expected);
    // The list goes on past the chosen folder: the cache folder is in it in every case, the
    // temporary one unless it was refused.
    EXPECT_EQ(all.contains(temp + u'/' + ours), c.taken != Taken::Cache);
    EXPECT_TRUE(all.contains(cache + QStringLiteral("/zunt")));
    for (const QString& folder : all) EXPECT_EQ(ModeOf(folder), 0700u) << folder.toStdString();
  }
}

}  // namespace
}  // namespace zunt
