#pragma once
// Helpers of the window tests: finding actions and widgets by object name
// and the texts of menus and tab bars.
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include "ui/page_on_first_show.h"

namespace zunt::test {

// The pages the window makes when first shown, made now: for the checks
// of every page's widgets and actions.
inline void MakeEveryPage(QWidget& window) {
  for (auto* page : window.findChildren<PageOnFirstShow*>()) page->Page();
}

// The child of that object name; the pages the window makes when first
// shown are made one by one until it is found, so that the tests reach a
// page's widgets and actions by name whether or not it was opened, and the
// pages not needed (the charts and Qt Charts under them) stay unmade.
template <typename T>
T* FoundMakingPages(QWidget& window, const char* name) {
  const QString wanted = QString::fromLatin1(name);
  T* found = window.findChild<T*>(wanted);
  for (auto* page : window.findChildren<PageOnFirstShow*>()) {
    if (found) break;
    if (page->Made()) continue;
    page->Page();
    found = window.findChild<T*>(wanted);
  }
  return found;
}

inline QStringList TabTitles(QTabWidget* tabs) {
  QStringList titles;
  for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
  return titles;
}

inline QStringList ActionTexts(const QList<QAction*>& actions) {
  QStringList texts;
  // The captions as shown: a mnemonic's marker is not part of them.
  for (QAction* a : actions)
    texts << (a->isSeparator() ? QStringLiteral("-")
                               : QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                                     .remove(u'&')
                                     .replace(QStringLiteral("\x01"), QStringLiteral("&")));
  return texts;
}

// The action of that object name anywhere in the window; fails the test
// when there is none.
inline QAction* ActionNamed(QWidget& window, const char* name) {
  auto* action = FoundMakingPages<QAction>(window, name);
  if (!action) qWarning("no action %s", name);
  return action;
}

template <typename W>
W* Named(QWidget& window, const char* name) {
  auto* w = FoundMakingPages<W>(window, name);
  if (!w) qWarning("no widget %s", name);
  return w;
}

}  // namespace zunt::test
