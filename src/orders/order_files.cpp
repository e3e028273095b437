/*
 * Names, finds and writes the order files of a race's turn. NewOrderName and IsOrderOfTurn share
 * the prefix of race and padded turn, so a name made by the one is recognised by the other.
 */
#include "orders/order_files.h"

#include "app/file_masks.h"
#include "app/file_routines.h"
#include "app/text_files.h"
#include "app/text_routines.h"

namespace zunt {

QString PaddedTurn(int turn, int width) { return PadCopy(QString::number(turn), u'0', width, false); }

bool IsOrderOfTurn(const QString& fileName, const QString& race, int turn, int width) {
  const QString prefix = race + PaddedTurn(turn, width);
  const QString extension = QStringLiteral(".ord");
  // The length test keeps prefix and extension from overlapping and makes the character after the
  // prefix exist. For "Abc", turn 10, width 2, "Abc10x0.ord" passes and "Abc100.ord" fails on its
  // "0".
  if (fileName.size() < prefix.size() + extension.size() || !fileName.startsWith(prefix, Qt::CaseInsensitive) ||
      !fileName.endsWith(extension, Qt::CaseInsensitive))
    return false;
  const QChar next = fileName.at(prefix.size());
  return !(next >= u'0' && next <= u'9');
}

QStringList OrdersOfTurn(const QString& folder, const QString& race, int turn, int width) {
  // The mask is appended directly, so the folder must end with a separator.
  QStringList names = MatchingFiles(folder + QStringLiteral("*.ord"), HiddenFiles::Skip);
  names.removeIf([&](const QString& name) { return !IsOrderOfTurn(name, race, turn, width); });
  return names;
}

QString NewOrderName(const QString& race, int turn, int width, int existing) {
  // With 0, 1 and 2 existing orders the suffix is "", "x0" and "x1"; the "x" satisfies the digit
  // rule of IsOrderOfTurn.
  const QString copy = existing > 0 ? u'x' + QString::number(existing - 1) : QString();
  return race + PaddedTurn(turn, width) + copy + QStringLiteral(".ord");
}

QStringList OrderSkeletonLines(OrderSkeleton skeleton, const QString& game, const QString& password,
                               const QString& currentTurn) {
  if (skeleton == OrderSkeleton::Query) return {QStringLiteral("#query game ") + game + u' ' + password, QString()};
  return {QStringLiteral("#order ") + game + u' ' + password + QStringLiteral(" turn ") + currentTurn,
          QString(),
          QString(),
          QStringLiteral("Z"),
          QStringLiteral("#end"),
          QString()};
}

QString WriteNewOrder(const QString& folder, const QString& name, const QStringList& lines) {
  ForceFolders(folder);
  // The name may change here, so callers must use the returned path.
  const QString path = UniqueFileName(folder + name);
  WriteCp1251TextLines(path, lines, FileAccess::OwnerOnly);
  return path;
}

QString NoPasswordText() { return QStringLiteral("Внимание!  Пароль для этой расы не задан."); }

}  // namespace zunt
