#pragma once
// The goods catalogue window: the group tree on the left, the search strip,
// the paged goods list and its page bar on the right, the stock and price
// tabs below. Opened by the goods command, or by another window as goods
// picker: picks go back through that window's picker methods. Every
// decision is the logic's (catalogue/); the window shows and asks.

#include <memory>

#include <QList>
#include <QString>
#include <QWidget>

#include "catalogue/GoodsList.h"
#include "catalogue/GoodsPicker.h"
#include "goods/clsMtl.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;
class QToolBar;

namespace core {
class DbTool;
}
namespace goods {
class ModelLineGrid;
}
namespace grid {
class FlexGrid;
}
namespace dictionaries {
class IndexTree;
}
namespace dictionaries::ui {
class IndexTreeView;
}

namespace catalogue::ui {

class frmGoods : public QWidget, public BomPickerTarget {
  Q_OBJECT

 public:
  explicit frmGoods(core::DbTool& db, QWidget* parent = nullptr);
  ~frmGoods() override;

  // Mode 1 is the picker of `caller`; any other the catalogue. The current
  // goods (may be none) is where a picker opens.
  void Init(int mode, fields::PickerTargetRef caller = {}, const goods::clsMtl* current = nullptr);
  void SetMsgID(int msgID) { msgID_ = msgID; }
  int MsgID() const { return msgID_; }
  void SetEditTextBox() { textBox_ = true; }
  bool PickerMode() const { return mode_ == 1 && caller_; }

  // Builds the tree, the layouts and the search strip (once per showing).
  void LoadWindow();

  // The list: the selected group, or the condition (over every group).
  bool LoadMainRSToGrid(const SqlPiece& condition = {});
  SqlPiece GetSqlContent() const;
  bool GoPage(int pageNo);
  int PageNo() const { return pageNo_; }
  int PageCount() const;
  // The tree and the list on a goods by its code; false when not found.
  bool FindPos(QString code, bool showFindMsg);
  // A group of the tree as if clicked (key "12K").
  void ClickGroup(const QString& key);

  // Hand-back answers of a catalogue: a goods line as a new record, a picked
  // goods as a component of the current goods' bill of material.
  fields::PickAnswer InsertMtl(const goods::clsMtl& line, bool addRow = false) override;
  fields::PickAnswer InsertMtlBom(const goods::clsMtl& line) override;
  void RefreshLineNumbers() override;

  // The double-click on the current row; "插入商品" of the selected rows.
  void PickCurrent();
  void InsertSelection();
  // Deletes the selected goods after the question.
  void ProcDelMtlInfo();

  grid::FlexGrid* List() const { return grdPage_; }
  grid::FlexGrid* StockGrid() const { return grdStock_; }
  grid::FlexGrid* BomGrid() const { return grdBom_; }
  dictionaries::ui::IndexTreeView* Tree() const { return treeGroup_; }
  QTabWidget* Tabs() const { return tabProp_; }
  QComboBox* FieldBox() const { return cmbField_; }
  QLineEdit* ValueBox() const { return txtValue_; }
  QCheckBox* WarehouseBox() const { return chkShowCK_; }
  QLabel* PageLabel() const { return lblPage_; }
  const goods::clsMtl& CurrentGoods() const { return current_; }

  int mCurGroupIndex = 0;
  QString mstrNodeIndexs;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildUi();
  void loadTree();
  void nodeClicked(const QString& key);
  void fillSearchFields();
  void fieldChosen();
  void rowChanged(int row);
  void loadStockTab();
  QList<goods::clsMtl> selectedLines() const;
  goods::clsMtl lineOfRow(int row) const;
  void showPage();

  core::DbTool& db_;
  int mode_ = 0;
  int msgID_ = 0;
  bool textBox_ = false;
  bool loaded_ = false;
  fields::PickerTargetRef caller_;
  goods::clsMtl current_;
  bool showCode_ = true;
  QList<qint64> scope_;
  ListFilter filter_;
  SqlPiece list_;
  bool haveList_ = false;
  int pageNo_ = 1;
  int pageSize_ = 200;
  qint64 count_ = 0;

  QSplitter* elcMain_ = nullptr;
  QSplitter* elcRight_ = nullptr;
  QToolBar* tbrGroup_ = nullptr;
  QToolBar* tbrTop_ = nullptr;
  dictionaries::ui::IndexTreeView* treeGroup_ = nullptr;
  QCheckBox* chkShowCK_ = nullptr;
  QComboBox* cmbField_ = nullptr;
  QDateEdit* dtpStart_ = nullptr;
  QDateEdit* dtpEnd_ = nullptr;
  QComboBox* cmbValue_ = nullptr;
  QLineEdit* txtValue_ = nullptr;
  QWidget* frameDate_ = nullptr;
  QWidget* frameValue_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
  std::unique_ptr<goods::ModelLineGrid> lines_;
  QLabel* lblPage_ = nullptr;
  QTabWidget* tabProp_ = nullptr;
  grid::FlexGrid* grdStock_ = nullptr;
  grid::FlexGrid* grdPrice_ = nullptr;
  grid::FlexGrid* grdBom_ = nullptr;
  std::unique_ptr<goods::ModelLineGrid> bomLines_;
  QString searchKey_;
  bool searchIsDate_ = false;
};

// The catalogue over the main window: the shared instance (modeless), set up
// by the goods command with its rights id.
frmGoods* ShowGoodsWindow(int msgID);
// A picker for `caller`, positioned on `current` when given.
frmGoods* ShowGoodsPicker(fields::PickerTarget& caller, const goods::clsMtl* current, bool textBox, bool modal);

}  // namespace catalogue::ui
