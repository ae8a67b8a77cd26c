#pragma once
// The entry-form designer window (数据字段设置): the module list and the type
// grid on top; below, on one page the layout raster with the property sheet
// of the selected cell, on the other the report templates of the type. A
// plain modal dialog owned by the main window; every edit goes to the
// designer service at once.

#include <memory>

#include <QDialog>

#include "designer/DBStyle.h"

class QComboBox;
class QLabel;
class QTabWidget;
class QToolBar;

namespace core {
class DbTool;
}
namespace grid {
class FlexGrid;
}

namespace designer::ui {

class dlgDBStyle : public QDialog {
  Q_OBJECT
 public:
  dlgDBStyle(core::DbTool& sys, const DesignerSpec& spec, QWidget* parent = nullptr);
  ~dlgDBStyle() override;

  // Shows the designer modally for an administrator; others get the message
  // and no window (result 0).
  struct Result {
    int mRet = 0;
    int selObj = 0;
  };
  static Result Run(core::DbTool& sys, const DesignerSpec& spec, QWidget* owner);

  int mRet = 0;
  int GetSelObj() const { return style_->ObjID(); }
  // Does nothing: kept for the callers that name it.
  void GenNewType2() {}

  DBStyle& Style() { return *style_; }
  grid::FlexGrid* PageGrid() const { return grdPage_; }
  grid::FlexGrid* FieldGrid() const { return grdField_; }
  grid::FlexGrid* SheetGrid() const { return grdPropEx_; }
  grid::FlexGrid* TemplateGrid() const { return grdProp_; }
  QComboBox* ModuleBox() const { return cmbType_; }

  // The window's commands, as its toolbars and pop-up menus run them.
  void tbrToolBar_ButtonClick(const QString& key);
  void tbrTop_ButtonClick(const QString& key);
  void CmdBars_Execute(int id);
  // Puts the type grid and the layout grid on a row and a cell, as a click does.
  void SelectType(int row);
  void SelectCell(int row, int col);
  // An edit of a cell ended with this text, as the grids' editors end it.
  void EditPage(int row, int col, const QString& text);
  void EditField(int row, int col, const QString& text);
  void EditSheet(int row, const QString& text);

 private:
  void buildUi();
  void LoadForm();
  void cmbType_Click(int index);
  void ShowPopupMenu(int menu);
  void updateMessage();
  QString keyOfFieldText(const QString& text) const;

  std::unique_ptr<DBStyle> style_;
  QComboBox* cmbType_ = nullptr;
  QLabel* lblMsg_ = nullptr;
  QToolBar* tbrToolBar_ = nullptr;
  QToolBar* tbrTop_ = nullptr;
  QTabWidget* TabPropEx_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
  grid::FlexGrid* grdField_ = nullptr;
  grid::FlexGrid* grdPropEx_ = nullptr;
  grid::FlexGrid* grdProp_ = nullptr;
  QList<Module> modules_;
  bool loading_ = false;
};

}  // namespace designer::ui
