#pragma once
// What a letter received by mail keeps of its text, and whom a relayed
// letter comes from.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

// The lines without a first non-empty line "#galaxy ..." or "#mail ..."
// (any letter case) that carries a password, that is, has at least three
// words after the keyword: a password is never stored in a letter.
QStringList WithoutPasswordLine(const QStringList& lines);

// The game and race a server's relay subject names.
struct RelayOrigin {
  QString game;
  QString race;
  bool operator==(const RelayOrigin&) const = default;
};

// "[GNG] Andromeda message relay Lupus" (any tag in brackets, one game
// word, the words "message relay", one race word) gives {Andromeda, Lupus}.
std::optional<RelayOrigin> RelaySender(const QString& subject);

}  // namespace zunt
