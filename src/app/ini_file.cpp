/*
 * Reads and writes single INI values by loading the whole document, changing it and storing it
 * back. Without a batch, each call reads the file and each change writes it at once. While an
 * IniBatch is alive, Load and Store use its copy in memory for that one file, and the disk sees
 * the changes only at Commit. The active batch is one static object shared by all the functions
 * here.
 */
#include "app/ini_file.h"

#include <climits>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/ini_document.h"
#include "app/text_routines.h"
#include "app/text_files.h"

namespace zunt {
namespace {

// The file of the IniBatch alive now, and its copy in memory.
struct Batch {
  QString path;
  IniDocument doc;
  bool changed = false;
  QString asked;  // the file as named, before its letter case was resolved
};
// Empty when no batch is alive; there is never more than one, as IniBatch's constructor leaves an
// existing one alone.
std::optional<Batch>& ActiveBatch() {
  static std::optional<Batch> batch;
  return batch;
}
Batch* BatchOf(const QString& path) {
  auto& batch = ActiveBatch();
  return batch && batch->path == path ? &*batch : nullptr;
}
// The batch of the file named so, without resolving the name again (which
// lists folders when the file is not there yet).
Batch* BatchNamed(const QString& file) {
  auto& batch = ActiveBatch();
  return batch && batch->asked == file ? &*batch : nullptr;
}

IniDocument ReadDocument(const QString& path) {
  const auto bytes = ReadWholeFile(path);
  // A file that cannot be read counts as an empty document, so reads give their defaults and a
  // first write starts from nothing.
  return IniDocument::Parse(bytes ? DecodeTextFile(*bytes) : QString());
}

// Hands out a copy even from a batch, so a change counts only once it goes through Store.
IniDocument Load(const QString& file) {
  if (const Batch* batch = BatchNamed(file)) return batch->doc;
  const QString path = ResolveCasePath(file);
  if (const Batch* batch = BatchOf(path)) return batch->doc;
  return ReadDocument(path);
}

void Store(const QString& file, const IniDocument& doc, FileAccess access = FileAccess::Default,
           TextForm form = TextForm::Lossless) {
  Batch* named = BatchNamed(file);
  const QString path = named ? named->path : ResolveCasePath(file);
  // A Batch remembers neither access nor form, and Commit writes with the defaults, so a write
  // that asks for anything else goes to disk directly.
  if (Batch* batch = named ? named : BatchOf(path); batch && access == FileAccess::Default && form == TextForm::Lossless) {
    batch->doc = doc;
    batch->changed = true;
    return;
  }
  WriteFileAtomically(path, EncodeTextFile(path, doc.Serialize(), form).bytes, access);
}

}  // namespace

QString ReadIniString(const QString& file, const QString& section, const QString& key,
                      const QString& defaultValue) {
  const auto value = Load(file).Value(section, key);
  // The default is trimmed as well, not only a value found in the file.
  return TrimCopy(value ? *value : defaultValue);
}

void WriteIniString(const QString& file, const QString& section, const QString& key,
                    const QString& value, FileAccess access, TextForm form) {
  IniDocument doc = Load(file);
  doc.SetValue(section, key, TrimCopy(value));
  Store(file, doc, access, form);
}

std::optional<int> ParseIniInteger(const QString& text) {
  QString t = TrimCopy(text);
  bool negative = false;
  // The sign comes before the base prefix, so "-0x10" is -16.
  if (t.startsWith(u'-') || t.startsWith(u'+')) {
    negative = t.startsWith(u'-');
    t.remove(0, 1);
  }
  int base = 10;
  if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    base = 16;
    t.remove(0, 2);
  }
  if (t.isEmpty()) return std::nullopt;
  // toLongLong takes a sign and blanks of its own, so without this check "+-5" would pass as -5.
  for (QChar c : t) {
    const bool digit = c >= u'0' && c <= u'9';
    const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    if (!digit && !(base == 16 && hex)) return std::nullopt;
  }
  bool ok = false;
  const qlonglong magnitude = t.toLongLong(&ok, base);
  if (!ok) return std::nullopt;
  const qlonglong value = negative ? -magnitude : magnitude;
  // A hexadecimal value fills all 32 bits, as 0xFFFFFFFF does for -1.
  if (base == 16 && !negative && value <= 0xFFFFFFFFLL) return static_cast<int>(static_cast<quint32>(value));
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

int ReadIniInteger(const QString& file, const QString& section, const QString& key,
                   int defaultValue) {
  const auto value = Load(file).Value(section, key);
  if (!value) return defaultValue;
  // A value that is no integer gives the default, just as a missing key does.
  return ParseIniInteger(*value).value_or(defaultValue);
}

void WriteIniInteger(const QString& file, const QString& section, const QString& key, int value) {
  WriteIniString(file, section, key, QString::number(value));
}

bool ReadIniBool(const QString& file, const QString& section, const QString& key,
                 bool defaultValue) {
  // Any integer but 0 is true; a word such as "yes" is no integer and gives the default.
  return ReadIniInteger(file, section, key, defaultValue ? 1 : 0) != 0;
}

void WriteIniBool(const QString& file, const QString& section, const QString& key, bool value) {
  WriteIniString(file, section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void EraseIniSection(const QString& file, const QString& section) {
  IniDocument doc = Load(file);
  // Nothing is stored when nothing was erased, so the file is then not rewritten or created.
  if (doc.EraseSection(section)) Store(file, doc);
}

void EraseIniKey(const QString& file, const QString& section, const QString& key) {
  IniDocument doc = Load(file);
  if (doc.EraseKey(section, key)) Store(file, doc);
}

IniBatch::IniBatch(const QString& file) {
  // Inside another batch this one adds nothing: the outer one's file stays
  // batched until it commits, any other file is read and written directly.
  if (ActiveBatch()) return;
  const QString path = ResolveCasePath(file);
  ActiveBatch() = Batch{path, ReadDocument(path), false, file};
  // Only the owner may commit or end the batch; a nested IniBatch leaves this unset, and its
  // Commit does nothing.
  owner_ = true;
}

IniBatch::~IniBatch() {
  // Changes not committed by now are dropped, so Commit must be called before the batch goes out
  // of scope.
  if (owner_) ActiveBatch().reset();
}

void IniBatch::Commit() {
  auto& batch = ActiveBatch();
  if (!owner_ || !batch || !batch->changed) return;
  WriteFileAtomically(batch->path, EncodeTextFile(batch->path, batch->doc.Serialize(), TextForm::Lossless).bytes);
  // Cleared only after the write, so if that throws, a later Commit tries again. The batch itself
  // stays active and can gather further changes.
  batch->changed = false;
}

}  // namespace zunt
