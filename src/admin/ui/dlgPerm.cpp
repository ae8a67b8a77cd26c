#include "admin/ui/dlgPerm.h"

#include <tuple>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "admin/AdminRights.h"
#include "admin/Users.h"
#include "admin/ui/dlgUserDialogs.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"

namespace admin::ui {

namespace {

QPointer<dlgPerm> gCurrent;
constexpr int kIdRole = Qt::UserRole;

struct OperColumn {
  int position;
  const char* header;
};
// Column 2 is the row's select-all box (position 9).
const OperColumn kPermColumns[] = {{9, "全选"}, {1, "浏览"}, {2, "新增"}, {3, "修改"}, {4, "删除"},
                               {5, "审核"}, {6, "执行"}, {7, "打印"}, {10, "严管"}};
constexpr int kFirstOperColumn = 2;
constexpr int kRowAll = 9;

QPushButton* tool(QWidget* parent, QHBoxLayout* bar, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  bar->addWidget(b);
  return b;
}

}  // namespace

dlgPerm::dlgPerm(params::AccountSessionPtr session, QWidget* parent) : QDialog(parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgPerm"));
  setWindowTitle(QStringLiteral("权限管理"));
  resize(900, 560);
  users_ = new QTreeWidget(this);
  users_->setObjectName(QStringLiteral("treeUser"));
  users_->setHeaderHidden(true);
  reports_ = new QTreeWidget(this);
  reports_->setObjectName(QStringLiteral("treeRpt"));
  reports_->setHeaderHidden(true);
  grid_ = new QTableWidget(0, 2 + int(std::size(kPermColumns)), this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  QStringList headers{QStringLiteral("MsgID"), QStringLiteral("功能")};
  for (const OperColumn& c : kPermColumns) headers << QString::fromUtf8(c.header);
  grid_->setHorizontalHeaderLabels(headers);
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(0, 50);
  grid_->setColumnWidth(1, 120);
  for (int c = kFirstOperColumn; c < grid_->columnCount(); ++c) grid_->setColumnWidth(c, 44);
  if (session_->softID() == 21 || session_->softID() == 22) {
    grid_->setColumnHidden(columnOf(5), true);
    grid_->setColumnHidden(columnOf(6), true);
  }

  auto* top = new QHBoxLayout;
  connect(tool(this, top, "AddUser", QStringLiteral("增加用户")), &QPushButton::clicked, this, [this] { addUser(); });
  connect(tool(this, top, "DelUser", QStringLiteral("删除用户")), &QPushButton::clicked, this, [this] { deleteUser(); });
  connect(tool(this, top, "EditPwd", QStringLiteral("修改密码")), &QPushButton::clicked, this, [this] { editPassword(); });
  // Making a template and withdrawing it (the user-tree menu's commands 12 and 13).
  for (const auto& [name, text, on] : {std::tuple{"MakeTemplate", "设为权限模板", true},
                                       std::tuple{"DropTemplate", "取消权限模板", false}}) {
    const bool make = on;
    connect(tool(this, top, name, QString::fromUtf8(text)), &QPushButton::clicked, this, [this, make] {
      if (!users_->currentItem()) return;
      const UserAnswer a = SetPermTemplate(session_->db(), users_->currentItem()->data(0, kIdRole).toInt(), make);
      if (a.ok) platform::Info(a.message);
      else platform::Warn(a.message);
      if (a.ok && userID_ == a.id) loadPerm();
    });
  }
  top->addStretch();
  auto* sel = new QHBoxLayout;
  for (const auto& [name, text] : {std::pair{"SelAll", "全选"}, std::pair{"UnSelAll", "全清"}, std::pair{"UnSel", "反选"}}) {
    const QString type = QString::fromLatin1(name);
    connect(tool(this, sel, name, QString::fromUtf8(text)), &QPushButton::clicked, this, [this, type] { SelectPerm(type); });
  }
  connect(tool(this, sel, "Save", QStringLiteral("保存")), &QPushButton::clicked, this, [this] { SavePermission(); });
  connect(tool(this, sel, "Exit", QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::close);
  sel->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(users_);
  auto* middle = new QVBoxLayout;
  middle->addWidget(new QLabel(QStringLiteral("报表查询权限设置"), this));
  middle->addWidget(reports_);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("功能权限设置"), this));
  right->addWidget(grid_);
  auto* panes = new QHBoxLayout;
  panes->addLayout(left, 2);
  panes->addLayout(middle, 2);
  panes->addLayout(right, 5);
  auto* v = new QVBoxLayout(this);
  v->addLayout(sel);
  v->addLayout(panes, 1);

  connect(users_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (item) SelectUser(item->data(0, kIdRole).toInt());
  });
  connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
  loadUsers();
  loadReports();
}

dlgPerm* dlgPerm::Current() { return gCurrent; }

dlgPerm* dlgPerm::Show(params::AccountSessionPtr session, QWidget* owner, bool modal) {
  if (!gCurrent) {
    if (!session || !CheckAdministrator()) return nullptr;
    gCurrent = new dlgPerm(std::move(session), owner);
    gCurrent->setAttribute(Qt::WA_DeleteOnClose);
  }
  if (modal) {
    QPointer<dlgPerm> w = gCurrent;
    core::Modal::Exec(*w);
    return w;
  }
  gCurrent->show();
  gCurrent->raise();
  return gCurrent;
}

int dlgPerm::columnOf(int position) const {
  for (int i = 0; i < int(std::size(kPermColumns)); ++i)
    if (kPermColumns[i].position == position) return kFirstOperColumn + i;
  return -1;
}

void dlgPerm::loadUsers() {
  users_->clear();
  core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select ID, ParentID, Name From Sys_Users Order By ParentID, OrderNo, ID"));
  if (!rs) return;
  QHash<int, QTreeWidgetItem*> items;
  QList<QPair<int, QTreeWidgetItem*>> pending;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    auto* item = new QTreeWidgetItem;
    const int id = int(params::WholeNumber(rs->Field(QStringLiteral("ID"))));
    item->setText(0, rs->Text(QStringLiteral("Name")));
    item->setData(0, kIdRole, id);
    items.insert(id, item);
    pending << qMakePair(int(params::WholeNumber(rs->Field(QStringLiteral("ParentID")))), item);
  }
  for (const auto& [parent, item] : pending)
    if (QTreeWidgetItem* p = items.value(parent); p && p != item) p->addChild(item);
    else users_->addTopLevelItem(item);
  users_->expandAll();
}

void dlgPerm::loadReports() {
  reports_->clear();
  if (!core::gDbSys) return;
  core::RecordsetPtr rs =
      core::gDbSys->OpenRecordset(QStringLiteral("Select ID, Name From AnlyList Where IsHide=0 Order By OrderNo, ID"));
  if (!rs) return;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    auto* item = new QTreeWidgetItem(reports_);
    item->setText(0, rs->Text(QStringLiteral("Name")));
    item->setData(0, kIdRole, int(params::WholeNumber(rs->Field(QStringLiteral("ID")))));
    item->setCheckState(0, Qt::Unchecked);
  }
}

bool dlgPerm::SelectUser(int userID) {
  QTreeWidgetItem* found = nullptr;
  for (QTreeWidgetItemIterator it(users_); *it; ++it)
    if ((*it)->data(0, kIdRole).toInt() == userID) found = *it;
  if (!found) return false;
  users_->setCurrentItem(found);
  userID_ = userID;
  userName_ = found->text(0);
  loadPerm();
  return true;
}

void dlgPerm::loadPerm() {
  const QString usePermGroup = QString::number(session_->params().UsePermGroup);
  int isTemplate = 0;
  QString templateName;
  const int holder = params::ResolveHolder(session_->db(), userID_, core::gDBVer, 0, &isTemplate, &templateName);
  QString caption = QStringLiteral("权限管理[") + userName_ + QLatin1Char(']');
  if (holder != userID_) caption += QStringLiteral("-[") + templateName + QLatin1Char(']');
  if (isTemplate == 1) caption += QStringLiteral("-(权限模板)");
  setWindowTitle(caption);

  QString why;
  LoadPermRows(session_->db(), params::gRoleStrIndex, session_->softID(), holder, rows_, &why);
  filling_ = true;
  grid_->setRowCount(0);
  grid_->setRowCount(rows_.size() + 1);
  auto fixed = [](const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
  };
  grid_->setItem(0, 1, fixed(QStringLiteral("全选列")));
  for (int c = 1; c < grid_->columnCount(); ++c) {
    if (!grid_->item(0, c)) grid_->setItem(0, c, fixed(QString()));
    grid_->item(0, c)->setBackground(palette().color(QPalette::ToolTipBase));
  }
  for (int i = 0; i < rows_.size(); ++i) {
    const PermRow& r = rows_[i];
    grid_->setItem(i + 1, 0, fixed(QString::number(r.msgID)));
    grid_->setItem(i + 1, 1, fixed(r.name));
    for (const OperColumn& c : kPermColumns) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setCheckState(r.ticks[c.position] ? Qt::Checked : Qt::Unchecked);
      // A locked operation shows red and stays locked whatever the tick.
      if (r.saved && r.permString.mid(c.position - 1, 1) == QLatin1String("S")) item->setBackground(QColor(255, 0, 0));
      grid_->setItem(i + 1, columnOf(c.position), item);
    }
  }
  for (const OperColumn& c : kPermColumns) {
    auto* all = new QTableWidgetItem;
    all->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    all->setCheckState(Qt::Unchecked);
    all->setBackground(palette().color(QPalette::ToolTipBase));
    grid_->setItem(0, columnOf(c.position), all);
  }
  filling_ = false;
  const QSet<int> allowed = LoadReportRights(session_->db(), session_->softID(), holder);
  for (int i = 0; i < reports_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = reports_->topLevelItem(i);
    item->setCheckState(0, allowed.contains(item->data(0, kIdRole).toInt()) ? Qt::Checked : Qt::Unchecked);
  }
  Q_UNUSED(usePermGroup);
}

bool dlgPerm::Tick(int row, int position) const {
  const QTableWidgetItem* item = grid_->item(row, columnOf(position));
  return item && item->checkState() == Qt::Checked;
}

void dlgPerm::SetTick(int row, int position, bool ticked) {
  if (QTableWidgetItem* item = grid_->item(row, columnOf(position)))
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int dlgPerm::RowOfFunction(int msgID) const {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].msgID == msgID) return i + 1;
  return -1;
}

void dlgPerm::SetReportTicked(int reportID, bool ticked) {
  for (int i = 0; i < reports_->topLevelItemCount(); ++i)
    if (reports_->topLevelItem(i)->data(0, kIdRole).toInt() == reportID)
      reports_->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void dlgPerm::cellChanged(int row, int col) {
  if (filling_ || col < kFirstOperColumn) return;
  const int position = kPermColumns[col - kFirstOperColumn].position;
  const bool ticked = Tick(row, position);
  filling_ = true;
  // The select-all row stands for its column; a row's select-all box for its row.
  if (row == 0) {
    for (int r = 1; r < grid_->rowCount(); ++r) SetTick(r, position, ticked);
  } else if (position == kRowAll) {
    for (const OperColumn& c : kPermColumns) SetTick(row, c.position, ticked);
  }
  filling_ = false;
}

void dlgPerm::SelectPerm(const QString& selType) {
  filling_ = true;
  for (int r = 1; r < grid_->rowCount(); ++r)
    for (const OperColumn& c : kPermColumns) {
      const bool now = Tick(r, c.position);
      SetTick(r, c.position, selType == QLatin1String("SelAll") ? true : selType == QLatin1String("UnSel") ? !now : false);
    }
  filling_ = false;
}

bool dlgPerm::SavePermission() {
  if (userID_ == 0) {
    platform::Warn(QStringLiteral("请选定要保存的用户！"));
    return false;
  }
  const PermHolder h = SaveHolder(session_->db(), userID_, userName_, core::gDBVer, 0);
  if (!h.refusal.isEmpty()) {
    platform::Warn(h.refusal);
    return false;
  }
  for (int i = 0; i < rows_.size(); ++i)
    for (const OperColumn& c : kPermColumns) rows_[i].ticks[c.position] = Tick(i + 1, c.position);
  QSet<int> reports;
  for (int i = 0; i < reports_->topLevelItemCount(); ++i)
    if (reports_->topLevelItem(i)->checkState(0) == Qt::Checked) reports.insert(reports_->topLevelItem(i)->data(0, kIdRole).toInt());
  QString why;
  if (!SavePermissions(session_->db(), h.holder, session_->softID(), rows_, reports, &why)) {
    platform::Error(QStringLiteral("权限保存失败，没有保存任何权限：") + why);
    return false;
  }
  platform::Info(QStringLiteral("已经成功保存！"));
  // One's own rights, or the template's one works under, apply at once.
  params::mdlSystem::InitUserPermAll(0);
  return true;
}

void dlgPerm::addUser() {
  QTreeWidgetItem* current = users_->currentItem();
  dlgAddUser d(session_->db(), this);
  d.Init(current ? current->data(0, kIdRole).toInt() : 0);
  d.Run();
  if (d.ModalResult != 1) return;
  loadUsers();
  SelectUser(d.mlngUserID);
}

void dlgPerm::deleteUser() {
  QTreeWidgetItem* current = users_->currentItem();
  if (!current) return;
  const QString name = current->text(0);
  if (!platform::AskYesNo(QStringLiteral("确实要删除用户[") + name + QStringLiteral("]吗？"))) return;
  const UserAnswer a = DeleteUser(session_->db(), current->data(0, kIdRole).toInt());
  if (!a.ok) {
    platform::Warn(a.message);
    return;
  }
  // The node leaves the tree only once the row is gone.
  delete current;
  userID_ = 0;
  rows_.clear();
  grid_->setRowCount(0);
}

void dlgPerm::editPassword() {
  QTreeWidgetItem* current = users_->currentItem();
  if (!current) return;
  dlgPwd d(session_->db(), this);
  d.Init(current->text(0), 1);
  d.Run();
}

}  // namespace admin::ui
