#pragma once
// Helpers of the window tests: finding actions and widgets by object name
// and the texts of menus and tab bars.
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include "ui/page_on_first_show.h"

namespace zunt::test {

// The pages the window makes when first shown, made now: the tests reach
// their widgets and actions by name whether or not the page was opened.
inline void MakeEveryPage(QWidget& window) {
  for (auto* page : window.findChildren<PageOnFirstShow*>()) page->Page();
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
  MakeEveryPage(window);
  auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) qWarning("no action %s", name);
  return action;
}

template <typename W>
W* Named(QWidget& window, const char* name) {
  MakeEveryPage(window);
  auto* w = window.findChild<W*>(QString::fromLatin1(name));
  if (!w) qWarning("no widget %s", name);
  return w;
}

}  // namespace zunt::test
