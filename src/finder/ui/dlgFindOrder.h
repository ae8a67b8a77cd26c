#pragma once
// The order finder ("查找订单"): the bills of one order type in a period,
// narrowed by audit state, bill man, code, unpaid amount, void state; also
// the receivables ("应收管理", 1404) and payables ("应付管理", 1405) lists,
// which turn the amounts marked in the list into receipt and payment
// bills, and the contract review list (1473). A modeless window owned by
// the main window; it closes no other window.

#include <memory>

#include <QDialog>
#include <QString>

#include "core/db/DbTool.h"
#include "finder/OrderSearch.h"
#include "fields/PickerTarget.h"
#include "params/AccountSession.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolBar;

namespace core {
class DbTool;
}
namespace grid {
class FlexGrid;
}
namespace fields {
class ControlItem;
class ControlItems;
}

namespace finder {

class FinderPages;

struct FinderContext {
  core::DbTool* db = nullptr;     // the open account set
  core::DbTool* sysDb = nullptr;  // the system database
  QString userName;
  int softID = 0;  // the edition (22 keeps its customers as members)
  // The logged-in session: attachments are edited through the record
  // editor and opened inside its folders.
  params::AccountSessionPtr session;
};

class dlgFindOrder final : public QDialog, public fields::PickerTarget {
  Q_OBJECT
 public:
  explicit dlgFindOrder(FinderContext context, QWidget* parent = nullptr);
  ~dlgFindOrder() override;

  // The plain finder of an order type (0: the one used last).
  void Init(int lngOrderType);
  void InitAuth();
  // The related-line picker of a bill window: the lines of earlier bills of
  // its kind, handed back one goods line per row.
  void InitEx(fields::PickerTarget* frmP, int lngOrderType);
  void SetMsgID(int lMsgID) { mlngMsgID = lMsgID; }

  // The search (toolbar 查找, Enter in the code box).
  void LoadRsOrderToGrid();
  // The unpaid column of the money lists and their settle flags off.
  void UpdateWSFMoney();
  // The next page of found bills into the list (as the user scrolls to its end).
  void LoadMoreRows();
  // Every found bill into the list (export and printing all take them all).
  void LoadAllRows();
  // Receipts (1404) or payments (other ids) from the marked rows.
  void ProcBuildOrder(int msgId);

  // Template printing of the bills of the list (all of them first with
  // selectAll) through a grouped template: kind 0 previews, 1 designs.
  void PrintOrderList(bool selectAll, int kind);
  // The list of the last search through the kind's template with the period
  // and the operator: view kind 0 previews, 1 designs.
  void ProcPrintPreview(int viewKind);
  // Shows or hides the filter panel (设置过滤条件 / 隐藏过滤条件); a shown
  // panel's filled fields narrow the search.
  void ToggleFilterPanel();
  fields::ControlItems* FilterControls() const { return mCtrlItems_; }
  // Opens the bill of the first selected row (else the current row) in a
  // bill window of its own, in find mode; the finder does not track it.
  void ProcSeeOrder();
  // The commands of the list's pop-up menu: 1 view the bill, 4 grid
  // settings, 5 and 6 generate, 8 attachments, 9 review the item; of the
  // attachment list: 1124 add, 1125 change, 1126 delete, 1127 grid
  // settings, 1131 open the file.
  void WinCmdMsg(int id);
  // The attachments of bill `id` (rows of the header table + "FJ").
  void LoadProp(qint64 id);
  // The attachment list's layout: 517 for order types above 9, else 516.
  static int PropGridTypeOf(int orderType) { return orderType > 9 ? 517 : 516; }
  grid::FlexGrid& Attachments() { return *grdProp_; }
  QWidget* AttachmentPane() const { return frameProp_; }
  qint64 CurrentBillID() const { return mlngID; }
  // A picked record for the field the picker was opened for: the filter
  // panel's field of that name takes its text; a project ("projname") loads
  // its review list.
  fields::PickAnswer SetControlText(const QString& sCode, const QString& sText, qint64 lID) override;
  // Goods picked for the panel's goods field ("clcode") put their code there.
  fields::PickAnswer SetMtl(goods::clsMtl& line) override;
  // The "..." button of a filter panel field: the vendor or customer list,
  // or the goods catalogue, answering into that field.
  void PanelButtonClick(fields::ControlItem* item);
  void ProcAuthItem();
  // The picked rows (command 7, with their quantities) or the current row
  // (double click) to the calling bill window.
  void ProcInsertSelMtl(bool withAmounts = true);
  // Releases the chosen project for settlement.
  void cmdAudid_Click();

  int OrderType() const { return mlngOrderType; }
  int GridType() const { return mlngGridType; }
  grid::FlexGrid& List() { return *grdPage_; }
  grid::FlexGrid& Sums() { return *grdSum_; }
  void SetPeriod(const QDate& start, const QDate& end);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Load();
  void LoadOrderList();
  int GetOrderGridType(int orderType);
  void SelectType(int orderType);
  void SetOrderList();
  // The template list (cmbFile) of the kind listed.
  void LoadTemplateList();
  // The dictionary editor on list `key` (empty: the one used last).
  void OpenDictionaries(const QString& key, bool showNav, bool modal);
  // The receivables or payables list (not the line picker).
  bool MoneyMode() const { return (mlngMsgID == 1404 || mlngMsgID == 1405) && mlngPickMode != 1; }
  void ValidateEdit(int row, int col, bool& cancel);
  void RefreshSums();
  // The lists with a message id show the unpaid column and the sum row.
  bool SumsShown() const { return mlngMsgID != 0 && mlngAuthMode != 1 && mlngPickMode != 1; }
  void UpdateWSFMoney(int fromRow);
  void SaveSettings();
  void ShowPopupMenu(int kind = 0);
  void PageRowChanged(int oldRow, int newRow);
  // The header row of the current bill, read anew for every command.
  core::RecordsetPtr CurrentHeader();
  QString AttachmentTable() const;
  void EditAttachment(bool adding);
  void LoadReviewList();
  void InitDynamicControl();
  void HideFilterPanel();

  FinderContext context_;
  int mlngOrderType = 0;
  QString mstrTableName;
  int mlngGridType = 0;
  int mlngMsgID = 0;
  int mlngAuthMode = 0;
  int mlngPickMode = 0;
  fields::PickerTargetRef mfrmParent;  // null once the bill window is gone
  QString mstrRptFileName;
  QString mstrParentPath;
  QString mstrLastSql;
  bool mbShowSql = false;
  QWidget* frameLine_ = nullptr;
  class QPushButton* cmdSql_ = nullptr;
  fields::ControlItems* mCtrlItems_ = nullptr;
  QVariantList mLastParams;
  bool loaded_ = false;
  bool keepType_ = false;  // opened as the list last used
  QString mstrPickField;
  qint64 mlngHTID = 0;
  QString mstrHTCode;
  QString mstrProjName;
  QString mstrGCType;
  QWidget* frameHT_ = nullptr;
  QComboBox* cmbProject_ = nullptr;
  QLabel* lblGCType_ = nullptr;

  QDateEdit* dtpStart_ = nullptr;
  QDateEdit* dtpEnd_ = nullptr;
  QToolBar* tbrTop_ = nullptr;
  QAction* build_ = nullptr;
  QComboBox* cmbFile_ = nullptr;
  QLabel* lblType_ = nullptr;
  QComboBox* cmbType_ = nullptr;
  QComboBox* cmbAutdit_ = nullptr;
  QComboBox* cmbUserID_ = nullptr;
  QCheckBox* chkShowWSF_ = nullptr;
  QCheckBox* chkShowDel_ = nullptr;
  QLineEdit* txtCode_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
  grid::FlexGrid* grdSum_ = nullptr;
  QWidget* frameProp_ = nullptr;
  grid::FlexGrid* grdProp_ = nullptr;
  qint64 mlngID = 0;
  bool loadingMore_ = false;
  std::unique_ptr<FinderPages> pages_;  // the found bills read so far
};

}  // namespace finder
