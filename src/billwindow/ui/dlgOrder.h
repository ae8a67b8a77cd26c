#pragma once
// The bill window: the header built from the bill kind's header fields, the
// line grid, the toolbar and the keys. It asks the user and hands every
// decision to BillEditor; pickers hand their choice back through the
// PickerTarget methods.
//
// Each marked section below names the file that holds its members; the members
// before the first mark are spread by concern: dlgOrder.cpp (set-up, the bill
// shown, the status commands, closing, the openers), dlgOrderLayout.cpp (the
// widgets and their signals), dlgOrderHeader.cpp (the header fields),
// dlgOrderLines.cpp (the line grid, the input row, the pick list, goods taken
// in) and dlgOrderDetails.cpp (the detail grid and the attachments).

#include <functional>
#include <memory>

#include <QHash>
#include <QKeySequence>
#include <QWidget>

#include "billwindow/BarcodeImport.h"
#include "billwindow/BillEditor.h"
#include "billwindow/HeaderEvents.h"
#include "billwindow/RelOrderLines.h"
#include "fields/PickerTarget.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
namespace records::ui {
class PictureListView;
}
class QRadioButton;
class QSplitter;
class QTimer;
class QToolButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace bills {
class HeaderControls;
}
namespace core {
class DbTool;
}
namespace fields {
class ControlItem;
class ControlItems;
class ItemHeaderControls;
}
namespace goods {
class clsMtl;
class LineGrid;
class ModelLineGrid;
}
namespace grid {
class FlexGrid;
class FlexGridModel;
struct GridImportRequest;
}
namespace params {
class AccountSession;
}

namespace billwindow {
class PaymentKinds;
class PickTree;
namespace desk {
class CardPoll;
struct DeskBill;
}
}  // namespace billwindow
namespace rooms {
class clsHotel;
}

namespace billwindow::ui {

// The commands of the window's keys and buttons.
enum class BillCmd : int { OK = 1, Save = 2, Print = 3, Gift = 4, FocusBarcode = 5, FocusAmount = 6, Close = 7,
                           PrintNewLines = 8, Refund = 11, Checkout = 1166 };

class dlgOrder : public QWidget, public fields::PickerTarget {
  Q_OBJECT

 public:
  dlgOrder(params::AccountSession& session, core::DbTool& sysDb, QWidget* parent = nullptr);
  ~dlgOrder() override;

  void Init(bills::OrderPtr order, int listID, int modal, int objID, const QString& message);
  // Consumption mode (the front desk's bills); the front desk prepares and
  // saves them through its ConsumptionMode.
  void InitEx(const rooms::clsHotel& room, int orderType, int modal, int objID, const QString& message) {
    editor_.InitEx(room, orderType, modal, objID, message);
  }
  void SetMsgID(int msgID) { editor_.SetMsgID(msgID); }
  int GetMsgID() const { return editor_.GetMsgID(); }
  void SetSeeMode(int mode) { editor_.SetSeeMode(mode); }
  // 1: bills of the opening list pass through an approval flow.
  void SetNeedAuth(int needAuth) { editor_.SetNeedAuth(needAuth); }
  int mRet() const { return editor_.mRet; }

  // Builds the header controls and shows the bill (a new one when none was given).
  void LoadWindow();
  // One entry for every key, button and pop-up command.
  bool CmdBars_Execute(int id);
  // A key in the line grid (virtual-key code): Insert, or Down on the last
  // line when KeyDownAppend is 1, adds a goods line (a fee line from order
  // type 60 up). True when a line was added.
  bool grdPage_KeyDownEx(int keyCode);
  // A node of the pick list opened (state 0): its entries (placeholder -1,
  // items of the kind's TableGroupEx) or sub-groups (-2, TableGroup) load.
  void grdLeft_AfterCollapse(int row, int state);
  // ">>" (0) takes the pick tree's item into the bill (opening, booking,
  // adding consumption; a double click on the pick list does the same);
  // "<<" (1) makes the pick list's selected entries goods lines when
  // consumption is added.
  void cmdSelect_Click(int index);
  QToolButton* SelectButton(int index) const { return cmdSelect_[index == 0 ? 0 : 1]; }
  // The status commands and the moves between bills, shown afterwards.
  bool ProcAudit(int flag);
  bool ProcExecute(int flag);
  bool ProcReference(int flag);
  bool FindOrder(BillEditor::Move where);
  // Review opinions in the detail grid: 2 adds one, 3 changes the current row's.
  bool ProcAuth(int mode);
  // Hands the bill to its approval flow (the "Auth" button): the maker
  // chooses the flow, an approver opened for approval types the decision.
  // Lists showing the bill reload it and the window closes; false (the
  // window stays) when refused, cancelled or failed.
  bool SaveAuthInfo();
  grid::FlexGrid* DetailGrid() const { return grdDetail_; }
  // The one-row sums under the detail grid.
  grid::FlexGrid* DetailSumGrid() const { return grdDetailSum_; }
  // A key typed into a header control: the discount right on discount
  // fields, and on Enter the field's lookup or figures, then the focus moves
  // on. True when the header took the key (dropped or handled).
  bool CtrlItems_KeyPress(fields::ControlItem* item, int& keyAscii);
  // The entry strip: 0 barcode scanning, 1 the manual input row (goods
  // code, name, unit, amount, price); remembered per bill kind.
  void optInputMode_Click(int index);
  int InputMode() const { return inputMode_; }
  QLineEdit* InputCodeBox() const { return txtCLCode_; }
  QLineEdit* InputNameBox() const { return txtCLName_; }
  QLineEdit* InputAmountBox() const { return txtAmount_; }
  QLineEdit* InputPriceBox() const { return txtPrice_; }
  // Enter in the code box fills the row from the goods (the pick list when
  // no goods carries the code); Enter in the amount box adds the line (with
  // KeyEnter 0, else the price is typed next); Enter in the price box adds it.
  void txtCLCode_Enter();
  void txtAmount_Enter();
  void txtPrice_Enter();
  // The typed goods as a new line; false when no goods carries the code.
  bool InsertMtlByInput();
  // A click on a header control: the "..." button opens the field's picker
  // (its key kept for SetControlText), a combo choice or the hour box
  // applies the value to the bill.
  void CtrlItems_Click(fields::ControlItem* item);
  // An arrow of an up-down control steps its number box by 1.
  void CtrlItems_UpDown(fields::ControlItem* item, bool up);
  // The header totals from the lines; `changedKey` names a typed header value
  // of a fee bill ("totalprice", "yhmoney", "agio"), empty after a change of rows.
  void CalcTotals(const QString& changedKey = {});
  // Header controls and line grid read-only (always in view mode).
  void SetEditLock(bool locked);
  bool EditLocked() const { return locked_; }
  QLabel* FlagLabel() const { return lblFlag_; }
  QLabel* OpenAmountLabel() const { return lblSFK_; }
  // The attachment list and its toolbar (keys Add, Edit, ReName, Delete,
  // Find, Export, Design).
  records::ui::PictureListView* AttachmentList() const { return lstProp_; }
  QToolBar* AttachmentBar() const { return tbrPropEx_; }
  void tbrPropEx_ButtonClick(const QString& key);
  // The stored bill's attachments into the list (none for a new bill).
  void showAttachments();

  BillEditor& editor() { return editor_; }
  grid::FlexGrid* LineGrid() const { return grid_; }
  QAction* Action(const QString& key) const { return actions_.value(key); }
  QLineEdit* CodeBox() const { return txtCode_; }
  QLineEdit* BarcodeBox() const { return txtBarCode_; }
  int HeaderControlCount() const;
  // The header controls bound to the kind's header fields (null without any).
  bills::HeaderControls* Header() const;

  // The picker hand-back: goods lines come into the lines.
  fields::PickAnswer InsertMtl(const goods::clsMtl& line, bool addRow = false) override;
  // Whether the bill takes lines and typing now: not locked by a status, not
  // view-only, and the user's to enter or change.
  bool TakesLines() const;
  // A picked record into the header field the open picker serves (its key
  // set by SetPickKey before the picker opened).
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override;
  void SetPickKey(const QString& key) { pickKey_ = key; }
  QString PickKey() const { return pickKey_; }
  void RefreshLineNumbers() override;

  // ---- toolbars, OK, pop-up menus and line dialogs (dlgOrderCommands.cpp) ----
  // A button of the main toolbar by its key; the button is disabled while
  // its command runs.
  void tbrTop_ButtonClick(const QString& key);
  void tbrTop_ButtonMenuClick(const QString& key);
  // The line toolbar and the related-operation toolbar (keys in any case).
  void tbrProp_ButtonClick(const QString& key);
  void tbrRelOper_ButtonClick(const QString& key);
  // The size columns of the current goods line's size group, in the lines
  // and their sums.
  void showSizeCols();
  // The reference button's drop-down (keys in any case): the bill finder
  // for goods of stock bills, or the related-bill picker on a source kind.
  void tbrRelOper_ButtonMenuClick(const QString& key);
  // Confirms the bill: saved, then the window hides (modal) or closes;
  // front-desk bills print and chain as their options say.
  void ProcOK();
  // Prints the bill through its template: mode 0 preview or print, 1 design
  // the template, 2 export; direct, merge equal codes, new front-desk lines
  // only. True when the template window or the printer was reached.
  bool ProcPrintPreview(int mode, int direct, int merge, int newOnly);
  // The menu of a kind at the cursor (nothing for an empty menu).
  void ShowPopupMenu(int kind);
  QMenu* PopupMenu() const { return popup_; }
  // Checks the partner fields and opens the related-bill picker.
  bool ProcRelOrder(int sourceType);
  // A technician (pending pick "js") or room ("fj") picked for the pending line.
  fields::PickAnswer InsertMtlEx(const QString& code, const QString& text, const QVariant& parameter = {}) override;
  void SetPendingPick(const QString& kind, const goods::clsMtl& line);
  // The related-bill picker's hand-back: picked bills, or lines of one, into
  // the goods lines (open quantities, references kept).
  fields::PickAnswer InsertRelOrderInfo(const grid::FlexGridModel& pickedBills) override;
  fields::PickAnswer InsertMtlByRelOrder(const QString& billCode, int orderType, const QString& goodsCode = {},
                                         qint64 lineId = 0) override;
  // A receipt's or payment's fee lines: a picked bill to settle, or the
  // bills an application's lines name.
  fields::PickAnswer InsertFeeByRelOrder(const QString& billCode, int orderType);
  fields::PickAnswer InsertFeeBySQD(const QString& billCode, int orderType) override;
  // The goods of the current line replaced by the picked goods.
  fields::PickAnswer ReplaceMtl(const goods::clsMtl& line) override;
  // Enter in the barcode box: batches, or scanned goods lines with their
  // quantities; the totals follow whatever was taken.
  void InsertMtlByCode();
  QComboBox* SeparatorBox() const { return cmbSep_; }
  // The templates of the bill type (OrderDftRpt); the chosen one prints.
  QComboBox* TemplateBox() const { return cmbRpt_; }
  // The pick tree beside the lines: the top groups (ParentID 0) of the group
  // table, their items (itemTable) loaded as a group opens; the window's line
  // kind decides what a double click adds (1 goods and services, 3 rooms).
  void LoadPickTree(const QString& groupTable, const QString& itemTable, int lineKind, const QString& tileWord);
  QTreeWidget* PickTreeWidget() const { return treeNavigate_; }
  // Adds the selected item of the pick tree (double click, ">>").
  void treeNavigate_DblClick();
  // The chain flag (JZ, or the front desk's follow-on box), print after
  // confirming, print straight to the printer, merge equal codes.
  int mlngRelOper = 0;
  int mlngPrintOrder = 0;
  QCheckBox* chkPrintDirect() const { return chkPrintDirect_; }
  QCheckBox* chkMergeCode() const { return chkMergeCode_; }
  // Prints the size matrix of a goods bill (its lines with their sizes).
  QCheckBox* chkPrintSize() const { return chkPrintSize_; }
  QToolBar* RelOperBar() const { return tbrRelOper_; }

  // ---- line-grid aids and header pickers (dlgOrderGrid.cpp) ----
  // A press in the line grid (button 1 left, x in twips): an unsaved goods
  // line's price and goods-code cells draw their button; a press on it opens
  // the price dialog or the goods-code picker.
  void grdPage_BeforeMouseDown(int button, double x);
  // A typed cell left: checked and written into its line (or refused, the
  // cell staying in edit mode); the totals follow an accepted edit.
  void grdPage_ValidateEdit(int row, int col, bool& cancel);
  // The tip over a remark (its text) or a goods name (its stock).
  void grdPage_AfterSelChange();
  // Date columns open the date picker instead of the cell editor; voucher
  // subject and memo cells get their button.
  void grdPage_StartEdit(int row, int col, bool& cancel);
  // The subject and memo pickers of voucher lines.
  void grdPage_CellButtonClick(int row, int col);
  QLabel* TipLabel() const { return lblTip_; }
  QDateEdit* DatePicker() const { return dtPick_; }
  // The picker's date into its cell; keys 27 (Esc: the old text back) and 13.
  void dtPick_Change();
  void dtPick_Key(int key);
  // The "..." of a header field: its picker or value dictionary.
  void headerButton_Click(fields::ControlItem* item);
  // The input row's "...": the goods catalogue picks its goods (SetMtl).
  void cmdBrow_Click();
  // Picked goods into the header goods fields (or the manual input row).
  fields::PickAnswer SetMtl(goods::clsMtl& line) override;
  // Enter in the header quantity of a production-type bill: every line's
  // quantity follows its ratio, an assembly's price is the total per piece,
  // the bill of material is laid out again for the new quantity.
  void headerQuantity_Enter(const core::Decimal& quantity);
  // Enter in the header goods code: the goods (the pick list when no goods
  // has the code) into the header goods fields, its bill of material as the lines.
  void headerGoods_Enter(const QString& code);
  std::shared_ptr<goods::clsMtl> HeaderGoods() const { return headerGoods_; }
  // The price dialog on the line of a row; true when the line took its figures.
  bool ProcEditPrice(int row);
  // The goods-code picker on a row's code cell; true when the row changed.
  bool pickCellGoods(int row);

  // ---- barcode lists and anti-counterfeit codes (dlgOrderScan.cpp) ----
  // Opens the import dialog on the lines for a list of barcodes; its import
  // hands the chosen rows to GridImpMtlByBarCode.
  void ProcImpBarCodeList();
  // One line per accepted barcode of the source grid's selected rows (the
  // column mapped to BarCode), the progress shown row by row; the refusals
  // go to a result file in the log folder, opened when there are any; the
  // summary is shown.
  BarcodeImportResult GridImpMtlByBarCode(const grid::FlexGridModel& source);
  // The import dialog's request for rows into this bill's lines.
  grid::GridImportRequest linesImportRequest();
  // Goods lines may be imported into the bill shown now.
  bool linesImportable() const;
  // "带防伪码混合输入": scans are goods barcodes or box codes (kept per bill kind).
  QCheckBox* chkBarCodeMode() const { return chkBarCodeMode_; }

  // ---- option boxes, bill date and the window's stored choices (dlgOrderOptions.cpp) ----
  // The bill date picker: a new bill takes its date (and a code of that
  // date); a stored bill keeps its date. The header's own date field, when
  // the kind has one, serves instead.
  QDateTimeEdit* BillDatePicker() const;
  void dtpDate_Change();
  // "辅助输入": the entry strip (barcode box or manual input row) shown.
  QCheckBox* chkShowFZInPut() const { return chkShowFZInPut_; }
  QWidget* EntryStrip() const { return entryStrip_; }
  // Consumption options: go on to the next operation (or print after a
  // checkout), print after confirming.
  QCheckBox* chkRelOper() const { return chkRelOper_; }
  QCheckBox* chkPrintOrder() const { return chkPrintOrder_; }
  QCheckBox* chkShowCode() const { return chkShowCode_; }
  QCheckBox* chkPrintGroup() const { return chkPrintGroup_; }

  // ---- consumption mode (dlgOrderDesk.cpp) ----
  // The tiles of the bill beside the lines (layout RelGridType of the kind).
  grid::FlexGrid* LeftGrid() const { return grdLeft_; }
  // The payment-kind boxes of a checkout: 0 签单, 1 挂账, 2 免费, 3 退单,
  // 4 退押金, 5 开发票; a click runs chkFkType_Click.
  QCheckBox* FkTypeBox(int index) const;
  void chkFkType_Click(int index);
  // The on-account amount box (shown while 挂账 is ticked); keys pass its filter.
  QLineEdit* GZMoneyBox() const { return txtGZMoney_; }
  void txtGZMoney_Change();
  // A key typed into the tendered amount or the vouchers: the change follows.
  void paidAmount_Change(fields::ControlItem* item);
  // The sign-for frame: user, password and amount; OK takes the amount once
  // the user's password is verified, the close button drops the frame.
  QWidget* SignForFrame() const { return frameQD_; }
  QLineEdit* SignForUserBox() const { return txtUser_; }
  QLineEdit* SignForPasswordBox() const { return txtPwd_; }
  QLineEdit* SignForAmountBox() const { return txtQDMoney_; }
  bool cmdSignForOK_Click();
  void cmdSignForExit_Click();
  // The card reader's poll while a checkout is open (every second).
  QTimer* CardTimer() const { return tmrCard_; }
  void ReadICCard();
  // The member with that card or code into the bill (the working record of a
  // front-desk bill, else the header) with the member's discount on the
  // lines; false (with the warning) when no member carries it.
  bool UpdateByCustomerCode(const QString& code);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  fields::PickAnswer takeFees(const RelOrderTake& t);
  void buildOptionBoxes(QWidget* top, QWidget* options);
  void applyWindowOptions();
  void saveWindowOptions();
  void restorePanes();
  void showDetailGrid();
  void holdLinesUnderAids();
  void savePanes();
  QDateTimeEdit* dtpDate_ = nullptr;
  QWidget* entryStrip_ = nullptr;
  QWidget* selectPane_ = nullptr;
  QToolButton* cmdSelect_[2] = {nullptr, nullptr};
  QCheckBox* chkShowFZInPut_ = nullptr;
  QCheckBox* chkGCLInPutType_ = nullptr;
  QCheckBox* chkShowCode_ = nullptr;
  QCheckBox* chkPrintGroup_ = nullptr;
  QCheckBox* chkBCard_ = nullptr;
  QCheckBox* chkRelOper_ = nullptr;
  QCheckBox* chkPrintOrder_ = nullptr;
  void buildLineAids();
  int businessType();
  bool pickFieldValue(fields::ControlItem* item, bool checkRight);
  QCheckBox* chkBarCodeMode_ = nullptr;
  bool insertMtlByAntiCode(const QString& code);
  void buildScanOptions();
  void ensureAntiColumns();
  void loadScanOptions();
  bool lineEditAccepted_ = false;
  QLabel* lblTip_ = nullptr;
  QDateEdit* dtPick_ = nullptr;
  int pickRow_ = -1;
  int pickCol_ = -1;
  bool pickForInputRow_ = false;
  std::shared_ptr<goods::clsMtl> headerGoods_;
  billwindow::HeaderKeyContext headerContext();
  void buildDeskPanel(QWidget* top, QWidget* options);
  void InitDispEx();
  // The consumption mode's options, status and tip, toolbar captions, and
  // the moves of its tile list (">>" in, "<<" out).
  void setDeskOptions(int op, const desk::DeskBill& bill);
  // The line buttons of adding consumption and of the quick bill.
  void addConsumptionButtons(int op);
  void showDeskState();
  void showDeskClock();
  void fitHeaderHeight();
  void showOfferedTiles(const desk::DeskBill& bill);
  void deskSelect_Click(int index);
  bool deskMovesShown_ = false;
  void grdLeft_AfterEdit(int row, int col);
  // A checkout of merged bills: the list holds the main bill with the merged
  // ones under it, and the current row chooses whose lines show.
  bool pickBills_ = false;
  void outlineCheckoutBills();
  void grdLeft_AfterRowColChange(int oldRow, int newRow);
  void showRoom();
  void keepPayMode();
  void focusTendered();
  // Adds a tile picked in the tree to the tile list of an opening or booking.
  void addDeskTile(const QString& code);
  bool readRoomHeader(rooms::clsHotel& work);
  void syncFkTypeBoxes();
  void buildLineGrid();
  void syncSumColumns();
  void buildHeader();
  void showOrder();
  void showMainLine();
  std::shared_ptr<goods::clsMtl> readMainLine();
  void showDetails();
  void showDetailMenu();
  void applyToolbar();
  void applyRelOrderButton();
  void loadOperMenu();
  void openGridSettings(int id);
  bool readHeader(bills::clsOrder& order);
  // Lines came from a file: the next save recomputes the totals first.
  bool totalsStale_ = false;
  void addCommand(const QString& key, const QString& text, int cmd, const QList<QKeySequence>& keys = {});
  void buildCommandBars(QWidget* linesPane);
  bool runLineCommand(int id);
  bool runStockTake(int id);
  goods::LineGrid* lineGrid() const;
  QMenu* popup_ = nullptr;
  QToolBar* tbrRelOper_ = nullptr;
  QCheckBox* chkPrintDirect_ = nullptr;
  QCheckBox* chkMergeCode_ = nullptr;
  QCheckBox* chkPrintSize_ = nullptr;
  QComboBox* cmbSep_ = nullptr;
  QComboBox* cmbRpt_ = nullptr;
  void loadTemplateBox();
  QTreeWidget* treeNavigate_ = nullptr;
  std::unique_ptr<PickTree> pickTree_;
  int pickLineKind_ = 1;
  QString tileWord_;
  QString positionCode_;  // storage position of batch scanning
  int businessType_ = -1;
  QString pendingKind_;
  QString pickKey_;
  int inputMode_ = 0;
  QRadioButton* optInputMode_[2] = {nullptr, nullptr};
  QWidget* frameInput_[2] = {nullptr, nullptr};
  QLineEdit* txtCLCode_ = nullptr;
  QLineEdit* txtCLName_ = nullptr;
  QComboBox* cmbUnit_ = nullptr;
  QLineEdit* txtAmount_ = nullptr;
  QLineEdit* txtPrice_ = nullptr;
  std::shared_ptr<goods::clsMtl> lookupInputGoods(int businessType);
  std::shared_ptr<goods::clsMtl> pendingLine_;

  params::AccountSession& session_;
  core::DbTool& sysDb_;
  BillEditor editor_;
  QToolBar* bar_ = nullptr;
  QHash<QString, QAction*> actions_;
  QSplitter* split_ = nullptr;
  QSplitter* elcLines_ = nullptr;  // pick list, tree, >>/<<, lines, details
  bool panesRestored_ = false;
  QWidget* header_ = nullptr;
  QWidget* fields_ = nullptr;
  QLineEdit* txtCode_ = nullptr;
  QLineEdit* txtBarCode_ = nullptr;
  QLabel* lblFlag_ = nullptr;
  QLabel* lblSFK_ = nullptr;
  // The bottom strip (frameStatus): maker and date, auditor and audit date.
  QWidget* frameStatus_ = nullptr;
  QLineEdit* txtBillMan_ = nullptr;
  QLineEdit* txtBillDate_ = nullptr;
  QLineEdit* txtAuthMan_ = nullptr;
  QLineEdit* txtAuthDate_ = nullptr;
  void showStatusStrip();
  // A box of the top row is as wide as its value, so the row never cuts it.
  static void fitToText(QLineEdit* box);
  QLabel* lblFlagF_ = nullptr;
  bool locked_ = false;
  grid::FlexGrid* grid_ = nullptr;
  grid::FlexGrid* grdSum_ = nullptr;
  grid::FlexGrid* grdDetail_ = nullptr;
  grid::FlexGrid* grdDetailSum_ = nullptr;
  void refreshDetailSums();
  records::ui::PictureListView* lstProp_ = nullptr;
  QToolBar* tbrPropEx_ = nullptr;
  std::unique_ptr<goods::ModelLineGrid> detail_;
  std::unique_ptr<goods::ModelLineGrid> lines_;
  fields::ControlItems* controls_ = nullptr;
  std::unique_ptr<fields::ItemHeaderControls> headerControls_;
  bool loaded_ = false;
  grid::FlexGrid* grdLeft_ = nullptr;
  std::unique_ptr<goods::ModelLineGrid> left_;
  QWidget* frameFkType_ = nullptr;
  QList<QCheckBox*> chkFkType_;
  QWidget* frameGZ_ = nullptr;
  QWidget* frameQD_ = nullptr;
  QLineEdit* txtUser_ = nullptr;
  QLineEdit* txtPwd_ = nullptr;
  QLineEdit* txtQDMoney_ = nullptr;
  QLineEdit* txtGZMoney_ = nullptr;
  std::unique_ptr<PaymentKinds> payment_;
  QTimer* tmrCard_ = nullptr;
  std::unique_ptr<desk::CardPoll> cardPoll_;

 public:
  std::shared_ptr<params::AccountSession> keepSession;
};

// The list a pick-tree item opens over the window: "js" the idle
// technicians, "fj" the free rooms. The choice comes back through the
// window's InsertMtlEx. Installed at start-up; until then the tree says the
// list is not available.
using PickListOpener = std::function<void(dlgOrder& window, const QString& kind)>;
void SetPickListOpener(PickListOpener opener);

// A new bill window of the kind (OrderList id), modeless over the main window.
// The window keeps the session for as long as it is open.
dlgOrder* ShowOrderDlg(const std::shared_ptr<params::AccountSession>& session, core::DbTool& sysDb, int listID,
                       int msgID);
// A window on a given bill (stored or prepared), in the given see mode
// (0 normal, 1 read-only, 2 find).
dlgOrder* ShowBillWindow(const std::shared_ptr<params::AccountSession>& session, core::DbTool& sysDb,
                         const bills::clsOrder& order, int listID, bool modal, int msgID, int seeMode = 0);

}  // namespace billwindow::ui
