#pragma once
// The commands of the order list and the order editor on the race page
// "Игра", for the selected race and turn.
#include <QStringList>
#include <optional>

#include "orders/order_files.h"

namespace zunt {

class Session;

// "Новый приказ" → "пустой" / "запрос на информацию по игре"
void NewOrder(Session& session, OrderSkeleton skeleton);
// A click on the order list: that order in the editor.
void SelectOrder(Session& session, int index);
// The editor's text changed: kept for the order it was typed into.
void OrderTyped(Session& session, const QStringList& lines);
// Saves the typed text into the order it was typed into; nothing when
// nothing was typed since. Runs before every command and change of list,
// selection, turn or race, when the editor is left, a moment after typing
// stops and when the window closes.
void SaveTypedOrder(Session& session);
// "Удалить Приказ"
void DeleteSelectedOrder(Session& session);
// "Обновить на экране"
void RereadOrders(Session& session);
// "Открыть в NotePad"
void OpenOrderInEditor(Session& session);
// "Отправить (положить в Clipboard  и вызвать почтовую программу)"
void SendOrder(Session& session);

// Full path of the selected order, empty when none.
QString SelectedOrderPath(const Session& session);

// The command-line forms, on any game and race named, without moving the
// window's cursors. A new order of the turn (which need not be listed):
// its full path, or nothing after a message (unknown game or race).
std::optional<QString> NewOrderFor(Session& session, const QString& game, const QString& race, int turn,
                                   OrderSkeleton skeleton);
// The race's order files, of the turn with the order list's mask or all of
// them: full paths in list order; nothing after a message.
std::optional<QStringList> OrderFilesFor(Session& session, const QString& game, const QString& race,
                                         std::optional<int> turn);

}  // namespace zunt
