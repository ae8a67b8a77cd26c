#pragma once
// The company information window: the rows of Sys_Info in the grid of its
// layout, whose
// value and caption cells store as they are edited, with add, delete and
// the moves on the toolbar. Administrators only.

#include <QDialog>
#include <QList>
#include <QPointer>

#include "admin/CompanyInfo.h"
#include "params/AccountSession.h"

namespace grid {
class FlexGrid;
}

namespace admin::ui {

class dlgSysInfo : public QDialog {
  Q_OBJECT
 public:
  explicit dlgSysInfo(params::AccountSessionPtr session, QWidget* parent = nullptr);

  // The window for the main window's command (modal, msgID 0) or the module
  // pages' (modeless, its rights checked against msgID); nullptr for a user
  // who is no administrator.
  static dlgSysInfo* Show(params::AccountSessionPtr session, QWidget* owner, int msgID);
  static dlgSysInfo* Current();

  void LoadSysInfo();
  // 2 add, 4 delete (after the right of the window's command).
  void ProcDelCLInfo(int oper);
  // The grid's pop-up (kind 0): 增加参数, 删除参数, 导出信息.
  void ShowPopupMenu(int kind);
  // 4 top, 2 up, 3 down, 5 bottom, for the current row.
  void MoveRow(int moveType);
  grid::FlexGrid* Grid() const { return grid_; }
  // The grid row of the code (-1 when none).
  int RowOfCode(const QString& code) const;

 private:
  // The rows_ index of a grid row (-1 outside the data rows).
  int indexOfRow(int gridRow) const;
  bool editableCell(int gridRow, int col) const;
  bool storeCell(int gridRow, int col, const QString& value);
  void exportGrid();

  params::AccountSessionPtr session_;
  grid::FlexGrid* grid_ = nullptr;
  QList<InfoRow> rows_;
  int msgID_ = 0;
  bool filling_ = false;
};

}  // namespace admin::ui
