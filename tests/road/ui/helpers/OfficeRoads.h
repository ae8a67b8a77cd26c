#pragma once
// The office windows as a cashier or a manager drives them in the road
// tests: the demo bath house opened, 会员查询 on a member, a top-up typed into the editor of its tab
// 充值记录, a goods line typed into a bill window's input row, and a vendor's
// purchase receipt made from his tab, an item picked from the bill window's
// pick tree.

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "doclist/ui/frmDocument.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "road/ui/helpers/CodeRoad.h"
#include "road/ui/helpers/DeskWindows.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"

namespace roadtest {

// The demo bath house on the engine, Admin logged in, the main window sized.
inline bool DemoProgram(shelltest::ShellFixture& f, int engine) { return coderoad::program(f, engine); }

// What the bill window says when F9 stored the bill.
inline const QString& kBillSaved = coderoad::kSaved;

// 会员查询 (F3's list, with the member's tabs) on the member of that card
// number; nullptr when the list or the member did not show.
inline doclist::frmDocument* MemberLookup(const QString& card) {
  shell::frmMain::Instance()->Execute(1161, QString());
  doclist::frmDocument* lookup = modroad::ListOf(4018);
  return lookup && modroad::ClickRecord(*lookup, card) ? lookup : nullptr;
}

// 会员查询 › 充值记录 › 增加: a top-up in cash typed into the record editor.
inline bool TopUp(const QString& card, const QString& amount) {
  doclist::frmDocument* lookup = MemberLookup(card);
  if (!lookup || !modroad::ClickTab(*lookup, QStringLiteral("充值记录"))) return false;
  bool typed = false;
  modroad::EditorAnswers editors;
  editors.then([&](recordeditor::ui::dlgInputEx& e) {
    typed = modroad::TypeField(e, QStringLiteral("JFValue"), amount) &&
            modroad::ChooseField(e, QStringLiteral("SKMode"), QStringLiteral("现金")) && modroad::PressOK(e);
  });
  const bool clicked = modroad::ClickPropButton(*lookup, QStringLiteral("Add"));
  modroad::CloseList(lookup);
  return clicked && typed && editors.allUsed();
}

// A goods line typed into the bill window's input row: the code, Enter, the
// quantity, Enter. The price the row offered.
inline QString TypeLine(billwindow::ui::dlgOrder& w, const QString& code, const QString& amount) {
  return coderoad::typeLine(w, code, amount);
}

// Double-clicks the pick-tree item beginning with `name` under `group`;
// false when the tree or the item did not show.
inline bool Pick(billwindow::ui::dlgOrder& w, const QString& group, const QString& name) {
  QTreeWidget* tree = w.PickTreeWidget();
  if (!tree || !tree->isVisible()) return false;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* g = tree->topLevelItem(i);
    if (!g->text(0).startsWith(group)) continue;
    tree->expandItem(g);
    for (int k = 0; k < g->childCount(); ++k)
      if (g->child(k)->text(0).startsWith(name)) {
        tree->setCurrentItem(g->child(k));
        emit tree->itemDoubleClicked(g->child(k), 0);
        return true;
      }
  }
  return false;
}

// 供应商管理's tab 采购入库单 › 增加 on the vendor: a receipt of `amount` of
// goods 0510 (bought at 4) into 吧台, saved with F9. Its code; empty when a
// step failed.
inline QString Receipt(doclist::frmDocument& vendors, const QString& vendor, const QString& amount,
                       testsupport::ScriptedPrompter& prompter) {
  return coderoad::receipt(vendors, vendor, amount, prompter);
}

}  // namespace roadtest
