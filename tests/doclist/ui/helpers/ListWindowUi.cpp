/*
 * Drives a list window with synthetic key and mouse events, and writes the database rows that
 * window tests need. Steps that can fail report it as false, -1 or a null pointer instead of
 * asserting, so the calling test has to check each result. OpenMemberTab shows how the helpers
 * chain: F3 opens the list, the query button fills the grid, a cell click picks the member and a
 * tab click picks the page. Settlements and rights go through ShellFixture's database, so its
 * session must be running first.
 */
#include "doclist/ui/helpers/ListWindowUi.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

#include "bills/mdlJxcMember.h"
#include "core/mdlReg.h"
#include "doclist/PropTabs.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ui/GridTyping.h"

namespace doclisttest {

// The steps run in order and stop at the first failure, with no rollback here, so rows already
// inserted stay. With id 7 the bill is SPKD7 and its Code A7; the settlement points to it through
// the shared billCode.
bool DeskSettlement(int id, const QString& code, const QString& billCode, const QString& member, int total,
                    const QString& mode, const QDateTime& at) {
  using shelltest::ShellFixture;
  const QString bill = QStringLiteral("SPKD%1").arg(id);
  if (!ShellFixture::fileGoods(QStringLiteral("0511"), QStringLiteral("椰汁")) ||
      !ShellFixture::exec(QStringLiteral("Insert Into Hotel_SFB (ID, Code, BillCode, CustomerCode, TotalPrice, TotalSumHK, "
                                         "SSMoney, SKMode, JSState, BillDate) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {id, code, billCode, member, total, total, total, mode, QStringLiteral("已结账"), at}) ||
      !ShellFixture::exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, RelBillCode, CustomerCode, "
                                         "TotalPrice, TotalSumHK) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {id, bill, QStringLiteral("A%1").arg(id), QStringLiteral("已经离店"), billCode, member, total, total}) ||
      !ShellFixture::exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, CJPrice, OriginPrice, "
                                         "Price, SumP, StopJS) Values (?, ?, '0511', '椰汁', 1, ?, ?, ?, ?, 1)"),
                          {id, bill, total, total, total, total}))
    return false;
  const QVariant memberId = ShellFixture::scalar(QStringLiteral("Select ID From Member Where Code=?"), {member});
  // A member code that finds no row still counts as success; only the recomputing of totals is
  // skipped.
  return !memberId.isValid() || bills::mdlJxc::UpdateMemberTotal(QStringLiteral("hotel_sfb"), memberId.toInt(), member);
}

bool PressToolButton(QToolBar* bar, const QString& key) {
  if (!bar) return false;
  // Hidden or disabled actions are passed over, so when several share the key the first usable one
  // is pressed.
  for (QAction* a : bar->findChildren<QAction*>(key, Qt::FindDirectChildrenOnly)) {
    if (!a->isVisible() || !a->isEnabled()) continue;
    QWidget* button = bar->widgetForAction(a);
    // An action can be visible while its button is not, for instance when the bar is too narrow; a
    // click would then miss, so the action is triggered directly.
    if (button && button->isVisible()) QTest::mouseClick(button, Qt::LeftButton);
    else a->trigger();
    return true;
  }
  return false;
}

void TypeText(QWidget* widget, const QString& text) {
  // Key by key as a keyboard sends them; characters past ASCII carry only
  // their text, as an input method delivers them.
  for (const QChar ch : text) {
    // Qt's letter key codes equal the upper-case ASCII codes: 'a' (97) is sent as key 65 with the
    // text "a", while 椰 is sent as key 0 with its text.
    QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? QChar(ch).toUpper().unicode() : 0, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
    // sendEvent delivers before it returns and takes no ownership, which is why events on the
    // stack are enough.
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

bool ChooseSearchField(doclist::frmDocument& w, const QString& caption) {
  QComboBox* field = w.SearchField();
  const int target = field->findText(caption);
  if (target < 0) return false;
  field->setFocus();
  // From no choice the first Down chooses the first entry.
  int guard = field->count() + 2;
  // The index is read again after each key. From -1 to entry 3 of 4 takes four Downs, within the
  // guard of 6; the guard ends the loop if the keys stop moving the choice.
  while (field->currentIndex() != target && guard-- > 0)
    QTest::keyClick(field, field->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  return field->currentIndex() == target;
}

void SearchFor(doclist::frmDocument& w, const QString& value) {
  QLineEdit* edit = w.SearchValue()->lineEdit();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  TypeText(edit, value);
  QTest::keyClick(edit, Qt::Key_Return);
}

bool ShowAllRecords(doclist::frmDocument& w) { return PressToolButton(w.TopToolbar(2), QStringLiteral("Find")); }

void CloseItsWindow::operator()(doclist::frmDocument* w) const {
  if (!w) return;
  // A list that is its own window is deleted here; one inside a dialog is left to that dialog,
  // which is only asked to close.
  if (w->window() == w) delete w;
  else w->window()->close();
}

doclist::frmDocument* QuickFindMembers() {
  if (!shelltest::ShellFixture::pressKey(Qt::Key_F3)) return nullptr;
  // topLevelWidgets also returns hidden windows, hence the checks for visibility and for the
  // Member table.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(top);
        d && d->isVisible() && d->List()->GetTableName() == QLatin1String("Member")) {
      d->resize(1100, 700);
      return d->List();
    }
  return nullptr;
}

int PropTabOf(const doclist::frmDocument& w, const QString& caption) {
  for (int i = 0; i < w.PropTabs().size(); ++i)
    if (w.PropTabs()[i].TabCaption == caption) return i;
  return -1;
}

bool ClickPropTab(doclist::frmDocument& w, const QString& caption) {
  const int page = PropTabOf(w, caption);
  QTabBar* bar = w.PropTabBar();
  // The position in PropTabs doubles as the tab bar index, so both must keep the same order.
  if (page < 0 || !bar->isTabVisible(page)) return false;
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
  return w.CurPropPage() == page;
}

MemberList OpenMemberTab(const QString& code, const QString& tab) {
  // Has to be written before F3, so that the list opens on its first tab and not on a remembered
  // one.
  core::mdlReg::WriteAppSetting(doclist::CurTabKeyEx(4018), 0);
  // From here the handle owns the closing: each early nullptr return below also closes the dialog.
  MemberList w(QuickFindMembers());
  if (!w) return w;
  // No group kept: the members show once 查询 runs.
  grid::FlexGrid* g = w->GetActiveGrid();
  if (!ShowAllRecords(*w) || !QTest::qWaitForWindowExposed(w.get())) return nullptr;
  const int row = testsupport::RowWithText(*g, QStringLiteral("Code"), code);
  if (row < 0 || !testsupport::ClickCell(*g, row, g->ColIndex(QStringLiteral("Code")))) return nullptr;
  if (!ClickPropTab(*w, tab)) return nullptr;
  return w;
}

// Walks depth first. An entry with a sub-menu adds only its children's ids, so 5, a sub-menu of 6
// and 7, then 8 gives 5, 6, 7, 8. Hidden entries are included.
QList<int> MenuIds(const QMenu& menu) {
  QList<int> ids;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) {
      ids << MenuIds(*a->menu());
      continue;
    }
    ids << a->data().toInt();
  }
  return ids;
}

QStringList ListedCodes(doclist::frmDocument& w) {
  const grid::FlexGrid& g = *w.GetActiveGrid();
  const int c = g.ColIndex(QStringLiteral("Code"));
  QStringList out;
  // Starts below the fixed header rows; without a Code column the loop never runs and the list
  // stays empty.
  for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r) out << g.TextMatrix(r, c);
  return out;
}

bool GiveRight(int msgID, const QString& permString) {
  using shelltest::ShellFixture;
  QVariant role = ShellFixture::scalar(QStringLiteral("Select ID From Sys_Roles Where Code=?"), {QString::number(msgID)});
  if (role.isNull()) {
    // The offset derives the new node's id from the function number: 1249 becomes 911249.
    const qint64 id = 910000 + msgID;
    // Under a folder of the function tree, so the rights walk finds it.
    if (!ShellFixture::exec(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                                           "Values (?, 20, 99, ?, ?, 'AAAAAAAAAAAAAAA')"),
                            {id, QString::number(msgID), QStringLiteral("功能%1").arg(msgID)}))
      return false;
    role = id;
  }
  const int holder = params::gPermUserID;
  // Clearing the old row first leaves the holder with a single entry for this function, even when
  // called repeatedly.
  ShellFixture::exec(QStringLiteral("Delete From Sys_Permission Where UserID=? And RoleID=?"), {holder, role});
  if (!ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                          {holder, role, permString}))
    return false;
  // Must follow the insert, since rights loaded earlier would not contain the new row.
  params::mdlSystem::InitUserPermAll();
  return true;
}

}  // namespace doclisttest
