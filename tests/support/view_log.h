/*
 * Turns a table's change signals into short texts, so a test can compare both their kind and their
 * order with a plain string list.
 */
#pragma once
// What a table view tells its grids, in order.
#include <QObject>
#include <QStringList>

#include "database/table.h"

namespace zunt::test {

struct ViewLog {
  // The lambdas hold this and no context object ends the connections, so the log must stay at its
  // address for as long as the table can emit.
  explicit ViewLog(Table& t) {
    QObject::connect(&t, &Table::Reset, [this] { events << QStringLiteral("reset"); });
    QObject::connect(&t, &Table::RowChanged, [this](int r) { events << QStringLiteral("changed %1").arg(r); });
    QObject::connect(&t, &Table::RowInserted, [this](int r) { events << QStringLiteral("inserted %1").arg(r); });
    QObject::connect(&t, &Table::RowRemoved, [this](int r) { events << QStringLiteral("removed %1").arg(r); });
    QObject::connect(&t, &Table::RowMoved, [this](int f, int to) { events << QStringLiteral("moved %1 %2").arg(f).arg(to); });
  }
  QStringList events;
};

}  // namespace zunt::test
