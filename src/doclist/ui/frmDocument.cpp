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
#include "doclist/ListQuery.h"
#include "doclist/MemberCard.h"
#include "doclist/ListSearch.h"
#include "grid/mdlGridExPage.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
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
  split_ = new QSplitter(Qt::Horizontal, this);
  split_->setObjectName(QStringLiteral("split"));
  outer->addWidget(split_);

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
  auto* find = new QPushButton(QStringLiteral("查询"), right);
  find->setObjectName(QStringLiteral("cmdFind"));
  bar->addWidget(find);
  bar->addStretch();
  col->addLayout(bar);
  connect(cmbField_, &QComboBox::activated, this, [this](int i) { onSearchFieldChosen(i); });
  connect(find, &QPushButton::clicked, this, [this] {
    const fields::SqlCondition c = GetSqlContent();
    LoadMainGrid(c);
  });
  connect(cmbValue_->lineEdit(), &QLineEdit::returnPressed, this, [this] { LoadMainGrid(GetSqlContent()); });

  grdPage_ = new grid::FlexGrid(right);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  col->addWidget(grdPage_, 1);
  // A double click on a record of a picker picks it.
  connect(grdPage_, &grid::FlexGrid::DblClick, this, [this] {
    if (config_.hasParent) ProcSelInsert(0);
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
  static const QSet<int> ids{15, 1134, 1135, 1145, 1146, 1147, 1148, 1152, 1153, 1216, 20031, 20032, 65532};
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

void frmDocument::ProcAddRecord(bool likeCurrent) {
  records::AddEditRequest r;
  r.mode = likeCurrent ? records::EditMode::AddLike : records::EditMode::Add;
  r.groupID = CurrentGroupId();
  r.grid = grdPage_->model();
  r.currentRow = grdPage_->Row();
  r.gridType = config_.gridType;
  r.table = config_.tableName;
  r.groupTable = config_.tableGroup;
  r.msgID = config_.msgID;
  r.parent = this;
  // The list shows the new record once the editor saved it.
  if (records::ObjectAddEdit(*session_, r) == 1) LoadMainGrid(GetSqlContent());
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
  if (id == 65532) {
    cmbValue_->setFocus();
    return;
  }
  if (id == 1134 || id == 1135) {
    ProcAddRecord(id == 1135);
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
