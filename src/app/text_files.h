#pragma once
// Whole text files as lists of lines, with CR LF line ends: in Windows-1251,
// or, for the program's and the player's own files whose text Windows-1251
// cannot hold, in UTF-8 with a byte-order mark, which every reader here
// reads back. Files for the game server and its client refuse such text.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/atomic_file.h"
#include "app/errors.h"

namespace zunt {

// A text for a file the game server or its client reads that Windows-1251
// cannot hold; the message names the file, the character and where it is.
class NotInCp1251 : public MyInvalid {
 public:
  using MyInvalid::MyInvalid;
};

// How a text that Windows-1251 cannot hold is written.
enum class TextForm {
  Lossless,    // in UTF-8 with a byte-order mark instead
  Cp1251Only,  // refused (orders, the join list, the client's GComm.ini)
};
enum class TextEncoding { Cp1251, Utf8 };

struct EncodedText {
  QByteArray bytes;
  TextEncoding encoding = TextEncoding::Cp1251;
};
// The bytes of a file of that path holding the text. Throws NotInCp1251.
EncodedText EncodeTextFile(const QString& path, const QString& text, TextForm form);
// A file's text: UTF-8 after a byte-order mark, Windows-1251 otherwise.
QString DecodeTextFile(const QByteArray& bytes);

// Splits at CR LF, LF or a lone CR; a final line break adds no empty line.
QStringList SplitTextLines(const QString& text);
// Every line followed by CR LF.
QString JoinTextLines(const QStringList& lines);

// The lines of a file, or nothing when it cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);
// Writes the lines atomically, losing no character; throws FileError when it
// cannot. Which encoding it took.
TextEncoding WriteTextLines(const QString& path, const QStringList& lines, FileAccess access = FileAccess::Default,
                            Durability durability = Durability::Synced, Target target = Target::MayExist);
// The same for a file for the game server or its client: Windows-1251 only;
// throws NotInCp1251 before anything is written.
void WriteCp1251TextLines(const QString& path, const QStringList& lines, FileAccess access = FileAccess::Default);

}  // namespace zunt
