#pragma once
// The list window as a user works it, for the window tests: a toolbar
// button pressed, a search field chosen with the keyboard, a value typed and
// Enter, the ids of a context menu; and the logged-in holder's rights of one
// function set for a case.

#include <QList>
#include <QString>

class QMenu;
class QWidget;
class QToolBar;

namespace doclist {
class frmDocument;
}

namespace doclisttest {

// Presses the button of that key on the toolbar: a
// click on its button when the bar shows it, else the action the button
// carries. False when the bar has no such visible entry.
bool PressToolButton(QToolBar* bar, const QString& key);
// Types the text into the widget key by key.
void TypeText(QWidget* widget, const QString& text);
// Chooses the search field of that caption in 查询字段 with the arrow keys.
bool ChooseSearchField(doclist::frmDocument& w, const QString& caption);
// Types the value into 查询条件 (over what it holds) and presses Enter.
void SearchFor(doclist::frmDocument& w, const QString& value);
// The command ids of a menu's entries, sub-menus included, in order.
QList<int> MenuIds(const QMenu& menu);
// The codes listed in the record grid, in order.
QStringList ListedCodes(doclist::frmDocument& w);
// Gives the logged-in user's holder this operation string for function
// `msgID` (a node of the function tree made when it has none); rights reloaded.
bool GiveRight(int msgID, const QString& permString);

}  // namespace doclisttest
