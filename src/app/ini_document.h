#pragma once
// An INI file held as its lines, so that changing one key leaves every other
// line of the file (sections, keys, comments, blank lines) exactly as it was.
// Section and key names compare by the program's own upper-casing, which
// covers Cyrillic keys such as race names.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

class IniDocument {
 public:
  static IniDocument Parse(const QString& text);
  QString Serialize() const;

  std::optional<QString> Value(const QString& section, const QString& key) const;
  void SetValue(const QString& section, const QString& key, const QString& value);
  // These return false when there was nothing to erase.
  bool EraseSection(const QString& section);
  bool EraseKey(const QString& section, const QString& key);
  QStringList SectionNames() const;

 private:
  struct Range {
    qsizetype header;  // the line of "[name]"
    qsizetype end;     // one past the last line of the section
  };
  std::optional<Range> FindSection(const QString& section) const;
  std::optional<qsizetype> FindKey(const Range& range, const QString& key) const;

  QStringList lines_;
  QString eol_ = QStringLiteral("\r\n");
  bool finalEol_ = true;
};

}  // namespace zunt
