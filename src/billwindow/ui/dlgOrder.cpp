#include "billwindow/ui/dlgOrder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "billwindow/BillCommands.h"
#include "billwindow/BillTotals.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/PickTree.h"
#include "billwindow/DetailGrid.h"
#include "billwindow/DeskLayout.h"
#include "billwindow/PaymentKinds.h"
#include "billwindow/DiscountRight.h"
#include "billwindow/ReviewOpinions.h"
#include "billwindow/LineCommands.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcOrder.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "fields/ui/ControlItems.h"
#include "finder/ui/dlgInput.h"
#include "fields/ui/ItemHeaderControls.h"
#include "fields/ui/mdlControlBuild.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/mdlGridExOrder.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "rooms/clsHotel.h"
#include "shell/CommandRegistry.h"

namespace billwindow::ui {

namespace {

// The columns of a goods bill whose kind names no line layout.
const QStringList kGoodsColumns = {"Code", "name", "XHType", "Unit", "Amount", "Price", "Agio", "SumP", "Remark"};
const QStringList kGoodsCaptions = {"编码", "名称", "规格", "单位", "数量", "单价", "折扣", "金额", "备注"};

QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain")) return w;
  return nullptr;
}

}  // namespace

dlgOrder::dlgOrder(params::AccountSession& session, core::DbTool& sysDb, QWidget* parent)
    : QWidget(parent), session_(session), sysDb_(sysDb), editor_(session, sysDb) {
  setObjectName(QStringLiteral("dlgOrder"));
  setWindowFlag(Qt::Window);
  setAttribute(Qt::WA_DeleteOnClose);
  buildUi();
  editor_.SetHeaderReader([this](bills::clsOrder& o) { return readHeader(o); });
}

dlgOrder::~dlgOrder() = default;

void dlgOrder::addCommand(const QString& key, const QString& text, int cmd, const QList<QKeySequence>& keys) {
  auto* a = new QAction(text, this);
  a->setObjectName(key);
  a->setShortcuts(keys);
  a->setShortcutContext(Qt::WindowShortcut);
  connect(a, &QAction::triggered, this, [this, cmd] { CmdBars_Execute(cmd); });
  actions_.insert(key, a);
  addAction(a);
}

void dlgOrder::buildUi() {
  auto* layout = new QVBoxLayout(this);
  bar_ = new QToolBar(this);
  layout->addWidget(bar_);
  // Buttons of the main toolbar; every click goes through tbrTop_ButtonClick.
  const std::pair<const char*, const char*> buttons[] = {
      {"Add", "增加"},      {"Delete", "删除"}, {"First", "首项"},  {"Pre", "前项"},  {"Next", "后项"},
      {"Last", "末项"},     {"Excel", "导出"},  {"PrintPreview", "打印"}, {"Audit", "审核"}, {"Oper", "操作"},
      {"Set", "设置"},      {"Design", "设计"}, {"Save", "保存"},  {"OK", "确定"},  {"Exit", "退出"},
      {"SaveAdd", "保存并增加"}, {"JZ", "结账"}};
  for (auto [key, text] : buttons) {
    auto* a = bar_->addAction(QString::fromUtf8(text));
    const QString k = QLatin1String(key);
    a->setObjectName(k);
    actions_.insert(k, a);
    connect(a, &QAction::triggered, this, [this, k] { tbrTop_ButtonClick(k); });
  }
  actions_["JZ"]->setVisible(false);
  // The drop-downs: the operation menu (execute, reference, follow-up bills),
  // the print menu and the designer's style menu.
  const auto addMenu = [this](const QString& button, const std::vector<std::pair<const char*, const char*>>& items) {
    auto* menu = new QMenu(this);
    for (auto [key, text] : items) {
      QAction* a = menu->addAction(QString::fromUtf8(text));
      const QString k = QLatin1String(key);
      a->setObjectName(k);
      actions_.insert(k, a);
      connect(a, &QAction::triggered, this, [this, k] { tbrTop_ButtonMenuClick(k); });
    }
    actions_[button]->setMenu(menu);
    return menu;
  };
  addMenu(QStringLiteral("Oper"), {{"exec", "执行"}, {"unexec", "反执行"}, {"execf", "引用完成"}, {"unexecf", "反引用"}});
  addMenu(QStringLiteral("Audit"), {{"auth", "评审"}});
  addMenu(QStringLiteral("PrintPreview"), {{"PrintDirect", "直接打印"}, {"PrintSet", "报表设置"}});
  addMenu(QStringLiteral("Design"), {{"styleexp", "导出设计样式"}, {"styleimp", "导入设计样式"}});

  // The hidden "Popup" bar: the keys reach the commands through it.
  addCommand(QStringLiteral("popupOK"), QStringLiteral("确定"), int(BillCmd::OK),
            {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_F8)});
  addCommand(QStringLiteral("popupSave"), QStringLiteral("保存"), int(BillCmd::Save), {QKeySequence(Qt::Key_F9)});
  addCommand(QStringLiteral("popupPrint"), QStringLiteral("打印"), int(BillCmd::Print), {QKeySequence(Qt::Key_F10)});
  addCommand(QStringLiteral("popupPrintNew"), QStringLiteral("打印"), int(BillCmd::PrintNewLines),
            {QKeySequence(Qt::CTRL | Qt::Key_P)});
  addCommand(QStringLiteral("popupBarcode"), QString(), int(BillCmd::FocusBarcode), {QKeySequence(Qt::Key_F3)});
  addCommand(QStringLiteral("popupAmount"), QString(), int(BillCmd::FocusAmount), {QKeySequence(Qt::Key_F4)});
  addCommand(QStringLiteral("popupClose"), QString(), int(BillCmd::Close), {QKeySequence(Qt::Key_Escape)});

  split_ = new QSplitter(Qt::Vertical, this);
  split_->setObjectName(QStringLiteral("elcMain"));
  layout->addWidget(split_, 1);

  header_ = new QWidget(split_);
  header_->setObjectName(QStringLiteral("frameLine"));
  header_->setMinimumHeight(120);
  auto* top = new QWidget(header_);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(4, 4, 4, 4);
  topRow->addWidget(new QLabel(QStringLiteral("单据编号"), top));
  txtCode_ = new QLineEdit(top);
  txtCode_->setObjectName(QStringLiteral("txtCode"));
  topRow->addWidget(txtCode_);
  lblFlag_ = new QLabel(top);
  lblFlag_->setObjectName(QStringLiteral("lblFlag"));
  topRow->addWidget(lblFlag_);
  lblFlagF_ = new QLabel(top);
  lblFlagF_->setObjectName(QStringLiteral("lblFlagF"));
  topRow->addWidget(lblFlagF_);
  buildDeskPanel(top);
  topRow->addStretch();
  auto* headerLayout = new QVBoxLayout(header_);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->setSpacing(0);
  headerLayout->addWidget(top);
  // The kind's header fields are placed by their own layout inside this frame.
  fields_ = new QWidget(header_);
  fields_->setObjectName(QStringLiteral("frameFields"));
  headerLayout->addWidget(fields_, 1);

  auto* linesPane = new QWidget(split_);
  auto* linesLayout = new QVBoxLayout(linesPane);
  linesLayout->setContentsMargins(0, 0, 0, 0);
  auto* barcodeRow = new QHBoxLayout;
  barcodeRow->addWidget(new QLabel(QStringLiteral("F3定位条码输入,F4定位数量"), linesPane));
  txtBarCode_ = new QLineEdit(linesPane);
  txtBarCode_->setObjectName(QStringLiteral("txtBarCode"));
  barcodeRow->addWidget(txtBarCode_);
  linesLayout->addLayout(barcodeRow);
  buildCommandBars(linesPane);
  auto* side = new QSplitter(Qt::Horizontal, linesPane);
  side->setObjectName(QStringLiteral("elcLines"));
  linesLayout->addWidget(side, 1);
  // The consumption mode's tile list.
  grdLeft_ = new grid::FlexGrid(side);
  grdLeft_->setObjectName(QStringLiteral("grdLeft"));
  grdLeft_->hide();
  treeNavigate_ = new QTreeWidget(side);
  treeNavigate_->setObjectName(QStringLiteral("treeNavigate"));
  treeNavigate_->setHeaderHidden(true);
  treeNavigate_->hide();
  auto* pagePane = new QWidget(side);
  auto* pageLayout = new QVBoxLayout(pagePane);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->setSpacing(0);
  grid_ = new grid::FlexGrid(pagePane);
  grid_->setObjectName(QStringLiteral("grdPage"));
  pageLayout->addWidget(grid_, 1);
  grdSum_ = new grid::FlexGrid(pagePane);
  grdSum_->setObjectName(QStringLiteral("grdSum"));
  grdSum_->setFixedHeight(44);
  pageLayout->addWidget(grdSum_);
  // The sum row and the lines scroll sideways together.
  QScrollBar* pageBar = grid_->view()->horizontalScrollBar();
  QScrollBar* sumBar = grdSum_->view()->horizontalScrollBar();
  connect(sumBar, &QScrollBar::valueChanged, pageBar, &QScrollBar::setValue);
  connect(pageBar, &QScrollBar::valueChanged, sumBar, &QScrollBar::setValue);
  auto* detailPane = new QWidget(side);
  auto* detailLayout = new QVBoxLayout(detailPane);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  grdDetail_ = new grid::FlexGrid(detailPane);
  grdDetail_->setObjectName(QStringLiteral("grdDetail"));
  detailLayout->addWidget(grdDetail_, 1);
  lstProp_ = new QListWidget(detailPane);
  lstProp_->setObjectName(QStringLiteral("lstProp"));
  lstProp_->setMaximumHeight(80);
  detailLayout->addWidget(lstProp_);
  side->setStretchFactor(0, 1);
  side->setStretchFactor(1, 1);
  side->setStretchFactor(2, 3);
  side->setStretchFactor(3, 1);
  connect(lstProp_, &QListWidget::itemDoubleClicked, this,
          [] { shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("附件")); });
  connect(grdDetail_, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) {
    if (!detail_ || !lines_) return;
    DetailCellEdited(*detail_, *lines_, row, col);
    editor_.SetChanged();
  });
  connect(grdDetail_, &grid::FlexGrid::BeforeEdit, this, [this](int, int, bool& cancel) {
    if (locked_ || DetailGridTypeOf(editor_.OrderType()) == kOpinionLayout) cancel = true;
  });
  connect(grdDetail_, &grid::FlexGrid::DblClick, this, [this] {
    if (DetailGridTypeOf(editor_.OrderType()) == kOpinionLayout) ProcAuth(3);
  });
  connect(grdDetail_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) showDetailMenu();
  });
  connect(grid_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(LinePopupKind(editor_.GetMsgID(), editor_.Info().ChildGridType));
  });
  connect(grid_, &grid::FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    if (locked_) {
      cancel = true;
      return;
    }
    const DiscountRight right(editor_.GetMsgID(), session_.user().name);
    if (!right.Allows(DiscountPlace::Line, grid_->model()->ColKey(col), false)) cancel = true;
  });
  connect(grid_, &grid::FlexGrid::AfterEdit, this, [this](int row, int) {
    if (!lines_) return;
    if (auto l = lines_->RowMtl(row)) {
      goods::mdlMtl::UpdateGridRowToMtl(*lines_, row, *l);
      goods::mdlMtl::UpdateMtlToGrid(*lines_, l, row, true);
    }
    editor_.SetChanged();
    CalcTotals();
  });
  split_->setStretchFactor(1, 1);
  resize(900, 600);
}

void dlgOrder::Init(bills::OrderPtr order, int listID, int modal, int objID, const QString& message) {
  editor_.Init(std::move(order), listID, modal, objID, message);
}

int dlgOrder::HeaderControlCount() const { return controls_ ? controls_->Count() : 0; }

bills::HeaderControls* dlgOrder::Header() const { return headerControls_.get(); }

void dlgOrder::buildHeader() {
  delete controls_;
  controls_ = nullptr;
  headerControls_.reset();
  auto rs = sysDb_.OpenRecordset(QStringLiteral("Select * From OrderListField Where ObjID=? Order By Row, Col"),
                                 {editor_.ListID()});
  if (!rs || rs->Eof()) return;
  controls_ = new fields::ControlItems(this);
  controls_->SetForm(this, fields_);
  fields::mdlControl::InitControls(*controls_, *rs);
  headerControls_ = std::make_unique<fields::ItemHeaderControls>(*controls_);
}

void dlgOrder::buildLineGrid() {
  grid::FlexGridModel& m = *grid_->model();
  const int layout = editor_.Info().ChildGridType;
  if (layout > 0) grid::mdlGridEx::InitGrid(m, layout);
  if (m.Cols() <= 1 && editor_.PropType() == LineKind::Goods) {
    m.setFixedRows(1);
    m.setFixedCols(1);
    m.setCols(int(kGoodsColumns.size()) + 1);
    m.setRows(1);
    for (int i = 0; i < kGoodsColumns.size(); ++i) {
      m.setColKey(i + 1, kGoodsColumns[i]);
      m.setTextMatrix(0, i + 1, kGoodsCaptions[i]);
    }
  }
  lines_ = std::make_unique<goods::ModelLineGrid>(m);
  editor_.SetLineGrid(lines_.get());
  grid::FlexGridModel& d = *grdDetail_->model();
  grid::mdlGridEx::InitGrid(d, DetailGridTypeOf(editor_.OrderType()));
  detail_ = std::make_unique<goods::ModelLineGrid>(d);
  grid::FlexGridModel& sum = *grdSum_->model();
  sum.setCols(m.Cols());
  sum.setRows(1);
  sum.setFixedRows(0);
}

void dlgOrder::showDetails() {
  if (!detail_) return;
  detail_->setRows(detail_->FixedRows());
  const bills::OrderPtr o = editor_.Order();
  if (DetailGridTypeOf(editor_.OrderType()) == kOpinionLayout && o && o->ID != 0) {
    if (const auto opinions = LoadOpinions(session_.db(), o->Code)) ShowOpinions(*detail_, *opinions);
  }
  grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
}

void dlgOrder::showDetailMenu() {
  QMenu menu(this);
  if (DetailMenuKind(DetailGridTypeOf(editor_.OrderType())) == 10) {
    menu.addAction(QStringLiteral("修改"), this, [this] { ProcAuth(3); });
  } else {
    menu.addAction(QStringLiteral("删除"), this, [this] {
      if (!detail_ || locked_ || !detail_->IsDataRow(grdDetail_->Row())) return;
      const int c = detail_->BoundCol(QStringLiteral("CLCode"));
      const QString code = c > 0 ? detail_->TextMatrix(grdDetail_->Row(), c) : QString();
      detail_->RemoveItem(grdDetail_->Row());
      if (lines_) UpdateMtlAmountFromDetail(*detail_, *lines_, code);
      editor_.SetChanged();
    });
  }
  menu.addAction(QStringLiteral("显示隐藏列"), this,
                 [] { shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("显示隐藏列")); });
  menu.exec(QCursor::pos());
}

bool dlgOrder::ProcAuth(int mode) {
  if (!detail_) return false;
  const bills::OrderPtr o = editor_.Order();
  OpinionContext ctx;
  ctx.db = &session_.db();
  ctx.billCode = o ? o->Code : QString();
  ctx.billStored = o && o->ID != 0 && bills::mdlJxc::IsExistOrder(*o);
  ctx.userName = session_.user().name;
  ctx.now = platform::Now();
  const int msgID = editor_.GetMsgID();
  ctx.denied = [msgID](int oper) { return params::mdlSystem::IsOperDeniedMsg(msgID, oper); };
  ctx.ask = [this]() -> std::optional<QString> {
    finder::dlgInput box({&session_.db(), &sysDb_, session_.user().name}, MainWindow());
    box.Init(16, QString());
    core::Modal::Exec(box);
    if (box.mRet != 1) return std::nullopt;
    return box.ValueText();
  };
  return mode == 2 ? AddOpinion(*detail_, ctx) : ChangeOpinion(*detail_, grdDetail_->Row(), ctx);
}

void dlgOrder::LoadWindow() {
  buildHeader();
  buildLineGrid();
  const bills::OrderPtr given = editor_.Order();
  if (editor_.ConsumptionModeOn()) {
    InitDispEx();
  } else if (!given || given->Code.isEmpty() || !editor_.LoadOrder(given->Code)) {
    if (given) {
      // A prepared bill keeps its partner and discount.
      const bills::clsOrder keep = *given;
      editor_.NewOrder();
      if (auto o = editor_.Order()) {
        o->Customer = keep.Customer;
        o->Vender = keep.Vender;
        o->CustomerCode = keep.CustomerCode;
        o->MemGrade = keep.MemGrade;
        if (!keep.Agio.isZero()) o->Agio = keep.Agio;
      }
    } else {
      editor_.NewOrder();
    }
  } else {
    editor_.ShowStoredLines();
  }
  showOrder();
  loadTemplateBox();
  if (editor_.ConsumptionModeOn()) {
    setWindowTitle(DeskCaption(editor_.Info().Caption));
    focusTendered();
  } else {
    setWindowTitle(editor_.Info().Caption + SeeModePrefix(editor_.SeeMode()));
  }
  loaded_ = true;
}

void dlgOrder::showOrder() {
  const bills::OrderPtr o = editor_.Order();
  // A consumption bill shows the guest bill's code.
  const rooms::clsHotel* room = editor_.ConsumptionModeOn() ? editor_.Room() : nullptr;
  txtCode_->setText(room ? room->BillCode : o ? o->Code : QString());
  if (editor_.ConsumptionModeOn()) showRoom();
  else if (o && headerControls_) o->LoadControls(*headerControls_);
  if (editor_.Modal()) lblFlag_->setText(editor_.Message());
  else if (o) lblFlag_->setText(o->FlagE == -1 ? QStringLiteral("作废") : editor_.FlagCaption());
  lblFlagF_->setText(o ? editor_.ReferenceCaption() : QString());
  applyToolbar();
  SetEditLock(editor_.EditLocked());
  showDetails();
}

void dlgOrder::applyToolbar() {
  const ToolbarState s = editor_.Toolbar();
  for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
    if (bar_->actions().contains(it.value())) {
      it.value()->setVisible(s.Visible(it.key()));
      it.value()->setEnabled(s.Enabled(it.key()));
    }
  }
  if (!s.deleteCaption.isEmpty()) actions_["Delete"]->setText(s.deleteCaption);
  actions_["Audit"]->setText(editor_.AuditButtonCaption());
}

void dlgOrder::SetEditLock(bool locked) {
  locked_ = locked || editor_.SeeMode() == 1;
  if (controls_) {
    for (int i = 1; i <= controls_->Count(); ++i)
      if (bills::HeaderControl* c = headerControls_ ? headerControls_->Item(i) : nullptr) c->SetEnabled(!locked_);
  }
  txtCode_->setReadOnly(locked_);
}

void dlgOrder::CalcTotals(const QString& changedKey) {
  if (!lines_ || !editor_.Order()) return;
  // The totals show the working record again: what was typed into the
  // header goes into it first.
  if (rooms::clsHotel* room = editor_.Room()) readRoomHeader(*room);
  const TotalsTarget t{editor_.Order().get(), headerControls_.get(), editor_.OrderType(), editor_.Room(), payment_.get()};
  if (editor_.PropType() == LineKind::Fees) CalcOrderFeePrice(*lines_, t, changedKey);
  else CalcOrderMtlPrice(*lines_, t);
  grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
}

bool dlgOrder::ProcAudit(int flag) {
  const bool done = editor_.ProcAudit(flag);
  showOrder();
  return done;
}

bool dlgOrder::ProcExecute(int flag) {
  const bool done = editor_.ProcExecute(flag);
  showOrder();
  return done;
}

bool dlgOrder::ProcReference(int flag) {
  const bool done = editor_.ProcReference(flag);
  showOrder();
  return done;
}

bool dlgOrder::FindOrder(BillEditor::Move where) {
  if (!editor_.FindOrder(where)) return false;
  showOrder();
  return true;
}

bool dlgOrder::readHeader(bills::clsOrder& order) {
  order.Code = txtCode_->text().trimmed();
  if (headerControls_ && !order.SaveControls(headerControls_.get())) return false;
  if (lines_ && editor_.PropType() == LineKind::Goods) {
    // The total follows the lines.
    core::Decimal total;
    for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r)
      if (auto l = lines_->RowMtl(r)) total = total + l->SumPrice();
    if (!total.isZero() || order.TotalPrice.isZero()) order.TotalPrice = total.round(2);
  }
  return true;
}

bool dlgOrder::CmdBars_Execute(int id) {
  switch (BillCmd(id)) {
    case BillCmd::OK:
      ProcOK();
      return editor_.mRet == 1;
    case BillCmd::Save:
      if (editor_.ProcSaveOrder()) {
        showOrder();
        return true;
      }
      return false;
    case BillCmd::Print:
      return ProcPrintPreview(0, chkPrintDirect_->isChecked() ? 1 : 0, chkMergeCode_->isChecked() ? 1 : 0, 0);
    case BillCmd::PrintNewLines:
      return ProcPrintPreview(0, 0, 0, 1);
    case BillCmd::FocusBarcode:
      txtBarCode_->setFocus();
      txtBarCode_->clear();
      return true;
    case BillCmd::FocusAmount: {
      const int c = grid_->model()->ColIndex(QStringLiteral("Amount"));
      if (c < 0) return false;
      grid_->setFocus();
      grid_->setCol(c);
      return true;
    }
    case BillCmd::Close:
      close();
      return true;
    case BillCmd::Refund: {
      if (!lines_) return false;
      LineContext ctx;
      ctx.orderType = editor_.OrderType();
      ctx.msgID = editor_.GetMsgID();
      ctx.billAgio = editor_.Order() ? editor_.Order()->Agio : core::Decimal(1);
      ctx.denied = [](int id, int oper) { return params::mdlSystem::IsOperDeniedMsg(id, oper); };
      const LineResult r = RefundLine(*lines_, grid_->Row(), ctx);
      if (!r.ok) {
        if (!r.message.isEmpty()) platform::Warn(r.message);
        return false;
      }
      editor_.SetChanged();
      return true;
    }
    case BillCmd::Gift:
      // The user and password prompt of the gift comes with the prompt dialogs.
      shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("消费赠单"));
      return false;
    default:
      return runLineCommand(id);
  }
}

fields::PickAnswer dlgOrder::InsertMtl(const goods::clsMtl& line, bool addRow) {
  if (!lines_ || editor_.PropType() != LineKind::Goods) return fields::PickAnswer::NotHandled;
  if (!addRow) {
    for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r)
      if (auto l = lines_->RowMtl(r); l && l->Code == line.Code) return fields::PickAnswer::Done;
  }
  auto copy = std::make_shared<goods::clsMtl>(line);
  copy->IsSaved = false;
  const int row = lines_->Rows();
  lines_->setRows(row + 1);
  goods::mdlMtl::UpdateMtlToGrid(*lines_, copy, row, true);
  editor_.SetChanged();
  CalcTotals();
  return fields::PickAnswer::Done;
}

void dlgOrder::RefreshLineNumbers() {
  if (lines_) grid::mdlGridEx::GridRefreshRowNo(lines_->model());
}

void dlgOrder::closeEvent(QCloseEvent* e) {
  if (editor_.Changed() && AsksBeforeClosing(editor_.OrderType()) && editor_.SeeMode() != 1) {
    const auto a = platform::MsgBox(QStringLiteral("单据已经修改，是否保存？"), platform::Buttons::YesNoCancel,
                                    platform::Icon::Question);
    if (a == platform::Cancel || (a == platform::Yes && !editor_.ProcSaveOrder())) {
      e->ignore();
      return;
    }
  }
  e->accept();
}

dlgOrder* ShowBillWindow(const std::shared_ptr<params::AccountSession>& session, core::DbTool& sysDb,
                         const bills::clsOrder& order, int listID, bool modal, int msgID, int seeMode) {
  auto* w = new dlgOrder(*session, sysDb, MainWindow());
  w->keepSession = session;
  w->Init(std::make_shared<bills::clsOrder>(order), listID, modal ? 1 : 0, order.ObjID, {});
  w->SetMsgID(msgID);
  w->SetSeeMode(seeMode);  // after Init, which resets it
  w->LoadWindow();
  w->show();
  return w;
}

dlgOrder* ShowOrderDlg(const std::shared_ptr<params::AccountSession>& session, core::DbTool& sysDb, int listID,
                       int msgID) {
  auto* w = new dlgOrder(*session, sysDb, MainWindow());
  w->keepSession = session;
  w->Init(nullptr, listID, 0, 0, {});
  w->SetMsgID(msgID);
  w->LoadWindow();
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

}  // namespace billwindow::ui
