/*
 * Runs the goods window, both as the shared catalogue and as a picker for another window. A click
 * in the group tree or a search builds a list statement, GoPage loads one page of it, and the row
 * that becomes current sets current_, from which the tabs and pictures are filled. Rights and the
 * cost price columns are settled in applyRights, again after each user switch. An opener calls
 * Init first, then the optional setters, then LoadWindow, because the later steps read what the
 * earlier ones set.
 */
#include "catalogue/ui/frmGoods.h"

#include <tuple>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalogue/GoodsBom.h"
#include "catalogue/GoodsRecords.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/GoodsStock.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/ui/ToolBarIcons.h"
#include "params/AccountSession.h"
#include "core/db/Recordset.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/mdlIndexEdit.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExSetup.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "params/ParamGlobals.h"
#include "params/ValueLists.h"
#include "params/ui/ComboTargetQt.h"
#include "params/ScopeFilters.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "shell/CommandRegistry.h"
#include "shell/ui/frmMain.h"

namespace catalogue::ui {

namespace {

// Shrinking the column count cuts off the last column, so the cost price is moved there first: at
// index 5 of 12 it goes to 11, and 11 columns remain. A grid without the column is left alone.
void DropCostColumn(grid::FlexGridModel& g) {
  const int c = g.ColIndex(QStringLiteral("CostPrice"));
  if (c < 0) return;
  g.setColPosition(c, g.Cols() - 1);
  g.setCols(g.Cols() - 1);
}

// Each entry pairs the stored number after # with the text shown for it. The numbers jump from 3
// to 7, so an entry's position is not its value.
const QString kMtlTypeList = QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类");
const QString kTitle = QStringLiteral("商品管理(注意 自动编码Code不能相同)");
// Group keys are the group ID followed by K, which makes 0 the root's ID; FindPos builds its keys
// in the same form.
const QString kRootKey = QStringLiteral("0K");

// The one catalogue window that ShowGoodsWindow reuses; pickers are not kept here. The QPointer
// turns null by itself when the window is deleted.
QPointer<frmGoods>& Shared() {
  static QPointer<frmGoods> w;
  return w;
}

}  // namespace

// Stores the address of `db`, so the connection has to outlive the window. The goods list is not
// loaded here but later, once a group is clicked or a search is run.
frmGoods::frmGoods(core::DbTool& db, QWidget* parent) : QWidget(parent, Qt::Window), dbp_(&db) {
  setObjectName(QStringLiteral("frmGoods"));
  setWindowTitle(kTitle);
  buildUi();
  // A cashier taking over the desk must not find the manager's cost prices
  // in an open catalogue.
  if (shell::frmMain* main = shell::frmMain::Instance())
    connect(main, &shell::frmMain::userSwitched, this, &frmGoods::userSwitched);
}

frmGoods::~frmGoods() = default;

// Copies `current`, so the caller's line need not live on; null gives an empty line. textBox_ is
// reset here, which is why SetEditTextBox has to be called after Init.
void frmGoods::Init(int mode, fields::PickerTargetRef caller, const goods::clsMtl* current) {
  mode_ = mode;
  caller_ = caller;
  current_ = current ? *current : goods::clsMtl();
  textBox_ = false;
}

// Called once, from the constructor, before Init and SetMsgID. The handlers therefore read msgID_,
// mode_ and current_ through `this` when they fire, not while they are being connected.
void frmGoods::buildUi() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  elcMain_ = new QSplitter(Qt::Horizontal, this);
  elcMain_->setObjectName(QStringLiteral("elcMain"));
  root->addWidget(elcMain_);

  // Left: the group toolbar and the tree.
  auto* left = new QWidget(elcMain_);
  auto* ll = new QVBoxLayout(left);
  ll->setContentsMargins(0, 0, 0, 0);
  tbrGroup_ = new QToolBar(left);
  tbrGroup_->setObjectName(QStringLiteral("tbrGroup"));
  ll->addWidget(tbrGroup_);
  treeGroup_ = new dictionaries::ui::IndexTreeView(left);
  treeGroup_->setObjectName(QStringLiteral("treeGroup"));
  treeGroup_->tree().SetTag(QLatin1String(kGroupTable));
  ll->addWidget(treeGroup_);
  auto groupAction = [this](const QString& text, auto fn) {
    QAction* a = tbrGroup_->addAction(text);
    connect(a, &QAction::triggered, this, fn);
  };
  groupAction(QStringLiteral("同级"), [this] { dictionaries::mdlIndex::IndexAdd(treeGroup_->tree(), db(), 0); });
  groupAction(QStringLiteral("下级"), [this] { dictionaries::mdlIndex::IndexAddEx(treeGroup_->tree(), db(), 1); });
  groupAction(QStringLiteral("修改"), [this] { dictionaries::mdlIndex::IndexReNameEx(treeGroup_->tree(), db(), QString()); });
  groupAction(QStringLiteral("删除"), [this] {
    // The goods list is reloaded only when IndexDel reports success.
    if (dictionaries::mdlIndex::IndexDel(treeGroup_->tree(), db(), QLatin1String(kGoodsTable))) LoadMainRSToGrid();
  });
  // The exchange file: "Open" with its items "Save" and "ImpMtl".
  auto* fileButton = new QToolButton(tbrGroup_);
  fileButton->setObjectName(QStringLiteral("Open"));
  fileButton->setText(QStringLiteral("打开"));
  fileButton->setPopupMode(QToolButton::MenuButtonPopup);
  auto* fileMenu = new QMenu(fileButton);
  connect(fileMenu->addAction(QStringLiteral("另存为商品库")), &QAction::triggered, this, [this] { ProcSaveDBFile(); });
  connect(fileMenu->addAction(QStringLiteral("导入商品库")), &QAction::triggered, this, [this] { ProcImpMtlFile(); });
  fileButton->setMenu(fileMenu);
  connect(fileButton, &QToolButton::clicked, this, [this] { ProcOpenDBFile(); });
  tbrGroup_->addWidget(fileButton);
  core::mdlSystem::InitToolBarIcons(tbrGroup_);
  // A branch opened by the user shows only the groups of the user's scope,
  // as the levels loaded with the window do.
  connect(treeGroup_, &dictionaries::ui::IndexTreeView::nodeExpanding, this, [this](dictionaries::Node* node) {
    dictionaries::mdlIndex::LoadIndex(treeGroup_->tree(), db(), node, 0, showCode_ != 0, scopeText());
  });
  connect(treeGroup_, &dictionaries::ui::IndexTreeView::nodeClicked, this,
          [this](dictionaries::Node* node) { nodeClicked(dictionaries::IndexTree::Key(node)); });
  treeGroup_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeGroup_, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(MenuKind::Tree); });

  // Right: toolbar, search strip, list, page bar, tabs.
  elcRight_ = new QSplitter(Qt::Vertical, elcMain_);
  elcRight_->setObjectName(QStringLiteral("elcRight(0)"));
  auto* top = new QWidget(elcRight_);
  auto* tl = new QVBoxLayout(top);
  tl->setContentsMargins(0, 0, 0, 0);
  tbrTop_ = new QToolBar(top);
  tbrTop_->setObjectName(QStringLiteral("tbrTop(0)"));
  tl->addWidget(tbrTop_);
  // Each button carries its key, which gives it its picture.
  auto topAction = [this](const QString& text, const char* key, auto fn) {
    QAction* a = tbrTop_->addAction(text);
    a->setObjectName(QLatin1String(key));
    connect(a, &QAction::triggered, this, fn);
  };
  // Makes two buttons from one body: false gives Add, true gives AddSame, and the flag is handed
  // on to ProcAddMtl.
  for (const bool like : {false, true})
    topAction(like ? QStringLiteral("类似") : QStringLiteral("增加"), like ? "AddSame" : "Add", [this, like] {
      if (!DeniedMsg(msgID_, GoodsOper::Add)) ProcAddMtl(like);
    });
  topAction(QStringLiteral("删除"), "Delete", [this] { ProcDelMtlInfo(); });
  // The lambda takes its word through an init-capture, because C++17 does not let a lambda capture
  // a structured binding by name.
  for (const auto& [text, key, word] : {std::tuple{QStringLiteral("顶部"), "Top", QStringLiteral("top")},
                                        {QStringLiteral("向上"), "Up", QStringLiteral("up")},
                                        {QStringLiteral("向下"), "Down", QStringLiteral("down")},
                                        {QStringLiteral("底部"), "Bottom", QStringLiteral("bottom")}})
    topAction(text, key, [this, w = word] {
      if (DeniedMsg(msgID_, GoodsOper::Edit)) return;
      grid::mdlGridEx::GridGotoPos(*grdPage_->model(), grdPage_->Row(), w, db(), QLatin1String(kGoodsTable));
    });
  topAction(QStringLiteral("导入"), "Import", [this] { ProcImport(); });
  topAction(QStringLiteral("导出"), "Export", [this] { ProcExport(); });
  topAction(QStringLiteral("设置"), "Set", [this] { ProcDictionarySettings(); });
  topAction(QStringLiteral("重编"), "ReCode", [this] { ProcReCode(); });
  topAction(QStringLiteral("退出"), "Exit", [this] { close(); });
  core::mdlSystem::InitToolBarIcons(tbrTop_);
  chkShowCK_ = new QCheckBox(QStringLiteral("仅显示仓库商品"), top);
  chkShowCK_->setObjectName(QStringLiteral("chkShowCK"));
  tbrTop_->addWidget(chkShowCK_);

  auto* strip = new QWidget(top);
  auto* sl = new QHBoxLayout(strip);
  sl->setContentsMargins(2, 0, 2, 0);
  sl->addWidget(new QLabel(QStringLiteral("查询字段"), strip));
  cmbField_ = new QComboBox(strip);
  cmbField_->setObjectName(QStringLiteral("cmbField"));
  sl->addWidget(cmbField_);
  frameDate_ = new QWidget(strip);
  auto* dl = new QHBoxLayout(frameDate_);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(QStringLiteral("起始日期："), frameDate_));
  dtpStart_ = new QDateEdit(frameDate_);
  dtpStart_->setCalendarPopup(true);
  dl->addWidget(dtpStart_);
  dl->addWidget(new QLabel(QStringLiteral("终止日期："), frameDate_));
  dtpEnd_ = new QDateEdit(frameDate_);
  dtpEnd_->setCalendarPopup(true);
  dl->addWidget(dtpEnd_);
  sl->addWidget(frameDate_);
  frameValue_ = new QWidget(strip);
  auto* vl = new QHBoxLayout(frameValue_);
  vl->setContentsMargins(0, 0, 0, 0);
  vl->addWidget(new QLabel(QStringLiteral("请选择查询条件"), frameValue_));
  cmbValue_ = new QComboBox(frameValue_);
  cmbValue_->setObjectName(QStringLiteral("cmbValue"));
  vl->addWidget(cmbValue_);
  txtValue_ = new QLineEdit(frameValue_);
  txtValue_->setObjectName(QStringLiteral("txtValue"));
  vl->addWidget(txtValue_);
  cmbValue_->hide();
  sl->addWidget(frameValue_);
  auto* find = new QToolBar(strip);
  find->setObjectName(QStringLiteral("tbrTop(2)"));
  // The search button and the Return key in the text field run the same search on the group chosen
  // last.
  connect(find->addAction(QStringLiteral("查询")), &QAction::triggered, this, [this] { LoadMainRSToGrid(GetSqlContent()); });
  QAction* adv = find->addAction(QStringLiteral("高级查询"));
  adv->setObjectName(QStringLiteral("AdvSql"));
  connect(adv, &QAction::triggered, this, [this] { ProcAdvSearch(); });
  core::mdlSystem::InitToolBarIcons(find);
  sl->addWidget(find);
  sl->addStretch();
  tl->addWidget(strip);
  connect(txtValue_, &QLineEdit::returnPressed, this, [this] { LoadMainRSToGrid(GetSqlContent()); });
  connect(cmbField_, &QComboBox::currentIndexChanged, this, [this] { fieldChosen(); });

  grdPage_ = new grid::FlexGrid(top);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  tl->addWidget(grdPage_, 1);
  // Wraps the list grid's model, so the grid has to exist first. Through lines_ the goods object
  // behind a row can be reached, not just its cell texts.
  lines_ = std::make_unique<goods::ModelLineGrid>(*grdPage_->model());
  // Moving between cells of one row does not reload the tabs and pictures; only a new row does.
  connect(grdPage_, &grid::FlexGrid::AfterRowColChange, this,
          [this](int oldRow, int, int newRow, int) {
            if (newRow != oldRow) rowChanged(newRow);
          });
  // Button 2 is the right mouse button.
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(PickerMode() ? MenuKind::Picker : MenuKind::List);
  });
  connect(grdPage_, &grid::FlexGrid::DblClick, this, [this] {
    if (PickerMode()) PickCurrent();
    else ProcEditMtl();
  });

  auto* bar = new QWidget(top);
  auto* bl = new QHBoxLayout(bar);
  bl->setContentsMargins(2, 0, 2, 0);
  auto* prev = new QToolBar(bar);
  // The page buttons may ask for a page outside the list, since GoPage limits the number: 上页 on
  // page 1 asks for 0 and gets 1.
  connect(prev->addAction(QStringLiteral("首页")), &QAction::triggered, this, [this] { GoPage(1); });
  connect(prev->addAction(QStringLiteral("上页")), &QAction::triggered, this, [this] { GoPage(pageNo_ - 1); });
  connect(prev->addAction(QStringLiteral("下页")), &QAction::triggered, this, [this] { GoPage(pageNo_ + 1); });
  connect(prev->addAction(QStringLiteral("末页")), &QAction::triggered, this, [this] { GoPage(PageCount()); });
  connect(prev->addAction(QStringLiteral("插入商品")), &QAction::triggered, this, [this] { InsertSelection(); });
  bl->addWidget(prev);
  lblPage_ = new QLabel(bar);
  lblPage_->setObjectName(QStringLiteral("lblPage"));
  bl->addWidget(lblPage_);
  bl->addStretch();
  tl->addWidget(bar);

  // The pictures pane left of the tabs.
  elcProp_ = new QSplitter(Qt::Horizontal, elcRight_);
  elcProp_->setObjectName(QStringLiteral("elcProp"));
  buildPicturePane(elcProp_);
  tabProp_ = new QTabWidget(elcProp_);
  elcProp_->setStretchFactor(1, 1);
  tabProp_->setObjectName(QStringLiteral("TabProp"));
  grdStock_ = new grid::FlexGrid(tabProp_);
  grdStock_->setObjectName(QStringLiteral("grdProp(0)"));
  grdPrice_ = new grid::FlexGrid(tabProp_);
  grdPrice_->setObjectName(QStringLiteral("grdProp(1)"));
  // The order of these tabs is fixed: LoadProp, applyRights and LoadWindow address them by index,
  // with stock at 0, prices at 1 and the bill of material at 2.
  tabProp_->addTab(grdStock_, QStringLiteral("库存信息"));
  tabProp_->addTab(grdPrice_, QStringLiteral("价格信息"));
  tabProp_->addTab(buildBomPage(), QStringLiteral("物料结构(BOM)"));
  tabProp_->addTab(new QWidget(tabProp_), QStringLiteral("进出信息"));
  connect(tabProp_, &QTabWidget::currentChanged, this, [this] { LoadProp(); });
  const std::pair<grid::FlexGrid*, MenuKind> propGrids[] = {
      {grdStock_, MenuKind::Stock}, {grdPrice_, MenuKind::Prices}, {grdBom_, MenuKind::Bom}};
  for (const auto& [g, kind] : propGrids)
    connect(g, &grid::FlexGrid::MouseDown, this, [this, k = kind](int button, int, double, double) {
      if (button == 2) ShowPopupMenu(k);
    });
  // What the tabs take typing into, stated once: the two stock limits (and
  // the batch dates), every price column but the keys, and the component
  // columns whose edits the bill of material keeps; none without the edit
  // right of the window or a goods, the components none once audited.
  auto mayEdit = [this] { return !current_.Code.isEmpty() && !(msgID_ != 0 && Denied(msgID_, GoodsOper::Edit)); };
  grid::FlexGrid::EditRules stockRules;
  stockRules.onlyKeys = {"UpAmount", "DownAmount", "BeginDate", "BuildDate", "EndDate"};
  stockRules.writable = mayEdit;
  grdStock_->SetEditRules(stockRules);
  grid::FlexGrid::EditRules priceRules;
  priceRules.lockedKeys = {"ID", "Code"};
  priceRules.writable = mayEdit;
  grdPrice_->SetEditRules(priceRules);
  grid::FlexGrid::EditRules bomRules;
  bomRules.onlyKeys = {"Code", "Amount", "BarCode", "CodeEx", "CusText1", "CusText2", "CusText3", "Remark"};
  bomRules.writable = [this, mayEdit] { return mayEdit() && current_.CheckFlag == 0; };
  grdBom_->SetEditRules(bomRules);
  connect(grdPrice_, &grid::FlexGrid::ValidateEdit, this, &frmGoods::priceEdited);
  connect(grdStock_, &grid::FlexGrid::ValidateEdit, this, &frmGoods::stockEdited);
  connect(grdBom_, &grid::FlexGrid::ValidateEdit, this, &frmGoods::bomEdited);
  connect(grdBom_, &grid::FlexGrid::CellButtonClick, this, &frmGoods::bomCellButton);

  elcMain_->setStretchFactor(1, 1);
  elcRight_->setStretchFactor(0, 3);
  elcRight_->setStretchFactor(1, 1);
  resize(1010, 480);
  buildTools();
}

// Sets up the list and price layouts and then takes from them what the user may not see. InitGrid
// has to come before DropCostColumn, which looks the column up in the finished layout. Callers
// load the data afterwards.
void frmGoods::applyRights() {
  grid::mdlGridEx::InitGrid(*grdPage_->model(), kGoodsListGrid, true, 0);
  if (const int c = grdPage_->ColIndex(QStringLiteral("MtlType")); c >= 0) grdPage_->setColComboList(c, kMtlTypeList);
  // Without the audit right the cost price is not in the grids at all: no
  // hidden cell holds it for batch edit, export or print to find.
  if (!CostPriceVisible()) DropCostColumn(*grdPage_->model());
  grid::mdlGridEx::InitGrid(*grdPrice_->model(), 22, true, 0);
  if (!CostPriceVisible()) DropCostColumn(*grdPrice_->model());
  // The bill of material has no page in this edition, nor for a user
  // without the execute right.
  tabProp_->setTabVisible(2, core::gEditionFlags[0] != 1 && !(msgID_ != 0 && Denied(msgID_, GoodsOper::Execute)));
}

// Before LoadWindow has finished there is nothing to refresh. With a list, GoPage reloads the
// current page and through it the tab; without one only the tab is filled again.
void frmGoods::userSwitched() {
  if (!loaded_) return;
  applyRights();
  if (haveList_) GoPage(pageNo_);
  else LoadProp();
}

// Prepares layouts, rights, settings, tree and search fields, in that order: showCode_ must be
// read before loadTree uses it, and the grids need their columns before any row is loaded.
// ShowGoodsWindow calls this again on a window already open, so each step has to bear repetition.
void frmGoods::LoadWindow() {
  grdPage_->setEditable(0);
  grid::mdlGridEx::InitGrid(*grdStock_->model(), 21, true, 0);
  grid::mdlGridEx::InitGrid(*grdBom_->model(), kBomGrid, true, 0);
  // The "..." list gives the cell a button instead of a drop-down; pressing it arrives in
  // bomCellButton.
  if (const int c = grdBom_->ColIndex(QStringLiteral("Code")); c >= 0) grdBom_->setColComboList(c, QStringLiteral("..."));
  applyRights();
  EnsureListView(db());
  showCode_ = core::mdlReg::ReadAppSetting(QStringLiteral("frmGoodsShowCode"), 1).toInt();
  expandAll_ = core::mdlReg::ReadAppSetting(QStringLiteral("frmGoodsExpandAll"), 0).toInt();
  chkShowCK_->setChecked(core::mdlReg::ReadAppSetting(QStringLiteral("frmGoodsShowCK"), 0).toInt() == 1);
  if (bomOnly_) {
    tabProp_->setTabVisible(0, false);
    tabProp_->setTabVisible(1, false);
    tabProp_->setCurrentIndex(2);
  }
  loadTree();
  fillSearchFields();
  const QDate today = platform::Today();
  dtpStart_->setDate(today.addDays(-365));
  dtpEnd_->setDate(today);
  restoreSettings();
  loaded_ = true;
  // A picker opens on the goods its caller already holds. If that goods cannot be found no message
  // appears.
  if (PickerMode() && !current_.Code.isEmpty()) FindPos(current_.Code, false);
}

// Rebuilds the tree from nothing and rereads the user's group scope, which limits the tree, the
// goods list and the branches opened later.
void frmGoods::loadTree() {
  dictionaries::IndexTree& tree = treeGroup_->tree();
  tree.Clear();
  scope_ = UserGroupScope();
  dictionaries::Node* root = tree.Add(nullptr, kRootKey, QStringLiteral("所有"));
  // A dummy child marks a branch whose groups have not been loaded; LoadIndex for the root follows
  // at once.
  tree.Add(root, dictionaries::IndexTree::DummyKey(kRootKey), QString());
  dictionaries::mdlIndex::LoadIndex(tree, db(), root, 0, showCode_ != 0, scopeText());
  tree.SetExpanded(root, true);
  // The count includes the root and the dummy children, so a tree with many unloaded branches may
  // stay closed although it has few groups loaded.
  if (tree.Count() < 25) {
    // Small trees open fully: every level is loaded and shown.
    for (bool more = true; more;) {
      more = false;
      for (dictionaries::Node* n : tree.AllNodes()) {
        if (dictionaries::IndexTree::IsDummy(n)) {
          dictionaries::mdlIndex::LoadIndex(tree, db(), dictionaries::IndexTree::Parent(n), 0, showCode_ != 0,
                                            scopeText());
          more = true;
          break;
        }
      }
    }
    dictionaries::mdlIndex::ExpandNode(tree);
  }
}

// Turns the scope into comma-separated IDs for LoadIndex: 3 and 8 give "3,8", and an empty scope
// gives an empty text.
QString frmGoods::scopeText() const {
  QStringList ids;
  for (qint64 id : scope_) ids << QString::number(id);
  return ids.join(QLatin1Char(','));
}

// Selects the node before loading, because LoadMainRSToGrid reads the child count of the selected
// node. A key missing from the tree leaves the selection as it is.
void frmGoods::ClickGroup(const QString& key) {
  if (dictionaries::Node* n = treeGroup_->tree().Find(key)) treeGroup_->tree().SetSelectedItem(n);
  nodeClicked(key);
}

// Makes a group current and loads its goods. Keys that are not group keys, such as those of other
// nodes, are ignored.
void frmGoods::nodeClicked(const QString& key) {
  if (!dictionaries::IndexTree::IsGroupKey(key)) return;
  const qint64 id = dictionaries::IndexTree::NodeID(key);
  // A second click on the same group reloads nothing. haveList_ is tested too, so that the first
  // click loads a list even if the ID happens to match already.
  if (id == mCurGroupIndex && haveList_) return;
  mCurGroupIndex = int(id);
  dictionaries::Node* node = treeGroup_->tree().Find(key);
  // The root leaves the ID list empty; another group takes the list GetNodeChildIndexS makes from
  // its node.
  mstrNodeIndexs = key == kRootKey || !node ? QString() : dictionaries::mdlIndex::GetNodeChildIndexS(node);
  LoadMainRSToGrid();
}

void frmGoods::fillSearchFields() {
  // Signals are blocked while the box is refilled, as clear and the first addItem change the
  // current index and would run fieldChosen on a half-filled list.
  cmbField_->blockSignals(true);
  cmbField_->clear();
  if (core::gDbSys) {
    const core::RecordsetPtr rs = core::gDbSys->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType = ? And SQLFlag = 1 And IsHidden = 0 Order By OrderNo"),
        {kGoodsListGrid});
    // Each entry carries its column key and data type, in the order fieldChosen reads them.
    for (; rs && !rs->Eof(); rs->MoveNext())
      cmbField_->addItem(rs->Text(QStringLiteral("Caption")),
                         QStringList{rs->Text(QStringLiteral("Key")), rs->Text(QStringLiteral("DataType"))});
  }
  cmbField_->blockSignals(false);
  if (cmbField_->count() > 0) {
    // The field chosen last (a setting no window writes: set by hand).
    const int kept = core::mdlReg::ReadAppSetting(QStringLiteral("frmGoodscmbField"), 0).toInt();
    // The kept index is limited to the fields present: 12 with five fields selects index 4.
    cmbField_->setCurrentIndex(qBound(0, kept, cmbField_->count() - 1));
    // Called directly because setCurrentIndex emits nothing when the index is already current, as
    // with 0 after filling.
    fieldChosen();
  }
}

// Switches the search strip to suit the chosen field: data type 7 shows the two dates, other types
// show a value list or a text box. The previous search value is cleared, since it belonged to
// another field.
void frmGoods::fieldChosen() {
  const QStringList data = cmbField_->currentData().toStringList();
  if (data.size() < 2) return;
  searchKey_ = data[0];
  searchIsDate_ = data[1].toInt() == 7;
  frameDate_->setVisible(searchIsDate_);
  frameValue_->setVisible(!searchIsDate_);
  cmbValue_->clear();
  cmbValue_->addItem(QStringLiteral("所有"));
  txtValue_->clear();
  if (searchIsDate_) return;
  // A field whose entry-form cell picks from its value list searches by one
  // of its values; a typed field by a typed text.
  params::QComboTarget target(cmbValue_);
  params::mdlSystem::LoadCmbList(&target, searchKey_, false, 0);
  const bool fromList = SearchFieldStyle(searchKey_) != 0;
  txtValue_->setVisible(!fromList);
  cmbValue_->setVisible(fromList);
}

// Reads how the entry form edits the field. Without a system database, a key or a matching row the
// answer is 0, which fieldChosen treats as typed text.
int frmGoods::SearchFieldStyle(const QString& key) const {
  if (!core::gDbSys || key.isEmpty()) return 0;
  const QVariant style = core::gDbSys->Scalar(
      QStringLiteral("Select DBTblField.Style From DBTblList Inner Join DBTblField On DBTblList.ID = DBTblField.ObjID "
                     "Where DBTblField.ObjID = ? And DBTblField.Code = ?"),
      {kGoodsListGrid, key});
  return style.isValid() ? style.toInt() : 0;
}

SqlPiece frmGoods::GetSqlContent() const {
  SearchInput in;
  in.key = searchKey_;
  in.dateRange = searchIsDate_;
  in.start = dtpStart_->date();
  in.end = dtpEnd_->date();
  // Visibility decides which of the two inputs counts. In Qt a widget inside a hidden parent is
  // not visible either, so this is false for a date field and while the window is hidden.
  in.fromList = cmbValue_->isVisible();
  in.text = in.fromList ? cmbValue_->currentText() : txtValue_->text();
  in.itemData = cmbValue_->currentData();
  return SearchCondition(in);
}

// Builds a fresh filter from the search condition, the chosen group, the user's scope and the
// warehouse box, then shows the first page. The statement stays in list_, so paging and recounting
// reuse it without reading the search fields again.
bool frmGoods::LoadMainRSToGrid(const SqlPiece& condition) {
  filter_ = ListFilter();
  filter_.condition = condition;
  filter_.groupIds = IdList(mstrNodeIndexs);
  filter_.scope = scope_;
  filter_.warehouseOnly = chkShowCK_->isChecked();
  if (filter_.warehouseOnly) filter_.userWarehouses = params::gUserCKNames;
  dictionaries::Node* sel = treeGroup_->tree().SelectedItem();
  filter_.selectedChildCount = sel ? dictionaries::IndexTree::ChildCount(sel) : 0;
  const std::optional<SqlPiece> list = ListStatement(filter_);
  // Without a statement the previous list, its count and the rows on screen stay as they are.
  if (!list) return false;
  list_ = *list;
  haveList_ = true;
  // Counted before GoPage, which needs the count to limit the page number.
  count_ = CountList(db(), list_);
  return GoPage(1);
}

// Rounds up: 101 goods at 50 a page give (101 + 49) / 50 = 3. An empty or negative count still
// gives one page, which keeps the bounds in GoPage valid.
int frmGoods::PageCount() const { return count_ <= 0 ? 1 : int((count_ + pageSize_ - 1) / pageSize_); }

// Loads one page of the current list, with the number limited to the pages that exist, and makes
// its first row current. Returns false without a list or when loading reports a negative row
// count; an empty page counts as success.
bool frmGoods::GoPage(int pageNo) {
  if (!haveList_) return false;
  pageNo_ = qBound(1, pageNo, PageCount());
  const int n = LoadListPage(*lines_, db(), list_, pageNo_, pageSize_, count_);
  showPage();
  if (n > 0) {
    grdPage_->setRow(grdPage_->FixedRows());
    // Called directly because the grid's row handler skips a row number that did not change, yet
    // after paging the same number holds another goods.
    rowChanged(grdPage_->FixedRows());
  } else {
    // With no row to show, current_ is emptied so that the tabs do not go on showing a goods from
    // the previous page.
    current_ = goods::clsMtl();
    LoadProp();
  }
  return n >= 0;
}

void frmGoods::showPage() {
  lblPage_->setText(QStringLiteral("第%1/%2页 共%3条").arg(pageNo_).arg(PageCount()).arg(count_));
}

// Prefers the goods object attached to the row and falls back to reading the cells. A row outside
// the data rows gives an empty line, so callers can recognise it by its empty code.
goods::clsMtl frmGoods::lineOfRow(int row) const {
  if (row < grdPage_->FixedRows() || row >= grdPage_->Rows()) return {};
  if (goods::MtlPtr l = lines_->RowMtl(row)) return *l;
  goods::clsMtl line;
  goods::mdlMtl::UpdateGridRowToMtl(*lines_, row, line);
  return line;
}

// The header and rows past the end are ignored, and current_ keeps its goods. It has to be set
// before LoadProp, which fills the tabs from it.
void frmGoods::rowChanged(int row) {
  if (row < grdPage_->FixedRows() || row >= grdPage_->Rows()) return;
  current_ = lineOfRow(row);
  LoadProp();
}

// Fills only the tab in front. The others keep their old rows until they are chosen, when the tab
// change calls this again; the pictures lie outside the tabs and are refreshed each time.
void frmGoods::LoadProp() {
  switch (tabProp_->currentIndex()) {
    case 0: loadStockTab(); break;
    case 1: loadPriceTab(); break;
    case 2: loadBomTab(); break;
    default: break;
  }
  loadPictures();
}

void frmGoods::loadStockTab() {
  grid::FlexGrid& g = *grdStock_;
  // Emptied before anything is read, so that no goods or a failed read leaves an empty page, not
  // the stock of the goods shown before.
  g.setRows(g.FixedRows());
  if (current_.Code.isEmpty()) return;
  const auto rows = LoadStockRows(db(), current_.Code, UserWarehouseScope());
  if (!rows) return;
  // A column missing from the grid's layout is skipped, so the layout may leave out any of these
  // keys.
  auto put = [&g](int r, const char* key, const QString& text) {
    if (const int c = g.ColIndex(QLatin1String(key)); c >= 0) g.setTextMatrix(r, c, text);
  };
  for (const StockRow& s : *rows) {
    const int r = g.Rows();
    g.setRows(r + 1);
    put(r, "CKName", s.warehouse);
    put(r, "Amount", s.amount.toString());
    put(r, "UpAmount", s.upAmount.toString());
    put(r, "DownAmount", s.downAmount.toString());
    put(r, "ID", QString::number(s.id));
  }
}

// Finds the goods' group, opens it and pages through its list until the row turns up. `code` is
// taken by value on purpose: LoadWindow passes current_.Code, and loading a page replaces current_
// while the search is still comparing.
bool frmGoods::FindPos(QString code, bool showFindMsg) {
  if (code.isEmpty()) return false;
  const core::RecordsetPtr rs = db().OpenRecordset(
      QStringLiteral("Select C.GroupID From Pub_CJB AS C Where C.Code = ?"), {code});
  if (!rs || rs->Eof()) {
    if (showFindMsg) platform::Warn(QStringLiteral("没有可查询的数据！"));
    return false;
  }
  const qint64 group = rs->Int(QStringLiteral("GroupID"));
  // Group 12 becomes "12K"; a goods without a group is looked for under the root.
  const QString key = group > 0 ? QString::number(group) + QLatin1Char('K') : kRootKey;
  // Fails when the group has no node in the tree, for instance because its branch has not been
  // loaded yet.
  if (!treeGroup_->tree().Find(key)) return false;
  ClickGroup(key);
  // The goods' page of its group's list.
  for (int page = 1; page <= PageCount(); ++page) {
    // ClickGroup does not reload a group already shown, so the list may stand on a later page; the
    // comparison loads page 1 in that case and saves a second load otherwise.
    if (page != pageNo_) GoPage(page);
    for (int r = grdPage_->FixedRows(); r < grdPage_->Rows(); ++r) {
      const goods::MtlPtr l = lines_->RowMtl(r);
      if (l && l->Code.compare(code, Qt::CaseInsensitive) == 0) {
        grdPage_->setRow(r);
        grdPage_->ShowCell(r, 1);
        rowChanged(r);
        return true;
      }
    }
  }
  return false;
}

// Returns the selected rows as copies, or the current row when none is selected. With the cursor
// on the header the list is empty.
QList<goods::clsMtl> frmGoods::selectedLines() const {
  QList<goods::clsMtl> lines;
  const int n = grdPage_->SelectedRows();
  if (n <= 0) {
    if (grdPage_->Row() >= grdPage_->FixedRows()) lines << lineOfRow(grdPage_->Row());
    return lines;
  }
  for (int i = 0; i < n; ++i) lines << lineOfRow(grdPage_->SelectedRow(i));
  return lines;
}

// A double-click outside the data rows picks nothing, so the caller does not receive an empty
// line.
void frmGoods::PickCurrent() {
  const int row = grdPage_->Row();
  if (row < grdPage_->FixedRows() || row >= grdPage_->Rows()) return;
  PickOne(caller_, lineOfRow(row), textBox_);
}

void frmGoods::InsertSelection() {
  if (!caller_) return;
  PickSelection(caller_, selectedLines());
}

// Collects IDs and names from the same rows, so the question lists exactly what is handed to
// DeleteGoods.
void frmGoods::ProcDelMtlInfo() {
  if (DeniedMsg(msgID_, GoodsOper::Delete)) return;
  QList<qint64> ids;
  QStringList names;
  for (const goods::clsMtl& l : selectedLines()) {
    ids << l.ID;
    names << l.Code + QLatin1Char(' ') + l.name;
  }
  if (ids.isEmpty()) return;
  if (!platform::AskYesNo(QStringLiteral("是否删除下列行？删除后数据将不可恢复：\n") + names.join(QLatin1Char('\n'))))
    return;
  const goods::Outcome o = DeleteGoods(db(), ids);
  if (!o.ok) platform::Warn(o.reason);
  // Recounted even after a refusal, because DeleteGoods may have removed some of the goods. The
  // new count has to come before GoPage: if the only goods on page 3 is gone, the window falls
  // back to page 2.
  count_ = CountList(db(), list_);
  GoPage(pageNo_);
}

fields::PickAnswer frmGoods::InsertMtl(const goods::clsMtl& line, bool) {
  // InsertGoodsLine may set the line's group, so it works on a copy and the caller's line stays
  // unchanged. With no group chosen the index can be -1, which qMax turns into 0.
  goods::clsMtl copy = line;
  const goods::Outcome o = InsertGoodsLine(db(), copy, qMax(0, mCurGroupIndex));
  if (!o.ok) {
    platform::MsgBox(o.reason);
    return fields::PickAnswer::Refused;
  }
  // The page on screen is kept, so the new goods shows up only if it falls on that page.
  if (haveList_) {
    count_ = CountList(db(), list_);
    GoPage(pageNo_);
  }
  return fields::PickAnswer::Done;
}

// Appends a component to the bill of material of the current goods. bomRefused and
// ComponentRefusal both have to pass before the grid is touched, so a refusal leaves it unchanged.
fields::PickAnswer frmGoods::InsertMtlBom(const goods::clsMtl& line) {
  if (bomRefused(BomChange::Add)) return fields::PickAnswer::Refused;
  // The codes now in the grid, which ComponentRefusal gets together with the parent's code and the
  // new one.
  QStringList codes;
  for (int r = grdBom_->FixedRows(); r < grdBom_->Rows(); ++r)
    if (goods::MtlPtr l = bomLines_->RowMtl(r)) codes << l->Code;
  const QString refusal = ComponentRefusal(codes, current_.Code, line.Code);
  if (!refusal.isEmpty()) {
    platform::Warn(refusal);
    return fields::PickAnswer::Refused;
  }
  // The row gets its own goods object, so setting the amount to 1 does not alter the line the
  // picker passed in.
  auto component = std::make_shared<goods::clsMtl>(line);
  component->SetAmount(core::Decimal(1));
  const int row = qMax(grdBom_->Rows(), grdBom_->FixedRows());
  grdBom_->setRows(row + 1);
  goods::mdlMtl::UpdateMtlToGrid(*bomLines_, component, row, false);
  return fields::PickAnswer::Done;
}

void frmGoods::RefreshLineNumbers() { grid::mdlGridEx::GridRefreshRowNo(*grdBom_->model()); }

// Settings are saved first, while the window still has its state. Clearing the group and haveList_
// makes the next click load a list again if this object is used further.
void frmGoods::closeEvent(QCloseEvent* e) {
  saveSettings();
  mCurGroupIndex = -1;
  mode_ = -1;
  haveList_ = false;
  QWidget::closeEvent(e);
  // A closed window is deleted at the next turn of the event loop: the next
  // opening builds a new one instead of showing the one going away (and all
  // opened from it, a 表格设置 among them).
  if (e->isAccepted() && Shared().data() == this) Shared() = nullptr;
}

// Opens the shared catalogue or brings the open one forward, loading its layouts, rights and tree
// anew. SetMsgID has to precede LoadWindow, as applyRights reads the id; a msgID of 0 or less
// leaves the window's id as it is. Null without a database.
frmGoods* ShowGoodsWindow(int msgID) {
  if (!core::gDbAdo) return nullptr;
  QPointer<frmGoods>& w = Shared();
  if (!w) {
    w = new frmGoods(*core::gDbAdo, shell::frmMain::Instance());
    w->setAttribute(Qt::WA_DeleteOnClose);
  }
  w->Init(0);
  if (msgID > 0) w->SetMsgID(msgID);
  w->LoadWindow();
  w->show();
  // Opened again from the main window after 退出, it must come in front of
  // the window the user clicked in, not open behind it.
  w->raise();
  w->activateWindow();
  return w;
}

// Builds a new window for each call, so several pickers can be open beside the catalogue. It
// returns as soon as the window is shown, even when modal; the chosen goods reaches the caller
// later through PickCurrent or InsertSelection.
frmGoods* ShowGoodsPicker(fields::PickerTarget& caller, const goods::clsMtl* current, bool textBox, bool modal) {
  if (!core::gDbAdo) return nullptr;
  auto* w = new frmGoods(*core::gDbAdo, shell::frmMain::Instance());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->Init(1, caller.Ref(), current);
  // After Init, which clears the flag, and before the user can pick anything.
  if (textBox) w->SetEditTextBox();
  w->LoadWindow();
  w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  w->show();
  return w;
}

}  // namespace catalogue::ui
