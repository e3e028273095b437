#pragma once
// An INI file held as its lines, so that changing one key leaves every other
// line of the file (sections, keys, comments, blank lines, line ends)
// exactly as it was.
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

  // The line end a line put in at the index gets: that of the line before
  // it, else the first the file has, else CR LF.
  QString NewLineEnd(qsizetype at) const;
  void Insert(qsizetype at, const QString& line);
  void Remove(qsizetype at, qsizetype count);

  QStringList lines_;
  // Each line's own end as read (CR LF, LF or a lone CR; empty for a last
  // line without one): a line not changed is written back byte for byte.
  QStringList ends_;
};

}  // namespace zunt
