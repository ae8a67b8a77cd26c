// The bill window's layout: the toolbar and its drop-downs, the keys of the
// hidden command bar, the status strip, the top row of the header, the entry
// strip, and the panes beside and under the lines with their signals.

#include "billwindow/ui/dlgOrder.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "billwindow/BillCommands.h"
#include "billwindow/DetailGrid.h"
#include "billwindow/DiscountRight.h"
#include "core/ui/ToolBarIcons.h"
#include "goods/ModelLineGrid.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "records/ui/PictureListView.h"

namespace billwindow::ui {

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
    // A drop-down button: its arrow opens the menu with one click, the
    // button itself runs its own command.
    if (auto* b = qobject_cast<QToolButton*>(bar_->widgetForAction(actions_[button])))
      b->setPopupMode(QToolButton::MenuButtonPopup);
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
  // The options and the desk's clock, bill date and maker take a line of
  // their own under the number and the payment kinds: on one line they made
  // the window wider than a small screen, and wider still when a payment
  // kind showed its boxes.
  auto* options = new QWidget(header_);
  options->setObjectName(QStringLiteral("frameTopOptions"));
  auto* optionsRow = new QHBoxLayout(options);
  optionsRow->setContentsMargins(4, 0, 4, 0);
  buildDeskPanel(top, options);
  buildOptionBoxes(top, options);
  topRow->addStretch();
  optionsRow->addStretch();
  auto* headerLayout = new QVBoxLayout(header_);
  headerLayout->setContentsMargins(0, 0, 0, 0);
  headerLayout->setSpacing(0);
  headerLayout->addWidget(top);
  headerLayout->addWidget(options);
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
  // At the desk the left list holds the bill's tiles (a double click there
  // types a price), or the tiles a merge or a split offers (a double click
  // takes them, as ">>" does).
  connect(grdLeft_, &grid::FlexGrid::DblClick, this, [this] {
    const int op = editor_.GetMsgID();
    if (!editor_.Desk() || op == 1167 || op == 1168) cmdSelect_Click(0);
  });
  buildLineAids();
  split_->setStretchFactor(1, 1);
  // The header is never folded away by a kept pane size (a window kept
  // maximised and opened smaller, or the other way round).
  split_->setCollapsible(0, false);
  // The first opening's size leaves room on a small screen for the title
  // bar and the borders.
  QSize size(900, 600);
  if (QScreen* s = screen()) size = size.boundedTo(s->availableGeometry().size() - QSize(16, 48));
  resize(size);
}

}  // namespace billwindow::ui
