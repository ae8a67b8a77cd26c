/*
 * Runs the bill search window in four modes: plain finder, receivables or payables (mlngMsgID 1404
 * or 1405), line picker (mlngPickMode 1) and project review (mlngAuthMode 1). The mode must be set
 * before the first show, when Load arranges the controls for it. LoadRsOrderToGrid turns the
 * filter controls into a query and fills grdPage_, from whose cells the settlement, review and
 * line insertion then work. Choosing a kind sets the order type, grid type and print template
 * together, and mlngID follows the current row for the attachment pane.
 */
#include "finder/ui/dlgFindOrder.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "bills/clsOrder.h"
#include "catalogue/ui/frmGoods.h"
#include "core/ui/ToolBarIcons.h"
#include "fields/CtrlType.h"
#include "records/FileStore.h"
#include "records/ListPickers.h"
#include "records/RecordEditor.h"
#include "bills/mdlJxcNextOrder.h"
#include "bills/mdlJxcPrint.h"
#include "core/Globals.h"
#include "reports/ReportHandOff.h"
#include "reports/mdlRptPrint.h"
#include "reports/ReportJob.h"
#include "reports/templates/TabFormat.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "dictionaries/ui/GridCells.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "finder/ContractReview.h"
#include "finder/FinderPages.h"
#include "finder/FinderPrint.h"
#include "finder/InputModes.h"
#include "finder/ui/FinderGrids.h"
#include "finder/Settlement.h"
#include "finder/SettlementBooks.h"
#include "finder/ui/dlgInput.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "goods/clsMtl.h"
#include "goods/mdlMtlLookup.h"
#include "params/BillTables.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "grid/ui/GridExportHook.h"

namespace finder {

namespace {

const core::ModuleLog kLog(QStringLiteral("dlgFindOrder"));

constexpr qint32 kRed = 255;

// A column the layout lacks reads as empty text, so callers may ask for keys that only some grid
// types have. They cannot tell a missing column from an empty cell.
QString Cell(const grid::FlexGrid& g, int row, const QString& key) {
  const int c = g.ColIndex(key);
  return c < 0 ? QString() : g.TextMatrix(row, c);
}

core::Decimal Amount(const grid::FlexGrid& g, int row, const QString& key) {
  return core::Decimal::LeadingNumber(Cell(g, row, key));
}

// A missing column is skipped without a word, so ValidateEdit and ProcAuthItem can write to a
// layout that lacks the field.
void SetCell(grid::FlexGrid& g, int row, const QString& key, const QString& text) {
  const int c = g.ColIndex(key);
  if (c >= 0) g.setTextMatrix(row, c, text);
}

// A flag cell counts as on for 1, -1 or true in any letter case, with blanks around it ignored.
// Other text, including empty text, is off.
bool IsOn(const QString& text) {
  const QString t = text.trimmed();
  return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Builds the fixed controls and wires their signals without touching context_ yet: the mode is
// chosen after construction, so Load decides on the first show what to fill and what to hide. The
// combos are connected through activated, which Qt emits for a user's choice and not for a change
// made in code, so filling them runs no handler.
dlgFindOrder::dlgFindOrder(FinderContext context, QWidget* parent) : QDialog(parent), context_(std::move(context)), pages_(std::make_unique<FinderPages>()) {
  setObjectName(QStringLiteral("dlgFindOrder"));
  setWindowTitle(QStringLiteral("查找订单"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
  setModal(false);

  auto* top = new QHBoxLayout;
  dtpStart_ = new QDateEdit(this);
  dtpStart_->setObjectName(QStringLiteral("dtpStart"));
  dtpStart_->setCalendarPopup(true);
  dtpStart_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtpEnd_ = new QDateEdit(this);
  dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
  dtpEnd_->setCalendarPopup(true);
  dtpEnd_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  top->addWidget(new QLabel(QStringLiteral("起始日期："), this));
  top->addWidget(dtpStart_);
  top->addWidget(new QLabel(QStringLiteral("终止日期："), this));
  top->addWidget(dtpEnd_);

  tbrTop_ = new QToolBar(this);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  // The object name matters beyond naming: the Export action is looked up by it further down to be
  // connected.
  auto action = [this](const char* key, const QString& caption) {
    QAction* a = tbrTop_->addAction(caption);
    a->setObjectName(QString::fromLatin1(key));
    return a;
  };
  connect(action("FindOrder", QStringLiteral("查找")), &QAction::triggered, this, &dlgFindOrder::LoadRsOrderToGrid);
  action("Export", QStringLiteral("导出"))->setToolTip(QStringLiteral("导出到Excel"));
  tbrTop_->addSeparator();
  // Clicking the button itself makes the same call as 套打所有 in the menu attached to it below.
  QAction* print = action("PrintPreview", QStringLiteral("套打"));
  connect(print, &QAction::triggered, this, [this] { PrintOrderList(true, 0); });
  auto* printMenu = new QMenu(this);
  const auto printItem = [&](const char* key, const QString& caption, std::function<void()> run) {
    QAction* a = printMenu->addAction(caption);
    a->setObjectName(QString::fromLatin1(key));
    connect(a, &QAction::triggered, this, std::move(run));
  };
  printItem("PrintList", QStringLiteral("打印所有"), [this] { ProcPrintPreview(0); });
  printItem("PrintAll", QStringLiteral("套打所有"), [this] { PrintOrderList(true, 0); });
  printItem("PrintSel", QStringLiteral("套打选中"), [this] { PrintOrderList(false, 0); });
  printItem("PrintSet", QStringLiteral("报表设置"), [this] { PrintOrderList(false, 1); });
  print->setMenu(printMenu);
  // The templates of the kind listed; the one chosen prints.
  cmbFile_ = new QComboBox(this);
  cmbFile_->setObjectName(QStringLiteral("cmbFile"));
  cmbFile_->setMinimumWidth(100);
  tbrTop_->addWidget(cmbFile_);
  // The choice is stored under a key ending in the order type, so that each kind keeps its own
  // template; for kind 41 the key is dlgFindOrdercmbFile41. LoadTemplateList builds the same key,
  // and the two must stay alike.
  connect(cmbFile_, &QComboBox::activated, this, [this](int index) {
    core::mdlReg::WriteAppSetting(QStringLiteral("dlgFindOrdercmbFile") + QString::number(mlngOrderType), index);
    mstrRptFileName = cmbFile_->itemText(index);
  });
  QAction* set = action("Set", QStringLiteral("设置"));
  // 设置 itself: the dictionary editor on the list used last, beside the finder.
  connect(set, &QAction::triggered, this, [this] { OpenDictionaries(QString(), true, false); });
  auto* setMenu = new QMenu(this);
  QAction* setOrderList = setMenu->addAction(QStringLiteral("设置显示订单"));
  setOrderList->setObjectName(QStringLiteral("SetOrderList"));
  set->setMenu(setMenu);
  connect(setOrderList, &QAction::triggered, this, &dlgFindOrder::SetOrderList);
  build_ = action("Build", QStringLiteral("生成"));
  build_->setToolTip(QStringLiteral("自动生成收付款单"));
  connect(build_, &QAction::triggered, this, [this] { ProcBuildOrder(mlngMsgID); });
  connect(action("Exit", QStringLiteral("退出")), &QAction::triggered, this, &QDialog::close);
  // The found bills go out through the export wizard.
  if (QAction* a = tbrTop_->findChild<QAction*>(QStringLiteral("Export"))) {
    connect(a, &QAction::triggered, this, [this] {
      LoadAllRows();  // the export takes every found bill, not the pages read
      grid::GridExportRequest r;
      r.window = this;
      r.grid = grdPage_->model();
      r.caption = windowTitle();
      grid::ExportGrid(r);
    });
  }
  top->addWidget(tbrTop_, 1);
  core::mdlSystem::InitToolBarIcons(tbrTop_);

  auto* filters = new QHBoxLayout;
  lblType_ = new QLabel(QStringLiteral("查找订单类型："), this);
  cmbType_ = new QComboBox(this);
  cmbType_->setObjectName(QStringLiteral("cmbType"));
  cmbAutdit_ = new QComboBox(this);
  cmbAutdit_->setObjectName(QStringLiteral("cmbAutdit"));
  cmbUserID_ = new QComboBox(this);
  cmbUserID_->setObjectName(QStringLiteral("cmbUserID"));
  cmbUserID_->setEditable(true);
  chkShowWSF_ = new QCheckBox(QStringLiteral("仅显示未收付"), this);
  chkShowWSF_->setObjectName(QStringLiteral("chkShowWSF"));
  chkShowDel_ = new QCheckBox(QStringLiteral("显示作废"), this);
  chkShowDel_->setObjectName(QStringLiteral("chkShowDel"));
  txtCode_ = new QLineEdit(this);
  txtCode_->setObjectName(QStringLiteral("txtCode"));
  filters->addWidget(lblType_);
  filters->addWidget(cmbType_);
  filters->addWidget(new QLabel(QStringLiteral("审核状态"), this));
  filters->addWidget(cmbAutdit_);
  filters->addWidget(new QLabel(QStringLiteral("制单员"), this));
  filters->addWidget(cmbUserID_);
  filters->addWidget(chkShowWSF_);
  filters->addWidget(chkShowDel_);
  filters->addWidget(new QLabel(QStringLiteral("单号："), this));
  filters->addWidget(txtCode_);
  cmdSql_ = new QPushButton(QStringLiteral("设置过滤条件"), this);
  cmdSql_->setObjectName(QStringLiteral("cmdSql"));
  filters->addWidget(cmdSql_);
  filters->addStretch();
  connect(cmdSql_, &QPushButton::clicked, this, &dlgFindOrder::ToggleFilterPanel);
  // The filter panel: the kind's search fields, placed by their rows.
  frameLine_ = new QWidget(this);
  frameLine_->setObjectName(QStringLiteral("frameLine"));
  frameLine_->hide();

  frameHT_ = new QWidget(this);
  frameHT_->setObjectName(QStringLiteral("frameHT"));
  auto* ht = new QHBoxLayout(frameHT_);
  ht->addWidget(new QLabel(QStringLiteral("请选择项目"), frameHT_));
  cmbProject_ = new QComboBox(frameHT_);
  cmbProject_->setObjectName(QStringLiteral("cmdSelHT"));
  cmbProject_->setMinimumWidth(200);
  lblGCType_ = new QLabel(frameHT_);
  lblGCType_->setObjectName(QStringLiteral("lblGCType"));
  auto* cmdAudid = new QToolButton(frameHT_);
  cmdAudid->setObjectName(QStringLiteral("cmdAudid"));
  cmdAudid->setText(QStringLiteral("允许项目结算"));
  auto* cmdAuthTemp = new QToolButton(frameHT_);
  cmdAuthTemp->setObjectName(QStringLiteral("cmdAuthTemp"));
  cmdAuthTemp->setText(QStringLiteral("编辑审核模板"));
  ht->addWidget(cmbProject_);
  ht->addWidget(lblGCType_);
  ht->addWidget(cmdAudid);
  ht->addWidget(cmdAuthTemp);
  // The review templates: value list 308 alone, modal.
  connect(cmdAuthTemp, &QToolButton::clicked, this, [this] { OpenDictionaries(QStringLiteral("308K"), false, true); });
  ht->addStretch();
  frameHT_->hide();
  // Choosing a project is treated like an answer from a picker. mstrPickField has to be set first,
  // because SetControlText decides by it whether to load the project and its review list.
  connect(cmbProject_, &QComboBox::activated, this, [this](int i) {
    mstrPickField = QStringLiteral("projname");
    SetControlText(QString(), cmbProject_->itemText(i), cmbProject_->itemData(i).toLongLong());
  });
  connect(cmdAudid, &QToolButton::clicked, this, &dlgFindOrder::cmdAudid_Click);

  grdPage_ = new grid::FlexGrid(this);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  grdSum_ = new grid::FlexGrid(this);
  grdSum_->setObjectName(QStringLiteral("grdSum"));
  grdSum_->setMaximumHeight(48);

  // The attachments of the current bill: a pane beside the list that the
  // pop-up command 附件管理 opens.
  frameProp_ = new QWidget(this);
  frameProp_->setObjectName(QStringLiteral("frameProp"));
  auto* prop = new QVBoxLayout(frameProp_);
  prop->setContentsMargins(0, 0, 0, 0);
  auto* tbrPropEx = new QToolBar(frameProp_);
  tbrPropEx->setObjectName(QStringLiteral("tbrPropEx"));
  // These buttons send the same ids as the pane's pop-up menu, so both ways end in WinCmdMsg.
  const auto propButton = [&](const char* key, const QString& caption, int id) {
    QAction* a = tbrPropEx->addAction(caption);
    a->setObjectName(QString::fromLatin1(key));
    connect(a, &QAction::triggered, this, [this, id] { WinCmdMsg(id); });
  };
  propButton("Add", QStringLiteral("增加"), 1124);
  propButton("Edit", QStringLiteral("修改"), 1125);
  propButton("Delete", QStringLiteral("删除"), 1126);
  propButton("Find", QStringLiteral("查看"), 1131);
  grdProp_ = new grid::FlexGrid(frameProp_);
  grdProp_->setObjectName(QStringLiteral("grdProp"));
  prop->addWidget(tbrPropEx);
  prop->addWidget(grdProp_, 1);
  frameProp_->hide();
  auto* lists = new QSplitter(Qt::Horizontal, this);
  lists->setObjectName(QStringLiteral("elcMain"));
  auto* left = new QWidget(lists);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(grdPage_, 1);
  leftLayout->addWidget(grdSum_);
  lists->addWidget(left);
  lists->addWidget(frameProp_);
  lists->setStretchFactor(0, 3);
  lists->setStretchFactor(1, 1);

  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(filters);
  all->addWidget(frameHT_);
  all->addWidget(frameLine_);
  all->addWidget(lists, 1);
  resize(900, 560);

  connect(cmbType_, &QComboBox::activated, this, [this](int i) { SelectType(int(cmbType_->itemData(i).toLongLong())); });
  connect(txtCode_, &QLineEdit::returnPressed, this, &dlgFindOrder::LoadRsOrderToGrid);
  // The money lists take the settle flag and the amount (and a remark); the
  // bill and partner cells stay as loaded, since the generation settles the
  // bill a row names. The line picker takes its goods columns.
  grid::FlexGrid::EditRules rules;
  rules.onlyKeys = {"CLCode", "BillCode", "CLName", "Code",   "Amount",    "CJPrice", "OriginPrice", "Price",
                    "Agio",   "Cess",     "SFKFlag", "BCSFMoney", "Remark", "FeeType", "FeeName"};
  // A function instead of a fixed value, because the mode is not known until an Init method has
  // run, after this constructor.
  rules.writable = [this] { return MoneyMode() || mlngPickMode == 1; };
  // Narrows the money lists further than onlyKeys does: there BillCode stays closed although
  // onlyKeys names it, while SFKFlag, BCSFMoney and Remark can be typed in.
  rules.cellTypable = [this](int, int col) {
    if (!MoneyMode()) return true;
    static const QStringList settle{"SFKFlag", "BCSFMoney", "Remark"};
    return settle.contains(grdPage_->ColKey(col), Qt::CaseInsensitive);
  };
  grdPage_->SetEditRules(std::move(rules));
  // The handler answers through a bool reference, so it has to run before the signal returns. A
  // queued call would come too late to cancel the edit.
  connect(grdPage_, &grid::FlexGrid::ValidateEdit, this, &dlgFindOrder::ValidateEdit, Qt::DirectConnection);
  connect(grdPage_, &grid::FlexGrid::DblClick, this, [this] {
    // With false, the current row goes in alone and its amount is left off the line; the menu's 插入
    // passes true.
    if (mlngPickMode == 1) return ProcInsertSelMtl(false);
    // The settle flag and the amount to settle are edited by double click.
    const int col = grdPage_->Col();
    if (col >= 0 && (col == grdPage_->ColIndex(QStringLiteral("SFKFlag")) ||
                     col == grdPage_->ColIndex(QStringLiteral("BCSFMoney"))))
      return;
    ProcSeeOrder();
  });
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  connect(grdProp_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(3);
  });
  connect(grdPage_, &grid::FlexGrid::AfterRowColChange, this,
          [this](int oldRow, int, int newRow, int) { PageRowChanged(oldRow, newRow); });
  // Scrolling (wheel, bar, page keys) to the end of the rows read reads the
  // next page, once the view has finished the move that scrolled it (a key
  // moving the cursor still holds the view's current cell).
  QScrollBar* bar = grdPage_->view()->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
    if (!pages_->AllLoaded() && value >= bar->maximum())
      QMetaObject::invokeMethod(this, &dlgFindOrder::LoadMoreRows, Qt::QueuedConnection);
  });
}

// Destroying pages_ needs the complete FinderPages type, which this file includes.
dlgFindOrder::~dlgFindOrder() = default;

// Type 0 means no particular kind: keepType_ then makes LoadOrderList start on the kind saved
// earlier. Since this call resets mlngMsgID and mlngAuthMode, a message id must be set after it
// and before the first show. The pick mode is not touched.
void dlgFindOrder::Init(int lngOrderType) {
  keepType_ = lngOrderType == 0;
  mlngOrderType = lngOrderType;
  if (lngOrderType != 0) mstrTableName = params::BillHeaderTable(lngOrderType);
  mlngMsgID = 0;
  mlngAuthMode = 0;
}

// Prepares the line picker, whose chosen lines go to frmP. The caller is held through the
// reference its Ref gives, or an empty one for null, and that reference is tested again when lines
// are inserted. The view and grid type set here are replaced in Load by those PickerLinesOf
// returns for the order type.
void dlgFindOrder::InitEx(fields::PickerTarget* frmP, int lngOrderType) {
  mfrmParent = frmP ? frmP->Ref() : fields::PickerTargetRef();
  mlngOrderType = lngOrderType;
  mstrTableName = QStringLiteral("v_cjio");
  mlngPickMode = 1;
  mlngGridType = 304;
}

// In review mode the table stays HT_Auth: LoadRsOrderToGrid takes mstrTableName as it stands
// instead of looking up a header table by kind.
void dlgFindOrder::InitAuth() {
  mstrTableName = QStringLiteral("HT_Auth");
  mlngOrderType = 4089;
  mlngGridType = 4089;
  mlngAuthMode = 1;
}

void dlgFindOrder::SetPeriod(const QDate& start, const QDate& end) {
  dtpStart_->setDate(start);
  dtpEnd_->setDate(end);
}

// Set-up waits for the first show so that the caller can choose the mode beforehand. loaded_ keeps
// later shows from resetting the dates and filters, and tells closeEvent whether there are
// settings to save.
void dlgFindOrder::showEvent(QShowEvent* event) {
  if (!loaded_) {
    loaded_ = true;
    Load();
  }
  QDialog::showEvent(event);
}

// Fills the common filters, then branches once by mode. The message id is tested first, then the
// pick mode, then the review mode, and the first match wins. The window position comes last
// because its key is built from the grid type the branch has settled on: grid type 31 with pick
// mode 0 gives the key 310.
void dlgFindOrder::Load() {
  cmbAutdit_->addItems({QStringLiteral("所有"), QStringLiteral("已审核"), QStringLiteral("未审核")});
  // A stored index outside the three entries is pulled back into range: 7 becomes 2 and -3 becomes
  // 0.
  cmbAutdit_->setCurrentIndex(qBound(0, core::mdlReg::ReadAppSetting(QStringLiteral("AuditListIndex"), 0).toInt(), 2));
  chkShowWSF_->setChecked(core::mdlReg::ReadAppSetting(QStringLiteral("chkShowWSF"), 0).toInt() != 0);
  chkShowDel_->setChecked(core::mdlReg::ReadAppSetting(QStringLiteral("chkShowDel"), 0).toInt() != 0);
  if (context_.db)
    if (const auto users = LoadUsers(*context_.db))
      for (const InputItem& u : *users) cmbUserID_->addItem(u.text, u.data);
  // Qt makes the first added entry current by itself, so index and text are both cleared to start
  // with no user chosen.
  cmbUserID_->setCurrentIndex(-1);
  cmbUserID_->setEditText(QString());
  const QDate today = platform::Today();
  SetPeriod(today.addDays(-30), today);
  // The box keeps its stored tick while hidden, which is why LoadRsOrderToGrid also asks whether
  // it is visible. The receivables and payables branch shows it again.
  chkShowWSF_->hide();
  if (mlngMsgID == 1404 || mlngMsgID == 1405) {
    const bool receivables = mlngMsgID == 1404;
    setWindowTitle(receivables ? QStringLiteral("应收管理") : QStringLiteral("应付管理"));
    mlngOrderType = receivables ? 41 : 31;
    // The combo is hidden in this mode but still needs its one entry, because LoadRsOrderToGrid
    // takes the order type from the current item and refuses to search without one. The line
    // picker below fills it for the same reason.
    cmbType_->clear();
    cmbType_->addItem(receivables ? QStringLiteral("销售出库单") : QStringLiteral("采购入库单"), mlngOrderType);
    cmbType_->setCurrentIndex(0);
    SelectType(mlngOrderType);
    cmbType_->hide();
    lblType_->hide();
    chkShowWSF_->show();
  } else if (mlngPickMode == 1) {
    build_->setVisible(false);
    cmbType_->clear();
    cmbType_->addItem(QStringLiteral("相关订单"), mlngOrderType);
    cmbType_->setCurrentIndex(0);
    const PickerLines lines = PickerLinesOf(mlngOrderType);
    mstrTableName = lines.view;
    mlngGridType = lines.gridType;
    InitFinderGrid(*grdPage_, context_.sysDb, mlngGridType, true);
    InitFinderGrid(*grdSum_, context_.sysDb, mlngGridType, false);
    cmbType_->hide();
    lblType_->hide();
  } else if (mlngAuthMode == 1) {
    cmbType_->hide();
    lblType_->hide();
    build_->setVisible(false);
    frameHT_->show();
    tbrTop_->hide();
    if (context_.db)
      if (const core::RecordsetPtr rs = context_.db->OpenRecordset(QStringLiteral("Select ID, Name From HTB Order By ID")))
        for (; !rs->Eof(); rs->MoveNext()) cmbProject_->addItem(rs->Text(QStringLiteral("Name")), rs->Int(QStringLiteral("ID")));
    cmbProject_->setCurrentIndex(-1);
    InitFinderGrid(*grdPage_, context_.sysDb, mlngGridType, true);
    InitFinderGrid(*grdSum_, context_.sysDb, mlngGridType, false);
  } else {
    build_->setVisible(false);
    LoadOrderList();
  }
  core::mdlReg::LoadFormPositionKeyed(this, QString::number(mlngGridType) + QString::number(mlngPickMode));
}

// Besides returning the grid type it sets mstrParentPath and mstrRptFileName, which
// LoadTemplateList and the print methods rely on. Without a system database or a row for the type
// it answers 31 and leaves both names untouched.
int dlgFindOrder::GetOrderGridType(int orderType) {
  if (!context_.sysDb) return 31;
  const core::RecordsetPtr rs =
      context_.sysDb->OpenRecordset(QStringLiteral("Select * From OrderList Where ID=?"), {orderType});
  if (!rs || rs->Eof()) return 31;
  mstrParentPath = rs->Text(QStringLiteral("ParentPath"));
  mstrRptFileName = rs->Text(QStringLiteral("RptFileName"));
  return int(rs->Int(QStringLiteral("GridType")));
}

// Lists the kinds that are not hidden and makes the wanted one current. SelectType is called
// directly, since setting the index in code does not emit activated.
void dlgFindOrder::LoadOrderList() {
  // After Init(0) the saved kind takes over; with nothing saved the finder starts on kind 41.
  if (keepType_ || mlngOrderType == 0)
    mlngOrderType = int(LeadingWhole(core::mdlReg::ReadAppSetting(QStringLiteral("OrderListIndex"), 41).toString()));
  cmbType_->clear();
  if (!context_.sysDb) return;
  const core::RecordsetPtr rs =
      context_.sysDb->OpenRecordset(QStringLiteral("Select * From OrderList where IsHide=0 Order  By SoftID,ID"));
  if (!rs) return kLog.Error(QStringLiteral("LoadOrderList"), context_.sysDb->LastError());
  for (; !rs->Eof(); rs->MoveNext()) {
    const int type = int(rs->Int(QStringLiteral("OrderType")));
    cmbType_->addItem(rs->Text(QStringLiteral("Name")), type);
    if (type == mlngOrderType) {
      cmbType_->setCurrentIndex(cmbType_->count() - 1);
      SelectType(type);
    }
  }
  // The wanted kind may have been hidden since it was saved. No entry is then left current, so a
  // search asks for a kind instead of silently using the first in the list.
  if (cmbType_->findData(mlngOrderType) < 0) cmbType_->setCurrentIndex(-1);
}

void dlgFindOrder::ToggleFilterPanel() {
  mbShowSql = !mbShowSql;
  cmdSql_->setText(mbShowSql ? QStringLiteral("隐藏过滤条件") : QStringLiteral("设置过滤条件"));
  InitDynamicControl();
}

// The controls are hidden, not deleted; they stay until InitDynamicControl runs again. With
// mbShowSql false their values are left out of the query.
void dlgFindOrder::HideFilterPanel() {
  mbShowSql = false;
  frameLine_->hide();
  cmdSql_->setText(QStringLiteral("设置过滤条件"));
}

// Rebuilds the panel for the current kind each time it is toggled. The pointer is cleared right
// after the delete because LoadRsOrderToGrid, SetMtl and SetControlText test it to see whether
// there are panel fields, and the method may return early with the panel closed.
void dlgFindOrder::InitDynamicControl() {
  delete mCtrlItems_;  // removes the controls from the panel
  mCtrlItems_ = nullptr;
  frameLine_->setVisible(mbShowSql);
  if (!mbShowSql || !context_.sysDb) return;
  const core::RecordsetPtr rs = context_.sysDb->OpenRecordset(
      QStringLiteral("Select * From OrderListField  Where ObjID=? Order By Row,Col"), {mlngOrderType});
  if (!rs) return kLog.Error(QStringLiteral("InitDynamicControl"), QString(), context_.sysDb->LastError());
  mCtrlItems_ = new fields::ControlItems(this);
  mCtrlItems_->SetForm(this, frameLine_);
  connect(mCtrlItems_, &fields::ControlItems::Click, this, &dlgFindOrder::PanelButtonClick);
  if (rs->Eof()) return;
  fields::mdlControl::InitControls(*mCtrlItems_, *rs);
  int bottom = 0;
  // Direct children are enough, as their geometry is in the panel's own coordinates. The lowest
  // bottom edge plus 6 becomes the minimum height, so controls ending at 84 give 90.
  for (const QWidget* child : frameLine_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    bottom = std::max(bottom, child->geometry().bottom());
  frameLine_->setMinimumHeight(bottom + 6);
}

// The open panel belongs to the previous kind, so it closes first. GetOrderGridType must run
// before both the layouts and LoadTemplateList, as it supplies the grid type and the template
// names they use. List and sum grid share one grid type, so their columns match; the sum grid goes
// without captions.
void dlgFindOrder::SelectType(int orderType) {
  HideFilterPanel();
  mlngOrderType = orderType;
  mlngGridType = GetOrderGridType(orderType);
  InitFinderGrid(*grdPage_, context_.sysDb, mlngGridType, true);
  InitFinderGrid(*grdSum_, context_.sysDb, mlngGridType, false);
  LoadTemplateList();
}

void dlgFindOrder::LoadTemplateList() {
  const QSignalBlocker block(cmbFile_);
  cmbFile_->clear();
  if (!context_.sysDb) return;
  reports::mdlRpt::TemplateList list;
  reports::mdlRpt::LoadDftRptCombo(*context_.sysDb, mlngOrderType, mstrRptFileName,
                                   QStringLiteral("dlgFindOrdercmbFile") + QString::number(mlngOrderType), list);
  cmbFile_->addItems(list.names);
  cmbFile_->setCurrentIndex(list.selected);
  // mstrRptFileName goes in as the kind's default and is replaced by the entry selected. With no
  // selection the default stays, and the print methods check whether its file exists.
  if (list.selected >= 0) mstrRptFileName = cmbFile_->currentText();
}

// Gathers the controls into a FinderFilter, has FinderQuery turn it into a statement with bound
// values, and loads the rows. The statement and values are also kept in mstrLastSql and
// mLastParams, so that ProcPrintPreview can run the same search again.
void dlgFindOrder::LoadRsOrderToGrid() {
  if (!context_.db) return;
  // The review list has no kind to choose, so the kind check and the permission check that depends
  // on it are left out there.
  if (mlngAuthMode != 1) {
    if (cmbType_->currentIndex() < 0) {
      platform::Warn(QStringLiteral("请选择要查找的订单类型!"));
      cmbType_->setFocus();
      return;
    }
    mlngOrderType = int(cmbType_->currentData().toLongLong());
    if (params::mdlSystem::IsOperDeniedMsg(params::mdlSystem::GetOrderTypeMsgID(mlngOrderType), 1)) return;
  }
  FinderFilter f;
  f.orderType = mlngOrderType;
  f.table = mlngAuthMode == 1 || mlngPickMode == 1 ? mstrTableName : params::BillHeaderTable(mlngOrderType);
  f.pickMode = mlngPickMode == 1;
  // Must follow the table searched, because CurrentHeader and AttachmentTable build their
  // statements from this name.
  mstrTableName = f.table;
  f.start = dtpStart_->date();
  f.end = dtpEnd_->date();
  f.auditIndex = cmbAutdit_->currentIndex();
  f.billMan = cmbUserID_->currentText();
  f.code = txtCode_->text();
  f.unpaidOnly = chkShowWSF_->isChecked() && chkShowWSF_->isVisible();
  f.voidOnly = chkShowDel_->isChecked();
  f.msgId = mlngMsgID;
  f.authMode = mlngAuthMode == 1;
  f.showPanel = mbShowSql && mCtrlItems_;
  // Items are numbered from 1 up to and including Count. showPanel stands in the loop condition so
  // that Count is not called on a null mCtrlItems_.
  for (int i = 1; f.showPanel && i <= mCtrlItems_->Count(); ++i) {
    const fields::ControlItem* item = mCtrlItems_->Item(i);
    if (!item) continue;
    PanelInput in;
    in.field = item->FieldName;
    if (item->cmbBox) {
      in.kind = PanelInput::Kind::ComboBox;
      in.text = item->cmbBox->currentText();
      bool number = false;
      const qint64 chosen = item->cmbBox->currentData().toLongLong(&number);
      // The entry's data counts as chosen only when it is a number and an entry is really
      // selected. Otherwise the filter receives the combo's text alone.
      if (number && item->cmbBox->currentIndex() >= 0) in.chosen = chosen;
    } else if (item->txtBox) {
      in.text = item->txtBox->text();
    } else {
      in.kind = PanelInput::Kind::Other;
    }
    f.panel << in;
  }
  const SqlPiece q = FinderQuery(f);
  if (q.isEmpty()) return kLog.Error(QStringLiteral("LoadRsOrderToGrid"), f.table, QStringLiteral("no table"));
  mstrLastSql = q.text;
  mLastParams = q.params;
  *pages_ = FinderPages();
  // The bill lists read a page at a time; the line picker and the review list
  // (views and small lists) as a whole.
  if (mlngAuthMode == 1 || mlngPickMode == 1)
    grid::mdlGridEx::LoadGridBySQL(*grdPage_, *context_.db, q.text, true, 0, false, q.params);
  else if (!pages_->Open(*context_.db, f, *grdPage_->model()))
    return;
  // The unpaid amounts are written into the grid before the footer is refreshed from that grid.
  if (SumsShown()) {
    UpdateWSFMoney();
    RefreshSums();
  }
}

// Appends one page. loadingMore_ turns away a call made while a load is still running, since
// appended rows move the scroll bar whose handler asks for more. The row count before the load is
// the index of the first new row: with 201 rows present, UpdateWSFMoney starts at row 201 and
// leaves the rows above it alone.
void dlgFindOrder::LoadMoreRows() {
  if (loadingMore_) return;
  loadingMore_ = true;
  const int first = grdPage_->Rows(), top = grdPage_->TopRow();
  if (pages_->LoadNext(*grdPage_->model()) > 0) {
    if (SumsShown()) UpdateWSFMoney(first);
    // The appended rows rebuild the view; the user stays where he scrolled to.
    grdPage_->setTopRow(top);
  }
  loadingMore_ = false;
}

// Reads the pages still open for commands that need every found bill, such as export and template
// printing. As in LoadMoreRows, just the new rows get their unpaid amount, so marks already set by
// the user survive, and the view returns to where it was.
void dlgFindOrder::LoadAllRows() {
  if (pages_->AllLoaded() || loadingMore_) return;
  loadingMore_ = true;
  const int first = grdPage_->Rows(), top = grdPage_->TopRow();
  pages_->LoadAll(*grdPage_->model());
  if (SumsShown()) {
    UpdateWSFMoney(first);
    RefreshSums();
  }
  grdPage_->setTopRow(top);
  loadingMore_ = false;
}

void dlgFindOrder::UpdateWSFMoney() { UpdateWSFMoney(grdPage_->FixedRows()); }

// WSFMoney is TotalPrice less YSFMoney, YTMoney and YUSFK: 1000 less 300, 50 and 150 leaves 500.
// Each row covered also has its SFKFlag reset to False, so starting above the newly loaded rows
// would wipe marks the user has set.
void dlgFindOrder::UpdateWSFMoney(int fromRow) {
  grid::FlexGrid& g = *grdPage_;
  const int flag = g.ColIndex(QStringLiteral("SFKFlag"));
  if (flag >= 0) g.setColHidden(flag, false);
  const int wsf = g.ColIndex(QStringLiteral("WSFMoney"));
  for (int r = std::max(fromRow, g.FixedRows()); r < g.Rows(); ++r) {
    if (wsf > 0) {
      const core::Decimal unpaid = Amount(g, r, QStringLiteral("TotalPrice")) - Amount(g, r, QStringLiteral("YSFMoney")) -
                                   Amount(g, r, QStringLiteral("YTMoney")) - Amount(g, r, QStringLiteral("YUSFK"));
      g.setTextMatrix(r, wsf, AmountText(unpaid));
      // Bills paid in full or beyond keep their normal colour.
      if (unpaid > core::Decimal()) g.setCell(grid::CellBackColor, r, wsf, r, wsf, kRed);
    }
    if (flag >= 0) g.setTextMatrix(r, flag, QStringLiteral("False"));
  }
}

void dlgFindOrder::RefreshSums() { pages_->UpdateFooter(*grdPage_->model(), *grdSum_->model()); }

// Checks the two settle columns against the row's unpaid amount before an edit is accepted. A
// typed amount goes through CheckAmountEdit; a changed flag goes through CheckFlagEdit, which also
// supplies the amount to fill in. Other columns pass without a check here.
void dlgFindOrder::ValidateEdit(int row, int col, bool& cancel) {
  grid::FlexGrid& g = *grdPage_;
  const QString key = g.ColKey(col);
  const core::Decimal unpaid = Amount(g, row, QStringLiteral("WSFMoney"));
  if (key == QLatin1String("BCSFMoney")) {
    const AmountEdit e = CheckAmountEdit(unpaid, g.EditText());
    if (!e.warning.isEmpty()) platform::Warn(e.warning);
    if (e.cancel) {
      cancel = true;
      return;
    }
    // The checked text goes to the editor and the cell alike, so that the edit in progress and the
    // grid RefreshSums works from agree at once.
    g.setEditText(e.cellText);
    g.setTextMatrix(row, col, e.cellText);
    if (e.warning.isEmpty()) RefreshSums();
  } else if (key == QLatin1String("SFKFlag")) {
    const FlagEdit e = CheckFlagEdit(unpaid, IsOn(g.EditText()));
    if (!e.warning.isEmpty()) platform::Warn(e.warning);
    // There is no early return here, unlike for the amount: BCSFMoney takes the text CheckFlagEdit
    // returns even when the change of the flag is refused.
    if (e.cancel) cancel = true;
    SetCell(g, row, QStringLiteral("BCSFMoney"), e.amountText);
    RefreshSums();
  }
}

// Gathers the rows, confirms the total, checks the right, writes the bills and reloads the list.
// The rounded runs serve the question and the check for nothing marked; GenerateSettlements
// receives the unrounded rows together with the same number of money digits.
void dlgFindOrder::ProcBuildOrder(int msgId) {
  if (!context_.db || !context_.sysDb) return;
  const SettleMode mode = SettleModeOf(msgId);
  grid::FlexGrid& g = *grdPage_;
  QList<SettleRow> rows;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    SettleRow s;
    s.code = Cell(g, r, QStringLiteral("Code"));
    s.partner = Cell(g, r, mode.partnerKey);
    s.customerCode = Cell(g, r, QStringLiteral("CustomerCode"));
    const QString date = Cell(g, r, QStringLiteral("BillDate"));
    s.billDate = QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A cell without a time part fails the first format and is read as the start of that day. Text
    // that fits neither format leaves the date invalid.
    if (!s.billDate.isValid()) s.billDate = QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).startOfDay();
    s.total = Amount(g, r, QStringLiteral("TotalPrice"));
    s.settled = Amount(g, r, QStringLiteral("YSFMoney"));
    s.returned = Amount(g, r, QStringLiteral("YTMoney"));
    s.prepaid = Amount(g, r, QStringLiteral("YUSFK"));
    s.now = Amount(g, r, QStringLiteral("BCSFMoney"));
    rows << s;
  }
  // The confirmation names the total the bills will hold.
  const QList<SettleRun> runs = RunsOf(RoundedRows(rows, params::gMoneyLen));
  if (platform::MsgBox(ConfirmText(mode, GrandTotal(runs)), platform::Buttons::OkCancel, platform::Icon::Question) !=
      platform::Ok)
    return;
  if (runs.isEmpty()) return platform::Warn(NothingMarkedText(mode));
  // Writing a receipt or payment needs the right to add such a bill.
  if (params::mdlSystem::IsOperDeniedMsg(params::mdlSystem::GetOrderTypeMsgID(mode.billType), 2)) return;
  SettleContext context{context_.userName, platform::Now(), params::gMoneyLen};
  const GenerationResult result =
      GenerateSettlements(*context_.db, mode, rows, context, SettlementBooksOfBills(*context_.db, *context_.sysDb));
  if (!result.ok) {
    platform::Warn(mode.word + QStringLiteral("单没有生成，什么也没有写入：") + result.why);
    return;
  }
  if (platform::MsgBox(QStringLiteral("已经成功生成") + mode.word + QStringLiteral("单，是否查看生成的") + mode.word +
                           QStringLiteral("单"),
                       platform::Buttons::YesNo, platform::Icon::Question) == platform::Yes)
  {
    // The new bill opens in a window of its own; open bill windows stay.
    bills::clsOrder order;
    // One run can produce several bills, and the last of them is the one shown. last() needs a
    // list that is not empty; the check on runs above has already turned away a run with nothing
    // marked.
    order.Code = result.bills.last().code;
    order.SetOrderType(mode.billType);
    bills::OpenBillWindow(order, mode.billType, false, params::mdlSystem::GetOrderTypeMsgID(mode.billType));
  }
  // The settled amounts have changed in the database, so the list is read again whether or not the
  // user looked at the new bill.
  LoadRsOrderToGrid();
}

// The editor deletes itself when closed. A modal one belongs to this window; a modeless one
// belongs to this window's parent, so that it is not destroyed along with the finder.
void dlgFindOrder::OpenDictionaries(const QString& key, bool showNav, bool modal) {
  if (!context_.db) return;
  auto* w = new dictionaries::ui::dlgTypeSet(modal ? static_cast<QWidget*>(this) : parentWidget());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->Init(key, context_.db, QStringLiteral("Pub_TypeDetail"), showNav);
  dictionaries::ui::OpenLoaded(w, w->Load(), modal);
}

// Lets the user choose which kinds the finder lists and stores the choice in the system database.
// Nothing is saved unless the box ends with mRet 1, and the type combo is not refilled here.
void dlgFindOrder::SetOrderList() {
  InputContext ctx{context_.db, context_.sysDb, context_.userName};
  dlgInput box(ctx, this);
  if (!box.Init(14)) return;
  core::Modal::Exec(box);
  if (box.mRet != 1 || !context_.sysDb) return;
  SaveHiddenKinds(*context_.sysDb, box.Choices());
}

// The window position is saved under the grid type current at closing, with the key built as in
// Load; the two must stay alike for the position to be found again.
void dlgFindOrder::SaveSettings() {
  core::mdlReg::WriteAppSetting(QStringLiteral("AuditListIndex"), cmbAutdit_->currentIndex());
  core::mdlReg::WriteAppSetting(QStringLiteral("chkShowWSF"), chkShowWSF_->isChecked() ? 1 : 0);
  core::mdlReg::WriteAppSetting(QStringLiteral("chkShowDel"), chkShowDel_->isChecked() ? 1 : 0);
  // The money lists and the review leave the saved kind alone, since their fixed kind would
  // otherwise become the plain finder's next starting point.
  if (mlngMsgID == 0 && mlngAuthMode == 0 && cmbType_->currentIndex() >= 0)
    core::mdlReg::WriteAppSetting(QStringLiteral("OrderListIndex"), QString::number(cmbType_->currentData().toLongLong()));
  core::mdlReg::SaveFormPositionKeyed(this, QString::number(mlngGridType) + QString::number(mlngPickMode));
}

void dlgFindOrder::closeEvent(QCloseEvent* event) {
  // Before the first show the filters hold no loaded values, and saving them would overwrite the
  // stored choices.
  if (loaded_) SaveSettings();
  QDialog::closeEvent(event);
}

// Kind 3 is the attachment pane's menu and kind 0 the bill list's, whose entries depend on the
// mode. Each entry carries a command id as its data. exec waits for the choice and returns null
// when the menu is dismissed, so WinCmdMsg runs only for an entry that was picked.
void dlgFindOrder::ShowPopupMenu(int kind) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  auto item = [&](int id, const QString& caption) { menu.addAction(caption)->setData(id); };
  if (kind == 3) {
    item(1124, QStringLiteral("插入"));
    item(1125, QStringLiteral("修改"));
    item(1126, QStringLiteral("删除"));
    item(1131, QStringLiteral("查看"));
    item(1127, QStringLiteral("显示隐藏列"));
    if (QAction* chosen = menu.exec(QCursor::pos())) WinCmdMsg(chosen->data().toInt());
    return;
  }
  if (kind != 0) {
    menu.exec(QCursor::pos());
    return;
  }
  if (mlngPickMode == 1) {
    item(7, QStringLiteral("插入"));
    item(1, QStringLiteral("查看"));
    item(4, QStringLiteral("显示隐藏列"));
    if (QAction* chosen = menu.exec(QCursor::pos())) WinCmdMsg(chosen->data().toInt());
    return;
  }
  item(1, QStringLiteral("查看"));
  item(4, QStringLiteral("显示隐藏列"));
  if (mlngMsgID == 1404) item(5, QStringLiteral("生成收款单"));
  if (mlngMsgID == 1405) item(6, QStringLiteral("生成付款单"));
  if (mlngAuthMode == 1)
    item(9, QStringLiteral("审核"));
  else
    item(8, QStringLiteral("附件管理"));
  if (QAction* chosen = menu.exec(QCursor::pos())) WinCmdMsg(chosen->data().toInt());
}

// Common target of the pop-up menus and the attachment toolbar. Ids below 10 act on the bill list,
// those from 1124 to 1131 on the attachment pane, and unknown ids are ignored. An id offered in a
// menu needs its case here.
void dlgFindOrder::WinCmdMsg(int id) {
  grid::FlexGrid& g = *grdPage_;
  switch (id) {
    case 1: ProcSeeOrder(); return;
    case 4: {
      // Created on the heap and shown modeless, so it outlives this method and deletes itself on
      // closing.
      auto* set = new grid::dlgGridSet(this);
      set->setAttribute(Qt::WA_DeleteOnClose);
      set->Init(grdPage_, mlngGridType, 0, nullptr);
      set->show();
      return;
    }
    case 5:
    case 6: ProcBuildOrder(mlngMsgID); return;
    case 8: {
      if (g.Row() < g.FixedRows() || g.Row() >= g.Rows()) return;
      // When the ID column is missing or is the first one, mlngID keeps the value from the last
      // row change.
      if (g.ColIndex(QStringLiteral("ID")) > 0) mlngID = LeadingWhole(Cell(g, g.Row(), QStringLiteral("ID")));
      LoadProp(mlngID);
      frameProp_->show();
      return;
    }
    case 9: ProcAuthItem(); return;
    case 7: ProcInsertSelMtl(true); return;
    case 1124: EditAttachment(true); return;
    case 1125: EditAttachment(false); return;
    case 1126: {
      const QString table = AttachmentTable();
      if (table.isEmpty() || !context_.db) return;
      grid::mdlGridEx::GridDelFromDB(*grdProp_->model(), *context_.db, table);
      return;
    }
    case 1127: {
      auto* set = new grid::dlgGridSet(this);
      set->setAttribute(Qt::WA_DeleteOnClose);
      set->Init(grdProp_, PropGridTypeOf(mlngOrderType), 0, nullptr);
      set->show();
      return;
    }
    case 1131: {
      const grid::FlexGrid& p = *grdProp_;
      const int row = p.Row();
      if (row < p.FixedRows() || row >= p.Rows() || !context_.session) return;
      // The header is fetched just to make sure the bill is still there; its fields are not used.
      if (!CurrentHeader()) return;
      // Only a file inside the picture or the shared folder opens.
      if (!records::OpenAttachment(records::FoldersOf(*context_.session), Cell(p, row, QStringLiteral("FilePath")),
                                   Cell(p, row, QStringLiteral("RelPath"))))
        platform::Warn(QStringLiteral("附件文件不存在或不在附件目录中，无法打开！"));
      return;
    }
    default: return;
  }
}

// The attachment table is the header table's name plus FJ, so HT_Auth leads to HT_AuthFJ. A table
// name cannot be a bound value and goes into the statement as text, so a name that is no valid
// identifier gives an empty result. LoadProp and the delete command take that as nothing to do.
QString dlgFindOrder::AttachmentTable() const {
  const QString table = mstrTableName.trimmed() + QStringLiteral("FJ");
  return core::DbTool::IsValidIdentifier(mstrTableName.trimmed()) ? table : QString();
}

// The layout comes first, so the pane has the right columns even when there is no table to read.
// The rows are those whose ObjID is the bill's id.
void dlgFindOrder::LoadProp(qint64 id) {
  InitFinderGrid(*grdProp_, context_.sysDb, PropGridTypeOf(mlngOrderType), true);
  const QString table = AttachmentTable();
  if (table.isEmpty() || !context_.db) return;
  grid::mdlGridEx::LoadGridBySQL(*grdProp_, *context_.db,
                                 QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObjID=? Order By ID"),
                                 true, 0, false, {id});
}

// Keeps mlngID on the current bill and reloads its attachments. Moving sideways within a row costs
// no query, and a row outside the data changes nothing. An id of 0 is stored but loads no
// attachments, and CurrentHeader then answers null.
void dlgFindOrder::PageRowChanged(int oldRow, int newRow) {
  if (oldRow == newRow) return;
  const grid::FlexGrid& g = *grdPage_;
  if (newRow < g.FixedRows() || newRow >= g.Rows() || g.ColIndex(QStringLiteral("ID")) <= 0) return;
  mlngID = LeadingWhole(Cell(g, newRow, QStringLiteral("ID")));
  if (mlngID > 0) LoadProp(mlngID);
}

// Null stands alike for no current bill, an unusable table name, a failed query and a row that is
// gone. Of these, the failed query alone is logged.
core::RecordsetPtr dlgFindOrder::CurrentHeader() {
  // The bill that is current now, not the one of an earlier command.
  if (!context_.db || mlngID <= 0 || !core::DbTool::IsValidIdentifier(mstrTableName.trimmed())) return nullptr;
  const core::RecordsetPtr rs = context_.db->OpenRecordset(
      QStringLiteral("Select * From ") + mstrTableName.trimmed() + QStringLiteral(" Where ID=?"), {mlngID});
  if (!rs) kLog.Error(QStringLiteral("WinCmdMsg"), mstrTableName, context_.db->LastError());
  return rs && !rs->Eof() ? rs : nullptr;
}

// Adding and modifying share one request and differ in its mode; groupID ties the record to the
// current bill. Without a header, adding warns while modifying returns quietly. The pane is read
// again only when ObjectAddEdit answers 1.
void dlgFindOrder::EditAttachment(bool adding) {
  const core::RecordsetPtr header = CurrentHeader();
  if (!header) {
    if (adding) platform::Warn(QStringLiteral("未选定左边单据内容，无法上传附件"));
    return;
  }
  if (!context_.session) return;
  records::AddEditRequest r;
  r.mode = adding ? records::EditMode::Add : records::EditMode::Modify;
  r.groupID = mlngID;
  r.grid = grdProp_->model();
  r.currentRow = grdProp_->Row();
  r.gridType = PropGridTypeOf(mlngOrderType);
  r.table = AttachmentTable();
  r.db = context_.db;
  r.parent = this;
  if (records::ObjectAddEdit(*context_.session, r) == 1) LoadProp(mlngID);
}

// Notes in mstrPickField which field is waiting before the picker opens. The answer comes back
// through SetMtl for goods or SetControlText for a record, and both find the panel control by that
// name.
void dlgFindOrder::PanelButtonClick(fields::ControlItem* item) {
  if (!item || item->ControlType != fields::ctCommandButton) return;
  const PanelPicker pick = PanelPickerOf(item->FieldName, context_.softID);
  if (pick.kind == PanelPicker::Kind::None) return;
  mstrPickField = pick.pickField;
  if (pick.kind == PanelPicker::Kind::Record)
    records::OpenListPicker(this, *this, pick.list);
  else
    catalogue::ui::ShowGoodsPicker(*this, nullptr, true, true);
}

// Takes a goods line only while the waiting field is clcode and the panel has such a control; the
// line's code becomes the field's text. Otherwise the answer is NotHandled.
fields::PickAnswer dlgFindOrder::SetMtl(goods::clsMtl& line) {
  if (mstrPickField.compare(QLatin1String("clcode"), Qt::CaseInsensitive) != 0 || !mCtrlItems_)
    return fields::PickAnswer::NotHandled;
  fields::ControlItem* field = mCtrlItems_->GetItem(mstrPickField);
  if (!field) return fields::PickAnswer::NotHandled;
  field->SetText(line.Code);
  return fields::PickAnswer::Done;
}

// Puts the picked text into the waiting panel field, if there is one. For htcode and projname it
// goes on to load the project and its review list, and answers Done even without a panel. Any
// other field counts as handled only if a panel control took the text. Unlike in SetMtl, these
// names are compared with regard to letter case.
fields::PickAnswer dlgFindOrder::SetControlText(const QString&, const QString& sText, qint64 lID) {
  bool taken = false;
  if (mCtrlItems_)
    if (fields::ControlItem* field = mCtrlItems_->GetItem(mstrPickField)) {
      field->SetText(sText);
      taken = true;
    }
  if (mstrPickField != QLatin1String("htcode") && mstrPickField != QLatin1String("projname"))
    return taken ? fields::PickAnswer::Done : fields::PickAnswer::NotHandled;
  if (lID > 0 && context_.db) {
    const core::RecordsetPtr rs = context_.db->OpenRecordset(QStringLiteral("Select * From HTB Where ID=?"), {lID});
    if (rs && !rs->Eof()) {
      // The project is kept in members because LoadReviewList, cmdAudid_Click and SettleProject's
      // call work from them later. They must be set before LoadReviewList runs below.
      mlngHTID = rs->Int(QStringLiteral("ID"));
      mstrHTCode = rs->Text(QStringLiteral("Code"));
      mstrProjName = rs->Text(QStringLiteral("Name"));
      mstrGCType = rs->Text(QStringLiteral("GCType"));
      txtCode_->setText(mstrProjName);
      lblGCType_->setText(mstrGCType);
    }
  }
  LoadReviewList();
  return fields::PickAnswer::Done;
}

// Reads the chosen project's list as a whole, without the dates, the other filters or the paging
// of LoadRsOrderToGrid.
void dlgFindOrder::LoadReviewList() {
  if (!context_.db) return;
  const SqlPiece q = ReviewListQuery(mlngHTID, mstrHTCode);
  grid::mdlGridEx::LoadGridBySQL(*grdPage_, *context_.db, q.text, true, 0, false, q.params);
}

// Stores an opinion on the current row, which SaveReview finds by TableName, OrderID and ID
// together. The grid is changed only after SaveReview has raised no objection, so a refused review
// leaves the old values on screen.
void dlgFindOrder::ProcAuthItem() {
  if (params::mdlSystem::IsOperDeniedMsg(mlngMsgID, 5)) return;
  grid::FlexGrid& g = *grdPage_;
  if (g.Row() < g.FixedRows()) {
    platform::MsgBox(QStringLiteral("请选中要审核的内容！"));
    return;
  }
  // Fixed before the dialog opens, so that the record saved and the cells changed afterwards
  // belong to the same row.
  const int row = g.Row();
  InputContext ctx{context_.db, context_.sysDb, context_.userName};
  dlgInput box(ctx, this);
  box.Init(16);
  core::Modal::Exec(box);
  if (box.mRet != 1 || !context_.db || !context_.sysDb) return;
  const QString opinion = box.ValueText();
  // One time value serves both the stored review and the AuthDate cell, so the list shows what was
  // saved without being read again.
  const QDateTime now = platform::Now();
  const std::optional<QString> refused =
      SaveReview(*context_.db, *context_.sysDb, Cell(g, row, QStringLiteral("TableName")),
                 LeadingWhole(Cell(g, row, QStringLiteral("OrderID"))), LeadingWhole(Cell(g, row, QStringLiteral("ID"))),
                 opinion, context_.userName, now);
  if (refused) return platform::Warn(*refused);
  SetCell(g, row, QStringLiteral("AuthMan"), context_.userName);
  SetCell(g, row, QStringLiteral("AuthDate"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  SetCell(g, row, QStringLiteral("AuthResult"), opinion);
}

// Hands caption, NeedAuth and AuthResult of each listed row to CheckProjectSettlement, which
// decides whether the project may be settled. Without a chosen project the list of items stays
// empty. A warning or a failed check ends the command; otherwise the user confirms before
// SettleProject writes.
void dlgFindOrder::cmdAudid_Click() {
  if (params::mdlSystem::IsOperDeniedMsg(mlngMsgID, 5)) return;
  grid::FlexGrid& g = *grdPage_;
  QList<ReviewItem> items;
  if (!mstrProjName.isEmpty())
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
      items << ReviewItem{Cell(g, r, QStringLiteral("OrderCaption")), Cell(g, r, QStringLiteral("NeedAuth")),
                          Cell(g, r, QStringLiteral("AuthResult"))};
  const SettleCheck check = CheckProjectSettlement(mstrProjName, mstrGCType, items);
  if (!check.warning.isEmpty()) return platform::Warn(check.warning);
  if (!check.ok) return;
  if (platform::MsgBox(SettleQuestion(mstrProjName), platform::Buttons::YesNo) != platform::Yes) return;
  if (context_.db) SettleProject(*context_.db, mstrHTCode);
}

// Prints the chosen bills through the kind's template, or opens the designer when kind is 1. With
// selectAll the user's own selection is replaced by all rows found; without it the rows selected
// at the moment are used.
void dlgFindOrder::PrintOrderList(bool selectAll, int kind) {
  const QString path = FinderTemplatePath(core::gDftPathRpt, mstrParentPath, mstrRptFileName);
  const bool missing = path.isEmpty() || !QFileInfo::exists(path);
  if (missing)
    platform::Warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
  // The designer opens on the path all the same, so the template can be made there.
  if (kind == 1 && !path.isEmpty()) {
    reports::ReportJob(path).Design(false);
    return;
  }
  if (missing) return;
  reports::ReportJob job(path);
  reports::Sheet sheet;
  const reports::tabformat::ReadResult read = reports::tabformat::LoadFile(path, sheet);
  if (!read.ok) return kLog.Error(QStringLiteral("PrintOrderList"), path, read.error);
  // A header-and-detail template prints one bill; template printing takes grouped templates only.
  if (sheet.UserNumber(1, 1) == 1) {
    platform::Warn(QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！"));
    return;
  }
  // Must come before the selection below, or bills on pages not yet read would be left out of the
  // print.
  if (selectAll) LoadAllRows();
  grid::FlexGrid& g = *grdPage_;
  // With one header row and Rows at 5, rows 1 to 4 are selected. The test on Rows keeps an empty
  // list from asking for a range that ends before it starts.
  if (selectAll && g.Rows() > g.FixedRows()) g.model()->SelectRowRange(g.FixedRows(), g.Rows() - 1, true);
  QStringList codes;
  for (int n = 0; n < g.SelectedRows(); ++n) {
    const QString code = Cell(g, g.SelectedRow(n), QStringLiteral("Code")).trimmed();
    if (!code.isEmpty()) codes << code;
  }
  // Rows without a code were skipped above, so the list can be empty even when rows are selected.
  // Stopping here keeps an empty list from SetPrintQuery.
  if (codes.isEmpty()) {
    platform::Warn(QStringLiteral("请选中要打印的单据！"));
    return;
  }
  const SqlPiece lines = SetPrintQuery(codes);
  const core::RecordsetPtr rs = context_.db->OpenRecordset(lines.text, lines.params);
  if (!rs) return kLog.Error(QStringLiteral("PrintOrderList"), QString(), context_.db->LastError());
  QHash<QString, QString> parms;
  // The print covers many bills, so an empty bill is passed and the parameters take just the order
  // type from here.
  bills::mdlJxc::BuildRptParm(parms, bills::clsOrder(), mlngOrderType, QString());
  job.SetRecordsets(nullptr, rs);
  job.SetParms(parms);
  job.Preview(false);
}

// Prints the found list through the template, or opens the designer when viewKind is 1. Unlike
// PrintOrderList, it needs no selection and does not read further pages into the grid.
void dlgFindOrder::ProcPrintPreview(int viewKind) {
  const QString path = FinderTemplatePath(core::gDftPathRpt, mstrParentPath, mstrRptFileName);
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    platform::Warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"));
    return;
  }
  const ListPrintPeriod period =
      ListPrintPeriodOf(dtpStart_->date().toString(QStringLiteral("yyyy-MM-dd")), dtpEnd_->date());
  // The header row lives in the job only: nothing is written to Anly_SqlContent.
  const reports::DataTable header =
      reports::BuildHeaderRow(*context_.db, period.beginText, period.end, context_.userName, platform::Today());
  const reports::HandOffParms h =
      reports::BuildPrintParms(*context_.db, {}, period.beginText, period.end, context_.userName);
  if (!h.ok) return platform::Warn(h.error);
  core::RecordsetPtr rows;
  // The rows come from running the last search again with its own bound values, not from the grid.
  // Before any search there is no statement, rows stays null, and the job gets its header and
  // parameters alone.
  if (!mstrLastSql.isEmpty()) rows = context_.db->OpenRecordset(mstrLastSql, mLastParams);
  reports::ReportJob job(path);
  job.SetRecordsets(nullptr, rows);
  job.SetHeader(header);
  job.SetParms(h.parms, QString(), grdPage_->model());
  if (viewKind == 1) job.Design(false);
  else job.Preview(false);
}

// Opens the record behind a row: the record editor in review mode, otherwise the bill window in
// find mode. A row without a bill code opens nothing.
void dlgFindOrder::ProcSeeOrder() {
  const grid::FlexGrid& g = *grdPage_;
  // The first selected row goes before the cursor's row, which counts only when nothing is
  // selected.
  int row = g.SelectedRows() > 0 ? g.SelectedRow(0) : g.Row();
  if (row < g.FixedRows() || row >= g.Rows()) return;
  if (mlngAuthMode == 1) {
    // The reviewed record opens in the record editor.
    if (context_.session) records::ObjectEditFind(*context_.session, *g.model(), row, context_.db, mlngMsgID, this);
    return;
  }
  const int codeCol = g.ColIndex(QStringLiteral("Code"));
  // Lists that have no Code column beyond the first position name their bill in BillCode instead.
  const QString code = (codeCol > 0 ? g.TextMatrix(row, codeCol) : Cell(g, row, QStringLiteral("BillCode"))).trimmed();
  if (code.isEmpty()) return;
  bills::clsOrder order;
  order.Code = code;
  order.SetOrderType(mlngOrderType);
  bills::OpenBillWindow(order, mlngOrderType, false, params::mdlSystem::GetOrderTypeMsgID(mlngOrderType),
                        bills::SeeMode::Find);
}

// Hands goods lines to the window that opened the picker. The menu command sends all selected rows
// with their amounts; a double click sends the current row without one. Rows that cannot be used
// are gathered and named in a single warning at the end, so one bad row does not hold back the
// others.
void dlgFindOrder::ProcInsertSelMtl(bool withAmounts) {
  if (mlngPickMode != 1) return;
  grid::FlexGrid& g = *grdPage_;
  QList<int> rows;
  if (withAmounts)
    for (int n = 0; n < g.SelectedRows(); ++n) rows << g.SelectedRow(n);
  // Covers the double click as well as a menu command with nothing selected. A cursor in the
  // header rows adds nothing.
  if (rows.isEmpty() && g.Row() >= g.FixedRows()) rows << g.Row();
  QStringList refused;
  for (int r : rows) {
    const QString priceText = Cell(g, r, QStringLiteral("Price")).trimmed();
    bool number = false;
    priceText.toDouble(&number);
    // A price that is no number would reach the bill as 0.
    if (!number) {
      // Rows are numbered as the user counts them, without the header: with two fixed rows, grid
      // row 3 is reported as row 2.
      refused << QString::number(r - g.FixedRows() + 1);
      continue;
    }
    // The goods record is read again by its code instead of being put together from cells. From
    // the grid come just the price and, for the menu command, the amount.
    const goods::MtlPtr line =
        goods::mdlMtl::GetMtlFromDBByCode(Cell(g, r, QStringLiteral("CLCode")), 2, QString(), QStringLiteral("Code"));
    if (!line) {
      refused << QString::number(r - g.FixedRows() + 1);
      continue;
    }
    line->SalePrice = core::Decimal::LeadingNumber(priceText);
    if (withAmounts) line->SetAmount(Amount(g, r, QStringLiteral("Amount")));
    // A caller that is gone or takes no lines ends the loop at once, since the remaining rows
    // would go to the same caller. Lines handed over before that are not taken back.
    if (!mfrmParent || mfrmParent->InsertMtl(*line) == fields::PickAnswer::NotHandled)
      return kLog.Error(QStringLiteral("ProcInsertSelMtl"), QStringLiteral("the calling window takes no lines"));
  }
  if (!refused.isEmpty())
    platform::Warn(QStringLiteral("第") + refused.join(QStringLiteral("、")) +
                   QStringLiteral("行的单价不是数字或商品已不存在，没有插入"));
}

}  // namespace finder
