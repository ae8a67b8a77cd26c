/*
 * Shows pop-up windows next to a grid cell or a text box and hands the user's choice back through
 * reference parameters. The code pickers build a query and share one loop, which lays out the
 * pop-up grid, fills it from the open account set and repeats until an existing code is confirmed
 * or the pick ends. The text editor instead goes through a hook that is given the account set and
 * a placing function. Both kinds take their position from the two Move functions, which put the
 * form above its anchor when the screen has too little room below.
 */
#include "grid/ui/mdlGridExPop.h"

#include <QApplication>
#include <QScreen>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlSystemTables.h"
#include "grid/CodeLookup.h"
#include "grid/GridHooks.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/GridUiHooks.h"
#include "grid/ui/PopGridForm.h"
#include "params/Permissions.h"

namespace grid::mdlGridEx {

namespace {

// Gives the bottom edge in global coordinates, not a height: a 1080 pixel screen starting at 0
// gives 1079, and one placed beneath it gives 2159. Without any screen the result is 0, so nearly
// every position counts as too low.
int ScreenHeight(const QWidget* w) {
  const QScreen* s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return s ? s->geometry().bottom() : 0;
}

// What one run of the picker needs: the lookup itself, whether the cost price permission applies,
// and the name under which errors are logged.
struct CodeQuery {
  CodeLookupQuery query;
  bool costRule = false;
  QString proc;
};

// Lays the pop-up out, fills it and shows it until the user confirms an
// existing code or cancels.
bool RunCodePicker(const std::function<void(QWidget*)>& place, const CodeQuery& q, QString& code,
                   const QString& restore, QString* name) {
  // Logs the reason and yields false, so an error exit is a single return statement.
  auto fail = [&q](const QString& why) {
    GridLog().Error(q.proc, QString(), why);
    return false;
  };
  if (!core::gDbAdo) return fail(QStringLiteral("帐套未打开"));
  core::DbTool& db = *core::gDbAdo;
  PopGridForm form(QApplication::activeWindow());
  place(&form);
  // Each pass lays out and queries again, so a pick that is turned down below brings the list back
  // with fresh rows.
  for (;;) {
    FlexGrid& g = *form.grdPage();
    if (q.query.gridType == 0) g.setCols(1);  // a table without a layout shows no data columns
    InitGrid(g, q.query.gridType, true, 0);
    // Hiding follows InitGrid on each pass because the layout is set up anew there. The permission
    // is asked only when the rule applies and the column was found.
    if (q.costRule && g.ColIndex(QStringLiteral("CostPrice")) > 0 && params::mdlSystem::IsCostPriceDenied())
      g.setColHidden(g.ColIndex(QStringLiteral("CostPrice")), true);
    const core::RecordsetPtr rs = db.OpenRecordset(q.query.sql, q.query.params);
    if (!rs) return fail(db.LastError());
    // No match ends the pick without showing the form or logging; code keeps the caller's text,
    // unlike a cancel, which puts restore into it.
    if (rs->RecordCount() <= 0) return false;
    LoadGridByRs(g, *rs, true, 0, false, 0, 0, 0);
    // Makes the first data row current, so confirming at once picks it, and scrolls to a column
    // that is not fixed: with Col 0 and one fixed column it shows column 1.
    if (HasDataRows(g)) {
      g.setRow(g.FixedRows());
      g.ShowCell(g.Row(), std::max(g.Col(), g.FixedCols()));
    }
    form.FitToGrid();
    if (ShowPopGrid(form) != 1) {
      code = restore;
      return false;
    }
    const int r = g.Row();
    // Confirming while no data row is current is no choice, so the list is shown again.
    if (r < g.FixedRows()) continue;
    if (name) {
      const int nameCol = g.ColIndex(QStringLiteral("Name"));
      if (nameCol >= 0) *name = g.TextMatrix(r, nameCol);
    }
    const int codeCol = g.ColIndex(QStringLiteral("Code"));
    // Showing the list again could not help when the layout has no Code column, so this ends the
    // pick with an error.
    if (codeCol < 0) return fail(QStringLiteral("没有 Code 列"));
    const QString chosen = g.TextMatrix(r, codeCol);
    // The chosen code is accepted only if it is found in the lookup's table; otherwise the loop
    // starts over and code stays unchanged.
    if (core::mdlSystem::IsExistRs(db, q.query.table, chosen, QStringLiteral("Code"))) {
      code = chosen;
      return true;
    }
  }
}

CodeQuery GoodsQuery(const QString& text, const QString& proc, bool costRule) {
  return {GoodsCodeQuery(text), costRule, proc};
}

}  // namespace

// Moves the grid to the column of key first, since MovePopUnderCell places the form by the current
// cell; an unknown key leaves the column as it is. resultText supplies the starting text and is
// overwritten only when the hook returns a value.
bool ShowPopEditor(FlexGrid& g, const QString& key, const QString& title, QString& resultText, int mode) {
  const int c = g.ColIndex(key);
  if (c >= 0) g.setCol(c);
  const PopParmsHook hook = PopParms();
  if (!hook) return false;  // reported by the seam
  const std::optional<QString> chosen =
      hook({title, resultText, mode, core::gDbAdo.get()}, [&g](QWidget* form) { MovePopUnderCell(g, form); });
  if (!chosen) return false;
  resultText = *chosen;
  return true;
}

bool ShowPopCodeList(FlexGrid& g, QString& code, const QString& restore) {
  return RunCodePicker([&g](QWidget* f) { MovePopUnderCell(g, f); },
                       GoodsQuery(code, QStringLiteral("ShowPopCodeList"), true), code, restore, nullptr);
}

bool ShowPopCodeListByTextBox(QWidget* box, QString& code, const QString& restore, int /*unused*/) {
  return RunCodePicker([box](QWidget* f) { MovePopUnderTextBox(box, f); },
                       GoodsQuery(code, QStringLiteral("ShowPopCodeListByTextBox"), false), code, restore, nullptr);
}

bool ShowPopCodeListByTextBoxEx(QWidget* control, QString& code, const QString& table, QString& name,
                                const QString& condition) {
  const QString proc = QStringLiteral("ShowPopCodeListByTextBox");
  const std::optional<CodeLookupQuery> query = TableCodeQuery(table, code, condition);
  // A table name that yields no query is logged and ends the call before any form is created.
  if (!query) {
    GridLog().Error(proc, QString(), QStringLiteral("无效的表名 ") + table);
    return false;
  }
  const CodeQuery q{*query, false, proc};
  const QString restore = name;
  return RunCodePicker([control](QWidget* f) { MovePopUnderTextBox(control, f); }, q, code, restore, &name);
}

void MovePopUnderCell(FlexGrid& g, QWidget* form) {
  if (!form) return;
  // With no current row there is no cell to measure, so the first data row is taken if there is
  // one.
  if (g.Row() < 0 && g.Rows() > g.FixedRows()) g.setRow(g.FixedRows());
  // Scrolling has to come before CellRect, because it can move the cell inside the grid.
  g.ShowCell(g.Row(), g.Col());
  const QRect cell = g.CellRect(g.Row(), g.Col());
  const int x = cell.left();
  int y = cell.bottom() + 1;
  // The test uses global coordinates, but y stays relative to the grid. A form 200 high over a
  // cell at 500 goes to 300; over a cell at 150 it would start at -50, above the grid, so it stays
  // below the cell.
  if (g.mapToGlobal(QPoint(x, cell.bottom() + 1 + form->height())).y() > ScreenHeight(&g)) {
    y = cell.top() - form->height();
    if (y < 0) y = cell.bottom() + 1;
  }
  const QPoint at = g.mapToGlobal(QPoint(x, y));
  form->move(at.x(), at.y() + TwipsToPixels(70));
}

void MovePopUnderTextBox(QWidget* control, QWidget* form) {
  if (!control || !form) return;
  const QPoint top = control->mapToGlobal(QPoint(0, 0));
  int y = top.y();
  // With the box at 900, a form 300 high and a screen bottom of 1079, the sum 1200 is too low, so
  // the form moves up by its own height plus the box's, less 100 twips. The 300 twips added
  // afterwards apply to both positions.
  if (top.y() + form->height() > ScreenHeight(control))
    y = top.y() - (form->height() + control->height() - TwipsToPixels(100));
  form->move(top.x(), y + TwipsToPixels(300));
}

}  // namespace grid::mdlGridEx
