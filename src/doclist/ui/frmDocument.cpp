#include "doclist/ui/frmDocument.h"

#include <tuple>

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <functional>
#include <QLabel>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/ui/ModalDialog.h"
#include "core/db/Recordset.h"
#include "core/mdlSystemSysDb.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcNextOrder.h"
#include "doclist/ApprovalTicks.h"
#include "doclist/ListActions.h"
#include "doclist/ui/dlgAdvSql.h"
#include "doclist/ListQuery.h"
#include "doclist/MemberCard.h"
#include "doclist/ListSearch.h"
#include "grid/mdlGridExPage.h"
#include "grid/mdlGridExSetup.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExRunCols.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "params/DateRange.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "records/RecordDelete.h"
#include "records/FlowBatch.h"
#include "records/ui/dlgReCode.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "records/RecordEditor.h"
#include "core/Globals.h"
#include "shell/CommandRegistry.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"

namespace doclist {

namespace {

const core::ModuleLog kLog("frmDocument");
constexpr int kDefaultPageSize = 600;

}  // namespace

frmDocument::frmDocument(params::AccountSessionPtr session, ListConfig config, QWidget* parent)
    : QWidget(parent), session_(std::move(session)), config_(std::move(config)) {
  setObjectName(config_.formName);
  setWindowTitle(WindowCaption(config_));
  buildUi();
  loadSearchFields();
  if (config_.showNav && !config_.tableGroup.isEmpty() && config_.hideTreeGroup != 1) {
    loadGroupTree();
    LoadMainGrid({});
  } else {
    if (treeGroup_) treeGroup_->hide();
    // Without the left pane the newest 50 show at once, unless the caller
    // gave a condition or asked for the whole list.
    const bool newest = !config_.showNav && config_.sqlCont.isEmpty() && config_.loadAll != 1;
    LoadMainGrid({}, newest ? 50 : 0);
  }
}

frmDocument::~frmDocument() = default;

void frmDocument::buildUi() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  buildTopToolbars(this);
  outer->addWidget(frameTop_);
  split_ = new QSplitter(Qt::Horizontal, this);
  split_->setObjectName(QStringLiteral("split"));
  outer->addWidget(split_, 1);

  treeGroup_ = new QTreeWidget(split_);
  treeGroup_->setObjectName(QStringLiteral("treeGroup"));
  treeGroup_->setHeaderHidden(true);
  connect(treeGroup_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { onGroupClicked(item); });
  treeGroup_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeGroup_, &QWidget::customContextMenuRequested, this,
          [this] { ShowPopupMenu(GroupMenuKind(config_.hasParent)); });

  auto* right = new QWidget(split_);
  auto* col = new QVBoxLayout(right);
  col->setContentsMargins(2, 2, 2, 2);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("查询字段"), right));
  cmbField_ = new QComboBox(right);
  cmbField_->setObjectName(QStringLiteral("cmbField"));
  bar->addWidget(cmbField_);
  frameDate_ = new QWidget(right);
  auto* dates = new QHBoxLayout(frameDate_);
  dates->setContentsMargins(0, 0, 0, 0);
  const QDate today = platform::Clock::instance().now().date();
  dtpStart_ = new QDateEdit(today.addDays(-365), frameDate_);
  dtpStart_->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd_ = new QDateEdit(today, frameDate_);
  dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
  dates->addWidget(new QLabel(QStringLiteral("起始日期"), frameDate_));
  dates->addWidget(dtpStart_);
  dates->addWidget(new QLabel(QStringLiteral("终止日期"), frameDate_));
  dates->addWidget(dtpEnd_);
  bar->addWidget(frameDate_);
  bar->addWidget(new QLabel(QStringLiteral("查询条件"), right));
  cmbValue_ = new QComboBox(right);
  cmbValue_->setObjectName(QStringLiteral("cmbValue"));
  cmbValue_->setEditable(true);
  cmbValue_->setMinimumWidth(140);
  bar->addWidget(cmbValue_);
  bar->addStretch();
  // The search toolbars sit at the top of the record column: 查询 runs
  // the search bar.
  tbrTop_[2]->setParent(right);
  tbrTop_[3]->setParent(right);
  bar->addWidget(tbrTop_[2]);
  bar->addWidget(tbrTop_[3]);
  col->addLayout(bar);
  connect(cmbField_, &QComboBox::activated, this, [this](int i) { onSearchFieldChosen(i); });
  connect(cmbValue_->lineEdit(), &QLineEdit::returnPressed, this, [this] { LoadMainGrid(GetSqlContent()); });

  grdPage_ = new grid::FlexGrid(right);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  col->addWidget(grdPage_, 1);
  // Rows are chosen like list entries (Ctrl and Shift add to the choice):
  // the pick, delete and e-mail commands work on every chosen row.
  grdPage_->setSelectionMode(grid::SelListBox);
  connect(grdPage_, &grid::FlexGrid::DblClick, this, [this] {
    const int c = grdPage_->MouseCol();
    OpenCurrentRecord(c >= 0 ? grdPage_->ColKey(c) : QString(), c < 0);
  });
  connect(grdPage_, &grid::FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(RecordMenuKind(config_.hasParent));
  });

  auto* pageBar = new QHBoxLayout;
  auto* tbrPage = new QToolBar(right);
  tbrPage->setObjectName(QStringLiteral("tbrPage"));
  const QList<std::pair<QString, QString>> buttons = {{QStringLiteral("首页"), QStringLiteral("First")},
                                                      {QStringLiteral("前页"), QStringLiteral("Pre")},
                                                      {QStringLiteral("后页"), QStringLiteral("Next")},
                                                      {QStringLiteral("末页"), QStringLiteral("Last")}};
  for (const auto& [caption, key] : buttons) {
    QAction* a = tbrPage->addAction(caption);
    a->setObjectName(key);
    const QString k = key;
    connect(a, &QAction::triggered, this, [this, k] { PageButton(k); });
  }
  pageBar->addWidget(tbrPage);
  lblPageInfo_ = new QLabel(QStringLiteral("当前页"), right);
  lblPageInfo_->setObjectName(QStringLiteral("lblPageInfo"));
  pageBar->addWidget(lblPageInfo_);
  pageBar->addStretch();
  pageBar->addWidget(new QLabel(QStringLiteral("每页记录数"), right));
  txtPageSize_ = new QLineEdit(QString::number(kDefaultPageSize), right);
  txtPageSize_->setObjectName(QStringLiteral("txtPageSize"));
  txtPageSize_->setMaximumWidth(60);
  pageBar->addWidget(txtPageSize_);
  col->addLayout(pageBar);

  split_->setStretchFactor(1, 1);
  split_->setSizes({180, 620});
  grid::mdlGridEx::InitGrid(*grdPage_, config_.gridType);
  // A batch-approval list carries its tick columns; only their cells, on
  // rows that are not locked, take edits.
  if (config_.authBatch == 1) {
    grid::mdlGridEx::GridAddAuthCols(*grdPage_->model(), config_.authState);
    grdPage_->setEditable(grid::EditKeyboardMouse);
  }
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, [this](int row, int col, bool& cancel) {
    cancel = !IsAuthCellEditable(*grdPage_->model(), row, grdPage_->ColKey(col));
  });
  connect(grdPage_, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) {
    const QString key = grdPage_->ColKey(col).toLower();
    if (key == QLatin1String("@authpass") || key == QLatin1String("@authnopass") ||
        key == QLatin1String("@authsubmit"))
      GridAuthSel(*grdPage_->model(), grdPage_->ColKey(col), row, config_.authState == 1);
  });
  frameDate_->hide();
}

void frmDocument::loadGroupTree() {
  treeGroup_->clear();
  if (!core::DbTool::IsValidIdentifier(config_.tableGroup)) return;
  auto* root = new QTreeWidgetItem(treeGroup_, {config_.caption.isEmpty() ? QStringLiteral("全部") : config_.caption});
  root->setData(0, Qt::UserRole, qint64(0));
  const core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select ID, ParentID, Name From ") + config_.tableGroup + QStringLiteral(" Order By ParentID, OrderNo, ID"));
  if (!rs) {
    kLog.Error(QStringLiteral("LoadGroupTree"), config_.tableGroup, session_->db().LastError());
    return;
  }
  QHash<qint64, QTreeWidgetItem*> items;
  items.insert(0, root);
  QList<std::tuple<qint64, qint64, QString>> pending;
  for (; !rs->Eof(); rs->MoveNext())
    pending << std::make_tuple(rs->Int(QStringLiteral("ID")), rs->Int(QStringLiteral("ParentID")),
                               rs->Text(QStringLiteral("Name")));
  // Parents may come after their children: place rows until none is left
  // or none can be placed (a parent that does not exist hangs at the root).
  while (!pending.isEmpty()) {
    QList<std::tuple<qint64, qint64, QString>> rest;
    for (const auto& [id, parent, name] : pending) {
      if (QTreeWidgetItem* p = items.value(parent)) {
        auto* item = new QTreeWidgetItem(p, {name});
        item->setData(0, Qt::UserRole, id);
        items.insert(id, item);
      } else {
        rest << std::make_tuple(id, parent, name);
      }
    }
    if (rest.size() == pending.size()) {
      for (const auto& [id, parent, name] : rest) {
        auto* item = new QTreeWidgetItem(root, {name});
        item->setData(0, Qt::UserRole, id);
        items.insert(id, item);
      }
      break;
    }
    pending = rest;
  }
  treeGroup_->expandAll();
  treeGroup_->setCurrentItem(root);
}

void frmDocument::loadSearchFields() {
  searchFields_.clear();
  cmbField_->clear();
  if (!core::gDbSys) return;
  const core::RecordsetPtr rs = core::gDbSys->OpenRecordset(
      QStringLiteral("Select * From GridDisp Where GridType=? And SQLFlag=1 Order By OrderNo"), {config_.gridType});
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    SearchColumn f{rs->Text(QStringLiteral("Key")), rs->Text(QStringLiteral("Caption")),
                  int(rs->Int(QStringLiteral("DataType")))};
    if (!core::DbTool::IsValidIdentifier(f.key)) continue;
    searchFields_ << f;
    cmbField_->addItem(f.caption);
  }
  cmbField_->setCurrentIndex(-1);
}

void frmDocument::onSearchFieldChosen(int index) {
  if (index < 0 || index >= searchFields_.size()) return;
  cmbValue_->clear();
  cmbValue_->addItem(QStringLiteral("所有"));
  const bool date = SearchTypeOf(searchFields_[index].dataType) == SearchType::Date;
  frameDate_->setVisible(date);
  cmbValue_->setVisible(!date);
}

fields::SqlCondition frmDocument::GetSqlContent() const {
  const int i = cmbField_->currentIndex();
  if (i < 0 || i >= searchFields_.size()) return {};
  SearchBarInput in;
  in.field = searchFields_[i].key;
  in.type = SearchTypeOf(searchFields_[i].dataType);
  in.start = dtpStart_->date();
  in.end = dtpEnd_->date();
  in.value = cmbValue_->currentText();
  return SearchBarCondition(in, config_.parentKey, {});
}

bool frmDocument::LoadMainGrid(const fields::SqlCondition& cond, int top) {
  const LoadStatement st = BuildLoadStatement(config_, cond, nodeIds_, top, DataScopeOf(config_));
  grdPage_->setRows(grdPage_->FixedRows());
  if (!pages_.Load(session_->db(), st, PageSizeOf(txtPageSize_->text()))) {
    lblPageInfo_->setText(QStringLiteral("当前页"));
    platform::Warn(QStringLiteral("列表加载失败，请查看错误日志！"));
    return false;
  }
  showPage(pages_.CurrentPage());
  return true;
}

void frmDocument::showPage(const core::RecordsetPtr& page) {
  if (!page) return;
  page->MoveFirst();
  grid::mdlGridEx::LoadGridByRsSum(*grdPage_, *page, false, false, true);
  // The select-all row and cleared ticks after every page.
  if (config_.authBatch == 1) records::ResetGridAuthCols(config_.authState, *grdPage_->model(), QString());
  if (grdPage_->Rows() > grdPage_->FixedRows()) grdPage_->setRow(grdPage_->FixedRows());
  lblPageInfo_->setText(PageInfo());
}

QString frmDocument::PageInfo() const { return pages_.Caption(); }

void frmDocument::PageButton(const QString& key) {
  ListPages::Move move = ListPages::Move::Refresh;
  if (key == QLatin1String("First")) move = ListPages::Move::First;
  else if (key == QLatin1String("Pre")) move = ListPages::Move::Pre;
  else if (key == QLatin1String("Next")) move = ListPages::Move::Next;
  else if (key == QLatin1String("Last")) move = ListPages::Move::Last;
  const ListPages::Moved m = pages_.MoveTo(move);
  if (!m.message.isEmpty()) {
    platform::Info(m.message);
    return;
  }
  showPage(m.page);
}

QList<qint64> frmDocument::subtreeIds(QTreeWidgetItem* item) const {
  QList<qint64> ids{item->data(0, Qt::UserRole).toLongLong()};
  for (int i = 0; i < item->childCount(); ++i) ids += subtreeIds(item->child(i));
  return ids;
}

void frmDocument::onGroupClicked(QTreeWidgetItem* item) {
  if (!item) return;
  // The root lists every record, the others their subtree's.
  nodeIds_ = item->parent() ? subtreeIds(item) : QList<qint64>{};
  LoadMainGrid({});
}

void frmDocument::SelectGroup(qint64 id) {
  for (QTreeWidgetItemIterator it(treeGroup_); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toLongLong() == id) {
      treeGroup_->setCurrentItem(*it);
      onGroupClicked(*it);
      return;
    }
  }
}

qint64 frmDocument::CurrentGroupId() const {
  const QTreeWidgetItem* item = treeGroup_->currentItem();
  return item && item->parent() ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

PickInput frmDocument::pickInput() const {
  PickInput in;
  const grid::FlexGrid& g = *grdPage_;
  const int code = g.ColIndex(QStringLiteral("Code")), name = g.ColIndex(QStringLiteral("Name")),
            idCol = g.ColIndex(QStringLiteral("ID"));
  auto rowAt = [&](int r) {
    PickRow p;
    p.row = r;
    if (code >= 0) p.code = g.TextMatrix(r, code);
    if (name >= 0) p.name = g.TextMatrix(r, name);
    if (idCol >= 0) p.id = g.TextMatrix(r, idCol).toLongLong();
    return p;
  };
  const int cur = g.Row();
  if (cur >= g.FixedRows() && cur < g.Rows()) in.current = rowAt(cur);
  for (int i = 0; i < g.SelectedRows(); ++i) {
    const int r = g.SelectedRow(i);
    if (r >= g.FixedRows() && r < g.Rows()) in.selected << rowAt(r);
  }
  // Nothing highlighted: the current row is the selection.
  if (in.selected.isEmpty() && in.current) in.selected << *in.current;
  return in;
}

void frmDocument::ProcSelInsert(int operation) {
  PickResult r;
  if (operation == 1) {
    const QTreeWidgetItem* item = treeGroup_->currentItem();
    r = PickGroup(config_, caller_, CurrentGroupId(), item ? item->text(0) : QString());
  } else if (operation == 0) {
    r = PickRecords(session_->db(), config_, caller_, pickInput());
  } else {
    return;
  }
  if (!r.warning.isEmpty()) {
    platform::Warn(r.warning);
    return;
  }
  for (int row : r.removeRows)
    if (row >= grdPage_->FixedRows() && row < grdPage_->Rows()) grdPage_->RemoveItem(row);
  if (r.close) emit pickDone();
}

namespace {

// The menu ids the window serves itself; the others say they are not available yet.
bool Serves(int id) {
  static const QSet<int> ids{2,    3,    12,   15,   1075, 1076, 1094, 1134, 1135, 1136, 1137, 1138, 1142, 1144, 1145, 1146,
                             1147, 1148, 1152, 1153, 1155, 1159, 1216, 20031, 20032, 65532};
  return ids.contains(id);
}

// The card password, typed into a masked box; nothing when cancelled.
std::optional<QString> AskCardPassword(const QString& prompt, QWidget* owner) {
  QDialog box(owner ? owner->window() : nullptr);
  box.setObjectName(QStringLiteral("dlgCardPassword"));
  box.setWindowTitle(QStringLiteral("请输入密码"));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(prompt, &box));
  auto* text = new QLineEdit(&box);
  text->setObjectName(QStringLiteral("txtPassword"));
  text->setEchoMode(QLineEdit::Password);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  if (core::Modal::Exec(box) != QDialog::Accepted) return std::nullopt;
  return text->text();
}

void AddItems(QMenu* menu, const QList<ListMenuItem>& items, const std::function<void(int, QString)>& run) {
  for (const ListMenuItem& m : items) {
    if (m.group && !menu->actions().isEmpty()) menu->addSeparator();
    if (!m.sub.isEmpty()) {
      AddItems(menu->addMenu(m.caption), m.sub, run);
      continue;
    }
    QAction* a = menu->addAction(m.caption);
    a->setData(m.id);
    const int id = m.id;
    const QString caption = m.caption;
    QObject::connect(a, &QAction::triggered, menu, [run, id, caption] { run(id, caption); });
  }
}

}  // namespace

QMenu* frmDocument::BuildPopupMenu(ListMenuKind kind) {
  ListMenuState s;
  s.softID = config_.softID;
  s.programSoftID = core::gSoftID;
  s.gridType = config_.gridType;
  s.tableName = config_.tableName;
  s.treeMode = config_.showTree == 1;
  s.filePathCol = grdPage_->ColIndex(QStringLiteral("FilePath"));
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Popup"));
  QPointer<frmDocument> self(this);
  AddItems(menu, PopupMenu(kind, s), [self](int id, const QString& caption) {
    if (self) self->runMenuCommand(id, caption);
  });
  return menu;
}

void frmDocument::ShowPopupMenu(ListMenuKind kind) {
  QMenu* menu = BuildPopupMenu(kind);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(QCursor::pos());
}

void frmDocument::ProcCardState(bool lost) {
  if (config_.softID != 3) return;
  grid::FlexGrid& g = *grdPage_;
  const int r = g.Row();
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  if (r < g.FixedRows() || r >= g.Rows() || idCol < 0) return;
  const auto cell = [&](const char* key) {
    const int c = g.ColIndex(QString::fromLatin1(key));
    return c < 0 ? QString() : g.TextMatrix(r, c);
  };
  const std::optional<QString> entry = AskCardPassword(CardPasswordPrompt(cell("Code"), cell("Name")), this);
  if (!entry) return;
  const CardChange c =
      ChangeCardState(session_->db(), g.TextMatrix(r, idCol).toLongLong(), lost, *entry, session_->user().loginID);
  if (!c.changed) {
    platform::Warn(c.message);
    return;
  }
  if (const int flag = g.ColIndex(QStringLiteral("UseFlag")); flag >= 0) g.setTextMatrix(r, flag, c.useFlag);
}

void frmDocument::ObjectAddDelEx(int oper, bool child) {
  const int right = config_.msgID == 0 ? 1133 : config_.msgID;
  if (params::mdlSystem::IsOperDeniedMsg(right, oper == 8 ? 2 : oper)) return;
  if (config_.cfgTable == QLatin1String("OrderList")) {
    openBill(oper);
    return;
  }
  records::AddEditRequest r;
  r.mode = static_cast<records::EditMode>(oper);
  r.groupID = CurrentGroupId();
  r.grid = grdPage_->model();
  r.currentRow = grdPage_->Row();
  r.gridType = config_.gridType;
  r.table = config_.tableName;
  r.groupTable = config_.tableGroup;
  r.msgID = config_.msgID;
  r.addChild = child && oper == 2;
  r.needAuth = config_.needAuth;
  r.showSelObj = config_.showSelObj;
  r.parent = this;
  // The editor rewrites a modified row itself; a new record needs the list
  // read again to show.
  if (records::ObjectAddEdit(*session_, r) == 1 && oper != 3) LoadMainGrid(GetSqlContent());
}

void frmDocument::OpenCurrentRecord(const QString& columnKey, bool outsideColumns) {
  const OpenAction a = DblClickAction(config_, session_->user().name, columnKey, outsideColumns);
  switch (a.kind) {
    case OpenKind::None:
      return;
    case OpenKind::Pick:
      ProcSelInsert(0);
      return;
    case OpenKind::Bill:
      openBill(a.mode);
      return;
    case OpenKind::Record: {
      records::AddEditRequest r;
      r.mode = static_cast<records::EditMode>(a.mode);
      r.groupID = CurrentGroupId();
      r.grid = grdPage_->model();
      r.currentRow = grdPage_->Row();
      r.gridType = config_.gridType;
      r.table = config_.tableName;
      r.groupTable = config_.tableGroup;
      r.msgID = a.msgID;
      r.needAuth = config_.needAuth;
      r.parent = this;
      records::ObjectAddEdit(*session_, r);
      if (a.reload) LoadMainGrid({});
      return;
    }
    case OpenKind::CombinedApprove:
    case OpenKind::CombinedView: {
      // A row of a combined list names its record and record type.
      const int r = grdPage_->Row();
      const int objCol = grdPage_->ColIndex(QStringLiteral("ObjID")), dbCol = grdPage_->ColIndex(QStringLiteral("DBID"));
      if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || objCol < 0 || dbCol < 0) return;
      const qint64 record = grdPage_->TextMatrix(r, objCol).toLongLong();
      const int type = grdPage_->TextMatrix(r, dbCol).toInt();
      if (record <= 0 || !core::gDbSys) return;
      const core::RecordsetPtr rs =
          core::gDbSys->OpenRecordset(QStringLiteral("Select * From DBTblList Where GridType=?"), {type});
      records::AddEditRequest q;
      q.mode = static_cast<records::EditMode>(a.mode);
      q.groupID = -1;
      q.grid = grdPage_->model();
      q.currentRow = r;
      q.gridType = type;
      if (rs && !rs->Eof()) {
        q.table = rs->Text(QStringLiteral("tblName"));
        q.groupTable = rs->Text(QStringLiteral("TableGroup"));
      }
      q.recordID = record;
      q.parent = this;
      if (q.table.isEmpty()) return;
      records::ObjectAddEdit(*session_, q);
      return;
    }
  }
}

void frmDocument::openBill(int oper) {
  // The bill type's own right, not the type number taken as a right.
  const int right = params::mdlSystem::GetOrderTypeMsgID(config_.orderType);
  if (right > 0 && params::mdlSystem::IsOperDeniedMsg(right, 1)) return;
  bills::clsOrder order;
  if (oper == 3 || oper == 5) {
    const int r = grdPage_->Row(), code = grdPage_->ColIndex(QStringLiteral("Code"));
    if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || code < 0) return;
    order.Code = grdPage_->TextMatrix(r, code);
    order.SetOrderType(config_.orderType);
    order.OperType = oper;
  } else {
    order.SetOrderType(config_.orderType);
    order.OperType = 2;
  }
  bills::OpenBillWindow(order, config_.softID, true, 0);
}

bool frmDocument::ProcAdvSearch(int) {
  // The query panel of the left pane is not part of this window: both
  // kinds ask through the dialog. The current row's record tells the
  // dialog which fields are numbers.
  core::RecordsetPtr listed;
  const int r = grdPage_->Row(), idCol = grdPage_->ColIndex(QStringLiteral("ID"));
  if (core::DbTool::IsValidIdentifier(config_.tableName)) {
    const qint64 id = r >= grdPage_->FixedRows() && r < grdPage_->Rows() && idCol >= 0
                          ? grdPage_->TextMatrix(r, idCol).toLongLong()
                          : -1;
    listed = session_->db().OpenRecordset(
        QStringLiteral("Select * From ") + config_.tableName + QStringLiteral(" Where ID=?"), {id});
  }
  dlgAdvSql dlg(window());
  dlg.Init(config_.gridType, config_.msgID, listed, config_.tableGroup);
  core::Modal::Exec(dlg);
  if (dlg.mRet != 1) return false;
  const fields::SqlCondition c = dlg.SqlCont();
  // An empty query lists every record.
  return LoadMainGrid(c.isEmpty() ? fields::SqlCondition{QStringLiteral(" and 1=1"), {}} : c);
}

void frmDocument::buildTopToolbars(QWidget* parent) {
  frameTop_ = new QWidget(parent);
  frameTop_->setObjectName(QStringLiteral("frameTop"));
  auto* band = new QHBoxLayout(frameTop_);
  band->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    auto* bar = new QToolBar(frameTop_);
    bar->setObjectName(QStringLiteral("tbrTop%1").arg(i));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Buttons that do not fit go to the bar's overflow: the bars never
    // widen the window beyond its designed size.
    bar->setMinimumWidth(24);
    tbrTop_ << bar;
  }
  // The main toolbar on the left, the right-hand one at the right; the
  // search toolbars go to the search bar (buildUi).
  band->addWidget(tbrTop_[1]);
  band->addStretch();
  band->addWidget(tbrTop_[0]);
  frameTop_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  for (const ToolButton& b : TopToolbars(config_)) {
    QToolBar* bar = tbrTop_[b.bar];
    QAction* a = b.separator ? bar->addSeparator() : bar->addAction(b.caption);
    a->setObjectName(b.key.isEmpty() ? QString() : b.key);
    a->setVisible(!b.hidden);
    if (b.separator) continue;
    if (!b.tip.isEmpty()) a->setToolTip(b.tip);
    const QString key = b.key;
    connect(a, &QAction::triggered, this, [this, key] { ButtonClick(key); });
    if (b.items.isEmpty()) continue;
    auto* menu = new QMenu(bar);
    for (const ToolItem& item : b.items) {
      QAction* m = menu->addAction(item.caption);
      m->setObjectName(item.key);
      const QString itemKey = item.key;
      connect(m, &QAction::triggered, this, [this, itemKey] { ButtonMenuClick(itemKey); });
    }
    a->setMenu(menu);
  }
  // The MDI window takes its commands from the main window's bars unless
  // its caller keeps the band; the picker keeps it unless told to hide it.
  bool shown = !config_.mdiChild || config_.showToolBarTop == 1;
  if (config_.hideToolBarTop == 1) shown = false;
  frameTop_->setVisible(shown);
}

void frmDocument::closeWindow() {
  // The MDI child closes its sub-window, the dialog build its dialog.
  if (QWidget* w = parentWidget()) w->close();
  else close();
}

void frmDocument::exportGrid(bool oneColumn) {
  if (config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 7)) return;
  if (!oneColumn) {
    const QString refusal = ExportRefusal(config_, session_->user().name, [](int perm, int oper) {
      return params::mdlSystem::IsOperDenied(perm, oper);
    });
    if (!refusal.isEmpty()) {
      platform::Warn(refusal);
      return;
    }
  }
  grid::GridExportRequest r;
  r.mode = oneColumn ? grid::GridExportRequest::Mode::Column : grid::GridExportRequest::Mode::All;
  r.window = this;
  r.grid = grdPage_->model();
  r.caption = config_.caption;
  r.formName = config_.formName;
  r.groupTable = config_.tableGroup;
  r.mainTable = config_.tableName;
  grid::ExportGrid(r);
}

void frmDocument::importRows(int kind) {
  grid::GridImportRequest r;
  r.mode = kind == 0   ? grid::GridImportRequest::Mode::Records
           : kind == 1 ? grid::GridImportRequest::Mode::TableGroup
                       : grid::GridImportRequest::Mode::Table;
  r.window = this;
  r.parentID = CurrentGroupId();
  r.gridType = config_.gridType;
  r.groupTable = config_.tableGroup;
  r.table = config_.tableName;
  r.caption = config_.caption;
  QPointer<frmDocument> self(this);
  r.imported = [self](const QList<qint64>&) {
    if (self) self->LoadMainGrid(self->GetSqlContent());
  };
  grid::ImportRows(r);
}

void frmDocument::deleteRecords(bool blankNames) {
  if (IsReadOnlyList(config_)) return;
  if (blankNames) {
    records::ObjectDelNull(*session_, config_.msgID, *grdPage_->model(), config_.tableName);
    return;
  }
  records::DeleteRequest d;
  d.gridType = config_.gridType;
  d.msgID = config_.msgID;
  d.table = config_.tableName;
  records::ObjectDel(*session_, d, *grdPage_->model());
}

void frmDocument::ButtonClick(const QString& key) {
  const TopAction a = ButtonAction(key);
  switch (a.command) {
    case TopCommand::None:
      return;
    case TopCommand::Accrue:
      LoadMainGrid({});
      return;
    case TopCommand::Add:
      ObjectAddDelEx(2);
      return;
    case TopCommand::AddLike:
      ObjectAddDelEx(8);
      return;
    case TopCommand::Edit:
      ObjectAddDelEx(3);
      return;
    case TopCommand::Delete:
      deleteRecords(false);
      return;
    case TopCommand::DelNull:
      // The same rights as the menu's delete of blank records.
      WinCmdMsg(1138, QString(), QString());
      return;
    case TopCommand::Export:
    case TopCommand::ExportField:
      exportGrid(a.command == TopCommand::ExportField);
      return;
    case TopCommand::Command:
      WinCmdMsg(a.commandId, QString(), QString());
      return;
    case TopCommand::GotoPos:
      if (!IsReadOnlyList(config_)) grid::mdlGridEx::GridGotoPos(*grdPage_, a.word, session_->db(), config_.tableName);
      return;
    case TopCommand::PrintPreview:
      if (shell::mdlNav::Services().showReport) shell::mdlNav::Services().showReport(-1, true);
      else shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("打印"));
      return;
    case TopCommand::Design:
      if (params::mdlSystem::IsOperDenied(config_.msgID, 6)) {
        platform::Warn(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"));
        return;
      }
      shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("设计"));
      return;
    case TopCommand::Find: {
      fields::SqlCondition c = GetSqlContent();
      // An empty search lists every record of the scope, whatever group is selected.
      if (c.isEmpty()) c.text = QStringLiteral(" and 1=1");
      LoadMainGrid(c);
      return;
    }
    case TopCommand::AdvSearch:
      ProcAdvSearch(0);
      return;
    case TopCommand::AdvSearchFind:
      ProcAdvSearch(1);
      return;
    case TopCommand::Exit:
      closeWindow();
      return;
    case TopCommand::ProjectHistory:
      shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("历史工程"));
      return;
    case TopCommand::BatchSubmit:
      records::SaveAuthInfoAll(*session_, config_.authState, config_.caption, *grdPage_->model(), config_.gridType,
                               config_.tableName);
      LoadMainGrid({});
      return;
    case TopCommand::ImportGroup:
    case TopCommand::ImportTable:
    case TopCommand::DateRange:
      ButtonMenuClick(key);
      return;
  }
}

void frmDocument::ButtonMenuClick(const QString& key) {
  const TopAction a = MenuItemAction(key);
  switch (a.command) {
    case TopCommand::Export:
    case TopCommand::ExportField:
      exportGrid(a.command == TopCommand::ExportField);
      return;
    case TopCommand::AdvSearch:
    case TopCommand::ProjectHistory:
      ButtonClick(key);
      return;
    case TopCommand::ImportGroup:
    case TopCommand::ImportTable: {
      if (config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 7)) return;
      const QString refusal = ImportRefusal(session_->user().name, [](int perm, int oper) {
        return params::mdlSystem::IsOperDenied(perm, oper);
      });
      if (!refusal.isEmpty()) {
        platform::Warn(refusal);
        return;
      }
      importRows(a.command == TopCommand::ImportGroup ? 1 : 2);
      return;
    }
    case TopCommand::DateRange: {
      const std::optional<params::DateRange> range =
          params::MenuPresetRange(a.word, platform::Clock::instance().now().date(), params::DayTimeStart());
      if (!range) return;
      dtpStart_->setDate(range->start.date());
      dtpEnd_->setDate(range->end.date());
      LoadMainGrid(GetSqlContent());
      return;
    }
    default:
      return;
  }
}

void frmDocument::runMenuCommand(int id, const QString& caption) {
  if (!Serves(id)) {
    shell::CommandRegistry::ShowNotAvailable(id, caption);
    return;
  }
  WinCmdMsg(id, QString(), QString());
}

void frmDocument::WinCmdMsg(int id, const QString&, const QString&) {
  static const QHash<int, QString> duplicates{{1152, QStringLiteral("Code")},
                                              {1146, QStringLiteral("Name")},
                                              {1147, QStringLiteral("Mobile")},
                                              {1148, QStringLiteral("Email")},
                                              {1153, QStringLiteral("CorpName")}};
  if (id == 1144) {
    ProcAdvSearch(0);
    return;
  }
  if (id == 65532) {
    cmbValue_->setFocus();
    return;
  }
  if (id == 1134 || id == 12) {
    ObjectAddDelEx(2, id == 12);
    return;
  }
  if (id == 1135 || id == 1136) {
    ObjectAddDelEx(id == 1135 ? 8 : 3);
    return;
  }
  if (id == 1137 || id == 1138) {
    // Deleting needs the lists' common delete right, and for blank records
    // the list's own too.
    if (params::mdlSystem::IsOperDeniedMsg(1133, 4)) return;
    if (id == 1138 && config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 4)) return;
    deleteRecords(id == 1138);
    return;
  }
  if (id == 1159) {
    if (IsReadOnlyList(config_) || params::mdlSystem::IsOperDeniedMsg(1133, 6)) return;
    if (config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 6)) return;
    records::ui::RunReCode(this, session_->db(), *grdPage_->model(), config_.tableName);
    return;
  }
  if (id == 1155 || id == 1142) {
    // Modeless over the main window; modal over a modal picker, where a
    // modeless window could not be reached.
    const bool modal = !config_.mdiChild;
    auto* dlg = new grid::dlgGridSet(modal ? static_cast<QWidget*>(window()) : shell::frmMain::Instance());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->SetMsgID(config_.msgID);
    dlg->Init(grdPage_, config_.gridType, id == 1155 ? 1 : 0);
    if (modal) core::Modal::Exec(*dlg);
    else dlg->show();
    return;
  }
  if (id == 1075 || id == 1094 || id == 2) {
    exportGrid(id == 2);
    return;
  }
  if (id == 1076) {
    if (IsReadOnlyList(config_)) return;
    if (config_.msgID != 0 && params::mdlSystem::IsOperDeniedMsg(config_.msgID, 7)) return;
    importRows(0);
    return;
  }
  if (id == 3) {
    if (IsReadOnlyList(config_)) return;
    int first = grdPage_->FixedRows(), last = grdPage_->Rows() - 1;
    grid::mdlGridEx::RefreshOrderNo(*grdPage_->model(), first, last, true, &session_->db(), config_.tableName);
    return;
  }
  if (id == 1145 || id == 15) {
    ProcSelInsert(id == 1145 ? 0 : 1);
    return;
  }
  if (id == 20031 || id == 20032) {
    ProcCardState(id == 20031);
    return;
  }
  if (id == 1216) {
    if (treeGroup_->isVisible()) loadGroupTree();
    LoadMainGrid({});
    return;
  }
  if (duplicates.contains(id)) {
    const QString alias = !config_.tableGroup.isEmpty() && config_.viewName.isEmpty() ? QStringLiteral("M") : QString();
    LoadMainGrid(DuplicateCondition(duplicates.value(id), config_.tableName, alias));
  }
}

frmDocument* NewDocument(const params::AccountSessionPtr& session, int softID) {
  if (!session) return nullptr;
  ListConfig c;
  Init(c, core::gDbSys.get(), core::gSysVer, softID, false);
  return new frmDocument(session, c);
}

}  // namespace doclist
