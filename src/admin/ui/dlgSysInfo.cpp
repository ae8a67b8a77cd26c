#include "admin/ui/dlgSysInfo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QCursor>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/AdminRights.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/ui/ToolBarIcons.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "shell/CommandRegistry.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/GridExportHook.h"

namespace admin::ui {

namespace {

QPointer<dlgSysInfo> gCurrentInSysInfo;
constexpr int kTwips = 15;
constexpr int kSysInfoGridType = 529;

}  // namespace

dlgSysInfo::dlgSysInfo(params::AccountSessionPtr session, QWidget* parent) : QDialog(parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgSysInfo"));
  setWindowTitle(QStringLiteral("单位资料"));
  resize(8760 / kTwips, 6525 / kTwips);
  grid_ = new grid::FlexGrid(this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  grid_->setSelectionMode(grid::SelByRow);
  grid::mdlGridEx::InitGrid(*grid_, kSysInfoGridType);
  // Only names and values take typing, and the ZYLB value not.
  grid::FlexGrid::EditRules rules;
  rules.onlyKeys = {QStringLiteral("Name"), QStringLiteral("Cont")};
  rules.cellTypable = [this](int r, int c) { return editableCell(r, c); };
  grid_->SetEditRules(std::move(rules));
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrTop"));
  const std::pair<const char*, const char*> buttons[] = {{"Add", "增加"}, {"Delete", "删除"}, {"Export", "导出"},
                                                         {"First", "顶部"}, {"Up", "向上"},   {"Down", "向下"},
                                                         {"Last", "底部"},  {"Exit", "退出"}};
  for (const auto& [key, text] : buttons) {
    QAction* b = bar->addAction(QString::fromUtf8(text));
    b->setObjectName(QString::fromLatin1(key));
    const QString k = QString::fromLatin1(key).toLower();
    connect(b, &QAction::triggered, this, [this, k] {
      if (k == QLatin1String("add")) ProcDelCLInfo(2);
      else if (k == QLatin1String("delete")) ProcDelCLInfo(4);
      else if (k == QLatin1String("export")) exportGrid();
      else if (k == QLatin1String("first")) MoveRow(4);
      else if (k == QLatin1String("up")) MoveRow(2);
      else if (k == QLatin1String("down")) MoveRow(3);
      else if (k == QLatin1String("last")) MoveRow(5);
      else close();
    });
  }
  core::mdlSystem::InitToolBarIcons(bar);
  auto* v = new QVBoxLayout(this);
  v->addWidget(bar);
  v->addWidget(grid_, 1);
  // An edit is stored when it closes, a refused one keeps the stored text.
  connect(grid_, &grid::FlexGrid::ValidateEdit, this,
          [this](int r, int c, bool& cancel) { cancel = cancel || !storeCell(r, c, grid_->EditText()); });
  connect(grid_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  core::mdlReg::LoadFormPosition(this, true);
}

dlgSysInfo* dlgSysInfo::Current() { return gCurrentInSysInfo; }

dlgSysInfo* dlgSysInfo::Show(params::AccountSessionPtr session, QWidget* owner, int msgID) {
  if (!gCurrentInSysInfo) {
    if (!session || !CheckAdministrator()) return nullptr;
    gCurrentInSysInfo = new dlgSysInfo(std::move(session), owner);
    gCurrentInSysInfo->setAttribute(Qt::WA_DeleteOnClose);
  }
  gCurrentInSysInfo->msgID_ = msgID;
  const bool readOnly = msgID > 0 && params::mdlSystem::IsOperDenied(msgID, 3);
  gCurrentInSysInfo->grid_->setEditable(readOnly ? grid::EditNone : grid::EditKeyboardMouse);
  gCurrentInSysInfo->LoadSysInfo();
  if (msgID == 0) {
    QPointer<dlgSysInfo> w = gCurrentInSysInfo;
    core::Modal::Exec(*w);
    return w;
  }
  gCurrentInSysInfo->show();
  gCurrentInSysInfo->raise();
  return gCurrentInSysInfo;
}

void dlgSysInfo::LoadSysInfo() {
  QString why;
  LoadCompanyInfo(session_->db(), rows_, &why);
  filling_ = true;
  const int fixed = grid_->FixedRows();
  grid_->setRows(fixed + int(rows_.size()));
  const int id = grid_->ColIndex(QStringLiteral("ID")), code = grid_->ColIndex(QStringLiteral("Code")),
            name = grid_->ColIndex(QStringLiteral("Name")), cont = grid_->ColIndex(QStringLiteral("Cont")),
            order = grid_->ColIndex(QStringLiteral("OrderNo")), isOrg = grid_->ColIndex(QStringLiteral("IsOrg"));
  for (int i = 0; i < rows_.size(); ++i) {
    const InfoRow& r = rows_[i];
    const int row = fixed + i;
    grid_->setTextMatrix(row, 0, QString::number(i + 1));
    if (id >= 0) grid_->setTextMatrix(row, id, QString::number(r.id));
    if (code >= 0) grid_->setTextMatrix(row, code, r.code);
    if (name >= 0) grid_->setTextMatrix(row, name, r.name);
    if (cont >= 0) grid_->setTextMatrix(row, cont, r.cont);
    if (order >= 0) grid_->setTextMatrix(row, order, QString::number(i + 1));
    if (isOrg >= 0) grid_->setTextMatrix(row, isOrg, r.isOrg);
  }
  filling_ = false;
}

int dlgSysInfo::indexOfRow(int gridRow) const {
  const int i = gridRow - grid_->FixedRows();
  return i >= 0 && i < rows_.size() ? i : -1;
}

bool dlgSysInfo::editableCell(int gridRow, int col) const {
  const int i = indexOfRow(gridRow);
  if (i < 0) return false;
  const QString key = grid_->ColKey(col);
  if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) return true;
  return key.compare(QLatin1String("Cont"), Qt::CaseInsensitive) == 0 && rows_[i].code.trimmed() != QLatin1String("ZYLB");
}

int dlgSysInfo::RowOfCode(const QString& code) const {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].code == code) return grid_->FixedRows() + i;
  return -1;
}

bool dlgSysInfo::storeCell(int gridRow, int col, const QString& value) {
  if (filling_ || !editableCell(gridRow, col)) return false;
  const int i = indexOfRow(gridRow);
  const bool isName = grid_->ColKey(col).compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0;
  QString why;
  if (!SetInfoCell(session_->db(), rows_[i].id, isName ? QStringLiteral("Name") : QStringLiteral("Cont"), value, &why)) {
    // A refused write keeps the stored value in the cell.
    platform::Warn(why);
    return false;
  }
  (isName ? rows_[i].name : rows_[i].cont) = value;
  return true;
}

void dlgSysInfo::ProcDelCLInfo(int oper) {
  if (msgID_ > 0 && params::mdlSystem::IsOperDeniedMsg(msgID_, oper)) return;
  QString why;
  if (oper == 2) {
    const std::optional<QString> code = platform::InputBox(QStringLiteral("请输入参数代码："), QStringLiteral("增加参数"));
    if (!code) return;
    const std::optional<QString> name = platform::InputBox(QStringLiteral("请输入参数名称："), QStringLiteral("增加参数"));
    if (!name) return;
    if (AddInfo(session_->db(), *code, *name, &why) == 0) return platform::Warn(why);
    LoadSysInfo();
    return;
  }
  const int row = indexOfRow(grid_->Row());
  if (row < 0) return platform::Warn(QStringLiteral("请选择要删除的参数！"));
  if (!platform::AskYesNo(QStringLiteral("确实要删除参数[") + rows_[row].name + QStringLiteral("]吗？"))) return;
  if (!DeleteInfo(session_->db(), rows_[row].id, &why)) return platform::Warn(why);
  LoadSysInfo();
}

void dlgSysInfo::MoveRow(int moveType) {
  const int row = indexOfRow(grid_->Row());
  if (row < 0) return;
  const int to = moveType == 4 ? 0 : moveType == 5 ? int(rows_.size()) - 1 : moveType == 2 ? row - 1 : row + 1;
  if (to < 0 || to >= rows_.size() || to == row) return;
  QList<int> ids;
  for (const InfoRow& r : rows_) ids << r.id;
  ids.move(row, to);
  QString why;
  if (!SaveInfoOrder(session_->db(), ids, &why)) return platform::Warn(why);
  LoadSysInfo();
  grid_->setRow(grid_->FixedRows() + to);
}

void dlgSysInfo::ShowPopupMenu(int kind) {
  if (kind != 0) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  menu.addAction(QStringLiteral("增加参数"), this, [this] { ProcDelCLInfo(2); });
  menu.addAction(QStringLiteral("删除参数"), this, [this] { ProcDelCLInfo(4); });
  menu.addSeparator();
  menu.addAction(QStringLiteral("导出信息"), this, [this] { exportGrid(); });
  menu.exec(QCursor::pos());
}

void dlgSysInfo::exportGrid() {
  grid::GridExportRequest r;
  r.window = this;
  r.grid = grid_->model();
  r.caption = windowTitle();
  r.formName = objectName();
  grid::ExportGrid(r);
}

}  // namespace admin::ui
