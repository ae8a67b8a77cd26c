#include "billwindow/ui/dlgOrder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "billwindow/BillCommands.h"
#include "billwindow/BillTotals.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/PickTree.h"
#include "billwindow/DetailGrid.h"
#include "billwindow/HeaderClicks.h"
#include "billwindow/ManualInput.h"
#include "billwindow/BillKinds.h"
#include "billwindow/HeaderEvents.h"
#include "billwindow/DeskLayout.h"
#include "billwindow/PaymentKinds.h"
#include "billwindow/DiscountRight.h"
#include "billwindow/ReviewOpinions.h"
#include "billwindow/LineCommands.h"
#include "billwindow/LineCellEdits.h"
#include "billwindow/PickHandback.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcDetail.h"
#include "bills/mdlJxcOrder.h"
#include "core/ui/ToolBarIcons.h"
#include "records/ListPickers.h"
#include "fieldrules/ui/ControlFields.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fieldrules/ui/ControlFields.h"
#include "params/ValueLists.h"
#include "core/ChangeHub.h"
#include "core/mdlReg.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "finder/ui/dlgInput.h"
#include "fields/ui/ItemHeaderControls.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlCombo.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExTree.h"
#include "grid/GridTypes.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/mdlGridExPop.h"
#include "grid/ui/GridKeys.h"
#include "goods/mdlMtlLookup.h"
#include "goods/mdlMtlStock.h"
#include "params/ParamGlobals.h"
#include "params/ScopeFilters.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "params/mdlSysSetting.h"
#include "params/OrderCode.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "records/ui/PictureListView.h"
#include "records/ui/dlgAttachments.h"
#include "rooms/clsHotel.h"
#include "shell/CommandRegistry.h"

namespace billwindow::ui {

namespace {

// The columns of a goods bill whose kind names no line layout.
const QStringList kGoodsColumns = {"Code", "name", "XHType", "Unit", "Amount", "Price", "Agio", "SumP", "Remark"};
const QStringList kGoodsCaptions = {"编码", "名称", "规格", "单位", "数量", "单价", "折扣", "金额", "备注"};
// The window's reserve of multi-line boxes for its header fields.
constexpr int kHeaderRemarkBoxes = 3;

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
  editor_.SetMainLineReader([this] { return readMainLine(); });
  editor_.SetHeaderCheck([this] { return !controls_ || fields::mdlControl::IsValidData(*controls_); });
}

dlgOrder::~dlgOrder() = default;

void dlgOrder::fitToText(QLineEdit* box) {
  const auto fit = [box](const QString& text) {
    QStyleOptionFrame option;
    option.initFrom(box);
    const int inside = box->fontMetrics().horizontalAdvance(text) + 2 * box->fontMetrics().averageCharWidth();
    box->setMinimumWidth(box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inside, 0), box).width());
    box->setCursorPosition(0);
  };
  QObject::connect(box, &QLineEdit::textChanged, box, fit);
}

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
      {"Add", "增加"},      {"Edit", "修改"},  {"Delete", "删除"}, {"First", "首项"},  {"Pre", "前项"},  {"Next", "后项"},
      {"Last", "末项"},     {"Excel", "导出"},  {"PrintPreview", "打印"}, {"Audit", "审核"}, {"Auth", "审核"},
      {"Oper", "操作"},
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
  const std::pair<const char*, const char*> tips[] = {
      {"Edit", "修改"},           {"Delete", "删除当前记录"},   {"First", "跳转到首项"},
      {"Pre", "跳转到前项"},      {"Next", "跳转到下项"},       {"Last", "跳转到最后项"},
      {"Excel", "导出到Excel"},   {"Audit", "审核单据"},        {"Oper", "反审核单据"},
      {"Set", "设置一些参数"},    {"Design", "设计单据样式"},   {"Save", "保存当前单据"},
      {"SaveAdd", "保存当前单据并增加一个新的单据"}, {"PrintPreview", "打印预览单据"}};
  for (auto [key, tip] : tips) actions_[QLatin1String(key)]->setToolTip(QString::fromUtf8(tip));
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
  core::mdlSystem::InitToolBarIcons(bar_);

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
  // The bottom strip: who made the bill and when, who audited it and when.
  frameStatus_ = new QWidget(this);
  frameStatus_->setObjectName(QStringLiteral("frameStatus"));
  auto* statusRow = new QHBoxLayout(frameStatus_);
  statusRow->setContentsMargins(4, 0, 4, 2);
  const std::tuple<const char*, const char*, QLineEdit**> statusBoxes[] = {
      {"OrderBillMan", "操作员", &txtBillMan_},
      {"OrderBillDate", "制单日期", &txtBillDate_},
      {"AuthMan", "审核人", &txtAuthMan_},
      {"AuthDate", "审核日期", &txtAuthDate_}};
  for (auto [name, caption, box] : statusBoxes) {
    auto* label = new QLabel(QString::fromUtf8(caption), frameStatus_);
    label->setObjectName(QStringLiteral("lbl") + QLatin1String(name));
    statusRow->addWidget(label);
    *box = new QLineEdit(frameStatus_);
    (*box)->setObjectName(QStringLiteral("txt") + QLatin1String(name));
    (*box)->setReadOnly(true);
    statusRow->addWidget(*box);
  }
  statusRow->addStretch();
  layout->addWidget(frameStatus_);

  header_ = new QWidget(split_);
  header_->setObjectName(QStringLiteral("frameLine"));
  header_->setMinimumHeight(120);
  auto* top = new QWidget(header_);
  auto* topRow = new QHBoxLayout(top);
  topRow->setContentsMargins(4, 4, 4, 4);
  topRow->addWidget(new QLabel(QStringLiteral("单据编号"), top));
  txtCode_ = new QLineEdit(top);
  txtCode_->setObjectName(QStringLiteral("txtCode"));
  fitToText(txtCode_);
  topRow->addWidget(txtCode_);
  lblFlag_ = new QLabel(top);
  lblFlag_->setObjectName(QStringLiteral("lblFlag"));
  topRow->addWidget(lblFlag_);
  lblFlagF_ = new QLabel(top);
  lblFlagF_->setObjectName(QStringLiteral("lblFlagF"));
  topRow->addWidget(lblFlagF_);
  lblSFK_ = new QLabel(top);
  lblSFK_->setObjectName(QStringLiteral("lblSFK"));
  lblSFK_->hide();
  topRow->addWidget(lblSFK_);
  buildDeskPanel(top);
  buildOptionBoxes(top);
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
  // The entry strip: barcode scanning or the manual input row ("辅助输入" shows it).
  entryStrip_ = new QWidget(linesPane);
  entryStrip_->setObjectName(QStringLiteral("frameEntry"));
  auto* barcodeRow = new QHBoxLayout(entryStrip_);
  barcodeRow->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    optInputMode_[i] = new QRadioButton(i == 0 ? QStringLiteral("条码扫描模式") : QStringLiteral("手工模式"), entryStrip_);
    optInputMode_[i]->setObjectName(QStringLiteral("optInputMode%1").arg(i));
    barcodeRow->addWidget(optInputMode_[i]);
    connect(optInputMode_[i], &QRadioButton::clicked, this, [this, i] { optInputMode_Click(i); });
  }
  frameInput_[0] = new QWidget(entryStrip_);
  frameInput_[0]->setObjectName(QStringLiteral("frameInput0"));
  auto* scanRow = new QHBoxLayout(frameInput_[0]);
  scanRow->setContentsMargins(0, 0, 0, 0);
  scanRow->addWidget(new QLabel(QStringLiteral("F3定位条码输入,F4定位数量"), frameInput_[0]));
  txtBarCode_ = new QLineEdit(frameInput_[0]);
  txtBarCode_->setObjectName(QStringLiteral("txtBarCode"));
  scanRow->addWidget(txtBarCode_);
  barcodeRow->addWidget(frameInput_[0], 1);
  frameInput_[1] = new QWidget(entryStrip_);
  frameInput_[1]->setObjectName(QStringLiteral("frameInput1"));
  auto* manualRow = new QHBoxLayout(frameInput_[1]);
  manualRow->setContentsMargins(0, 0, 0, 0);
  manualRow->addWidget(new QLabel(QStringLiteral("条码输入 请将光标移动到条码框"), frameInput_[1]));
  const auto addBox = [this, manualRow](const QString& caption, const QString& name) {
    manualRow->addWidget(new QLabel(caption, frameInput_[1]));
    auto* box = new QLineEdit(frameInput_[1]);
    box->setObjectName(name);
    manualRow->addWidget(box);
    return box;
  };
  txtCLCode_ = addBox(QStringLiteral("商品编码"), QStringLiteral("txtCLCode"));
  // "...": the goods catalogue picks the input row's goods.
  auto* cmdBrow = new QToolButton(frameInput_[1]);
  cmdBrow->setObjectName(QStringLiteral("cmdBrow"));
  cmdBrow->setText(QStringLiteral("..."));
  manualRow->addWidget(cmdBrow);
  connect(cmdBrow, &QToolButton::clicked, this, [this] { cmdBrow_Click(); });
  txtCLName_ = addBox(QStringLiteral("名称"), QStringLiteral("txtCLName"));
  txtCLName_->setReadOnly(true);
  manualRow->addWidget(new QLabel(QStringLiteral("单位"), frameInput_[1]));
  cmbUnit_ = new QComboBox(frameInput_[1]);
  cmbUnit_->setObjectName(QStringLiteral("cmbUnit"));
  cmbUnit_->setEditable(true);
  // Its units come from the value list the first time the box takes focus.
  cmbUnit_->installEventFilter(this);
  manualRow->addWidget(cmbUnit_);
  txtAmount_ = addBox(QStringLiteral("数量"), QStringLiteral("txtAmount"));
  txtPrice_ = addBox(QStringLiteral("单价"), QStringLiteral("txtPrice"));
  connect(txtCLCode_, &QLineEdit::returnPressed, this, [this] { txtCLCode_Enter(); });
  connect(txtAmount_, &QLineEdit::returnPressed, this, [this] { txtAmount_Enter(); });
  connect(txtPrice_, &QLineEdit::returnPressed, this, [this] { txtPrice_Enter(); });
  barcodeRow->addWidget(frameInput_[1], 1);
  frameInput_[1]->hide();
  optInputMode_[0]->setChecked(true);
  linesLayout->addWidget(entryStrip_);
  buildCommandBars(linesPane);
  auto* side = new QSplitter(Qt::Horizontal, linesPane);
  side->setObjectName(QStringLiteral("elcLines"));
  elcLines_ = side;
  linesLayout->addWidget(side, 1);
  // The consumption mode's tile list.
  grdLeft_ = new grid::FlexGrid(side);
  grdLeft_->setObjectName(QStringLiteral("grdLeft"));
  grdLeft_->hide();
  treeNavigate_ = new QTreeWidget(side);
  treeNavigate_->setObjectName(QStringLiteral("treeNavigate"));
  treeNavigate_->setHeaderHidden(true);
  treeNavigate_->hide();
  // ">>" takes the picked entries into the lines, "<<" gives lines back.
  selectPane_ = new QWidget(side);
  selectPane_->setObjectName(QStringLiteral("frameSelect"));
  auto* selectLayout = new QVBoxLayout(selectPane_);
  selectLayout->setContentsMargins(2, 2, 2, 2);
  selectLayout->addStretch();
  for (int i = 0; i < 2; ++i) {
    cmdSelect_[i] = new QToolButton(selectPane_);
    cmdSelect_[i]->setObjectName(QStringLiteral("cmdSelect%1").arg(i));
    cmdSelect_[i]->setText(i == 0 ? QStringLiteral(">>") : QStringLiteral("<<"));
    selectLayout->addWidget(cmdSelect_[i]);
    connect(cmdSelect_[i], &QToolButton::clicked, this, [this, i] { cmdSelect_Click(i); });
  }
  selectLayout->addStretch();
  selectPane_->hide();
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
  grdDetailSum_ = new grid::FlexGrid(detailPane);
  grdDetailSum_->setObjectName(QStringLiteral("grdDetailSum"));
  grdDetailSum_->setFixedHeight(44);
  detailLayout->addWidget(grdDetailSum_);
  // The detail sums scroll sideways with the details.
  QScrollBar* detailBar = grdDetail_->view()->horizontalScrollBar();
  QScrollBar* detailSumBar = grdDetailSum_->view()->horizontalScrollBar();
  connect(detailSumBar, &QScrollBar::valueChanged, detailBar, &QScrollBar::setValue);
  connect(detailBar, &QScrollBar::valueChanged, detailSumBar, &QScrollBar::setValue);
  // The bill's attachments with their toolbar.
  tbrPropEx_ = new QToolBar(detailPane);
  tbrPropEx_->setObjectName(QStringLiteral("tbrPropEx"));
  tbrPropEx_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const std::tuple<const char*, const char*, const char*> attachmentButtons[] = {
      {"Add", "增加", "增加记录"},   {"Edit", "修改", "修改记录"},      {"ReName", "更名", ""},
      {"Delete", "删除", "删除记录"}, {"Find", "查看", "点击查看大图"}, {"Export", "导出", "导出到Excel"},
      {"Design", "设计", "设计输入框形式"}};
  for (auto [key, text, tip] : attachmentButtons) {
    QAction* a = tbrPropEx_->addAction(QString::fromUtf8(text));
    const QString k = QLatin1String(key);
    a->setObjectName(k);
    a->setToolTip(QString::fromUtf8(tip));
    connect(a, &QAction::triggered, this, [this, k] { tbrPropEx_ButtonClick(k); });
  }
  core::mdlSystem::InitToolBarIcons(tbrPropEx_);
  detailLayout->addWidget(tbrPropEx_);
  lstProp_ = new records::ui::PictureListView(detailPane);
  lstProp_->setObjectName(QStringLiteral("lstProp"));
  lstProp_->setMaximumHeight(160);
  detailLayout->addWidget(lstProp_);
  side->setStretchFactor(0, 1);
  side->setStretchFactor(1, 1);
  side->setStretchFactor(2, 3);
  side->setStretchFactor(3, 1);
  connect(lstProp_, &QListWidget::itemDoubleClicked, this, [this] { tbrPropEx_ButtonClick(QStringLiteral("Find")); });
  connect(grdDetail_, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) {
    if (!detail_ || !lines_) return;
    DetailCellEdited(*detail_, *lines_, row, col);
    editor_.SetChanged();
    refreshDetailSums();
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
    const DiscountRight right(editor_.GetMsgID(), session_.user().name);
    const DiscountPlace place = editor_.PropType() == LineKind::Rooms ? DiscountPlace::RoomRow : DiscountPlace::Line;
    if (!right.Allows(place, grid_->model()->ColKey(col), editor_.ConsumptionModeOn())) cancel = true;
  });
  connect(grid_, &grid::FlexGrid::ValidateEdit, this,
          [this](int row, int col, bool& cancel) { grdPage_ValidateEdit(row, col, cancel); });
  connect(grid_, &grid::FlexGrid::AfterEdit, this, [this](int, int) {
    if (!lineEditAccepted_) return;
    lineEditAccepted_ = false;
    editor_.SetChanged();
    CalcTotals();
  });
  // A column resized by the user: its sum column follows (column 0 stays).
  connect(grid_, &grid::FlexGrid::AfterUserResize, this, [this](int, int col) {
    if (col > 0 && col < grdSum_->model()->Cols()) grdSum_->setColWidth(col, grid_->ColWidth(col));
  });
  connect(grdDetail_, &grid::FlexGrid::AfterUserResize, this, [this](int, int col) {
    if (col > 0 && col < grdDetailSum_->model()->Cols()) grdDetailSum_->setColWidth(col, grdDetail_->ColWidth(col));
  });
  connect(grid_, &grid::FlexGrid::KeyDown, this, [this](int& keyCode, int) { grdPage_KeyDownEx(keyCode); });
  // The pick list beside the lines is read-only (only the prices of the
  // tiles an opening takes are typed); a group loads its entries or
  // sub-groups when first opened.
  connect(grdLeft_, &grid::FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    cancel = !(editor_.ConsumptionModeOn() && editor_.GetMsgID() == 1162);
    if (cancel) return;
    const DiscountRight right(editor_.GetMsgID(), session_.user().name);
    cancel = !right.Allows(DiscountPlace::RoomRow, grdLeft_->model()->ColKey(col), true);
  });
  connect(grdLeft_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(3);
  });
  connect(grdLeft_, &grid::FlexGrid::AfterCollapse, this, [this](int row, int state) { grdLeft_AfterCollapse(row, state); });
  connect(grdLeft_, &grid::FlexGrid::AfterRowColChange, this,
          [this](int oldRow, int, int newRow, int) { grdLeft_AfterRowColChange(oldRow, newRow); });
  // At the desk the left list holds the bill's tiles: a double click there types a price.
  connect(grdLeft_, &grid::FlexGrid::DblClick, this, [this] {
    if (!editor_.Desk()) cmdSelect_Click(0);
  });
  buildLineAids();
  split_->setStretchFactor(1, 1);
  // The header is never folded away by a kept pane size (a window kept
  // maximised and opened smaller, or the other way round).
  split_->setCollapsible(0, false);
  resize(900, 600);
}

void dlgOrder::Init(bills::OrderPtr order, int listID, int modal, int objID, const QString& message) {
  editor_.Init(std::move(order), listID, modal, objID, message);
  // A window opened again on another bill does not chain on from the last one.
  mlngRelOper = 0;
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
  // The three remark boxes serve the kind's multi-line fields (the bill's remark).
  fields::ControlItems::CreateRemarkBoxes(fields_, kHeaderRemarkBoxes);
  controls_->SetRemarkTextBox(fields_, kHeaderRemarkBoxes);
  fields::mdlControl::InitControls(*controls_, *rs);
  headerControls_ = std::make_unique<fields::ItemHeaderControls>(*controls_);
  connect(controls_, &fields::ControlItems::KeyPress, this,
          [this](fields::ControlItem* item, int& keyAscii) { CtrlItems_KeyPress(item, keyAscii); });
  connect(controls_, &fields::ControlItems::UpClick, this,
          [this](fields::ControlItem* item) { CtrlItems_UpDown(item, true); });
  connect(controls_, &fields::ControlItems::DownClick, this,
          [this](fields::ControlItem* item) { CtrlItems_UpDown(item, false); });
  connect(controls_, &fields::ControlItems::Click, this, [this](fields::ControlItem* item) { CtrlItems_Click(item); });
  connect(controls_, &fields::ControlItems::KeyDown, this, [this](fields::ControlItem* item, int& keyCode, int&) {
    if (item) fieldrules::ui::EmpCodeKeyDown(*controls_, *item, keyCode, &session_.db());
  });
  connect(controls_, &fields::ControlItems::GotFocus, this, [this](fields::ControlItem* item) {
    if (item) fields::mdlControl::CtrlItems_GotFocus(*controls_, item, 0);
  });
  // The kind's own date field is the bill date picker.
  if (fields::ControlItem* date = controls_->GetItem(QStringLiteral("billdate")); date && date->dtp) {
    connect(date->dtp, &QDateTimeEdit::dateTimeChanged, this, [this] { dtpDate_Change(); });
    dtpDate_->hide();
    if (QWidget* label = dtpDate_->property("label").value<QWidget*>()) label->hide();
  }
  // The fields are placed by hand, so the header's least height is where
  // the lowest of them ends.
  fields_->setMinimumHeight(fields_->childrenRect().bottom() + 4);
  header_->setMinimumHeight(qMax(120, header_->layout()->minimumSize().height()));
}

bool dlgOrder::CtrlItems_KeyPress(fields::ControlItem* item, int& keyAscii) {
  if (!loaded_ || !item || !headerControls_) return false;
  const bills::OrderPtr o = editor_.Order();
  HeaderKeyContext ctx = headerContext();
  const PartnerTable groups = PartnerTableOf(item->FieldName.compare(QLatin1String("vender"), Qt::CaseInsensitive) == 0,
                                             ctx.consumption, ctx.memberAsCustomer);
  ctx.scope = params::mdlSystem::GetGroupPermWhere(groups.groupTable, QStringLiteral("GroupID"), 0, 0);
  ctx.updateByCustomerCode = [this](const QString& code) { return UpdateByCustomerCode(code); };
  QWidget* box = item->mCtrl;
  ctx.pickPartner = [box](const QString& text, const PartnerTable& t) -> std::optional<QString> {
    QString code = text;
    QString name = text;
    const QString scope = params::mdlSystem::GetGroupPermWhere(t.groupTable, QStringLiteral("GroupID"), 0, 0);
    if (!grid::mdlGridEx::ShowPopCodeListByTextBoxEx(box, code, t.table, name,
                                                     scope.isEmpty() ? QStringLiteral(" 1=1") : scope))
      return std::nullopt;
    return code;
  };
  const HeaderKey r = HeaderKeyPress(ctx, item->FieldName, item->ControlType, item->Text(), keyAscii);
  if (r == HeaderKey::SteppedOn) {
    // The person field looks its employee up itself; the bill takes the name shown.
    if (item->FieldName.compare(QLatin1String("empman"), Qt::CaseInsensitive) == 0) {
      int key = 13;
      fields::mdlControl::CtrlItems_KeyPress(*controls_, item, key);
      if (!editor_.ConsumptionModeOn() && o) o->EmpMan = item->Text();
    }
    editor_.SetChanged();
    focusNextChild();
  }
  return r != HeaderKey::Passed;
}

HeaderKeyContext dlgOrder::headerContext() {
  HeaderKeyContext ctx;
  ctx.db = &session_.db();
  ctx.order = editor_.ConsumptionModeOn() ? nullptr : editor_.Order().get();
  ctx.room = editor_.Room();
  ctx.header = headerControls_.get();
  ctx.consumption = editor_.ConsumptionModeOn();
  ctx.memberAsCustomer = params::gMemberAsCustomer == 1;
  ctx.feeLines = editor_.PropType() == LineKind::Fees;
  ctx.linesHaveAgio = grid_->model()->ColIndex(QStringLiteral("Agio")) >= 0;
  const int msgID = editor_.GetMsgID();
  const QString user = session_.user().name;
  ctx.mayDiscount = [msgID, user] { return DiscountRight(msgID, user).AllowsDiscount(); };
  ctx.updateLinesAll = [this](const QString& key, const core::Decimal& value) {
    if (!lines_) return;
    const TotalsTarget t{editor_.Order().get(), headerControls_.get(), editor_.OrderType(), editor_.Room(),
                         payment_.get()};
    UpdateMtlValueAll(*lines_, editor_.PropType(), key, value, t,
                      [](const QString& code) { return goods::mdlMtl::GetMtlAgioFlag(code); });
    grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
  };
  ctx.calcFeePrice = [this](const QString& key) { CalcTotals(key); };
  ctx.fillEmpByCode = [this](const QString& code) {
    if (!controls_) return;
    fieldrules::ui::ControlFields fields(*controls_);
    fieldrules::FillEmpByCode(session_.db(), fields, code);
  };
  ctx.headerQuantity = [this](const core::Decimal& quantity) { headerQuantity_Enter(quantity); };
  ctx.headerGoods = [this](const QString& code) { headerGoods_Enter(code); };
  return ctx;
}

void dlgOrder::CtrlItems_Click(fields::ControlItem* item) {
  if (!loaded_ || !item) return;
  if (item->ControlType == fields::ctCommandButton) {
    headerButton_Click(item);
    return;
  }
  HeaderKeyContext ctx = headerContext();
  if (item->ControlType == fields::ctCheckBox) {
    HeaderCheckClick(ctx, item->FieldName, item->Text() == QLatin1String("1"));
    editor_.SetChanged();
    return;
  }
  if (item->ControlType != fields::ctComboBox || !item->cmbBox) {
    editor_.SetChanged();
    return;
  }
  HeaderClickHooks hooks;
  hooks.orderType = editor_.OrderType();
  hooks.softID = session_.softID();
  hooks.hideColumns = [this](const QStringList& keys, bool hidden) {
    grid::FlexGridModel& m = *grid_->model();
    for (const QString& k : keys)
      if (const int c = m.ColIndex(k); c >= 0) {
        grid_->setColHidden(c, hidden);
        if (c < grdSum_->model()->Cols()) grdSum_->setColHidden(c, hidden);
      }
  };
  hooks.clearLines = [this] {
    if (lines_) lines_->setRows(lines_->FixedRows());
    CalcTotals();
  };
  hooks.setLinesMoneyType = [this](const QString& money) {
    if (!lines_) return;
    const int c = lines_->ColIndex(QStringLiteral("MoneyType"));
    for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r) {
      if (c >= 0) lines_->setTextMatrix(r, c, money);
      if (goods::MtlPtr l = lines_->RowMtl(r)) l->MoneyType = money;
    }
  };
  hooks.generic = [this, item] { fieldrules::ui::CtrlItems_Click(*controls_, *item); };
  hooks.billStored = [this] {
    const bills::OrderPtr o = editor_.Order();
    return o && bills::mdlJxc::IsExistOrder(*o);
  };
  const QComboBox& box = *item->cmbBox;
  const int index = box.currentIndex();
  HeaderChoice choice{item->FieldName, box.currentText(), index, index >= 0 ? box.itemData(index).toLongLong() : 0};
  if (HeaderComboClick(ctx, hooks, choice)) editor_.SetChanged();
}

void dlgOrder::optInputMode_Click(int index) {
  if (index < 0 || index > 1) return;
  inputMode_ = index;
  if (!optInputMode_[index]->isChecked()) optInputMode_[index]->setChecked(true);
  frameInput_[0]->setVisible(index == 0);
  frameInput_[1]->setVisible(index == 1);
}

goods::MtlPtr dlgOrder::lookupInputGoods(int businessType) {
  const bills::OrderPtr o = editor_.Order();
  const QString customer = o ? o->Customer : QString();
  return goods::mdlMtl::GetMtlFromDBByCode(txtCLCode_->text().trimmed(), businessType, customer, QStringLiteral("Code"));
}

void dlgOrder::txtCLCode_Enter() {
  for (int round = 0; round < 2; ++round) {
    const goods::MtlPtr m = lookupInputGoods(1);
    cmbUnit_->setEditText(m ? m->Unit : QString());
    txtCLName_->setText(m ? m->name : QString());
    txtPrice_->setText(m ? InputRowPrice(*m, editor_.Info().InOutType) : QString());
    txtAmount_->clear();
    if (m && !m->Code.isEmpty()) {
      txtAmount_->setFocus();
      return;
    }
    if (round == 1) return;
    // Goods whose code, name or short name hold the text.
    QString code = txtCLCode_->text();
    if (!grid::mdlGridEx::ShowPopCodeListByTextBox(txtCLCode_, code, txtCLCode_->text())) return;
    txtCLCode_->setText(code);
  }
}

void dlgOrder::txtAmount_Enter() {
  if (params::gKeyEnter == 0) {
    InsertMtlByInput();
    txtCLCode_->clear();
    txtCLCode_->setFocus();
    return;
  }
  txtPrice_->clear();
  txtPrice_->setFocus();
}

void dlgOrder::txtPrice_Enter() {
  InsertMtlByInput();
  txtCLCode_->clear();
  txtCLCode_->setFocus();
}

bool dlgOrder::InsertMtlByInput() {
  if (!lines_ || editor_.PropType() != LineKind::Goods || locked_) return false;
  if (!goods::mdlMtl::IsExistMtlCode(txtCLCode_->text().trimmed())) {
    QString code = txtCLCode_->text();
    if (grid::mdlGridEx::ShowPopCodeListByTextBox(txtCLCode_, code, txtCLCode_->text())) txtCLCode_->setText(code);
  }
  const goods::MtlPtr found = lookupInputGoods(businessType());
  if (!found) return false;
  const goods::MtlPtr line = LineFromInputRow(*found, txtAmount_->text(), txtPrice_->text(), editor_.Info().InOutType,
                                              txtBarCode_->text());
  if (!line) return false;
  InsertMtl(*line, true);
  return true;
}

void dlgOrder::CtrlItems_UpDown(fields::ControlItem* item, bool up) {
  if (!loaded_ || !item) return;
  if (item->ControlType == fields::ctUpDown && headerControls_) {
    if (bills::HeaderControl* number = headerControls_->GetItem(item->FieldName))
      number->SetText(StepNumberText(number->Text(), item->updDown ? item->updDown->increment() : 1, up));
  }
  editor_.SetChanged();
}

void dlgOrder::buildLineGrid() {
  grid::FlexGridModel& m = *grid_->model();
  const int layout = editor_.Info().ChildGridType;
  if (layout > 0) {
    grid::mdlGridEx::InitGrid(m, layout);
    // Columns named like a dictionary offer its values, and its editor at the list's end.
    grid::mdlGridEx::InitGridComboList(m, layout, true);
  }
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
  // What the user may type into: the kind's line cells, while the bill is
  // his to enter or change and no status locks it.
  grid::FlexGrid::EditRules rules;
  rules.mode = grid::EditKeyboardMouse;
  if (editor_.PropType() == LineKind::Goods) rules.lockedKeys = GoodsLockedColumns();
  // What the kind's layout marks read-only stays so.
  rules.lockedKeys += grid::mdlGridEx::ReadOnlyKeys(layout);
  rules.writable = [this] { return TakesLines(); };
  rules.cellTypable = [this](int row, int col) {
    return lines_ && LineCellTypable(editor_.PropType(), *lines_, row, grid_->ColKey(col));
  };
  grid_->SetEditRules(rules);
  // Enter walks a goods line as the user setting KeyEnter says.
  if (editor_.PropType() == LineKind::Goods)
    grid_->setEnterKeyHandler([](grid::FlexGrid& g) {
      grid::mdlGridEx::GridKeyEnter(g, params::gKeyEnter);
      return true;
    });
  grid::FlexGridModel& d = *grdDetail_->model();
  grid::mdlGridEx::InitGrid(d, DetailGridTypeOf(editor_.OrderType()));
  detail_ = std::make_unique<goods::ModelLineGrid>(d);
  // Code details take typing with the bill; review opinions change through their dialog.
  grid::FlexGrid::EditRules detailRules;
  detailRules.mode = grid::EditKeyboardMouse;
  detailRules.lockedKeys = grid::mdlGridEx::ReadOnlyKeys(DetailGridTypeOf(editor_.OrderType()));
  detailRules.writable = [this] {
    return !locked_ && editor_.Writable() && DetailGridTypeOf(editor_.OrderType()) != kOpinionLayout;
  };
  grdDetail_->SetEditRules(detailRules);
  grid::FlexGridModel& sum = *grdSum_->model();
  sum.setCols(m.Cols());
  sum.setRows(1);
  sum.setFixedRows(0);
  grid::FlexGridModel& detailSum = *grdDetailSum_->model();
  detailSum.setCols(d.Cols());
  detailSum.setRows(1);
  detailSum.setFixedRows(0);
  syncSumColumns();
}

void dlgOrder::syncSumColumns() {
  // Each sum stands under its column: widths and hidden columns as the
  // layout gave them (column 0 keeps its own width).
  const auto follow = [](const grid::FlexGridModel& from, grid::FlexGridModel& to) {
    for (int c = 1; c < from.Cols() && c < to.Cols(); ++c) {
      to.setColWidth(c, from.ColWidth(c));
      to.setColHidden(c, from.ColHidden(c));
    }
  };
  follow(*grid_->model(), *grdSum_->model());
  follow(*grdDetail_->model(), *grdDetailSum_->model());
}

void dlgOrder::refreshDetailSums() {
  if (detail_) grid::mdlGridEx::GridUpdateFooterTotal(*grdDetail_->model(), *grdDetailSum_->model());
}

void dlgOrder::showDetails() {
  if (!detail_) return;
  detail_->setRows(detail_->FixedRows());
  const bills::OrderPtr o = editor_.Order();
  if (DetailGridTypeOf(editor_.OrderType()) == kOpinionLayout && o && o->ID != 0) {
    if (const auto opinions = LoadOpinions(session_.db(), o->Code)) ShowOpinions(*detail_, *opinions);
  } else if (chkBarCodeMode_->isChecked() && o && o->ID != 0) {
    ensureAntiColumns();
    bills::mdlJxc::LoadDetail(*detail_, *o);
  }
  grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
  refreshDetailSums();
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
      refreshDetailSums();
    });
  }
  menu.addAction(QStringLiteral("显示隐藏列"), this, [this] { openGridSettings(cmd::kDetailSettings); });
  menu.exec(QCursor::pos());
}

bool dlgOrder::ProcAuth(int mode) {
  if (!detail_ || DetailGridTypeOf(editor_.OrderType()) != kOpinionLayout) return false;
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

bool dlgOrder::SaveAuthInfo() {
  const auto askFlow = [this]() -> std::optional<qint64> {
    finder::dlgInput box({&session_.db(), &sysDb_, session_.user().name}, MainWindow());
    box.SetGridType(editor_.GridType());
    box.Init(21, QString());
    core::Modal::Exec(box);
    if (box.mRet != 1) return std::nullopt;
    return box.ValueIndex() < 0 ? 0 : box.ValueData().toLongLong();
  };
  const auto askDecision = [this]() -> std::optional<QString> {
    finder::dlgInput box({&session_.db(), &sysDb_, session_.user().name}, MainWindow());
    box.Init(16, QString());
    core::Modal::Exec(box);
    if (box.mRet != 1) return std::nullopt;
    return box.ValueText();
  };
  if (!editor_.SubmitApproval(askFlow, askDecision)) {
    // A bill written before the flow refused it shows as stored.
    if (editor_.Order()) showOrder();
    return false;
  }
  // Lists showing the bill reload it.
  if (const bills::OrderPtr o = editor_.Order()) session_.changes().Publish(core::ChangeKind::Bill, o->Code);
  close();
  return true;
}

void dlgOrder::LoadWindow() {
  buildHeader();
  buildLineGrid();
  loadScanOptions();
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
  optInputMode_Click(InputModeOf(
      core::mdlReg::ReadAppSetting(QStringLiteral("dlgOrderInputMode") + QString::number(editor_.ListID()), 0)
          .toString()));
  applyWindowOptions();
  loadOperMenu();
  // At the desk the buttons move tiles, and only where a bill takes them.
  selectPane_->setVisible(editor_.Desk() ? deskMovesShown_
                                         : treeNavigate_->isVisibleTo(this) || grdLeft_->isVisibleTo(this));
  loaded_ = true;
}

void dlgOrder::showOrder() {
  const bills::OrderPtr o = editor_.Order();
  // A consumption bill shows the guest bill's code.
  const rooms::clsHotel* room = editor_.ConsumptionModeOn() ? editor_.Room() : nullptr;
  txtCode_->setText(room ? room->BillCode : o ? o->Code : QString());
  if (o && !room) {
    const QSignalBlocker block(dtpDate_);
    dtpDate_->setDateTime(o->BillDate.isValid() ? o->BillDate : platform::Now());
  }
  if (editor_.ConsumptionModeOn()) showRoom();
  else if (o && headerControls_) o->LoadControls(*headerControls_);
  if (!room) showMainLine();
  if (editor_.Modal()) lblFlag_->setText(editor_.Message());
  else if (o) lblFlag_->setText(o->FlagE == -1 ? QStringLiteral("作废") : editor_.FlagCaption());
  // A void bill and an owed amount stand out in red.
  const QString red = QStringLiteral("color: red;");
  lblFlag_->setStyleSheet(o && o->FlagE == -1 && !editor_.Modal() ? red : QString());
  // A points-gift bill shows no audit word until it is audited.
  lblFlag_->setVisible(editor_.Modal() || !o || o->FlagE == -1 || o->CheckFlag == 1 || editor_.OrderType() != 46);
  lblFlagF_->setText(o ? editor_.ReferenceCaption() : QString());
  const BillEditor::OpenAmount open = room ? BillEditor::OpenAmount{} : editor_.OpenAmountCaption();
  lblSFK_->setText(open.text);
  lblSFK_->setStyleSheet(open.owed ? red : QString());
  lblSFK_->setVisible(open.shown);
  showStatusStrip();
  showAttachments();
  applyToolbar();
  if (editor_.ConsumptionModeOn()) showDeskState();
  SetEditLock(editor_.EditLocked());
  showDetails();
}

void dlgOrder::showStatusStrip() {
  // The desk shows the guest bill's own maker and date.
  frameStatus_->setVisible(!editor_.ConsumptionModeOn());
  const bills::OrderPtr o = editor_.ConsumptionModeOn() ? nullptr : editor_.Order();
  const auto when = [](const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
  };
  txtBillMan_->setText(o ? o->BillMan : QString());
  txtBillDate_->setText(o ? when(o->BillDate) : QString());
  txtAuthMan_->setText(o ? o->AuthMan : QString());
  txtAuthDate_->setText(o ? when(o->AuthDate) : QString());
  // Kind 3 and the member bills 46 to 48 show no auditor.
  const int type = editor_.OrderType();
  const bool audited = type != 3 && (type < 46 || type > 48);
  for (QWidget* wdg : frameStatus_->findChildren<QWidget*>())
    if (wdg->objectName().contains(QLatin1String("Auth"))) wdg->setVisible(audited);
}

void dlgOrder::showAttachments() {
  const bills::OrderPtr o = editor_.Order();
  records::PicListTarget t;
  t.table = records::AttachmentTableOf(editor_.HeaderTable());
  t.objId = o && !editor_.ConsumptionModeOn() ? o->ID : 0;
  t.tag = t.table;
  lstProp_->SetTarget(&session_.db(), records::FoldersOf(session_), t);
  // A bill not stored yet has none; its table comes from the configuration.
  if (t.objId <= 0 || !core::DbTool::IsValidIdentifier(t.table)) lstProp_->ShowItems({});
  else lstProp_->Reload();
}

void dlgOrder::tbrPropEx_ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("add")) {
    // Attachments belong to a stored bill; the list says so otherwise.
    lstProp_->AddPics();
  } else if (k == QLatin1String("edit")) {
    lstProp_->OpenSelected();
  } else if (k == QLatin1String("find")) {
    const bills::OrderPtr o = editor_.Order();
    records::ui::OpenAttachments(this, session_, {lstProp_->Target().table, o ? o->ID : 0, windowTitle()});
    showAttachments();
  } else if (k == QLatin1String("rename")) {
    lstProp_->RenameSelected();
  } else if (k == QLatin1String("delete")) {
    lstProp_->DeleteSelected();
  }
}

// The main goods of an assembly or disassembly bill stand in the header;
// its price follows from the components.
void dlgOrder::showMainLine() {
  if (editor_.OrderType() != bills::OrderType::AssemblyDisassembly || !headerControls_) return;
  const goods::MtlPtr m = editor_.StoredMainLine();
  if (!m) return;
  const auto put = [this](const char* field, const QString& text) {
    if (bills::HeaderControl* c = headerControls_->GetItem(QLatin1String(field))) c->SetText(text);
  };
  put("clcode", m->Code);
  put("clname", m->name);
  put("unit", m->Unit);
  put("amount", m->Amount().toString());
  put("price", m->Price().toString());
  if (bills::HeaderControl* c = headerControls_->GetItem(QStringLiteral("price"))) c->SetEnabled(false);
  headerGoods_ = m->Clone();
}

goods::MtlPtr dlgOrder::readMainLine() {
  bills::HeaderControl* code = headerControls_ ? headerControls_->GetItem(QStringLiteral("CLCode")) : nullptr;
  if (!code || code->Text().trimmed().isEmpty()) return nullptr;
  goods::MtlPtr m = goods::mdlMtl::GetMtlFromDBByCode(code->Text().trimmed(), businessType(), QString(),
                                                      QStringLiteral("Code"));
  if (!m || m->Code.isEmpty()) return nullptr;
  if (bills::HeaderControl* c = headerControls_->GetItem(QStringLiteral("amount")))
    m->SetAmount(core::Decimal::LeadingNumber(c->Text()));
  if (bills::HeaderControl* c = headerControls_->GetItem(QStringLiteral("price")))
    m->SetCJPrice(core::Decimal::LeadingNumber(c->Text()));
  const bills::OrderPtr o = editor_.Order();
  m->BillCode = o ? o->Code : QString();
  return m;
}

void dlgOrder::applyToolbar() {
  const ToolbarState s = editor_.Toolbar();
  for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
    if (bar_->actions().contains(it.value())) {
      it.value()->setVisible(s.Visible(it.key()));
      it.value()->setEnabled(s.Enabled(it.key()));
    }
  }
  // Bills with review opinions go through an approval flow instead of the audit.
  const bool flowKind = editor_.OrderType() == 9 && editor_.Info().ChildGridType != 0;
  actions_["Auth"]->setVisible(flowKind);
  if (flowKind) actions_["Audit"]->setVisible(false);
  // Review opinions are taken only where the window lists them again: the
  // detail grid of the approval kind. Elsewhere they would be written unseen,
  // and the audit button is a plain button.
  const bool opinions = DetailGridTypeOf(editor_.OrderType()) == kOpinionLayout;
  actions_["auth"]->setVisible(opinions);
  actions_["relAuth"]->setVisible(opinions);
  if (!opinions) actions_["Audit"]->setMenu(nullptr);
  if (!s.deleteCaption.isEmpty()) actions_["Delete"]->setText(s.deleteCaption);
  applyRelOrderButton();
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

void dlgOrder::cmdSelect_Click(int index) {
  const int msgID = editor_.GetMsgID();
  // At the desk the tile operations move tiles (the others move nothing);
  // adding consumption takes goods.
  if (editor_.Desk() && msgID != 1164) {
    if (deskMovesShown_) deskSelect_Click(index);
    return;
  }
  const bool picking = msgID == 1162 || msgID == 1163 || msgID == 1164;
  if (index == 0) {
    // The pick tree's item, as a double click on it takes it.
    if (picking) treeNavigate_DblClick();
    return;
  }
  if (msgID != 1164 || !lines_) return;
  // The pick list's selected entries become goods lines.
  goods::ModelLineGrid left(*grdLeft_->model());
  for (int n = 0; n < grdLeft_->SelectedRows(); ++n) {
    const int r = grdLeft_->SelectedRow(n);
    if (!left.IsDataRow(r)) continue;
    goods::clsMtl line;
    goods::mdlMtl::UpdateGridRowToMtlEx(left, r, line);
    if (!line.Code.isEmpty()) InsertMtl(line, true);
  }
}

void dlgOrder::grdLeft_AfterCollapse(int row, int state) {
  grid::FlexGridModel& left = *grdLeft_->model();
  if (state != 0 || row < left.FixedRows() || row >= left.Rows() || left.NodeChildren(row) < 1) return;
  const int first = left.GetNodeRow(row, grid::NodeFirstChild);
  if (first < 0) return;
  const int placeholder = left.RowData(first).toInt();
  if (placeholder != -1 && placeholder != -2) return;
  QString group, items;
  if (auto rs = sysDb_.OpenRecordset(QStringLiteral("Select TableGroup, TableGroupEx From OrderList Where ID=?"),
                                     {editor_.ListID()});
      rs && !rs->Eof()) {
    group = rs->Text(QStringLiteral("TableGroup"));
    items = rs->Text(QStringLiteral("TableGroupEx"));
  }
  // Table names come from the kind's configuration only.
  if (placeholder == -1 && core::DbTool::IsValidIdentifier(items)) {
    const QString link = items.compare(QLatin1String("pub_cjb"), Qt::CaseInsensitive) == 0 ? QStringLiteral("GroupID")
                                                                                          : QStringLiteral("ObjID");
    grid::mdlGridEx::LoadGridChild(left, session_.db(), items, row, link);
  } else if (placeholder == -2 && core::DbTool::IsValidIdentifier(group)) {
    grid::mdlGridEx::LoadGridIndex(left, session_.db(), group, row);
  }
}

bool dlgOrder::grdPage_KeyDownEx(int keyCode) {
  // Insert always adds a line; Down on the last line only with KeyDownAppend.
  constexpr int kInsertKey = 45, kDownKey = 40;
  const bool insert = keyCode == kInsertKey;
  const bool downAtEnd = keyCode == kDownKey && grid_->Row() + 1 == grid_->model()->Rows() &&
                         params::gKeyDownAppend == 1;
  if (!insert && !downAtEnd) return false;
  // Front-desk consumption bills hold goods lines too.
  return runLineCommand(editor_.PropType() == LineKind::Fees ? cmd::kAddFee : cmd::kAddLine);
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
  if (totalsStale_) {
    CalcTotals();
    totalsStale_ = false;
  }
  order.Code = txtCode_->text().trimmed();
  // The date of a bill not stored yet is the one the user picked.
  if (order.ID == 0)
    if (const QDateTimeEdit* picker = BillDatePicker()) order.BillDate = picker->dateTime();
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
    case BillCmd::Print: {
      // A changed bill prints as stored: the user saves it first or prints nothing.
      const bills::OrderPtr o = editor_.Order();
      if (o && o->CheckFlag == 0 && editor_.Changed() && !editor_.ConsumptionModeOn()) {
        if (!platform::AskYesNo(QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"))) return false;
        if (!editor_.ProcSaveOrder()) return false;
        showOrder();
      }
      return ProcPrintPreview(0, chkPrintDirect_->isChecked() ? 1 : 0, chkMergeCode_->isChecked() ? 1 : 0, 0);
    }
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
      // The quantity of the current line is typed at once, where the bill may be typed into.
      const int r = grid_->Row();
      if (r >= grid_->FixedRows() && r < grid_->Rows() && grid_->CanType(r, c)) grid_->EditCell();
      return true;
    }
    case BillCmd::Close:
      close();
      return true;
    case BillCmd::Checkout:
      ProcOK();
      return editor_.mRet == 1;
    case BillCmd::Refund:
    case BillCmd::Gift:
      return runLineCommand(id);
    default:
      return runLineCommand(id);
  }
}

bool dlgOrder::TakesLines() const { return !locked_ && editor_.Writable(); }

fields::PickAnswer dlgOrder::InsertMtl(const goods::clsMtl& line, bool addRow) {
  if (!lines_ || editor_.PropType() != LineKind::Goods) return fields::PickAnswer::NotHandled;
  // Every aid and picker ends here: a locked or view-only bill takes no line.
  if (!TakesLines()) return fields::PickAnswer::Refused;
  if (!addRow) {
    for (int r = lines_->FixedRows(); r < lines_->Rows(); ++r)
      if (auto l = lines_->RowMtl(r); l && l->Code == line.Code) return fields::PickAnswer::Done;
  }
  auto copy = std::make_shared<goods::clsMtl>(line);
  copy->IsSaved = false;
  copy->ID = -1;
  // Priced for the bill's side whatever the picker priced it at: a purchase
  // takes the cost price, a sale the price level of the settings.
  const bills::OrderPtr order = editor_.Order();
  goods::mdlMtl::PriceLineBySide(*copy, businessType(), order ? order->Customer : QString());
  const bool roomLine = copy->IsRoom != 0;
  copy->AgioFlag = roomLine ? 1 : goods::mdlMtl::GetMtlAgioFlag(copy->Code);
  const rooms::clsHotel* guest = editor_.ConsumptionModeOn() ? editor_.Room() : nullptr;
  copy->SetAgio(InsertedLineAgio(guest != nullptr, guest ? guest->Agio : core::Decimal(1), copy->AgioFlag, roomLine));
  // Below the current line for the window's own aids, in its place (it
  // moves down) for a picker; the first line of an empty bill.
  const int row = grid::mdlGridEx::GridAddRow(grid_, addRow);
  goods::mdlMtl::UpdateMtlToGrid(*lines_, copy, row, true);
  // A stock-take line counts what was taken and books the warehouse's stock
  // without this bill; its quantity is the difference.
  if (editor_.OrderType() == bills::OrderType::StockTake) {
    copy->PDAmount = copy->Amount();
    bills::HeaderControl* ck = headerControls_ ? headerControls_->GetItem(QStringLiteral("InCK")) : nullptr;
    goods::mdlMtl::UpdateCKKC(*lines_, ck ? ck->Text() : QString(), *copy, row, txtCode_->text());
    goods::mdlMtl::UpdateMtlToGrid(*lines_, copy, row, true);
  }
  editor_.SetChanged();
  CalcTotals();
  return fields::PickAnswer::Done;
}

void dlgOrder::RefreshLineNumbers() {
  if (lines_) grid::mdlGridEx::GridRefreshRowNo(lines_->model());
}

void dlgOrder::closeEvent(QCloseEvent* e) {
  const bills::OrderPtr o = editor_.Order();
  if (o && o->CheckFlag == 0 && editor_.Changed() && AsksBeforeClosing(editor_.OrderType()) &&
      editor_.SeeMode() == 0 && platform::AskYesNo(BillEditor::ChangedQuestion())) {
    // Yes saves and the window stays open on the saved bill.
    if (editor_.ProcSaveOrder()) showOrder();
    e->ignore();
    return;
  }
  if (loaded_) {
    saveWindowOptions();
    savePanes();
    // A code drawn for a bill that was never stored goes back to the kind's counter.
    if (o && !editor_.ConsumptionModeOn() && o->ID == 0 && !o->Code.isEmpty())
      params::mdlSystem::UpdateOrderNumber(session_.db(), editor_.OrderType(), -1);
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
