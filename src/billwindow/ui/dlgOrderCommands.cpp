// The bill window's toolbars, the OK command, the line pop-up menus, the
// related-bill check, printing and the line dialogs. The decisions are in
// BillCommands, BillPrint and LineDialogs; this asks the user and runs them.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>

#include "billwindow/BillCommands.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/StockTake.h"
#include "billwindow/BillPrint.h"
#include "billwindow/DiscountRight.h"
#include "billwindow/LineBatch.h"
#include "billwindow/LineCommands.h"
#include "billwindow/PickHandback.h"
#include "billwindow/PickTree.h"
#include "billwindow/RelOrderLines.h"
#include "billwindow/SizeMatrix.h"
#include "billwindow/ScanEntry.h"
#include "billwindow/ui/LineDialogs.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/mdlJxcNextOrder.h"
#include "bills/mdlJxcPrint.h"
#include "catalogue/ui/frmGoods.h"
#include "finder/ui/dlgInput.h"
#include "finder/ui/dlgRelOrder.h"
#include "finder/ui/dlgFindOrder.h"
#include "bills/mdlJxcLookup.h"
#include "reports/mdlRptPrint.h"
#include "core/ChangeHub.h"
#include "shell/DesignerOpener.h"
#include "core/Globals.h"
#include "goods/mdlMtlPriceFile.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "core/mdlReg.h"
#include "goods/mdlMtlLookup.h"
#include "goods/mdlMtlStock.h"
#include "goods/mdlMtlPriceFile.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ItemHeaderControls.h"
#include "fields/ui/mdlControlBuild.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExRunCols.h"
#include "grid/mdlGridExBatch.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "billwindow/DetailGrid.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelOps.h"
#include "frontdesk/BoardOps.h"
#include "rooms/mdlHotelXF.h"
#include "core/SeamRegistry.h"
#include "shell/CommandRegistry.h"
#include "grid/ui/GridExportHook.h"

namespace billwindow::ui {

namespace {
// Holds the function that opens the technician and room lists. It is filled from outside through
// SetPickListOpener, so this window does not depend on the lists' own code. OpenPickList tests
// Installed() before Use().
core::Seam<PickListOpener> gPickListOpener("billwindow", "SetPickListOpener");

// The kind goes to the opener unchanged; the caption is used only in the notice shown when no
// opener is installed. In that case the call simply ends, and the pending line set by the caller
// stays in place.
void OpenPickList(dlgOrder& window, const QString& kind, const QString& caption) {
  if (!gPickListOpener.Installed()) {
    shell::CommandRegistry::ShowFunctionNotAvailable(caption);
    return;
  }
  (*gPickListOpener.Use())(window, kind);
}
}  // namespace

void SetPickListOpener(PickListOpener opener) { gPickListOpener.Install(std::move(opener)); }

namespace {

// Found by object name among the top-level windows, so renaming the main window's object breaks
// it. With no match the result is null, and the dialogs created with it get no parent.
QWidget* MainWindowOf() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain")) return w;
  return nullptr;
}

// Copies the room's values into a plain print record, so the print job does not refer back to the
// room object. The amounts that come from calls, such as YHMoney() and GetZLMoney(), are worked
// out at this moment and do not follow later changes.
bills::PrintRoom PrintRoomOf(rooms::clsHotel& h) {
  bills::PrintRoom r;
  r.Code = h.Code;
  r.BillCode = h.BillCode;
  r.FlagF = h.FlagF;
  r.BeginDate = h.BeginDate;
  r.GZMoney = h.GZMoney;
  r.YJMoney = h.YJMoney;
  r.BKZFMoney = h.BKZFMoney;
  r.DJQMoney = h.DJQMoney;
  r.TotalSumHK = h.TotalSumHK;
  r.TotalPrice = h.TotalPrice;
  r.YHMoney = h.YHMoney();
  r.SSMoney = h.SSMoney();
  r.ZLMoney = h.GetZLMoney();
  r.ChildCodeList = h.GetChildCodeList();
  return r;
}

// Both ends are included: 60 and 2000 are fee bills, 59 and 2001 are not. tbrProp_ButtonClick uses
// this to send the same add and delete buttons to fee lines or goods lines.
bool IsFeeBill(int orderType) { return orderType >= 60 && orderType <= 2000; }
// Application bills: their lines name the bills a payment settles.
constexpr int kApplicationBill = 101;

}  // namespace

// The window keeps ownership, so callers must not delete the pointer. It is null while no lines
// are bound, which is why most handlers here test lines_ first.
goods::LineGrid* dlgOrder::lineGrid() const { return lines_.get(); }

// Builds the widgets and registers the actions in actions_, where later code finds them by key:
// "prop" plus the key for the line bar, "rel" plus the key for the related-operation bar, and the
// bare key for the reference menu's items. The other methods look the keys up as literal text, so
// a renamed key must be changed there too.
void dlgOrder::buildCommandBars(QWidget* linesPane) {
  // The print options beside the print group.
  auto* options = new QHBoxLayout;
  chkPrintDirect_ = new QCheckBox(QStringLiteral("直接到打印机"), linesPane);
  chkPrintDirect_->setObjectName(QStringLiteral("chkPrintDirect"));
  chkMergeCode_ = new QCheckBox(QStringLiteral("编码相同打印合并"), linesPane);
  chkMergeCode_->setObjectName(QStringLiteral("chkMergeCode"));
  chkPrintSize_ = new QCheckBox(QStringLiteral("打印尺码"), linesPane);
  chkPrintSize_->setObjectName(QStringLiteral("chkPrintSize"));
  options->addWidget(new QLabel(QStringLiteral("条码数量分隔符："), linesPane));
  cmbSep_ = new QComboBox(linesPane);
  cmbSep_->setObjectName(QStringLiteral("cmbSep"));
  cmbSep_->addItems({QStringLiteral("Tab键"), QStringLiteral("逗号")});
  // The stored value is the displayed word itself, not an index. It is restored before the signal
  // is connected, so opening the window does not write the setting back.
  cmbSep_->setCurrentText(core::mdlReg::ReadAppSetting(QStringLiteral("BarCodeSep"), QStringLiteral("Tab键")).toString());
  connect(cmbSep_, &QComboBox::currentTextChanged, this,
          [](const QString& t) { core::mdlReg::WriteAppSetting(QStringLiteral("BarCodeSep"), t); });
  options->addWidget(cmbSep_);
  connect(txtBarCode_, &QLineEdit::returnPressed, this, [this] { InsertMtlByCode(); });
  buildScanOptions();
  // Only created here. loadTemplateBox fills it and connects its signal once the bill kind is
  // known, and does so again after the templates were designed.
  cmbRpt_ = new QComboBox(linesPane);
  cmbRpt_->setObjectName(QStringLiteral("cmbRpt"));
  options->addWidget(cmbRpt_);
  options->addWidget(chkShowFZInPut_);
  options->addWidget(chkGCLInPutType_);
  options->addWidget(chkShowCode_);
  options->addWidget(chkPrintDirect_);
  options->addWidget(chkMergeCode_);
  options->addWidget(chkPrintSize_);
  options->addStretch();
  // The line toolbar and the related-operation toolbar above the lines.
  auto* lineBar = new QToolBar(linesPane);
  lineBar->setObjectName(QStringLiteral("tbrProp"));
  const std::pair<const char*, const char*> lineButtons[] = {{"Add", "增加"}, {"Delete", "删除"}, {"Excel", "导出"},
                                                             {"Import", "导入"}};
  for (auto [key, text] : lineButtons) {
    QAction* a = lineBar->addAction(QString::fromUtf8(text));
    // A QString copy goes into the handler, which then owns its key after the loop has moved on.
    const QString k = QLatin1String(key);
    a->setObjectName(QStringLiteral("prop") + k);
    // The prefix keeps the line buttons apart from the main toolbar's keys in the same map, while
    // the handler still receives the bare key. "Add" is stored as "propAdd" but arrives in
    // tbrProp_ButtonClick as "Add".
    actions_.insert(QStringLiteral("prop") + k, a);
    connect(a, &QAction::triggered, this, [this, k] { tbrProp_ButtonClick(k); });
  }
  // The import button's menu: prices from the price file, a list of card numbers.
  auto* importMenu = new QMenu(this);
  // These items are not entered in actions_, so nothing here shows, hides or disables them by key.
  // Their mixed-case keys work because tbrProp_ButtonClick compares in lower case.
  for (auto [key, text] : {std::pair{"ImpPrice", "导入单价"}, std::pair{"ImpBarCode", "导入卡号"}}) {
    QAction* a = importMenu->addAction(QString::fromUtf8(text));
    const QString k = QLatin1String(key);
    a->setObjectName(k);
    connect(a, &QAction::triggered, this, [this, k] { tbrProp_ButtonClick(k); });
  }
  // value() yields null for an unknown key and the result is used at once, so the loop above must
  // have registered "propImport" first. The same holds for "propExcel" and "relrelorder" below.
  actions_.value(QStringLiteral("propImport"))->setMenu(importMenu);
  // The export button's menu: the lines' prices to a price file.
  auto* exportMenu = new QMenu(this);
  QAction* expPrice = exportMenu->addAction(QStringLiteral("导出单价"));
  expPrice->setObjectName(QStringLiteral("ExpPrice"));
  connect(expPrice, &QAction::triggered, this, [this] { tbrProp_ButtonClick(QStringLiteral("ExpPrice")); });
  actions_.value(QStringLiteral("propExcel"))->setMenu(exportMenu);
  tbrRelOper_ = new QToolBar(linesPane);
  tbrRelOper_->setObjectName(QStringLiteral("tbrRelOper"));
  const std::pair<const char*, const char*> relButtons[] = {
      {"relorder", "引用订单  "}, {"Auth", "评审"}, {"sizecols", "尺码显示"}};
  for (auto [key, text] : relButtons) {
    QAction* a = tbrRelOper_->addAction(QString::fromUtf8(text));
    const QString k = QLatin1String(key);
    a->setObjectName(QStringLiteral("rel") + k);
    actions_.insert(QStringLiteral("rel") + k, a);
    connect(a, &QAction::triggered, this, [this, k] { tbrRelOper_ButtonClick(k); });
  }
  // The reference button's drop-down: the source kinds a bill may reference.
  auto* relMenu = new QMenu(this);
  for (auto [key, text] : {std::pair{"preorder", "引用出入库商品"}, std::pair{"relcgjh", "引用采购计划"},
                           std::pair{"relcgsq", "引用采购申请单"}, std::pair{"relxsdd", "引用销售订单"},
                           std::pair{"relfksq", "引用付款申请"}}) {
    QAction* a = relMenu->addAction(QString::fromUtf8(text));
    const QString k = QLatin1String(key);
    a->setObjectName(k);
    // Registered under the bare key because applyRelOrderButton looks up each of the five items by
    // that name to show or hide it for the bill kind, without testing for null.
    actions_.insert(k, a);
    connect(a, &QAction::triggered, this, [this, k] { tbrRelOper_ButtonMenuClick(k); });
  }
  // The doubled name is the "rel" prefix joined to the button's own key "relorder".
  actions_.value(QStringLiteral("relrelorder"))->setMenu(relMenu);
  // The size button stays hidden: sizes are typed through the size entry.
  actions_.value(QStringLiteral("relsizecols"))->setVisible(false);
  options->addWidget(lineBar);
  options->addWidget(tbrRelOper_);
  // The cast is unchecked: the pane must already have a box layout when this method runs.
  static_cast<QBoxLayout*>(linesPane->layout())->addLayout(options);
}

// Fills the template box for the current bill kind and remembers the choice per kind. For kind 12
// the setting is "dlgOrdercmbFile12". It can be called again at any time, as it is after the
// designer closes.
void dlgOrder::loadTemplateBox() {
  const QString setting = QStringLiteral("dlgOrdercmbFile") + QString::number(editor_.OrderType());
  reports::mdlRpt::TemplateList list;
  reports::mdlRpt::LoadDftRptCombo(sysDb_, editor_.OrderType(), editor_.Info().RptFileName, setting, list);
  // Clearing and refilling the box changes its index. On a repeated call the handler from the
  // previous call is still connected and would store those passing values over the user's choice,
  // so signals stay blocked until the method ends.
  const QSignalBlocker block(cmbRpt_);
  cmbRpt_->clear();
  cmbRpt_->addItems(list.names);
  cmbRpt_->setCurrentIndex(list.selected);
  // Drops the handler of an earlier call. Without this each reload would add another one, and an
  // older handler would go on writing to the setting name it captured.
  disconnect(cmbRpt_, nullptr, this, nullptr);
  // What is stored is the position in the list, not the template's name, so the remembered choice
  // depends on the order in which the list is loaded.
  connect(cmbRpt_, &QComboBox::currentIndexChanged, this,
          [setting](int index) { core::mdlReg::WriteAppSetting(setting, index); });
}

// Runs one main toolbar command. The button is disabled for the duration so that a second click
// cannot start the command again while a dialog is open. The guarded pointers matter because some
// commands close the window, and neither it nor the button may be touched afterwards if it is
// gone.
void dlgOrder::tbrTop_ButtonClick(const QString& key) {
  QPointer<QAction> button = actions_.value(key);
  QPointer<dlgOrder> self(this);
  if (button) button->setEnabled(false);
  // The audit button names its next action in the program's words (English ones too).
  const QString auditWord = core::gAuditWord.isEmpty() ? QStringLiteral("审核") : core::gAuditWord;
  // The button's caption is passed along with the key, because the audit button's text is part of
  // what decides the command. A key without a button gives an empty caption.
  const MainCommand c = MainButtonCommand(key, button ? button->text() : QString(), auditWord);
  switch (c.action) {
    case MainAction::NewBill:
      if (editor_.NewOrder(true)) showOrder();
      break;
    case MainAction::Modify:
      // mRet becomes 1 only when the change succeeded, but the bill is shown again in either case,
      // so the window reflects the editor's state after a refusal too.
      if (editor_.ModifyOrder()) editor_.mRet = 1;
      showOrder();
      break;
    case MainAction::Delete:
    case MainAction::Void:
      // Void and delete differ only in the editor call; the bill is redrawn only when that call
      // succeeds.
      if (c.action == MainAction::Void ? editor_.VoidOrder() : editor_.DeleteOrder()) showOrder();
      break;
    case MainAction::Move:
      FindOrder(BillEditor::Move(c.arg));
      break;
    case MainAction::Save:
      if (editor_.ProcSaveOrder()) {
        editor_.mRet = 1;
        showOrder();
      }
      break;
    case MainAction::SaveAdd:
      // The order of the operands matters: a new bill is started only after the save succeeded, so
      // a refused save leaves the current bill and its edits in the window.
      if (editor_.ProcSaveOrder() && editor_.NewOrder()) showOrder();
      break;
    case MainAction::Checkout:
      // Must be set before ProcOK, which passes it to AfterConsumptionOK when deciding whether a
      // further desk window follows.
      mlngRelOper = 1;
      ProcOK();
      break;
    case MainAction::OK:
      ProcOK();
      break;
    case MainAction::Settings: {
      // An empty refusal means the user may open the settings. The permission test is passed as a
      // function, so SettingsRefusal chooses which rights to ask about.
      const QString refusal =
          SettingsRefusal([this](int id, int oper) { return editor_.IsDenied(id, oper); }, session_.user().name);
      if (!refusal.isEmpty()) platform::Warn(refusal);
      else dictionaries::ui::dlgTypeSet::Show(QString(), QStringLiteral("Pub_TypeDetail"), true, false, MainWindowOf());
      break;
    }
    case MainAction::Print: {
      const bills::OrderPtr o = editor_.Order();
      const bool consumption = editor_.ConsumptionModeOn();
      // A checkout's save is its settlement: it prints the window's amounts unsaved.
      const bool mustSave = editor_.Changed() && (consumption || (o && o->CheckFlag == 0)) &&
                            !(consumption && editor_.GetMsgID() == 1166);
      // A changed ordinary bill with CheckFlag 0 is saved without asking, while one with CheckFlag
      // 1 is printed as it stands. In consumption mode changes are saved whatever the flag, except
      // under command 1166. A failed save gives up the print.
      if (mustSave && !editor_.ProcSaveOrder()) break;
      ProcPrintPreview(0, chkPrintDirect_->isChecked() ? 1 : 0, chkMergeCode_->isChecked() ? 1 : 0, 0);
      break;
    }
    case MainAction::Export: {
      const bills::OrderPtr o = editor_.Order();
      const bool checkout = editor_.ConsumptionModeOn() && editor_.GetMsgID() == 1166;
      // Unlike printing, exporting asks before it saves. Both a "no" and a failed save stop the
      // export, so no file is written from unsaved changes here.
      if (o && o->CheckFlag == 0 && editor_.Changed() && !checkout) {
        if (!platform::AskYesNo(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"))) break;
        if (!editor_.ProcSaveOrder()) break;
      }
      ProcPrintPreview(2, 0, 0, 0);
      break;
    }
    case MainAction::Audit:
      ProcAudit(c.arg);
      break;
    case MainAction::Execute:
      ProcExecute(c.arg);
      break;
    case MainAction::Approval:
      SaveAuthInfo();
      break;
    case MainAction::Design: {
      shell::DesignerRequest design;
      design.billKinds = true;
      // In consumption mode the designer works on the order type, otherwise on the list ID. The
      // soft ID below likewise falls back to the program's own when the kind has none, that is,
      // when it is 0.
      design.objID = editor_.ConsumptionModeOn() ? editor_.OrderType() : editor_.ListID();
      design.softID = editor_.ConsumptionModeOn() || editor_.Info().SoftID == 0 ? core::gSoftID : editor_.Info().SoftID;
      design.dftRptTable = QStringLiteral("OrderDftRpt");
      // The designer runs as a dialog, so the window may be gone when it returns; self is tested
      // before any member is touched.
      if (shell::OpenDesigner(this, design).mRet == 1 && self) {
        // The kind's header and templates as designed.
        editor_.ReloadOrderInfo();
        // The old header's controls go first: the new set takes their names.
        for (QWidget* old : fields_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) delete old;
        // The order counts here: the controls are built from the information just reloaded,
        // showOrder then fills them from the bill, and the template box is read last.
        buildHeader();
        showOrder();
        loadTemplateBox();
      }
      break;
    }
    case MainAction::Exit:
      close();
      break;
    default:
      break;
  }
  // The state comes from the toolbar rules and is not simply switched back on, because the command
  // may have changed what is allowed: after a deletion, for instance, the same button may have to
  // stay disabled.
  if (self && button) button->setEnabled(editor_.Toolbar().Enabled(key));
}

// Handles the main toolbar's drop-down items. The follow-up items added by loadOperMenu end here
// as well, each with its own key, and MainMenuCommand turns the key into an action and its
// argument.
void dlgOrder::tbrTop_ButtonMenuClick(const QString& key) {
  const MainCommand c = MainMenuCommand(key);
  switch (c.action) {
    case MainAction::DesignTemplate:
      ProcPrintPreview(1, 0, 0, 0);
      break;
    case MainAction::PrintDirect:
      // Goes straight to the printer whatever the direct-print box says; only the merge box is
      // still read.
      ProcPrintPreview(0, 1, chkMergeCode_->isChecked() ? 1 : 0, 0);
      break;
    case MainAction::StyleImport:
    case MainAction::StyleExport:
      // Import and export share this call; the command's argument carries the direction.
      grid::mdlGridEx::GridDispImpExp(c.arg, grid_, editor_.Info().ChildGridType, editor_.ListID(), 0);
      break;
    case MainAction::Execute:
      ProcExecute(c.arg);
      break;
    case MainAction::Reference:
      ProcReference(c.arg);
      break;
    case MainAction::Opinion:
      ProcAuth(2);
      break;
    case MainAction::BuildNext: {
      const bills::OrderPtr o = editor_.Order();
      if (!o || !lines_) break;
      // A refusal with no reason is passed over silently, and the notes are shown whether or not
      // the next bill was built.
      const goods::Outcome r = bills::mdlJxc::BuildNextOrder(*o, c.arg, *lines_, platform::Today());
      if (!r.ok && !r.reason.isEmpty()) platform::Warn(r.reason);
      for (const QString& note : r.notes) platform::Info(note);
      break;
    }
    default:
      break;
  }
}

// Compares in lower case, so the buttons' "Add" and the related bar's forwarded "add" take the
// same path. The fee test decides which line command runs: on a bill of type 70 "add" becomes
// kAddFee, on type 12 it becomes kAddLine.
void dlgOrder::tbrProp_ButtonClick(const QString& key) {
  const QString k = key.toLower();
  const bool fees = IsFeeBill(editor_.OrderType());
  if (k == QLatin1String("add")) runLineCommand(fees ? cmd::kAddFee : cmd::kAddLine);
  else if (k == QLatin1String("addlike")) runLineCommand(cmd::kRefund);
  else if (k == QLatin1String("delete")) runLineCommand(fees ? cmd::kDeleteFees : cmd::kDeleteLines);
  else if (k == QLatin1String("find")) runLineCommand(editor_.OrderType() < 60 ? cmd::kFindGoods : cmd::kAddFee);
  else if (k == QLatin1String("excel") || k == QLatin1String("export")) {
    grid::GridExportRequest r;
    r.window = this;
    r.grid = grid_->model();
    r.caption = windowTitle();
    r.formName = objectName();
    grid::ExportGrid(r);
  } else if (k == QLatin1String("import")) {
    // Goods lines of a file into the lines; the totals follow them.
    if (!linesImportable()) return;
    grid::GridImportRequest r = linesImportRequest();
    // The import calls back after the rows were taken, and the window may have been closed by
    // then. The callback therefore holds a guarded pointer and reaches every member through it.
    QPointer<dlgOrder> self(this);
    r.linesImported = [self] {
      if (!self) return;
      // Starts after the fixed heading rows. Each line's dependent figures must be brought up to
      // date before CalcTotals adds the lines.
      for (int row = self->lines_->FixedRows(); row < self->lines_->Rows(); ++row)
        goods::mdlMtl::UpdateTailGridByRow(*self->lines_, row);
      self->editor_.SetChanged();
      self->CalcTotals();
      // The next save counts the imported lines again before it reads the header.
      self->totalsStale_ = true;
    };
    grid::ImportRows(r);
  } else if (k == QLatin1String("impbarcode")) {
    ProcImpBarCodeList();
  } else if (k == QLatin1String("impprice") || k == QLatin1String("expprice")) {
    // Prices from a price file into the lines, or the lines' prices out to one.
    if (!lines_) return;
    const bool in = k == QLatin1String("impprice");
    // Only the import is refused on a locked or read-only bill; exporting reads the lines and
    // changes nothing. The direction is passed on as 1 for in and -1 for out.
    if (in && (locked_ || !editor_.Writable())) return;
    goods::mdlMtl::ImpExpPriceFile(*lines_, in ? 1 : -1);
    if (in) {
      editor_.SetChanged();
      CalcTotals();
    }
  }
}

// Line keys are forwarded to tbrProp_ButtonClick so that both bars share one implementation.
// ProcRelOrder(0) means the button itself was pressed and no source kind was chosen from its menu.
void dlgOrder::tbrRelOper_ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("add") || k == QLatin1String("addlike") || k == QLatin1String("delete"))
    tbrProp_ButtonClick(k);
  else if (k == QLatin1String("relorder")) ProcRelOrder(0);
  else if (k == QLatin1String("auth")) ProcAuth(2);
  else if (k == QLatin1String("printnew")) ProcPrintPreview(0, 0, 0, 1);
  else if (k == QLatin1String("sizecols")) showSizeCols();
}

// Names the size columns after the size group of the current line. Without a current data line,
// such as with a heading row selected or an empty grid, nothing changes.
void dlgOrder::showSizeCols() {
  if (!lines_) return;
  const int r = grid_->Row();
  const goods::MtlPtr line = r >= lines_->FixedRows() && r < lines_->Rows() ? lines_->RowMtl(r) : nullptr;
  if (!line) return;
  grid::mdlGridEx::GridUpdateSizeColList(line->SizeGroupID, *grid_->model(), false);
  // The sums stand under the lines' columns by place: they take the new
  // columns and are summed again.
  grdSum_->model()->setCols(grid_->model()->Cols());
  syncSumColumns();
  grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
}

namespace {

// The follow-up bills of the operation drop-down, after its own items.
class OperDropDown final : public bills::OperMenu {
 public:
  // The menu is borrowed, not owned, and must outlive the adapter. The adapter itself is
  // short-lived: loadOperMenu creates it on the stack, and the items it added stay in the menu
  // after it is gone.
  OperDropDown(QMenu* menu, std::function<void(const QString&)> run) : menu_(menu), run_(std::move(run)) {}
  void ClearItems() override {
    // Removes only what this adapter added. Items left by an earlier adapter are unknown to it,
    // and loadOperMenu clears those by their property.
    for (QAction* a : added_) delete a;
    added_.clear();
  }
  void AddItem(const QString& key, const QString& caption) override {
    // The separator is added with the first item, so a bill kind without follow-up bills gets no
    // stray line at the end of the menu.
    if (added_.isEmpty()) {
      added_ << menu_->addSeparator();
      added_.back()->setProperty("followUp", true);
    }
    QAction* a = menu_->addAction(caption);
    // The mark lets a later loadOperMenu recognise the item. The separator carries it too, or
    // separators would pile up with every reload.
    a->setProperty("followUp", true);
    a->setObjectName(key);
    // The function is copied into the handler because the adapter no longer exists when the item
    // is clicked. Using the menu as context ends the connection together with the menu.
    QObject::connect(a, &QAction::triggered, menu_, [run = run_, key] { run(key); });
    added_ << a;
  }
  void SetItemEnabled(const QString& key, bool on) override {
    for (QAction* a : added_)
      if (a->objectName() == key) a->setEnabled(on);
  }
  // Hides the follow-up items only: the drop-down's execute and reference items stay.
  void SetVisible(bool on) override {
    for (QAction* a : added_) a->setVisible(on);
  }

 private:
  QMenu* menu_;
  std::function<void(const QString&)> run_;
  QList<QAction*> added_;
};

}  // namespace

// The command ID selects three things that must agree: the grid, the sums grid under it and the
// grid type its layout is stored by. The pick list has no sums, so null is passed for it.
void dlgOrder::openGridSettings(int id) {
  // The layout of the lines, the pick list or the details, each with the sums under it.
  grid::FlexGrid* g = id == cmd::kPickListSettings ? grdLeft_ : id == cmd::kDetailSettings ? grdDetail_ : grid_;
  grid::FlexGrid* sum = id == cmd::kPickListSettings ? nullptr : id == cmd::kDetailSettings ? grdDetailSum_ : grdSum_;
  const int type = id == cmd::kPickListSettings ? editor_.Info().RelGridType
                   : id == cmd::kDetailSettings ? DetailGridTypeOf(editor_.OrderType())
                                                : editor_.Info().ChildGridType;
  auto* dlg = new grid::dlgGridSet(MainWindowOf());
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->Init(g, type, 0, sum);
  // When the bill window is modal a plainly shown dialog could not be reached behind it, so the
  // settings run modally too. Otherwise they stay open beside the bill and delete themselves when
  // closed.
  if (editor_.Modal()) core::Modal::Exec(*dlg);
  else dlg->show();
}

// Rebuilds the follow-up items for the current bill kind. Without an operation button, or when
// that button has no menu, there is nothing to do.
void dlgOrder::loadOperMenu() {
  QAction* oper = actions_.value(QStringLiteral("Oper"));
  if (!oper || !oper->menu()) return;
  // actions() returns its list by value, so deleting items inside the loop does not disturb the
  // iteration. Only marked items go; the menu's own entries remain.
  for (QAction* a : oper->menu()->actions())
    if (a->property("followUp").toBool()) delete a;
  OperDropDown menu(oper->menu(), [this](const QString& key) { tbrTop_ButtonMenuClick(key); });
  bills::mdlJxc::InitOperMenu(menu, editor_.OrderType());
}

void dlgOrder::tbrRelOper_ButtonMenuClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("preorder")) {
    // The bill finder lists stock bills whose goods this bill takes.
    finder::FinderContext context{&session_.db(), &sysDb_, session_.user().name, session_.softID(), keepSession};
    auto* finder = new finder::dlgFindOrder(context, MainWindowOf());
    finder->setAttribute(Qt::WA_DeleteOnClose);
    // The finder gets this window as the receiver of its picks. It is shown without blocking, so
    // the bill stays usable while goods are chosen.
    finder->InitEx(this, editor_.OrderType());
    finder->show();
    return;
  }
  // A key that stands for no source kind gives a value that is not above 0 and is ignored.
  const int source = RelMenuSourceType(k);
  if (source > 0) ProcRelOrder(source);
}

// Fits the reference button and its drop-down to the bill kind. If the button has not been built
// the method leaves early, which also protects the unchecked item lookups at the end.
void dlgOrder::applyRelOrderButton() {
  QAction* rel = actions_.value(QStringLiteral("relrelorder"));
  if (!rel) return;
  QString caption;
  // The caption is filled by this call, so it has to stay first in the condition. Under command
  // 1164 the button is hidden even when the kind has a caption.
  const bool shown = bills::mdlJxc::GetRelOrderCaption(editor_.OrderType(), caption) && editor_.GetMsgID() != 1164;
  rel->setVisible(shown);
  if (!caption.isEmpty()) rel->setText(caption);
  for (const QString& item : {QStringLiteral("preorder"), QStringLiteral("relcgjh"), QStringLiteral("relcgsq"),
                              QStringLiteral("relxsdd"), QStringLiteral("relfksq")})
    actions_.value(item)->setVisible(RelMenuItemShown(item, editor_.OrderType()));
}

// Confirms the bill in one of two ways. A desk bill is validated, saved, printed if wanted, closed
// and possibly followed by another desk window. Any other bill is saved, announced to open lists,
// redrawn and closed. A failed save leaves the window open in both.
void dlgOrder::ProcOK() {
  // Read at the start because it is still needed for the follow-on, after the window has been
  // hidden or closed.
  const int msgID = editor_.GetMsgID();
  if (editor_.ConsumptionModeOn()) {
    if (controls_ && !fields::mdlControl::IsValidData(*controls_)) return;
    if (!editor_.ProcSaveOrder()) return;
    editor_.mRet = 1;
    const AfterConfirm after = AfterConsumptionOK(msgID, mlngPrintOrder == 1, mlngRelOper == 1);
    // Printing has to come before the window closes: it reads the check boxes, the chosen template
    // and the lines.
    if (after.print) ProcPrintPreview(0, chkPrintDirect_->isChecked() ? 1 : 0, 0, 0);
    // A copy, not the editor's own room, because the follow-on runs after this window was closed
    // and needs the data to outlive it.
    rooms::HotelPtr next = editor_.Room() ? std::make_shared<rooms::clsHotel>(*editor_.Room()) : nullptr;
    // The desk record decides when there is one; otherwise the room's IsHotel flag does. With
    // neither, the answer is false.
    const bool guestRoom = editor_.Desk() ? editor_.Desk()->guestRoom : next && next->IsHotel != 0;
    // A modal window is only hidden, which leaves the object and its mRet in place for the code
    // that opened it.
    if (editor_.Modal()) hide();
    else close();
    // The next step is a desk operation of its own: the board's gate asks
    // its right and the tile's refusals before its window opens.
    if (after.openNext && next)
      frontdesk::RunFollowOn(session_, msgID, *next, guestRoom, frontdesk::DeskBillWindows());
    return;
  }
  if (!editor_.ProcSaveOrder()) return;
  // Lists showing the bill reload it.
  if (const bills::OrderPtr o = editor_.Order()) session_.changes().Publish(core::ChangeKind::Bill, o->Code);
  editor_.mRet = 1;
  showOrder();
  if (editor_.Modal()) hide();
  else close();
}

// Gathers everything a print needs into one job and hands it to PrintBill. The callers show the
// modes: 0 prints, 1 opens the template for design, 2 exports. direct, merge and newOnly are
// switches of 0 or 1. The result tells whether the print ran, while refusals and failures are
// reported here.
bool dlgOrder::ProcPrintPreview(int mode, int direct, int merge, int newOnly) {
  const bills::OrderPtr o = editor_.Order();
  BillPrintJob job;
  job.db = &session_.db();
  job.msgID = editor_.GetMsgID();
  job.consumption = editor_.ConsumptionModeOn();
  // With nothing chosen in the box the bill kind's own template file is used.
  const QString chosen = cmbRpt_->currentText().isEmpty() ? editor_.Info().RptFileName : cmbRpt_->currentText();
  job.templatePath = BillTemplatePath(core::gDftPathRpt, editor_.Info().ParentPath, chosen);
  job.shownPath = core::gDftPathRpt + QLatin1Char('/') + editor_.Info().ParentPath + QLatin1Char('/') + chosen +
                  QStringLiteral(".tab");
  job.flagE = o ? o->FlagE : 0;
  job.settings = {session_.params().PrintOne, session_.params().PrintExec, params::gPrintByType, params::gPrintAfter,
                  params::gPrinterDftNameAfter};
  job.denied = [](int id, int oper) { return params::mdlSystem::IsOperDenied(id, oper); };
  job.deniedMsg = [](int id, int oper) { return params::mdlSystem::IsOperDeniedMsg(id, oper); };
  bills::PrintRequest& d = job.data;
  d.command = job.msgID;
  // At the desk a bill counts as saved once this window has saved it: an
  // untouched checkout has no settlement row yet, and read as saved its
  // receipt came out without card, bill number, amounts and cashier.
  d.saved = !editor_.Changed() && (!job.consumption || editor_.mRet == 1);
  d.roomBill = job.consumption;
  // Both records start out the same. For a checkout the board's room is replaced below by the tile
  // the window was opened with.
  if (rooms::clsHotel* room = editor_.Room()) d.room = d.boardRoom = PrintRoomOf(*room);
  // A checkout prints what it settled: the lines of every bill of the group,
  // found from the record the window was opened with.
  if (desk::DeskBill* bill = editor_.Desk(); bill && job.msgID == 1166) {
    d.boardRoom = PrintRoomOf(bill->tile);
    // Each bill is listed once and tiles without a bill are skipped: tiles with the codes A,
    // empty, A and B give A and B.
    for (const desk::TileLine& t : bill->tiles)
      if (!t.billCode.isEmpty() && !d.billCodes.contains(t.billCode)) d.billCodes << t.billCode;
  }
  // A bare pointer into the job. The local o keeps the bill alive until PrintBill has returned.
  d.order = o.get();
  d.headerTable = editor_.HeaderTable();
  d.orderType = editor_.OrderType();
  d.lineTable = editor_.LineTable();
  // "按照商品类别打印": the lines by goods group.
  d.byGroup = chkPrintGroup_->isChecked() ? 1 : 0;
  if (lines_) {
    const int c = lines_->ColIndex(QStringLiteral("Code"));
    // The column test comes first in the condition, so lines without a "Code" column give an empty
    // list and no cell is read.
    for (int r = lines_->FixedRows(); c >= 0 && r < lines_->Rows(); ++r) d.lineCodes << lines_->TextMatrix(r, c);
  }
  if (o) bills::mdlJxc::BuildRptParm(job.parms, *o, editor_.OrderType(), editor_.LineTable());
  const QString lineTable = editor_.LineTable();
  if (chkPrintSize_->isChecked() && lines_ && o &&
      (lineTable == QLatin1String("JXC_IOCKCJB") || lineTable == QLatin1String("JXC_OrderCJB"))) {
    const QString code = o->Code;
    const int type = editor_.OrderType();
    // The size matrix is read only if PrintBill asks for it. Code and type are captured by value,
    // while the window and its lines are reached through this, so the function must not be kept
    // beyond this call.
    job.sizeMatrixLines = [this, code, type] { return GetSubRsEx(session_.db(), *lines_, code, type); };
  }
  // Lets PrintBill store the room's lines first when it needs to. Rows without a line object are
  // skipped. The answer is false without a room or lines, and also when saving fails, in which
  // case the reason is shown.
  job.saveNewLines = [this]() {
    rooms::clsHotel* room = editor_.Room();
    if (!room || !lines_) return false;
    std::vector<goods::MtlPtr> lines;
    for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r)
      if (auto l = lines_->RowMtl(r)) lines.push_back(l);
    const goods::Outcome saved = rooms::mdlHotel::SaveXFMX(session_, *room, lines);
    if (!saved.ok && !saved.reason.isEmpty()) platform::Warn(saved.reason);
    return saved.ok;
  };
  job.askExportFile = [] {
    platform::FileRequest f;
    f.save = true;
    f.filter = QStringLiteral("Excel 文件|*.xlsx");
    f.defaultSuffix = QStringLiteral("xlsx");
    const QStringList chosen = platform::PromptService::instance().files(f);
    // A cancelled file dialog comes back as an empty name.
    return chosen.isEmpty() ? QString() : chosen.first();
  };
  const BillPrintResult r = PrintBill(job, {mode, direct, merge, newOnly});
  if (!r.refusal.isEmpty()) platform::Warn(r.refusal);
  if (!r.failure.isEmpty()) platform::Error(r.failure);
  if (r.markedExecuted && o) {
    // The bill in memory follows the mark made by the print, so the redrawn window agrees with it
    // without reading the bill again.
    o->FlagE = 1;
    showOrder();
  }
  return r.ran;
}

// Collects the header's current texts, lets CheckRelOrder judge whether a source bill may be
// chosen, then opens the picker. True means that the picker was shown, not that anything was taken
// from it.
bool dlgOrder::ProcRelOrder(int sourceType) {
  QList<RelHeaderField> header;
  if (controls_) {
    // The header controls are counted from 1 to Count() inclusive.
    for (int i = 1; i <= controls_->Count(); ++i) {
      bills::HeaderControl* c = headerControls_ ? headerControls_->Item(i) : nullptr;
      if (c) header << RelHeaderField{c->FieldName(), c->Text(), c->ControlType()};
    }
  }
  const QAction* rel = actions_.value(QStringLiteral("relrelorder"));
  const RelOrderRequest r = CheckRelOrder(editor_.OrderType(), sourceType, header, rel ? rel->text() : QString());
  if (!r.ok) {
    // After a refusal the focus goes to the field that the check names, so the user can fill it in
    // and try again. The field is looked up in lower case.
    platform::Warn(r.message);
    if (bills::HeaderControl* c = headerControls_ && !r.focusField.isEmpty()
                                       ? headerControls_->GetItem(r.focusField.toLower())
                                       : nullptr)
      c->SetFocus();
    return false;
  }
  finder::dlgRelOrder picker({&session_.db(), &sysDb_, session_.user().name}, this);
  picker.Init(r.vendor, r.customer, editor_.OrderType(), editor_.Info().RelGridType, this);
  // Uses the type from the check and not the argument, which is 0 when the button itself was
  // pressed.
  picker.SetRelOrderType(r.sourceType);
  core::Modal::Exec(picker);
  return true;
}

// Takes over each selected bill in turn. NotHandled means this window has no lines of a fitting
// kind; Refused means it has, but a bill was not accepted. The first refused bill ends the run,
// and lines taken from the bills before it stay.
fields::PickAnswer dlgOrder::InsertRelOrderInfo(const grid::FlexGridModel& pickedBills) {
  const LineKind kind = editor_.PropType();
  if (!lines_ || (kind != LineKind::Goods && kind != LineKind::Fees)) return fields::PickAnswer::NotHandled;
  const int codeCol = pickedBills.ColIndex(QStringLiteral("Code"));
  const int typeCol = pickedBills.ColIndex(QStringLiteral("OrderType"));
  // The bill code is indispensable, so a list without that column is refused. A missing type
  // column is tolerated and counts as type 0.
  if (codeCol < 0) return fields::PickAnswer::Refused;
  for (int n = 0; n < pickedBills.SelectedRows(); ++n) {
    const int r = pickedBills.SelectedRow(n);
    if (r < pickedBills.FixedRows()) continue;
    const QString code = pickedBills.TextMatrix(r, codeCol);
    const int type = typeCol < 0 ? 0 : int(core::Decimal::LeadingNumber(pickedBills.TextMatrix(r, typeCol)).toInt64());
    fields::PickAnswer taken = fields::PickAnswer::Done;
    if (editor_.OrderType() < 60) {
      taken = InsertMtlByRelOrder(code, type);
    } else if (type == kApplicationBill) {
      // An application's lines name the bills to settle.
      for (const auto& [relCode, relType] : ApplicationReferences(session_.db(), code))
        if (InsertFeeBySQD(relCode, relType) != fields::PickAnswer::Done) taken = fields::PickAnswer::Refused;
    } else {
      taken = InsertFeeByRelOrder(code, type);
    }
    if (taken != fields::PickAnswer::Done) return fields::PickAnswer::Refused;
  }
  return fields::PickAnswer::Done;
}

// The common ending of both fee methods. Taking nothing is still a success: numbers and totals are
// refreshed, but the bill is marked as changed only if at least one line was added.
fields::PickAnswer dlgOrder::takeFees(const RelOrderTake& t) {
  if (!t.ok) {
    if (!t.message.isEmpty()) platform::Warn(t.message);
    return fields::PickAnswer::Refused;
  }
  if (t.added > 0) editor_.SetChanged();
  RefreshLineNumbers();
  CalcTotals();
  return fields::PickAnswer::Done;
}

// Adds the fee for one source bill. The line kind is tested before TakesLines, so a goods bill
// answers NotHandled without asking whether it may take lines.
fields::PickAnswer dlgOrder::InsertFeeByRelOrder(const QString& billCode, int orderType) {
  if (!lines_ || editor_.PropType() != LineKind::Fees) return fields::PickAnswer::NotHandled;
  if (!TakesLines()) return fields::PickAnswer::Refused;
  return takeFees(TakeRelOrderFee(session_.db(), *lines_, billCode, orderType));
}

// The counterpart of InsertFeeByRelOrder for bills named by an application; it differs only in the
// function that reads the source.
fields::PickAnswer dlgOrder::InsertFeeBySQD(const QString& billCode, int orderType) {
  if (!lines_ || editor_.PropType() != LineKind::Fees) return fields::PickAnswer::NotHandled;
  if (!TakesLines()) return fields::PickAnswer::Refused;
  return takeFees(TakeApplicationFees(session_.db(), *lines_, billCode, orderType));
}

// Puts other goods into the current row instead of adding a line. The row is checked before the
// bill's right to take lines, so the user hears first that there is nothing to replace.
fields::PickAnswer dlgOrder::ReplaceMtl(const goods::clsMtl& line) {
  if (!lines_ || editor_.PropType() != LineKind::Goods) return fields::PickAnswer::NotHandled;
  const int row = grid_->Row();
  if (!lines_->IsDataRow(row)) {
    platform::Warn(QStringLiteral("没有可供替换的行！"));
    return fields::PickAnswer::Refused;
  }
  if (!TakesLines()) return fields::PickAnswer::Refused;
  // Incoming bills price the goods at cost, the others at the sale price.
  goods::MtlPtr copy = line.Clone();
  // With a cost price of 8 and a sale price of 12, a bill whose InOutType is 1 gets 8 and any
  // other gets 12. The price is set on a clone, so the caller's line stays as it was.
  copy->SetOriginPrice(editor_.Info().InOutType == 1 ? copy->CostPrice : copy->SalePrice);
  copy->IsSaved = false;
  goods::mdlMtl::UpdateMtlToGrid(*lines_, copy, row, false);
  editor_.SetChanged();
  return fields::PickAnswer::Done;
}

// Takes goods lines from one source bill. InsertRelOrderInfo calls it with only code and type;
// goodsCode and lineId are passed through to TakeRelOrderLines for callers that supply them.
fields::PickAnswer dlgOrder::InsertMtlByRelOrder(const QString& billCode, int orderType, const QString& goodsCode,
                                                 qint64 lineId) {
  if (!lines_ || editor_.PropType() != LineKind::Goods) return fields::PickAnswer::NotHandled;
  if (!TakesLines()) return fields::PickAnswer::Refused;
  const RelOrderTake t =
      TakeRelOrderLines(session_.db(), *lines_, editor_.LineTable(), billCode, orderType, goodsCode, lineId);
  if (!t.ok) {
    if (!t.message.isEmpty()) platform::Warn(t.message);
    return fields::PickAnswer::Refused;
  }
  // Set as soon as the source was accepted, even if it added no line.
  if (auto o = editor_.Order()) o->HasRelOrder = true;
  if (t.added > 0) editor_.SetChanged();
  RefreshLineNumbers();
  CalcTotals();
  return fields::PickAnswer::Done;
}

void dlgOrder::ShowPopupMenu(int kind) {
  PopupContext ctx;
  ctx.kind = kind;
  ctx.goodsLines = editor_.PropType() == LineKind::Goods;
  ctx.orderType = editor_.OrderType();
  ctx.consumption = editor_.ConsumptionModeOn();
  ctx.bomOffered = false;  // this edition has no bills of materials
  const int row = grid_->Row();
  ctx.hasDataRow = lines_ && row >= lines_->FixedRows() && row < lines_->Rows();
  const goods::MtlPtr line = ctx.hasDataRow ? lines_->RowMtl(row) : nullptr;
  // Points into the line held by the local above, so the context must not be used after this
  // method ends.
  ctx.line = line.get();
  const QList<PopupItem> items = PopupItems(ctx);
  delete popup_;
  // Cleared right after the delete because the method may return without building a new menu, and
  // the member would otherwise point to a deleted one.
  popup_ = nullptr;
  if (items.isEmpty()) return;
  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("Popup"));
  for (const PopupItem& it : items) {
    // The test for an empty menu avoids a separator at the very top when the first entry begins a
    // group.
    if (it.beginGroup && !popup_->isEmpty()) popup_->addSeparator();
    QAction* a = popup_->addAction(it.caption);
    a->setData(it.id);
    a->setEnabled(it.enabled);
    connect(a, &QAction::triggered, this, [this, id = it.id] { CmdBars_Execute(id); });
  }
  // popup() returns at once and the choice arrives later through CmdBars_Execute. That is why the
  // menu is kept in a member and deleted on the next call, not at the end of this one.
  popup_->popup(QCursor::pos());
}

// Carries out one line command for the toolbars and the pop-up menu. The context supplies the
// bill's state and the questions to the user as functions, so the line functions themselves need
// no window. The result is false when the command was refused, cancelled or unknown.
bool dlgOrder::runLineCommand(int id) {
  if (!lines_) return false;
  LineContext ctx;
  ctx.orderType = editor_.OrderType();
  ctx.msgID = editor_.GetMsgID();
  ctx.consumption = editor_.ConsumptionModeOn();
  ctx.locked = locked_;
  // Without a bill the discount factor is 1, which leaves prices as they are.
  ctx.billAgio = editor_.Order() ? editor_.Order()->Agio : core::Decimal(1);
  if (rooms::clsHotel* room = editor_.Room()) ctx.ownCode = room->Code;
  ctx.denied = [](int perm, int oper) { return params::mdlSystem::IsOperDeniedMsg(perm, oper); };
  ctx.askReason = [](const QString& prompt, const QString& dft) {
    // Cancelling the box gives the suggested reason, so the line function cannot tell a cancel
    // from an accepted default.
    return platform::InputBox(prompt, QString(), dft).value_or(dft);
  };
  ctx.confirmDelete = [this](const std::vector<int>& rows) {
    grid::FlexGridModel& m = *grid_->model();
    // The selection is first reduced to exactly the rows that are about to go, so the highlighted
    // lines match the question being asked. It stays that way if the user answers no.
    for (int r = m.FixedRows(); r < m.Rows(); ++r) m.setIsSelected(r, false);
    for (int r : rows) m.setIsSelected(r, true);
    return platform::MsgBox(grid::mdlGridEx::DelRowsQuestion(m, QString(), 0), platform::Buttons::YesNo,
                            platform::Icon::Question) == platform::Yes;
  };
  ctx.checkUser = [&db = session_.db()](const QString& user, const QString& password, int funcID, int oper,
                                        bool* right) {
    return params::mdlSystem::CheckAuthUser(db, user, password, funcID, oper, right);
  };
  // The shared ending for commands that change lines: a failure shows its message, if it has one,
  // and leaves the bill unmarked; a success marks the bill as changed and sums it again.
  const auto done = [this](const LineResult& r) {
    if (!r.ok) {
      if (!r.message.isEmpty()) platform::Warn(r.message);
      return false;
    }
    editor_.SetChanged();
    CalcTotals();
    return true;
  };
  const int row = grid_->Row();
  switch (id) {
    case cmd::kAddLine:
      return done(AddLine(*lines_, row, ctx));
    case cmd::kDeleteLines:
      return done(DeleteLines(*lines_, row, ctx));
    case cmd::kAddFee:
      return done(AddFeeLine(*lines_, row, ctx));
    case cmd::kDeleteFees:
      return done(DeleteFeeLines(*lines_, row, ctx));
    case cmd::kRefund:
      return done(RefundLine(*lines_, row, ctx));
    case cmd::kGift: {
      // Who gives it away: a user with the administrator's right, by password.
      finder::dlgInput box({&session_.db(), &sysDb_, session_.user().name}, this);
      box.Init(11, session_.user().name);
      core::Modal::Exec(box);
      // Cancelling ends the command before anything is changed. Otherwise the entered user and
      // password go to GiftLine together with the context, whose checkUser can test them.
      if (box.mRet != 1) return false;
      return done(GiftLine(*lines_, row, box.FieldText(), box.Text(), ctx));
    }
    case cmd::kFindGoods: {
      const goods::MtlPtr current = lines_->RowMtl(row);
      catalogue::ui::ShowGoodsPicker(*this, current.get(), false, false);
      // Reports that the picker was opened; whether goods are chosen in it is not known here.
      return true;
    }
    case cmd::kPickSources:
      return ProcRelOrder(0);
    case cmd::kMoveUp:
    case cmd::kMoveDown: {
      const int to = grid::mdlGridEx::GridMoveRow(*grid_->model(), row,
                                                  id == cmd::kMoveUp ? QStringLiteral("pre") : QStringLiteral("next"));
      // A negative result or the same row means the line did not move, for example because it
      // already stood at the end. The bill is then not marked as changed.
      if (to < 0 || to == row) return false;
      // The cursor follows the moved line, so repeated commands keep moving the same one.
      grid_->setRow(to);
      editor_.SetChanged();
      return true;
    }
    case cmd::kAutoPiHao: {
      const bills::OrderPtr o = editor_.Order();
      const std::optional<qint64> highest =
          HighestBatchNumber(session_.db(), editor_.OrderType(), o ? o->Code : QString());
      // Without a highest number nothing is numbered. Otherwise NumberBatches gets that number as
      // its base, and the command counts as done only if at least one line received one.
      return highest && NumberBatches(*lines_, *highest) > 0;
    }
    case cmd::kAgioSelected: {
      const DiscountRight right(editor_.GetMsgID(), session_.user().name);
      if (!right.AllowsDiscount()) return false;
      // The question is passed as a function, so DiscountSelectedLines decides whether to ask at
      // all. Cancelling returns no value, which differs from a typed ratio: "0.8" gives 0.8.
      const bool changed = DiscountSelectedLines(*lines_, []() -> std::optional<core::Decimal> {
        platform::InputRequest q;
        q.prompt = QStringLiteral("请输入打折比例！");
        q.title = QStringLiteral("打折比例");
        q.defaultText = QStringLiteral("1");
        const std::optional<QString> typed = platform::PromptService::instance().input(q);
        if (!typed) return std::nullopt;
        const core::Decimal ratio = core::Decimal::LeadingNumber(*typed);
        return ratio;
      });
      if (changed) CalcTotals();
      return changed;
    }
    case cmd::kEditAmount: {
      // A room line's quantity changes with a reason, kept in its remark.
      const goods::MtlPtr line = lines_->IsDataRow(row) ? lines_->RowMtl(row) : nullptr;
      if (!line || locked_) return false;
      dlgEditAmount dlg(this);
      dlg.Init(line.get());
      core::Modal::Exec(dlg);
      if (dlg.mRet != 1) return false;
      // The line now differs from what is stored, so it is flagged as unsaved before the grid row
      // is redrawn from it.
      line->IsSaved = false;
      goods::mdlMtl::UpdateMtlToGrid(*lines_, line, row, true);
      editor_.SetChanged();
      CalcTotals();
      return true;
    }
    case cmd::kStockTakeBook:
    case cmd::kCurrentStock:
      return runStockTake(id);
    case cmd::kStopTiming: {
      // The entry reads "重新计时" on a stopped line: it starts the timing again.
      const goods::MtlPtr line = lines_->IsDataRow(row) ? lines_->RowMtl(row) : nullptr;
      if (!line) return false;
      // A line with StopJS 1 is already stopped, so the command asks for a restart; with any other
      // value it asks for a stop.
      const bool stop = line->StopJS != 1;
      goods::Outcome r = rooms::mdlHotel::ProcEditStopJS(session_, *line, stop, false);
      // The first call is made unconfirmed and may come back with a question. Only after a yes is
      // the same request repeated as confirmed. A no leaves the line as it is.
      if (r.asks()) {
        if (!platform::AskYesNo(r.question)) return false;
        r = rooms::mdlHotel::ProcEditStopJS(session_, *line, stop, true);
      }
      if (!r.ok) {
        if (!r.reason.isEmpty()) platform::Warn(r.reason);
        return false;
      }
      for (const QString& note : r.notes) platform::Info(note);
      goods::mdlMtl::UpdateMtlToGrid(*lines_, line, row, true);
      return true;
    }
    case cmd::kBatchEdit: {
      // One field set on every selected line, then their sums and the totals.
      if (locked_ || !editor_.Writable()) return false;
      grid::mdlGridEx::GridBatchEditMtl(*grid_->model(), editor_.Info().ChildGridType);
      for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r)
        if (lines_->IsSelected(r))
          if (const goods::MtlPtr line = lines_->RowMtl(r)) {
            // The flag is set before the line's figures are brought up to date; lines outside the
            // selection keep their saved state.
            line->IsSaved = false;
            goods::mdlMtl::UpdateTailGridByRow(*lines_, r);
          }
      editor_.SetChanged();
      CalcTotals();
      return true;
    }
    case cmd::kSortByCode: {
      // The stored lines are read again: lines and edits not saved yet would be lost.
      if (editor_.Changed()) {
        platform::Warn(SortNeedsSaveMessage());
        return false;
      }
      const QString table = bills::mdlJxc::GetTableProp(editor_.OrderType());
      // Both the missing table and a failed reordering end the command before the lines are
      // reloaded, so the grid keeps its present order.
      if (table.isEmpty() || !grid::mdlGridEx::UpdateOrderByField(grid_->model(), session_.db(), table,
                                                                  QStringLiteral("CLCode")))
        return false;
      editor_.ShowStoredLines();
      return true;
    }
    case cmd::kGridSettings:
    case cmd::kPickListSettings:
    case cmd::kDetailSettings:
      openGridSettings(id);
      return true;
    default:
      return false;
  }
}

// Serves both stock commands, which need the warehouse from the header field InCK. Blanks around
// the name are cut off, so a field holding only spaces counts as empty. runLineCommand has already
// made sure that lines_ is set.
bool dlgOrder::runStockTake(int id) {
  bills::HeaderControl* box = Header() ? Header()->GetItem(QStringLiteral("InCK")) : nullptr;
  const QString warehouse = box ? box->Text().trimmed() : QString();
  if (warehouse.isEmpty()) {
    platform::Warn(NoStockTakeWarehouseMessage());
    return false;
  }
  if (id == cmd::kCurrentStock) {
    goods::mdlMtl::UpdateCKKCAll(*lines_, warehouse);
    CalcTotals();
    return true;
  }
  // The book stock comes from a function registered elsewhere. Without one the user is told that
  // the function is not available, and the lines are left alone.
  const StockTakeBookSource& source = GetStockTakeBookSource();
  if (!source) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("自动盘点"));
    return false;
  }
  const std::optional<QList<goods::MtlPtr>> book = source(session_.db(), warehouse);
  // No value means the book could not be obtained and the lines stay untouched. An empty list is a
  // valid result and is still handed to FillStockTakeLines.
  if (!book) return false;
  FillStockTakeLines(*lines_, *book);
  editor_.SetChanged();
  CalcTotals();
  return true;
}

// First half of a pick in two steps: the item is remembered here and InsertMtlEx completes it once
// a technician or room was chosen. A clone is kept, so the caller may change or drop its own line.
void dlgOrder::SetPendingPick(const QString& kind, const goods::clsMtl& line) {
  pendingKind_ = kind;
  pendingLine_ = line.Clone();
}

// Second half of the pick begun by SetPendingPick. The stored kind decides the handling: "js" adds
// a technician's line, "fj" a room fee. Without a pending line, or with another kind, the answer
// is NotHandled.
fields::PickAnswer dlgOrder::InsertMtlEx(const QString& code, const QString& text, const QVariant& parameter) {
  if (!pendingLine_) return fields::PickAnswer::NotHandled;
  if (!TakesLines()) return fields::PickAnswer::Refused;
  const QString kind = pendingKind_.toLower();
  // Cloned once more so that the remembered item stays unchanged. It is not cleared here, so a
  // further pick from the same list starts again from the original item.
  goods::MtlPtr line = pendingLine_->Clone();
  line->SetAmount(1);
  if (kind == QLatin1String("js")) {
    line->CodeEx = code;
    line->EmpMan = text;
    line->CusText2 = text;
    // The parameter is read as the number at the start of its text and rounded half to even: "2.5"
    // gives 2 and "3.5" gives 4.
    line->OrderNo = int(core::Decimal::LeadingNumber(parameter.toString()).round(0, core::Decimal::Rounding::HalfEven).toInt64());
    // Over this window: closed, it hands the focus back here, where the
    // main window's ownership raised the main window over the bill.
    dlgFWS dlg(this);
    dlg.Init(line.get(), &session_);
    core::Modal::Exec(dlg);
    // Cancelling still answers Done: the pick was dealt with, only no line is added.
    if (dlg.mRet != 1) return fields::PickAnswer::Done;
    InsertMtl(*line, true);
    if (rooms::clsHotel* room = editor_.Room()) {
      // The room takes over the date set in the dialog, and its remark is replaced by one naming
      // the technician and the time. Code 08 and 22:30 give "技师:08预离:22:30".
      room->YDLKDate = line->XQDate;
      room->Remark =
          QStringLiteral("技师:") + line->CodeEx + QStringLiteral("预离:") + line->XQDate.toString(QStringLiteral("hh:mm"));
      if (headerControls_) {
        // The header shows the same two values, so they are written to its controls as well, where
        // these exist. Otherwise the window would still display the old ones.
        if (bills::HeaderControl* c = headerControls_->GetItem(QStringLiteral("Remark"))) c->SetText(room->Remark);
        if (bills::HeaderControl* c = headerControls_->GetItem(QStringLiteral("YDLKDate")))
          c->SetText(room->YDLKDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
      }
    }
    return fields::PickAnswer::Done;
  }
  if (kind == QLatin1String("fj")) {
    // The room's code replaces the code of the item picked in the tree, while the other values
    // still come from that item unless they are set here.
    line->Code = code;
    line->name = QStringLiteral("房间费");
    line->IsRoom = 1;
    line->MtlType = 2;
    line->HourJF = 1;
    // The rate of the room; without a choice it keeps the item's.
    finder::dlgInput box({&session_.db(), &sysDb_, session_.user().name}, this);
    box.Init(4, QString());
    core::Modal::Exec(box);
    // An index below 0 means that no rate was selected. Neither that nor cancelling drops the
    // line; it is added in any case.
    if (box.mRet == 1 && box.ValueIndex() >= 0) line->RateType = int(box.ValueData().toLongLong());
    InsertMtl(*line, true);
    return fields::PickAnswer::Done;
  }
  return fields::PickAnswer::NotHandled;
}

// Stores a record picked for a header field. pickKey_ tells which field asked, and while it is
// empty there is no pick to answer.
fields::PickAnswer dlgOrder::SetControlText(const QString& code, const QString& text, qint64 id) {
  const bills::OrderPtr o = editor_.Order();
  if (!o || pickKey_.isEmpty()) return fields::PickAnswer::NotHandled;
  SetPickedRecord(session_.db(), session_.softID(), *o, headerControls_.get(), {pickKey_, code, text, id});
  return fields::PickAnswer::Done;
}

// Takes what was scanned or typed in one of three ways, tested in this order: by batch number when
// gAnitCodeMode is 2, by anti-code when that box is ticked, and otherwise as one or more goods
// codes with quantities.
void dlgOrder::InsertMtlByCode() {
  // A scan of goods already listed raises that line without a new one: the
  // bill's lock is checked here, not only where lines are added.
  if (!lines_ || !TakesLines()) return;
  const QString text = txtBarCode_->text();
  const auto insert = [this](const goods::MtlPtr& line) { InsertMtl(*line, true); };
  if (core::gAnitCodeMode == 2) {
    BatchContext ctx;
    ctx.position = positionCode_;
    ctx.lookup = [](const QString& batch) {
      return goods::mdlMtl::GetMtlByField(batch, QStringLiteral("JXC_IOCKCJB"), QStringLiteral("PiHao"));
    };
    ctx.insert = insert;
    const BatchScan r = InsertMtlByPiHao(*lines_, text, ctx);
    // The position goes in with the context and comes back possibly changed by the scan, so it
    // must be stored for the next scan to continue from it.
    positionCode_ = ctx.position;
    // A batch that is already listed keeps its text in the box, so the user can see which scan was
    // not taken.
    if (r != BatchScan::AlreadyListed) txtBarCode_->clear();
    return;
  }
  if (chkBarCodeMode_ && chkBarCodeMode_->isChecked()) {
    insertMtlByAntiCode(text.trimmed());
    grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
    CalcTotals();
    txtBarCode_->clear();
    return;
  }
  const bills::OrderPtr o = editor_.Order();
  const QString customer = o ? o->Customer : QString();
  ScanContext ctx;
  ctx.orderType = editor_.OrderType();
  // Business type and customer are captured by value, so every code of one entry is looked up
  // under the same terms.
  ctx.lookup = [business = businessType(), customer](const QString& value, const QString& field) {
    return goods::mdlMtl::GetMtlFromDBByCode(value, business, customer, field);
  };
  ctx.insert = insert;
  // Bills without this header field give an empty warehouse name, and the scan goes on.
  const QString warehouse = headerControls_ && headerControls_->GetItem(QStringLiteral("inck"))
                                ? headerControls_->GetItem(QStringLiteral("inck"))->Text()
                                : QString();
  const QString ownCode = txtCode_->text();
  ctx.bookAmount = [warehouse, ownCode](const goods::clsMtl& line) {
    core::Decimal stock;
    goods::mdlMtl::UpdateCKKCStock(warehouse, line.Code, ownCode, stock);
    return stock;
  };
  const ScanOutcome out = InsertMtlByCodeLines(*lines_, text, BarCodeSeparator(cmbSep_->currentText()), ctx);
  // The lines taken before a bad quantity stay, and the totals follow them.
  if (out.handled > 0) editor_.SetChanged();
  CalcTotals();
  // After a stop the text stays in the box for correction. If the first of three entries is taken
  // and the second has a bad quantity, the bill is marked as changed, the first line stays and the
  // box is not cleared.
  if (!out.stopped) txtBarCode_->clear();
}

namespace {

// Key and tag are stored on the item's first column under these two roles; treeNavigate_DblClick
// rebuilds the node from them.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

QTreeWidgetItem* NodeItem(const PickNode& n) {
  auto* it = new QTreeWidgetItem(QStringList{n.text});
  it->setData(0, kKeyRole, n.key);
  it->setData(0, kTagRole, n.tag);
  // A group shows its expander until it is opened.
  if (n.group) it->addChild(new QTreeWidgetItem());
  return it;
}

}  // namespace

// Sets up the tree beside the lines and reads only its first level; deeper levels are read when a
// group is opened. It may be called again with other tables: the old tree object, nodes and
// handlers are replaced.
void dlgOrder::LoadPickTree(const QString& groupTable, const QString& itemTable, int lineKind, const QString& tileWord) {
  pickLineKind_ = lineKind;
  tileWord_ = tileWord;
  const bool showCode =
      core::mdlReg::ReadAppSetting(objectName() + QStringLiteral("ShowCode"), 0).toInt() == 1;
  pickTree_ = std::make_unique<PickTree>(session_.db(), groupTable, itemTable, editor_.GetMsgID(), showCode,
                                         core::gSoftID);
  treeNavigate_->clear();
  for (const PickNode& n : pickTree_->Expand(QStringLiteral("0K"))) treeNavigate_->addTopLevelItem(NodeItem(n));
  // Removes the handlers of an earlier load. Left in place, a double-click would run twice and add
  // the goods twice.
  disconnect(treeNavigate_, nullptr, this, nullptr);
  connect(treeNavigate_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    // Only an unopened group passes: exactly one child, and that one without a key. A group with a
    // single real node has a child with a key and is not read again.
    if (!pickTree_ || item->childCount() != 1 || !item->child(0)->data(0, kKeyRole).toString().isEmpty()) return;
    delete item->takeChild(0);
    for (const PickNode& n : pickTree_->Expand(item->data(0, kKeyRole).toString())) item->addChild(NodeItem(n));
  });
  connect(treeNavigate_, &QTreeWidget::itemDoubleClicked, this, [this] { treeNavigate_DblClick(); });
  treeNavigate_->show();
  // The pane was hidden when the splitter was laid out: give it its room.
  if (auto* split = qobject_cast<QSplitter*>(treeNavigate_->parentWidget())) {
    QList<int> sizes = split->sizes();
    const int at = split->indexOf(treeNavigate_);
    const int page = split->indexOf(grid_->parentWidget());
    // Acts only while the tree has less than 160 pixels, so a pane that is already wide enough
    // keeps its size. It also needs both the tree and the lines' page to be direct panes of the
    // splitter.
    if (at >= 0 && page >= 0 && sizes.value(at) < 160) {
      // The tree and the tile list keep their width; the lines take the rest.
      for (int i = 0; i < split->count(); ++i) {
        QWidget* pane = split->widget(i);
        // With the tree, the lines, one other visible pane and one hidden pane, the widths asked
        // for are 200, 600, 260 and 0. setSizes shares out the real width in relation to these.
        sizes[i] = pane == treeNavigate_              ? 200
                   : pane == grid_->parentWidget()    ? 600
                   : pane == selectPane_              ? selectPane_->sizeHint().width()  // shown once the bill is ready
                   : pane->isHidden()                 ? 0
                                                      : 260;
        split->setStretchFactor(i, i == page ? 1 : 0);
      }
      split->setSizes(sizes);
    }
  }
}

// Turns a double-clicked node into a line, a desk tile or a further pick list, depending on the
// line kind given to LoadPickTree.
void dlgOrder::treeNavigate_DblClick() {
  QTreeWidgetItem* it = treeNavigate_->currentItem();
  if (!it) return;
  PickNode n;
  n.key = it->data(0, kKeyRole).toString();
  n.text = it->text(0);
  n.tag = it->data(0, kTagRole).toString();
  // Only nodes whose key ends in C go on. A key such as "0K", with which LoadPickTree starts, does
  // not pass, so double-clicking such a node only opens or closes it.
  if (!n.key.endsWith(QLatin1Char('C'))) return;
  const QString code = PickNodeCode(n);
  // Comes before the test of lines_ because a desk tile is added from the code alone and needs
  // neither lines nor a goods lookup.
  if (pickLineKind_ == 3) {
    addDeskTile(code);
    return;
  }
  if (!lines_) return;
  const goods::MtlPtr m = goods::mdlMtl::GetMtlFromDBByCode(code, businessType(), QString(), QStringLiteral("Code"));
  // Goods that are not found, whether as null or as an entry without a code, end the pick without
  // a message.
  if (!m || m->Code.isEmpty()) return;
  switch (PickActionFor(pickLineKind_, m->MtlType)) {
    case PickAction::Technician:
      // The item must be remembered before the list opens, because InsertMtlEx answers NotHandled
      // when a choice arrives with no line pending.
      SetPendingPick(QStringLiteral("js"), *m);
      OpenPickList(*this, QStringLiteral("js"), QStringLiteral("技师列表"));
      break;
    case PickAction::RoomItem:
      SetPendingPick(QStringLiteral("fj"), *m);
      OpenPickList(*this, QStringLiteral("fj"), QStringLiteral("房间选择"));
      break;
    case PickAction::Goods:
      m->SetAmount(1);
      InsertMtl(*m, true);
      break;
    default:
      break;
  }
}

}  // namespace billwindow::ui
