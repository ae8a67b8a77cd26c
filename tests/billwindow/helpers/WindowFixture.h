#pragma once
// The bill window on the bills' test books: a window of a bill kind (a new
// bill, or the given one), every right granted, shown; and its line count.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "core/Progress.h"
#include "core/mdlReg.h"
#include "bills/HeaderControls.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ItemHeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "support/TempProgramFolder.h"

namespace bwtest {

// The workstation's settings in a Config.ini of a throwaway folder.
class IniSettings {
 public:
  IniSettings() {
    core::mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                                   QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
    core::mdlReg::UseIniSettings(dir_.path() + QStringLiteral("/Config.ini"));
  }
  ~IniSettings() { testsupport::ForgetSettingKeys(); }
  IniSettings(const IniSettings&) = delete;
  IniSettings& operator=(const IniSettings&) = delete;

 private:
  QTemporaryDir dir_;
};

inline billwindow::ui::dlgOrder* OpenBillWindow(billstest::Books& b, int kind, bills::OrderPtr order = nullptr) {
  auto* w = new billwindow::ui::dlgOrder(b.session(), b.sys());
  w->Init(std::move(order), kind, 0, 0, {});
  w->editor().SetDenied([](int, int) { return false; });
  w->LoadWindow();
  w->show();
  return w;
}

// A stored bill of the kind by its code, opened as a list opens it
// (operation 3 modify, 5 approve).
inline billwindow::ui::dlgOrder* OpenStoredBill(billstest::Books& b, int kind, const QString& code, int operType) {
  auto order = std::make_shared<bills::clsOrder>();
  order->Code = code;
  order->OperType = operType;
  return OpenBillWindow(b, kind, order);
}

// Goods as a picker hands them over: quantity, cost, and the sale price the
// list price starts from (the cost when none is given).
inline goods::clsMtl PickedLine(const QString& code, const char* amount, const char* cost, const char* sale = nullptr) {
  goods::clsMtl m;
  m.Code = code;
  m.name = code;
  m.Unit = QStringLiteral("pc");
  m.SetAmount(billstest::D(amount));
  m.CostPrice = billstest::D(cost);
  m.SalePrice = billstest::D(sale ? sale : cost);
  m.SetOriginPrice(m.SalePrice);
  return m;
}

// The text of a header field ("<none>" when the kind has no such field).
inline QString HeaderText(billwindow::ui::dlgOrder& w, const QString& field) {
  bills::HeaderControl* c = w.Header() ? w.Header()->GetItem(field) : nullptr;
  return c ? c->Text() : QStringLiteral("<none>");
}

// What the status bar's progress display was told, in order ("off" for its
// end), while the log is installed.
class ProgressLog final : public core::Progress::Sink {
 public:
  ProgressLog() { core::Progress::SetSink(this); }
  ~ProgressLog() override { core::Progress::SetSink(nullptr); }
  ProgressLog(const ProgressLog&) = delete;
  ProgressLog& operator=(const ProgressLog&) = delete;
  void SetProgressOn(const QString& caption, const QString&) override { calls << caption; }
  void SetProgressValue(int value) override { calls << QString::number(value); }
  void SetProgressOff() override { calls << QStringLiteral("off"); }
  QStringList calls;
};

// A text typed into a header text box of the window, then Enter.
inline void TypeHeader(billwindow::ui::dlgOrder& w, const QString& field, const QString& text) {
  auto* c = dynamic_cast<fields::ItemHeaderControl*>(w.Header() ? w.Header()->GetItem(field) : nullptr);
  QVERIFY2(c && c->Item() && c->Item()->txtBox, qPrintable(field));
  QLineEdit* box = c->Item()->txtBox;
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Return);
}

// The logged-in user for the rest of the test: a second user, 李四, whose
// right on one command holds the given operations ("A" allowed, by position).
struct UserWithRights {
  UserWithRights(billstest::Books& b, int command, const QString& permString) {
    const QVariant role = b.scalar(QStringLiteral("Select ID From Sys_Roles Where Code=?"), {QString::number(command)});
    ok = role.isValid() &&
         b.insert(QStringLiteral("Sys_Users"), {{"ID", 7}, {"Code", "7"}, {"Name", "李四"}, {"ParentID", 1}}) &&
         b.insert(QStringLiteral("Sys_Permission"), {{"UserID", 7}, {"RoleID", role}, {"PermString", permString}});
    previous = params::gLoginID;
    params::gLoginID = 7;
    params::mdlSystem::InitUserPermAll(0);
  }
  ~UserWithRights() {
    params::gLoginID = previous;
    params::mdlSystem::ClearUserPermissions();
  }
  UserWithRights(const UserWithRights&) = delete;
  UserWithRights& operator=(const UserWithRights&) = delete;
  bool ok = false;
  int previous = 0;
};

// A left press inside a line cell, `fromRight` pixels left of its right edge
// (4: on the cell's drop-down button).
inline void PressCell(billwindow::ui::dlgOrder& w, int row, const QString& key, int fromRight) {
  grid::FlexGrid& g = *w.LineGrid();
  const int col = g.ColIndex(key);
  QVERIFY2(col >= 0, qPrintable(key));
  g.ShowCell(row, col);
  const QRect cell = g.CellRect(row, col);
  QVERIFY2(cell.width() > fromRight + 4, qPrintable(QString::number(cell.width())));
  const QPoint at(cell.right() - fromRight, cell.center().y());
  QTest::mousePress(g.view()->viewport(), Qt::LeftButton, {}, g.view()->viewport()->mapFrom(&g, at));
}

inline int WindowLines(billwindow::ui::dlgOrder& w) {
  return w.LineGrid()->model()->Rows() - w.LineGrid()->model()->FixedRows();
}

// The toolbar button of the window's action `key` clicked with the mouse;
// false when the action shows no button.
inline bool ClickToolbarAction(billwindow::ui::dlgOrder& w, const QString& key) {
  QAction* a = w.Action(key);
  if (!a || !a->isVisible()) return false;
  for (QToolBar* bar : w.findChildren<QToolBar*>())
    if (QWidget* button = bar->widgetForAction(a); button && button->isVisible()) {
      QTest::mouseClick(button, Qt::LeftButton);
      return true;
    }
  return false;
}

// The bill window a command or a list just opened on the screen: the active
// one, else the only one shown; nullptr when none shows, or when several do
// and none is active (then which one the command opened is not known).
inline billwindow::ui::dlgOrder* ShownBillWindow() {
  if (auto* d = qobject_cast<billwindow::ui::dlgOrder*>(QApplication::activeWindow()); d && d->isVisible()) return d;
  billwindow::ui::dlgOrder* shown = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<billwindow::ui::dlgOrder*>(w); d && d->isVisible()) {
      if (shown) return nullptr;
      shown = d;
    }
  return shown;
}

}  // namespace bwtest
