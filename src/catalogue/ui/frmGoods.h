#pragma once
// The goods catalogue window: the group tree on the left, the search strip,
// the paged goods list and its page bar on the right, the stock, price and
// bill-of-material tabs below, each grid and the tree with its pop-up menu. Opened by the goods command, or by another window as goods
// picker: picks go back through that window's picker methods. Every
// decision is the logic's (catalogue/); the window shows and asks.

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QWidget>

#include "catalogue/GoodsBom.h"
#include "catalogue/GoodsList.h"
#include "catalogue/GoodsMenus.h"
#include "catalogue/GoodsPicker.h"
#include "core/db/DbTool.h"
#include "goods/clsMtl.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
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
namespace params {
class AccountSession;
using AccountSessionPtr = std::shared_ptr<AccountSession>;
}
namespace records {
enum class EditMode : int;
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
  // The window loads with its bill-of-material page alone.
  void SetSCBOM() { bomOnly_ = true; }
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
  // A new goods record in the selected group through the record editor, or
  // a copy of the current one; the list shows it once saved.
  void ProcAddMtl(bool likeCurrent);
  // The current goods in the record editor: a goods already on bills asks
  // first and needs the audit right; the saved record is carried into the
  // copies of its texts.
  void ProcEditMtl();

  // The pop-up menus: the items of a kind, the menu at the mouse, and the
  // command of an item (from the menu of `kind`).
  QList<GoodsMenuItem> PopupItems(MenuKind kind) const;
  void ShowPopupMenu(MenuKind kind);
  void ProcPopupCmd(int id, MenuKind kind);
  int ShowCodeFlag() const { return showCode_; }
  int ExpandAllFlag() const { return expandAll_; }

  // The current tab's page for the current goods.
  void LoadProp();
  // A button of the bill-of-material toolbar by its key (add, delete, top,
  // up, down, bottom, save, audit).
  void BomButton(const QString& key);
  // A button of the pictures pane by its key (add, edit, rename, delete,
  // find); a double-click on a picture opens it.
  void PictureButton(const QString& key);
  QListWidget* PictureList() const { return lstProp_; }
  // The goods report: preview (0) or designer (1).
  void ProcPrintPreview(int viewType);

  // The main toolbar's tools: rows of a workbook into the selected group
  // (导入), the list into a workbook (导出), new codes for the chosen goods
  // (重编), the dictionary editor (设置); the advanced search (高级查询).
  void ProcImport();
  void ProcExport();
  void ProcReCode();
  void ProcDictionarySettings();
  void ProcAdvSearch();
  // The group scope of the goods groups in the permission window (1034).
  void ProcGroupScope();

  // Dragging goods onto a group: the drag's data for the chosen rows of the
  // list, and a drop on the node keyed `key` (the tree's drop handler).
  QMimeData* DragData() const;
  bool DropOnGroup(const QMimeData* data, const QString& key);

  // The goods exchange file: open it as the window's database, export the
  // window's catalogue into one, import one over the window's catalogue.
  void ProcOpenDBFile();
  void ProcSaveDBFile();
  void ProcImpMtlFile();
  bool ShowsFile() const { return file_ != nullptr; }

  grid::FlexGrid* List() const { return grdPage_; }
  grid::FlexGrid* PriceGrid() const { return grdPrice_; }
  QLabel* AuditLabel() const { return lblFlag_; }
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
  void showEvent(QShowEvent* e) override;

 private:
  void buildUi();
  void buildTools();
  // The window's place, panes, column widths and choices, kept per user.
  void restoreSettings();
  void saveSettings();
  void restorePanes();
  bool eventFilter(QObject* watched, QEvent* event) override;
  // What the user's rights decide: the cost price columns, the BOM page.
  void applyRights();
  void userSwitched();
  void loadTree();
  // The groups the user may see as an id list for the tree loader; empty: all.
  QString scopeText() const;
  void nodeClicked(const QString& key);
  void fillSearchFields();
  void fieldChosen();
  // The Style of the search field's entry-form cell: 0 typed, else a value list.
  int SearchFieldStyle(const QString& key) const;
  void rowChanged(int row);
  void loadStockTab();
  void loadPriceTab();
  void loadBomTab();
  void showAudit();
  void priceEdited(int row, int col, bool& cancel);
  void stockEdited(int row, int col, bool& cancel);
  void bomEdited(int row, int col, bool& cancel);
  // The goods `code` as the component of `row` (quantity 1), after the
  // refusals of a code already listed or the parent's own; false refused.
  bool setComponent(int row, const QString& code, bool typed);
  void bomCellButton(int row, int col);
  // Tells and answers true when the bill of material may not change so.
  bool bomRefused(BomChange change);
  void bomAdd();
  void bomDelete();
  void bomMove(const QString& word);
  void bomSave();
  void bomAudit();
  void bomExport();
  void bomImport();
  void propColumns(MenuKind kind);
  void showGridSet(grid::FlexGrid* g, int gridType, int sortMode);
  void defaultPrice();
  void recalcStock();
  void listRepeated(const QString& column);
  void syncLines(bool unit);
  void reloadList();
  QWidget* buildBomPage();
  QWidget* buildPicturePane(QWidget* parent);
  void loadPictures();
  QList<goods::clsMtl> selectedLines() const;
  goods::clsMtl lineOfRow(int row) const;
  void showPage();
  // The session the editor works in: the program's, or one over the opened
  // exchange file; nullptr when none is installed.
  params::AccountSession* session();
  int openEditor(records::EditMode mode);
  void reloadAfterEdit();

  // The window's database: the account set, or an exchange file once opened.
  core::DbTool& db() const { return *dbp_; }
  core::DbTool* dbp_;
  std::shared_ptr<core::DbTool> file_;
  std::unique_ptr<params::AccountSession> fileSession_;
  int mode_ = 0;
  int msgID_ = 0;
  bool textBox_ = false;
  bool loaded_ = false;
  fields::PickerTargetRef caller_;
  goods::clsMtl current_;
  int showCode_ = 1;
  int expandAll_ = 0;
  QList<qint64> scope_;
  ListFilter filter_;
  SqlPiece list_;
  bool haveList_ = false;
  int pageNo_ = 1;
  int pageSize_ = 200;
  qint64 count_ = 0;

  QSplitter* elcMain_ = nullptr;
  QSplitter* elcRight_ = nullptr;
  QSplitter* elcProp_ = nullptr;
  bool bomOnly_ = false;
  bool settingsRestored_ = false;
  bool panesPending_ = false;
  QPoint dragStart_;
  bool dragArmed_ = false;
  core::RecordsetPtr searchRecord_;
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
  QListWidget* lstProp_ = nullptr;
  grid::FlexGrid* grdStock_ = nullptr;
  grid::FlexGrid* grdPrice_ = nullptr;
  grid::FlexGrid* grdBom_ = nullptr;
  std::unique_ptr<goods::ModelLineGrid> bomLines_;
  QToolBar* tbrProp_ = nullptr;
  QAction* auditAction_ = nullptr;
  QLabel* lblFlag_ = nullptr;
  QLineEdit* txtBillMan_ = nullptr;
  QLineEdit* txtBillDate_ = nullptr;
  QLineEdit* txtAuthMan_ = nullptr;
  QLineEdit* txtAuthDate_ = nullptr;
  QString reportName_;     // set by the bill-of-material page
  goods::clsMtl printed_;  // the goods printed last
  QString searchKey_;
  bool searchIsDate_ = false;
};

// The advanced search of the list: the condition a search panel built over
// the goods layout (" and …"), nothing when cancelled. Installed at start-up.
using GoodsAdvancedSearch = std::function<std::optional<SqlPiece>(
    QWidget* owner, int gridType, int msgID, core::RecordsetPtr record, const QString& groupTable)>;
void SetGoodsAdvancedSearch(GoodsAdvancedSearch search);

// The session of the open account set, for the record editor (installed at
// start-up).
using GoodsSessionSource = std::function<params::AccountSessionPtr()>;
void SetGoodsSessionSource(GoodsSessionSource source);

// The catalogue over the main window: the shared instance (modeless), set up
// by the goods command with its rights id.
frmGoods* ShowGoodsWindow(int msgID);
// A picker for `caller`, positioned on `current` when given.
frmGoods* ShowGoodsPicker(fields::PickerTarget& caller, const goods::clsMtl* current, bool textBox, bool modal);

}  // namespace catalogue::ui
