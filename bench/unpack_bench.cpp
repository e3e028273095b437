// Whether unpacking grows linearly with the number of entries: ZIP archives
// of 1,000 to 10,000 small entries unpacked by ExtractArchive into an empty
// folder, against a plain unpacking of the same archive (libarchive reads
// it, each entry goes to its file with open() and write(), no checks).
// Prints the time per entry for each size and the ratio of the two.
// Arguments: --runs N (best of N, 3 by default), --sizes 1000,2000,...
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/case_paths.h"
#include "reports/archive_files.h"
#include "timing.h"

using zunt::bench::Die;

namespace {

constexpr int kEntrySize = 200;

// The only call of ExtractArchive, so a change of its arguments is made here.
// Returns the number of files placed.
qsizetype UnpackWithZunt(const QString& archive, const QString& target) {
  zunt::FolderNames names(target);
  return zunt::ExtractArchive(archive, names, zunt::ArjRunner()).placed.size();
}

qsizetype UnpackPlain(const QString& archivePath, const QString& target) {
  std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
  archive_read_support_format_zip(a.get());
  if (archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK)
    Die("plain: cannot open the archive");
  const std::string folder = QFile::encodeName(target).toStdString() + '/';
  std::vector<char> buffer(64 * 1024);
  qsizetype count = 0;
  archive_entry* entry = nullptr;
  while (archive_read_next_header(a.get(), &entry) == ARCHIVE_OK) {
    const int fd = ::open((folder + archive_entry_pathname(entry)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) Die("plain: cannot create a file");
    for (;;) {
      const la_ssize_t got = archive_read_data(a.get(), buffer.data(), buffer.size());
      if (got < 0) Die("plain: cannot read an entry");
      if (got == 0) break;
      if (::write(fd, buffer.data(), size_t(got)) != got) Die("plain: cannot write a file");
    }
    ::close(fd);
    ++count;
  }
  return count;
}

// Entries of kEntrySize bytes each, deflated, with distinct names.
void MakeArchive(const QString& path, int entries) {
  std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), archive_write_free);
  archive_write_set_format_zip(a.get());
  if (archive_write_open_filename(a.get(), QFile::encodeName(path).constData()) != ARCHIVE_OK)
    Die("cannot create an archive");
  for (int i = 0; i < entries; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "entry-%05d.rep", i);
    std::string data = "Race" + std::to_string(i) + " Report for Galaxy PLUS Andromeda Turn 15\r\n";
    data.resize(kEntrySize, '.');
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(e.get(), name);
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_size(e.get(), kEntrySize);
    if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK ||
        archive_write_data(a.get(), data.data(), data.size()) != la_ssize_t(data.size()))
      Die("cannot write an archive entry");
  }
  if (archive_write_close(a.get()) != ARCHIVE_OK) Die("cannot finish an archive");
}

void Recreate(const QString& folder) {
  QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) Die("cannot make the target folder");
}

// --sizes 1000,2000 measures only those; the default is the four sizes.
std::vector<int> SizesFromArgs(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) != "--sizes") continue;
    std::vector<int> sizes;
    for (const QByteArray& n : QByteArray(argv[i + 1]).split(','))
      if (n.toInt() > 0) sizes.push_back(n.toInt());
    if (!sizes.empty()) return sizes;
  }
  return {1000, 2000, 4000, 10000};
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = zunt::bench::RunsFromArgs(argc, argv, 3);
  QTemporaryDir dir;
  if (!dir.isValid()) Die("cannot make a temporary folder");
  std::printf("Unpacking ZIP archives of %d-byte entries into an empty folder; best of %d runs.\n"
              "plain = libarchive reading, open()+write() per entry, no checks.\n\n",
              kEntrySize, runs);
  std::printf("%8s %12s %14s %12s %14s %8s %16s\n", "entries", "zunt ms", "zunt us/entry", "plain ms",
              "plain us/entry", "ratio", "us/entry vs 1st");
  double firstPerEntry = 0;
  for (const int entries : SizesFromArgs(argc, argv)) {
    const QString archive = dir.path() + QStringLiteral("/%1.zip").arg(entries);
    const QString target = dir.path() + QStringLiteral("/target");
    MakeArchive(archive, entries);
    qsizetype placed = 0;
    const double zunt = zunt::bench::BestSeconds(
        runs, [&] { Recreate(target); }, [&] { placed = UnpackWithZunt(archive, target); });
    if (placed != entries) Die("ExtractArchive placed fewer files than the archive holds");
    const double plain = zunt::bench::BestSeconds(
        runs, [&] { Recreate(target); }, [&] { placed = UnpackPlain(archive, target); });
    if (placed != entries) Die("the plain unpacking placed fewer files than the archive holds");
    const double zuntPerEntry = zunt * 1e6 / entries;
    if (firstPerEntry == 0) firstPerEntry = zuntPerEntry;
    std::printf("%8d %12.1f %14.1f %12.1f %14.1f %8.1f %16.2f\n", entries, zunt * 1e3, zuntPerEntry, plain * 1e3,
                plain * 1e6 / entries, zunt / plain, zuntPerEntry / firstPerEntry);
    std::fflush(stdout);
    QFile::remove(archive);
  }
  return 0;
}
