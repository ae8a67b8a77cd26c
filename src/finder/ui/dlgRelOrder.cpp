/*
 * Lists source bills in an upper grid and the lines of the current bill in a lower one, and passes
 * the user's choice to the window that opened the box. One of the three Init functions must run
 * before the first showing, which builds the search boxes and loads the list. After that 查看 turns
 * the boxes into a condition and LoadRelOrderList runs it, storing the line table and line grid
 * type on which LoadProp and ProcInsertMtl rely. The insert functions go through target_ and do
 * not close the box themselves.
 */
#include "finder/ui/dlgRelOrder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/ui/dlgGridSet.h"
#include "finder/InputModes.h"
#include "finder/ui/FinderGrids.h"
#include "grid/ui/FlexGrid.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "core/DbGlobals.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ValueLists.h"
#include "params/mdlSysSetting.h"
#include "params/ui/ComboTargetQt.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"

namespace finder {

namespace {

const core::ModuleLog kRelOrderLog(QStringLiteral("dlgRelOrder"));

// The goods line of the logged-in user shows on green.
constexpr qint32 kOwnLine = 65408;

// Gives an empty text for an unknown column or a row above the data, so callers need not test
// either.
QString CellInRelOrder(const grid::FlexGrid& g, int row, const QString& key) {
  const int c = g.ColIndex(key);
  return c < 0 || row < g.FixedRows() ? QString() : g.TextMatrix(row, c);
}

// Falls back to the current row when nothing is selected. With no data row either, the list is
// empty and the callers' loops do nothing.
QList<int> SelectedRows(const grid::FlexGrid& g) {
  QList<int> rows;
  for (int n = 0; n < g.SelectedRows(); ++n) rows << g.SelectedRow(n);
  if (rows.isEmpty() && g.Row() >= g.FixedRows()) rows << g.Row();
  return rows;
}

}  // namespace

dlgRelOrder::dlgRelOrder(RelPickerContext context, QWidget* parent) : QDialog(parent), context_(std::move(context)) {
  setObjectName(QStringLiteral("dlgRelOrder"));
  setWindowTitle(QStringLiteral("相关订单"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

  auto* dates = new QHBoxLayout;
  dtpStart_ = new QDateEdit(this);
  dtpStart_->setObjectName(QStringLiteral("dtpStart"));
  dtpStart_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtpStart_->setCalendarPopup(true);
  dtpEnd_ = new QDateEdit(this);
  dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
  dtpEnd_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtpEnd_->setCalendarPopup(true);
  cmbUserID_ = new QComboBox(this);
  cmbUserID_->setObjectName(QStringLiteral("cmbUserID"));
  cmbUserID_->setEditable(true);
  dates->addWidget(new QLabel(QStringLiteral("起始日期"), this));
  dates->addWidget(dtpStart_);
  dates->addWidget(new QLabel(QStringLiteral("终止日期"), this));
  dates->addWidget(dtpEnd_);
  dates->addWidget(new QLabel(QStringLiteral("制单员"), this));
  dates->addWidget(cmbUserID_);
  chkSqlLike_ = new QCheckBox(QStringLiteral("模糊查询"), this);
  chkSqlLike_->setObjectName(QStringLiteral("chkSqlLike"));
  dates->addWidget(chkSqlLike_);
  dates->addStretch();

  auto* fields = new QGridLayout;
  for (int i = 0; i < 6; ++i) {
    lblField_[i] = new QLabel(QStringLiteral("查询条件"), this);
    cmbField_[i] = new QComboBox(this);
    cmbField_[i]->setObjectName(QStringLiteral("cmbField%1").arg(i));
    cmbField_[i]->setEditable(true);
    cmbField_[i]->setInsertPolicy(QComboBox::NoInsert);
    cmdField_[i] = new QPushButton(QStringLiteral("..."), this);
    cmdField_[i]->setFixedWidth(24);
    // Two conditions per row with three cells each: slot 3 lands in row 1, starting at column 3.
    const int r = i / 2, c = (i % 2) * 3;
    fields->addWidget(lblField_[i], r, c);
    fields->addWidget(cmbField_[i], r, c + 1);
    fields->addWidget(cmdField_[i], r, c + 2);
    lblField_[i]->hide();
    cmbField_[i]->hide();
    cmdField_[i]->hide();
  }

  grdPage_ = new grid::FlexGrid(this);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  grdProp_ = new grid::FlexGrid(this);
  grdProp_->setObjectName(QStringLiteral("grdProp"));
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrPropEx"));
  QAction* insert = bar->addAction(QStringLiteral("确定"));
  insert->setObjectName(QStringLiteral("Insert"));
  QAction* find = bar->addAction(QStringLiteral("查看"));
  find->setObjectName(QStringLiteral("Find"));
  QAction* closeIt = bar->addAction(QStringLiteral("取消"));
  closeIt->setObjectName(QStringLiteral("Close"));
  for (QAction* a : {insert, find, closeIt})
    if (QWidget* button = bar->widgetForAction(a)) button->setObjectName(a->objectName());

  auto* all = new QVBoxLayout(this);
  all->addLayout(dates);
  all->addLayout(fields);
  all->addWidget(grdPage_, 3);
  all->addWidget(grdProp_, 2);
  all->addWidget(bar);
  resize(860, 600);

  connect(insert, &QAction::triggered, this, &dlgRelOrder::ProcInsert);
  // Only this action applies the dates and search boxes; changing them alone reloads nothing.
  connect(find, &QAction::triggered, this, [this] { LoadRelOrderList(GetSqlCondition()); });
  connect(closeIt, &QAction::triggered, this, &QDialog::reject);
  connect(grdPage_, &grid::FlexGrid::DblClick, this, &dlgRelOrder::ProcInsert);
  connect(grdProp_, &grid::FlexGrid::DblClick, this, &dlgRelOrder::ProcInsertMtl);
  // Moving sideways within a row keeps the bill, so its lines are not read again.
  connect(grdPage_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
    if (oldRow != newRow) LoadProp();
  });
  // The handler answers through a bool reference, which must be written before the signal returns;
  // hence the direct connection. Setting it to true keeps the bill grid read-only.
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, [](int, int, bool& cancel) { cancel = true; },
          Qt::DirectConnection);
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  connect(grdProp_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(1);
  });
}

// The numbers are the ids PopupCommand switches on. 2 and 4 share a caption but stand for
// different grids, so they must stay distinct.
QList<std::pair<int, QString>> dlgRelOrder::PopupItems(int kind) {
  if (kind == 0) return {{1, QStringLiteral("插入订单")}, {2, QStringLiteral("显示隐藏列")}};
  return {{3, QStringLiteral("插入引用")}, {4, QStringLiteral("显示隐藏列")}};
}

void dlgRelOrder::ShowPopupMenu(int kind) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  const auto items = PopupItems(kind);
  for (int i = 0; i < items.size(); ++i) {
    // The second item starts a group of its own.
    if (i == 1) menu.addSeparator();
    menu.addAction(items[i].second)->setData(items[i].first);
  }
  // Leaving the menu without a choice gives a null action, and no command runs.
  if (QAction* chosen = menu.exec(QCursor::pos())) PopupCommand(chosen->data().toInt());
}

void dlgRelOrder::PopupCommand(int id) {
  switch (id) {
    case 1:
      // A relation or a bill kind that takes whole sources: as 确定; any
      // other kind: each chosen bill with all its lines.
      if (orderType_ == -1 || (orderType_ >= 4702 && orderType_ <= 4704)) ProcInsert();
      else ProcInsertRelOrder();
      return;
    case 2:
    case 4: {
      // Id 2 sets up the bill grid and id 4 the line grid, each with its own grid type.
      grid::dlgGridSet dlg(this);
      dlg.Init(id == 2 ? grdPage_ : grdProp_, id == 2 ? relGridType_ : lineGridType_);
      core::Modal::Exec(dlg);
      return;
    }
    case 3: ProcInsertMtl(); return;
    default: return;
  }
}

dlgRelOrder::~dlgRelOrder() = default;

// Partners and order type choose the source here. relKind_ and relTable_ keep what they held, and
// nothing is loaded until the box is shown.
void dlgRelOrder::Init(const QString& sVender, const QString& sCustomer, int lngOrderType, int lngRelGridType,
                       fields::PickerTarget* frmP) {
  target_ = frmP ? frmP->Ref() : fields::PickerTargetRef();
  vendor_ = sVender;
  customer_ = sCustomer;
  orderType_ = lngOrderType;
  relGridType_ = lngRelGridType;
  dateField_ = QStringLiteral("BillDate");
}

// Names the kind of source bill directly, and leaves the partners as they were.
void dlgRelOrder::InitEx(int lngOrderType, int lngRelOrderType, int lngRelGridType, fields::PickerTarget* frmP) {
  target_ = frmP ? frmP->Ref() : fields::PickerTargetRef();
  relKind_ = lngRelOrderType;
  orderType_ = lngOrderType;
  relGridType_ = lngRelGridType;
  dateField_ = QStringLiteral("BillDate");
}

// Order type -1 marks a source given by its table and date column instead of by a bill kind;
// PopupCommand tests for it too.
void dlgRelOrder::InitRel(const QString& strTableRel, const QString& strDateCode, int lngRelGridType,
                          fields::PickerTarget* frmP) {
  target_ = frmP ? frmP->Ref() : fields::PickerTargetRef();
  relKind_ = -1;
  orderType_ = -1;
  relGridType_ = lngRelGridType;
  relTable_ = strTableRel;
  dateField_ = strDateCode;
}

// Changes the two date boxes without reloading. The first showing sets its own period, so a
// caller's dates hold only when set after it.
void dlgRelOrder::SetPeriod(const QDate& start, const QDate& end) {
  dtpStart_->setDate(start);
  dtpEnd_->setDate(end);
}

void dlgRelOrder::showEvent(QShowEvent* event) {
  // The set-up runs once; hiding and showing the box again keeps the user's conditions and list.
  if (!loaded_) {
    loaded_ = true;
    chkSqlLike_->setChecked(false);
    LoadSearchFields(relGridType_);
    core::mdlReg::LoadFormPosition(this);
    const QDate today = platform::Today();
    SetPeriod(today.addDays(-30), today);
    // The empty condition means neither the dates nor the search boxes narrow this first list. It
    // must come before the user names are added: the first name added to an empty combo becomes
    // current, and LoadRelOrderList would pass it on as billMan.
    LoadRelOrderList({});
    if (context_.db)
      if (const auto users = LoadUsers(*context_.db))
        for (const InputItem& u : *users) cmbUserID_->addItem(u.text, u.data);
    // Undoes that automatic choice, so a later search starts with no user named.
    cmbUserID_->setCurrentIndex(-1);
    cmbUserID_->setEditText(QString());
    if (layout()) layout()->activate();
  }
  QDialog::showEvent(event);
}

void dlgRelOrder::done(int result) {
  core::mdlReg::SaveFormPosition(this);
  QDialog::done(result);
}

void dlgRelOrder::LoadSearchFields(int gridType) {
  // Returning here leaves all six conditions hidden, as the constructor made them.
  if (gridType == 0 || !context_.sysDb) return;
  for (int i = 0; i < 6; ++i) {
    lblField_[i]->hide();
    cmbField_[i]->hide();
    cmdField_[i]->hide();
  }
  // Columns flagged for searching come in their set order, and the loop takes no more than the six
  // that have boxes.
  const core::RecordsetPtr rs = context_.sysDb->OpenRecordset(
      QStringLiteral("Select * From GridDisp Where GridType=? And SQLFlag=1 Order By OrderNo"), {gridType});
  if (!rs) return kRelOrderLog.Error(QStringLiteral("LoadSearchFields"), context_.sysDb->LastError());
  QString groupTable;
  for (int i = 0; i < 6 && !rs->Eof(); ++i, rs->MoveNext()) {
    const QString key = rs->Text(QStringLiteral("Key"));
    const QString caption = rs->Text(QStringLiteral("Caption"));
    lblField_[i]->setText(caption);
    lblField_[i]->show();
    QComboBox* box = cmbField_[i];
    box->show();
    box->clear();
    // Must be entry 0: GetSqlCondition counts only later entries as a chosen value.
    box->addItem(QStringLiteral("所有"));
    // The first query column decides the group table.
    if (groupTable.isEmpty()) {
      // Decided on the first pass only and kept for the whole loop. If the first caption contains
      // 供应商, a groupid box further down lists Pub_VenGroup whatever its own caption says.
      if (caption.contains(QStringLiteral("商品")))
        groupTable = QStringLiteral("Pub_CJGroup");
      else if (caption.contains(QStringLiteral("供应商")))
        groupTable = QStringLiteral("Pub_VenGroup");
      else if (caption.contains(QStringLiteral("客户")))
        groupTable = QStringLiteral("Pub_CusGroup");
      else
        groupTable = QStringLiteral("Pub_CJGroup");
    }
    if (key.toLower() == QLatin1String("groupid")) {
      if (context_.db)
        if (const auto rows = LoadGroupRows(*context_.db, groupTable))
          for (const InputItem& r : *rows) box->addItem(r.text, r.data);
    } else if (context_.db) {
      // Wraps the combo in the target type that LoadCmbList fills.
      params::QComboTarget target(box);
      params::mdlSystem::LoadCmbList(*context_.db, &target, key, false, 0);
      if (key.toLower() == QLatin1String("billman")) box->setEditText(QStringLiteral("所有"));
    }
    // GetSqlCondition reads the column key back from this property, as the label shows only the
    // caption.
    box->setProperty("tag", key);
    cmdField_[i]->setVisible(key == QLatin1String("CLCode") || key == QLatin1String("CLName") ||
                             key == QLatin1String("Vender") || key == QLatin1String("Customer"));
  }
}

// Collects the visible search boxes, lets FieldConditionsOf turn them into a condition and adds
// the period through PanelCondition.
SqlPiece dlgRelOrder::GetSqlCondition() {
  QList<QueryFieldInput> inputs;
  for (QComboBox* box : cmbField_) {
    // A widget counts as visible only while its window is shown, so a call before the first
    // showing would find no fields at all.
    if (!box->isVisible()) continue;
    QueryFieldInput in;
    in.key = box->property("tag").toString();
    in.text = box->currentText();
    // Looks the text up instead of trusting the current index, which can lag behind typing. A text
    // matching entry 2 with stored number 15 sets chosen to 15; a free text gives -1, and 所有 gives
    // 0, and both leave chosen unset.
    const int at = box->findText(in.text);
    if (at > 0 && box->itemData(at).isValid()) in.chosen = box->itemData(at).toLongLong();
    // The column's type in the bill grid decides how the value is compared. This needs the columns
    // LoadRelOrderList has set up; a key without a column keeps the default kind.
    const int col = grdPage_->ColIndex(in.key);
    if (col >= 0) {
      const int type = grdPage_->ColDataType(col);
      if (type == grid::TypeBoolean)
        in.kind = QueryFieldInput::ColumnKind::Boolean;
      else if (type == grid::TypeLong || type == grid::TypeDouble)
        in.kind = QueryFieldInput::ColumnKind::Number;
    }
    inputs << in;
  }
  FieldConditionOptions o;
  o.fuzzy = chkSqlLike_->isChecked();
  // The options of the account set and the user's department decide, not
  // the opener: a user who may not administer looks at his own department.
  o.barcodeRange = params::gAutoCalcCMtlAmount == 1;
  o.ownDepartment = params::gCurDept;
  // Both permissions must be granted; being denied either one is enough to lose the view of all
  // departments.
  o.allDepartments = !params::mdlSystem::IsOperDenied(1073, 1) && !params::mdlSystem::IsOperDenied(1249, 1);
  const FieldConditions fc = FieldConditionsOf(inputs, o);
  // The notice does not stop the search: the condition is still returned and the list loads with
  // it.
  if (fc.departmentRestricted)
    platform::Warn(QStringLiteral("用户") + context_.userName +
                   QStringLiteral("没有对该操作的权限，只能查看自己部门的操作情况！\n\n"
                                  "您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
  return PanelCondition(dateField_, dtpStart_->date(), dtpEnd_->date(), fc.condition);
}

void dlgRelOrder::LoadRelOrderList(const SqlPiece& condition) {
  // Works from what Init stored, and from relKind_ and relTable_ as an earlier load may have left
  // them, since both can be rewritten below.
  const std::optional<RelSource> source = RelSourceOf(orderType_, relKind_, vendor_, customer_, relTable_);
  // Leaves before either grid is touched, so an earlier list stays on screen.
  if (!source) {
    platform::MsgBox(NoSourceMessage(), platform::Buttons::Ok, platform::Icon::Warning);
    return;
  }
  if (!context_.db) return;
  InitFinderGrid(*grdPage_, context_.sysDb, relGridType_, true);
  RelQueryOptions o;
  // 引用订单时只能引用审核: the account set's option holds for every opener.
  o.auditedOnly = context_.auditedOnly || params::gYYCheck == 1;
  // The global version wins when it is set; at 0 or below the opener's value is used.
  o.dbVersion = core::gDBVer > 0 ? core::gDBVer : context_.dbVersion;
  o.billMan = cmbUserID_->currentText();
  const SqlPiece q = RelSourceQuery(*source, condition, o);
  // These three are stored before the bill grid is filled, because a row change in that grid runs
  // LoadProp, which reads the line table and type.
  relTable_ = source->table;
  lineTable_ = source->lineTable;
  lineGridType_ = source->lineGridType;
  if (lineGridType_ > 0) {
    // A kept kind of 0 means no change. Otherwise relKind_ takes it, and ProcInsertMtl later
    // passes it on with each goods line.
    if (source->keptKind != 0) relKind_ = source->keptKind;
    InitFinderGrid(*grdProp_, context_.sysDb, lineGridType_, true);
  }
  // A source without lines has line grid type 0, which hides the lower grid and makes LoadProp
  // return at once.
  grdProp_->setVisible(lineGridType_ > 0);
  grid::mdlGridEx::LoadGridBySQL(*grdPage_, *context_.db, q.text, true, 0, false, q.params);
}

void dlgRelOrder::LoadProp() {
  // The table name is joined into the SQL text because a name cannot be a bound parameter, so it
  // must pass as a plain identifier first. The bill code below is bound.
  if (lineGridType_ == 0 || !context_.db || !core::DbTool::IsValidIdentifier(lineTable_)) return;
  QString code;
  if (grdPage_->ColIndex(QStringLiteral("Code")) > 0) {
    // With no bill row current the lines shown before stay as they are.
    if (grdPage_->Row() < grdPage_->FixedRows()) return;
    code = CellInRelOrder(*grdPage_, grdPage_->Row(), QStringLiteral("Code"));
  }
  // Type 37 is read as it stands. Other types gain a computed open amount: Amount 10 with
  // AmountExec 4 gives UnAmountExec 6.
  const QString head = lineGridType_ == 37 ? QStringLiteral("Select * From ")
                                           : QStringLiteral("Select *, Amount-AmountExec As UnAmountExec From ");
  grid::mdlGridEx::LoadGridBySQL(*grdProp_, *context_.db, head + lineTable_ + QStringLiteral(" Where BillCode=?"), true,
                                 0, false, {code});
  const int own = grdProp_->ColIndex(QStringLiteral("CusText5"));
  // Colouring applies to type 120 alone, and only if its grid has the CusText5 column.
  if (lineGridType_ != 120 || own < 0) return;
  for (int r = grdProp_->FixedRows(); r < grdProp_->Rows(); ++r)
    if (grdProp_->TextMatrix(r, own) == context_.userName)
      grdProp_->setCell(grid::CellBackColor, r, 1, r, grdProp_->Cols() - 1, kOwnLine);
}

// Hands over the whole bill grid and leaves it to the target to read the chosen rows. Only a
// missing target or NotHandled is logged; other answers pass without a word.
void dlgRelOrder::ProcInsert() {
  if (!target_ || target_->InsertRelOrderInfo(*grdPage_) == fields::PickAnswer::NotHandled)
    kRelOrderLog.Error(QStringLiteral("ProcInsert"), QStringLiteral("the calling window takes no bills"));
}

void dlgRelOrder::ProcInsertRelOrder() {
  for (int r : SelectedRows(*grdPage_)) {
    const QString code = CellInRelOrder(*grdPage_, r, QStringLiteral("Code"));
    const int type = int(LeadingWhole(CellInRelOrder(*grdPage_, r, QStringLiteral("OrderType"))));
    // Stops at the first bill that is not taken. With three chosen and the second refused, the
    // first stays inserted and the third is never offered.
    if (!target_ || target_->InsertMtlByRelOrder(code, type) != fields::PickAnswer::Done)
      return kRelOrderLog.Error(QStringLiteral("ProcInsertRelOrder"), code, QStringLiteral("not taken"));
  }
}

void dlgRelOrder::ProcInsertMtl() {
  // The code of the bill the lines belong to. Type 37 lines carry their own bill code, so for them
  // it serves only the log.
  const QString code = CellInRelOrder(*grdPage_, grdPage_->Row(), QStringLiteral("Code"));
  for (int r : SelectedRows(*grdProp_)) {
    bool taken = false;
    if (lineGridType_ == 37) {
      taken = target_ && target_->InsertFeeBySQD(CellInRelOrder(*grdProp_, r, QStringLiteral("RelBillCode")),
                                                  int(LeadingWhole(CellInRelOrder(*grdProp_, r, QStringLiteral("RelOrderType"))))) ==
                             fields::PickAnswer::Done;
    } else if (lineGridType_ == 120) {
      // Passes the goods code and line ID along with the bill, so the target can take this one
      // line instead of the whole bill.
      taken = target_ && target_->InsertMtlByRelOrder(code, relKind_, CellInRelOrder(*grdProp_, r, QStringLiteral("CLCode")),
                                                       LeadingWhole(CellInRelOrder(*grdProp_, r, QStringLiteral("ID")))) ==
                             fields::PickAnswer::Done;
    }
    // Also reached for line grid types other than 37 and 120, where nothing is offered and taken
    // stays false. As with whole bills, lines taken earlier remain.
    if (!taken) return kRelOrderLog.Error(QStringLiteral("ProcInsertMtl"), code, QStringLiteral("not taken"));
  }
}

}  // namespace finder
