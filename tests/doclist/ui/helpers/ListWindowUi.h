#pragma once
// The list window as a user works it, for the window tests: a toolbar
// button pressed, a search field chosen with the keyboard, a value typed and
// Enter, the ids of a context menu; and the logged-in holder's rights of one
// function set for a case.

#include <memory>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Progress.h"

class QMenu;
class QWidget;
class QToolBar;

namespace doclist {
class frmDocument;
}

namespace doclisttest {

// The captions and values the main window's status bar was asked to show
// while it lives (the window's own display is put back after).
class ProgressLog : public core::Progress::Sink {
 public:
  ProgressLog() : before_(core::Progress::CurrentSink()) { core::Progress::SetSink(this); }
  ~ProgressLog() override { core::Progress::SetSink(before_); }
  ProgressLog(const ProgressLog&) = delete;
  ProgressLog& operator=(const ProgressLog&) = delete;
  void SetProgressOn(const QString& caption, const QString&) override {
    on = true;
    captions << caption;
  }
  void SetProgressValue(int value) override { values << value; }
  void SetProgressOff() override { on = false; }
  bool on = false;
  QStringList captions;
  QList<int> values;

 private:
  core::Progress::Sink* before_;
};

// A member's settlement at the desk as checkout leaves it: settlement id
// (code "JS…" given) paid in full in that mode, the departed bill it settles
// (Hotel_BKKD "SPKD<id>") and the bill's one line; then the member's totals
// recomputed as the program keeps them. Through the shell fixture's database.
bool DeskSettlement(int id, const QString& code, const QString& billCode, const QString& member, int total,
                    const QString& mode, const QDateTime& at);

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
// Presses 查询 with the search bar as it stands (所有): every record of
// the list, whatever group the window opened on.
bool ShowAllRecords(doclist::frmDocument& w);
// The command ids of a menu's entries, sub-menus included, in order.
QList<int> MenuIds(const QMenu& menu);
// The codes listed in the record grid, in order.
QStringList ListedCodes(doclist::frmDocument& w);
// The member list 快速查询 that F3 on the main window opens floats in a
// dialog of its own; the handle closes that dialog as the user does (the
// list remembers its tab; the main window is active again). A list of its
// own is deleted.
struct CloseItsWindow {
  void operator()(doclist::frmDocument* w) const;
};
using MemberList = std::unique_ptr<doclist::frmDocument, CloseItsWindow>;
// F3 pressed on the main window: the member list with its tabs (its dialog
// sized 1100 x 700); nullptr when it did not open.
doclist::frmDocument* QuickFindMembers();
// The position of the tab of that caption in the list's tab strip; -1 when none.
int PropTabOf(const doclist::frmDocument& w, const QString& caption);
// A click on the tab of that caption in the tab strip; false when it is not
// shown or its page did not become the current one.
bool ClickPropTab(doclist::frmDocument& w, const QString& caption);
// The road to a member's tab: F3 on the main window (the list opening on its
// first tab), 查询, a click on the member's code and on the tab. nullptr
// when a step failed.
MemberList OpenMemberTab(const QString& code, const QString& tab);

// Gives the logged-in user's holder this operation string for function
// `msgID` (a node of the function tree made when it has none); rights reloaded.
bool GiveRight(int msgID, const QString& permString);

}  // namespace doclisttest
