#pragma once
// The document list window of one module: the group tree on the left, the
// search bar, the paged record grid with its page bar. Everything it shows
// comes from the list core (configuration, statements, searches, pages);
// the window asks the user and calls it. The same class serves the MDI
// window ("frmDocument") and the modal picker build ("dlgCustomer").

#include <QPoint>
#include <QWidget>

#include "dictionaries/IndexTree.h"
#include "doclist/ListConfig.h"
#include "doclist/ListMenus.h"
#include "doclist/ListPages.h"
#include "doclist/ListSearch.h"
#include "doclist/Picking.h"
#include "doclist/PropTabs.h"
#include "fields/PickerTarget.h"
#include "fields/SearchCondition.h"
#include "params/AccountSession.h"
#include "recordeditor/RecordRead.h"
#include "shell/WinCmdTarget.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class QTextEdit;
class QDateEdit;
class QLabel;
class QMdiSubWindow;
class QMenu;
class QLineEdit;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace grid {
class FlexGrid;
}
namespace dictionaries::ui {
class IndexTreeView;
}
namespace fields {
class ControlItem;
class ControlItems;
}
namespace records {
struct AddEditRequest;
}
namespace recordeditor {
class RecordWriter;
}
namespace records::ui {
class GalleryView;
class PictureListView;
}
namespace goods {
class clsMtl;
}

namespace doclist {

struct ListModuleCall;

class frmDocument : public QWidget, public shell::DocumentWindow, public fields::PickerTarget {
  Q_OBJECT
 public:
  // The list's layouts, tab pages, record types and templates come from the
  // system database `systemDb`; what needs it does nothing without one.
  frmDocument(params::AccountSessionPtr session, core::DbTool* systemDb, ListConfig config, QWidget* parent = nullptr);
  // On the program's system database.
  frmDocument(params::AccountSessionPtr session, ListConfig config, QWidget* parent = nullptr);
  ~frmDocument() override;

  // The command ids the window serves itself (the main window passes them on).
  static bool Serves(int id);

  // shell::DocumentWindow
  void WinCmdMsg(int id, const QString& wParam, const QString& lParam) override;
  int SoftID() const override { return config_.softID; }
  int GetMsgID() const override { return config_.msgID; }
  int GetAuthState() const override { return config_.authState; }

  int GetGridTye() const { return config_.gridType; }
  QString GetTableGroup() const { return config_.tableGroup; }
  QString GetTableName() const { return config_.tableName; }
  const ListConfig& Config() const { return config_; }

  // Loads the list: `cond` (pieces beginning with " and "; empty = the
  // selected group, else all records), newest `top` rows when above 0.
  // False when the load failed; the user is told.
  bool LoadMainGrid(const fields::SqlCondition& cond, int top = 0);
  // The search bar's condition.
  fields::SqlCondition GetSqlContent() const;
  // Page buttons by key: "First", "Pre", "Next", "Last".
  void PageButton(const QString& key);
  // Selects the group of that id in the group tree (0 = the root) and loads it.
  void SelectGroup(qint64 id);

  // The display text of the current row's record (one line per column of
  // the list's layout); empty on a header row or for a record gone.
  QString GetDetailInfo() const;
  // E-mail to the chosen rows (1) or to the records of the selected group
  // and the groups below it (0): "mailto:" with the addresses joined by ";".
  void SendEmail(int mode);
  // Asset scrapping: the current asset in the scrapping form (the delete
  // right), and, once the form is saved, its copy in Equip_BF.
  void ProcEquipScrap();
  // After the bill window saved a bill of the current record: the property
  // grid's row of the bill (a new row for a new bill), the partner totals
  // and the current record's row.
  void LoadOrderToGridByRow(const QString& billCode);
  // The sum row under the record grid ("显示汇总").
  grid::FlexGrid* SumGrid() const { return grdSum_; }
  // The report templates of the list's record type.
  QComboBox* ReportFiles() const { return cmbFile_; }
  QString ReportFileName() const { return rptFileName_; }

  // Pickers opened from the list hand their choice back here: a project
  // chosen for the project field (or 历史工程) lists the project's assets,
  // a department goes into the record form's field; a goods line picked into
  // a goods tab becomes a row of it.
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override;
  fields::PickAnswer InsertMtl(const goods::clsMtl& line, bool addRow = false) override;
  // The picture tab's browse pages (0 thumbnails, 1 gallery, 2 grid) and its
  // picture groups.
  QTabBar* PicturePageBar() const { return tabPropPic_; }
  QTabBar* PictureGroupBar() const { return tabLstPic_; }
  QLabel* StockTip() const { return lblTip_; }

  // The window a picker hands its choice to (set before the window shows).
  void SetCaller(fields::PickerTargetRef caller) { caller_ = std::move(caller); }
  // The system database the list was built on.
  core::DbTool* SystemDb() const { return sys_; }
  // Hands the chosen rows (0) or the chosen group (1) to the caller; a
  // single pick asks the window around the list to close.
  void ProcSelInsert(int operation);
  // The id of the group selected in the group tree (0 = the root or none).
  qint64 CurrentGroupId() const;
  // The entry-form type of the selected group (mode 0) or of the group and
  // its sub-groups (mode 1; from the root every group), chosen in the
  // designer's group mode; needs operation 1 of 1073 and of 1249.
  void SetGroupGridType(int mode);

  // The context menu of that kind, its items wired to the command dispatch
  // (the caller owns it); ShowPopupMenu shows it at the mouse.
  QMenu* BuildPopupMenu(ListMenuKind kind);
  void ShowPopupMenu(ListMenuKind kind);
  // Reports the card of the current row's member lost (true) or found,
  // after its password; the cell changes once the write went through.
  void ProcCardState(bool lost);
  // The record editor on the list's type: operation 2 adds in the selected
  // group (as a child of the current record with `child`), 8 copies the
  // current row's record, 3 modifies it; the list's right is asked first
  // (1133 when the list has none). The editor puts the saved record into
  // the list (a new row under the current one).
  void ObjectAddDelEx(int oper, bool child = false);
  // A blank record of the list's table under the current row (Insert, or
  // Down on the last row): the add right, in the selected group.
  void ObjectAddDel();
  // A double click on the record grid: a picker picks, a list opens the
  // current record (or its bill) to modify, an approval list to approve.
  void OpenCurrentRecord(const QString& columnKey = QString(), bool outsideColumns = false);
  // The advanced query dialog over the list's search fields; its
  // condition reloads the list. False when cancelled or the load failed.
  bool ProcAdvSearch(int type = 0);
  // The top toolbars' buttons and drop-down items, by key.
  void ButtonClick(const QString& key);
  void ButtonMenuClick(const QString& key);
  // The top toolbar `index` (0 to 3); the band holding them.
  QToolBar* TopToolbar(int index) const { return index >= 0 && index < tbrTop_.size() ? tbrTop_[index] : nullptr; }
  QWidget* TopBand() const { return frameTop_; }

  grid::FlexGrid* GetActiveGrid() const { return grdPage_; }
  QString PageInfo() const;
  const ListPages& Pages() const { return pages_; }
  QComboBox* SearchField() const { return cmbField_; }
  QComboBox* SearchValue() const { return cmbValue_; }

  // Property tabs of the current record. InitTabProp builds both tab rows
  // and loads the remembered tab; InitTabPropEx rebuilds the second row
  // (the first-row set `objID`, or all of the module's tabs for 0).
  void InitTabProp();
  void InitTabPropEx(int objID = 0);
  // The second row's tabs; empty when the module has none.
  const QList<clsProp>& PropTabs() const { return colProp_; }
  int CurPropPage() const { return curPropPage_; }
  QTabBar* PropTabBar() const { return tabPropEx_; }
  QTabBar* PropTabBarM() const { return tabPropM_; }
  // The page the property area shows (a tab's kind).
  int PropPageIndex() const;
  grid::FlexGrid* PropGrid() const { return grdProp_; }
  QString DetailText() const;
  QString RemarkText() const;
  // The second-row tab the user switched to.
  void SelectPropTab(int position);
  // The record action of the current tab (2 add, 3 edit, 4 delete), by the
  // tab's kind: the record form or the remark saved, rows added, changed or
  // deleted through the record editor, bills through the bill window,
  // pictures through the picture list. Asks the tab's right first.
  void ProcProp(int oper);
  // Copies the chosen rows of the property grid to every other chosen
  // record of the list (the add right of the tab; one transaction).
  void PropPropCopy();
  // The record form of a form tab: built once, when a form tab first shows
  // (nullptr before); filled from the current record, saved by ProcProp.
  fields::ControlItems* RecordForm() const { return ctrlItems_; }
  // The picture tab's thumbnails (files kept in folders).
  // The property toolbar's Find menu by item key: "FindHttp" browses a
  // file tab as a web page (1), "FindGrid" as a grid (2), where files on a
  // server are edited and deleted; the choice is remembered.
  void PropFindMenu(const QString& key);
  records::ui::PictureListView* PictureList() const { return lstProp_; }
  grid::FlexGrid* PictureGrid() const { return grdPropPic_; }
  // Records dropped on a group of the group tree: moved there together
  // (edit right, data scope, one transaction) and the group shown; a
  // refusal is shown and nothing moves.
  bool DropOnGroup(const QList<qint64>& ids, qint64 group);
  // The navigation tree (dictionary values the list filters by) and its
  // "导航自动组合分组查询" box.
  QTreeWidget* NavigationTree() const { return treeNavigate_; }
  QCheckBox* SqlUnionBox() const { return chkSqlUnion_; }
  void LoadNavigate();
  // A click on the navigation node with that text ("" = the first list node).
  bool ClickNavigation(const QString& text);

 Q_SIGNALS:
  // A single pick went out: the picker closes.
  void pickDone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildUi();
  void loadGroupTree();
  // The group chosen last time and the first load that goes with it.
  void restoreGroup();
  void loadSearchFields();
  void onSearchFieldChosen(int index);
  void onGroupClicked(dictionaries::Node* node);
  void showPage(const core::RecordsetPtr& page);
  void clearPropArea();
  QList<qint64> subtreeIds(const dictionaries::Node* node) const;
  PickInput pickInput() const;
  void runMenuCommand(int id, const QString& caption);
  void openGridSettings(grid::FlexGrid* grid, int gridType, int sortMode, bool modal);
  void groupCommand(int id);
  void toggleProperties();
  void exportProp(bool contacts);
  void viewAttachment();
  void openRecordOfType(int oper, int recordType, const QString& table, int msgID, bool current);
  // The record editor's request for a record of the list's own type: the
  // current row of the list, its group, table and picker flag, under right
  // `msgID` (0: none checked).
  records::AddEditRequest currentRecordRequest(int oper, int msgID);
  void setNavigate();
  void execPlan();
  void restoreSettings();
  void saveSettings();
  // The workspace frame of a list shown in the main window; nullptr elsewhere.
  QMdiSubWindow* mdiFrame() const;
  void saveSettingsOfPanes();
  void saveSettingsOfChoices();
  void loadReportFiles();
  void updateSumRow();
  void refreshCurRecord();
  QWidget* buildPicturePages(QWidget* parent);
  QWidget* buildPhotoPage(QWidget* parent);
  void loadPictures(const clsProp& tab, qint64 owner);
  void loadPicGroups();
  void photoButton(const QString& key);
  // The photo page shows the picture kept in the record's own row.
  void loadPhoto(qint64 id);
  void showStockTip();
  void buildTopToolbars(QWidget* parent);
  void exportGrid(bool oneColumn);
  // 0 records from a workbook or CSV text; 1 / 2 the table group with / without
  // its group table from another account-set file.
  void importRows(int kind);
  void deleteRecords(bool blankNames);
  void openBill(int oper);
  // The bill that a row of the approval work list names (a bill kind's grid
  // type and the header's ID), for the decision (5) or to look at.
  void openBillOfRecordType(int gridType, qint64 id, int oper);
  void closeWindow();
  void buildPropArea(QWidget* parent);
  void loadProp(int position, qint64 id, bool display);
  void loadPropDisp(const clsProp& tab);
  void onPropTabChanged(int index);
  void onPropMTabChanged(int index);
  void leavePropTab();
  void propButton(const QString& key);
  // The property tab's import: rows from a file under the current record.
  void importPropRows(const clsProp& tab);
  void propAddEdit(const clsProp& tab, int oper);
  void propDelete(const clsProp& tab);
  void propPictures(const clsProp& tab, int oper);
  bool saveRecordForm();
  void initDynamicControl(int recordType);
  void formItemValidated(fields::ControlItem* item);
  void reloadCurrentProp();
  // After any change of the current record's tab rows, whichever command
  // made it (add, edit, delete, import, a plan executed, goods picked): the
  // tab shows its rows again and the record's own row the figures that
  // follow them (a top-up's or a deleted top-up's balance).
  void UpdateAfterOrderSave();
  // The writer of the list's records (its record type, under the list's
  // right), and of a property tab's rows.
  recordeditor::RecordWriter recordWriter() const;
  // The remark tab's text into the current record, unless its lock keeps it.
  bool saveRemark();
  recordeditor::RecordWriter tabWriter(const clsProp& tab, int right) const;
  qint64 currentRowId() const;
  // The list as the module hooks see it.
  ListModuleCall moduleCall() const;
  void followCurrentRow();
  void onNavigationClicked(QTreeWidgetItem* item);
  void updateAuthUI();

  params::AccountSessionPtr session_;
  core::DbTool* sys_ = nullptr;
  ListConfig config_;
  fields::PickerTargetRef caller_;
  ListPages pages_;
  QList<qint64> nodeIds_;  // the selected group and its descendants
  QList<SearchColumn> searchFields_;

  QWidget* frameTop_ = nullptr;
  QList<QToolBar*> tbrTop_;
  QSplitter* split_ = nullptr;
  QSplitter* elcLeft_ = nullptr;
  int elcState_ = 1;  // the property area open (1) or collapsed (0)
  bool panesRestored_ = false;
  // Closed: its panes may be gone before the window is.
  bool closed_ = false;
  grid::FlexGrid* grdSum_ = nullptr;
  QComboBox* cmbFile_ = nullptr;
  QString rptFileName_;
  dictionaries::ui::IndexTreeView* treeGroup_ = nullptr;
  QString groupScope_;     // the groups the user may see (a condition on ID)
  qint64 curGroup_ = -1;   // the group shown (0 the root)
  bool groupShown_ = false;
  QComboBox* cmbField_ = nullptr;
  QComboBox* cmbValue_ = nullptr;
  QCheckBox* chkShowSum_ = nullptr;
  QCheckBox* chkShowSelGroup_ = nullptr;
  QDateEdit* dtpStart_ = nullptr;
  QDateEdit* dtpEnd_ = nullptr;
  QWidget* frameDate_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
  QToolBar* tbrPage_ = nullptr;
  QLabel* lblPageInfo_ = nullptr;
  QLineEdit* txtPageSize_ = nullptr;

  // Property area.
  QSplitter* elcRight_ = nullptr;
  QWidget* elcPropEx_ = nullptr;
  QTabBar* tabPropM_ = nullptr;
  QTabBar* tabPropEx_ = nullptr;
  QToolBar* tbrTab_ = nullptr;
  QToolBar* tbrPropEx_ = nullptr;
  QCheckBox* chkShowPropSum_ = nullptr;
  QStackedWidget* tabProp_ = nullptr;
  QWidget* formPage_ = nullptr;
  QWidget* frameProp_ = nullptr;  // the record form's controls
  fields::ControlItems* ctrlItems_ = nullptr;
  int formType_ = 0;  // the record type the record form was built from
  // The record as the form was filled from it: its save is refused when
  // another desk changed the record since.
  recordeditor::RecordRead formRead_;
  QString curField_;  // the form field clicked last
  QStackedWidget* picPages_ = nullptr;
  QTabBar* tabPropPic_ = nullptr;  // 传统模式 | 预览模式 | 列表模式
  QTabBar* tabLstPic_ = nullptr;   // the picture groups
  QWidget* picListPage_ = nullptr;
  records::ui::GalleryView* gallery_ = nullptr;
  qint64 curPicGroup_ = 0;
  QLabel* picPhoto_ = nullptr;
  QString photoPath_;
  QLabel* lblTip_ = nullptr;
  records::ui::PictureListView* lstProp_ = nullptr;
  QPlainTextEdit* txtDetail_ = nullptr;
  QPlainTextEdit* txtDetailEx_ = nullptr;
  QSplitter* elcGrid_ = nullptr;
  grid::FlexGrid* grdProp_ = nullptr;
  grid::FlexGrid* grdPropSum_ = nullptr;
  grid::FlexGrid* grdPropEx_ = nullptr;
  grid::FlexGrid* grdPropPic_ = nullptr;
  QTextEdit* rtfProp_ = nullptr;
  QList<clsProp> colProp_;
  QList<clsProp> colPropM_;
  bool hasTabPropM_ = false;
  int propModule_ = 0;
  int curPropPage_ = 0;
  int curPropType_ = 0;
  qint64 curID_ = 0;
  // True while the window fills its grid itself (a page, a tree); rows
  // that come and go otherwise are records added or removed in place.
  bool fillingGrid_ = false;
  bool propBuilding_ = false;

  // Navigation tree.
  QTreeWidget* treeNavigate_ = nullptr;
  QCheckBox* chkSqlUnion_ = nullptr;
  QString navText_;
  // The grid's first data row is the switch of every row's approval ticks
  // (the approval list, and the view of records not submitted or sent back).
  bool authSwitchRow_ = false;

  // Dragging chosen records onto the group tree.
  QWidget* gridViewport_ = nullptr;
  QPoint dragStart_;
  bool dragArmed_ = false;
};

// A list window configured from a software number (Init) for the main window.
frmDocument* NewDocument(const params::AccountSessionPtr& session, int softID);

}  // namespace doclist
