#include "admin/ui/dlgSysInfo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/AdminRights.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "shell/CommandRegistry.h"
#include "grid/ui/GridExportHook.h"

namespace admin::ui {

namespace {

QPointer<dlgSysInfo> gCurrentInSysInfo;
constexpr int kTwips = 15;
constexpr int kSysInfoGridType = 529;
enum Column { kNo, kID, kCode, kName, kCont, kIsOrg, kColumns };

}  // namespace

dlgSysInfo::dlgSysInfo(params::AccountSessionPtr session, QWidget* parent) : QDialog(parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgSysInfo"));
  setWindowTitle(QStringLiteral("单位资料"));
  resize(8760 / kTwips, 6525 / kTwips);
  grid_ = new QTableWidget(0, kColumns, this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  grid_->setHorizontalHeaderLabels({QString(), QStringLiteral("ID"), QStringLiteral("代码"), QStringLiteral("名称"),
                                    QStringLiteral("内容"), QStringLiteral("系统")});
  // The captions and widths of the company information's layout, where it
  // names the column.
  if (core::gDbSys) {
    const QHash<QString, int> columns{{QStringLiteral("id"), kID}, {QStringLiteral("code"), kCode},
                                      {QStringLiteral("name"), kName}, {QStringLiteral("cont"), kCont}};
    const core::RecordsetPtr layout = core::gDbSys->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {kSysInfoGridType});
    for (; layout && !layout->Eof(); layout->MoveNext()) {
      const int c = columns.value(layout->Text(QStringLiteral("Key")).toLower(), -1);
      if (c < 0) continue;
      grid_->horizontalHeaderItem(c)->setText(layout->Text(QStringLiteral("Caption")));
      if (const int width = int(layout->Int(QStringLiteral("Width"))); width > 0) grid_->setColumnWidth(c, width / kTwips);
    }
  }
  grid_->horizontalHeader()->setSectionResizeMode(kCont, QHeaderView::Stretch);
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(kNo, 30);
  auto* bar = new QHBoxLayout;
  const std::pair<const char*, const char*> buttons[] = {{"Add", "增加"}, {"Delete", "删除"}, {"Export", "导出"},
                                                         {"First", "顶部"}, {"Up", "向上"},   {"Down", "向下"},
                                                         {"Last", "底部"},  {"Exit", "退出"}};
  for (const auto& [key, text] : buttons) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromLatin1(key));
    bar->addWidget(b);
    const QString k = QString::fromLatin1(key).toLower();
    connect(b, &QPushButton::clicked, this, [this, k] {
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
  bar->addStretch();
  auto* v = new QVBoxLayout(this);
  v->addLayout(bar);
  v->addWidget(grid_, 1);
  connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { cellEdited(r, c); });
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
  gCurrentInSysInfo->grid_->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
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
  grid_->setRowCount(0);
  grid_->setRowCount(rows_.size());
  for (int i = 0; i < rows_.size(); ++i) {
    const InfoRow& r = rows_[i];
    const QString texts[kColumns] = {QString::number(i + 1), QString::number(r.id), r.code, r.name, r.cont, r.isOrg};
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new QTableWidgetItem(texts[c]);
      const bool editable = c == kName || (c == kCont && r.code.trimmed() != QLatin1String("ZYLB"));
      if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      grid_->setItem(i, c, item);
    }
  }
  filling_ = false;
}

int dlgSysInfo::RowOfCode(const QString& code) const {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].code == code) return i;
  return -1;
}

void dlgSysInfo::cellEdited(int row, int col) {
  if (filling_ || row < 0 || row >= rows_.size() || (col != kName && col != kCont)) return;
  const QString value = grid_->item(row, col)->text();
  QString why;
  if (SetInfoCell(session_->db(), rows_[row].id, col == kName ? QStringLiteral("Name") : QStringLiteral("Cont"), value,
                  &why)) {
    (col == kName ? rows_[row].name : rows_[row].cont) = value;
    return;
  }
  // A refused write puts the stored value back.
  filling_ = true;
  grid_->item(row, col)->setText(col == kName ? rows_[row].name : rows_[row].cont);
  filling_ = false;
  platform::Warn(why);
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
  const int row = grid_->currentRow();
  if (row < 0 || row >= rows_.size()) return platform::Warn(QStringLiteral("请选择要删除的参数！"));
  if (!platform::AskYesNo(QStringLiteral("确实要删除参数[") + rows_[row].name + QStringLiteral("]吗？"))) return;
  if (!DeleteInfo(session_->db(), rows_[row].id, &why)) return platform::Warn(why);
  LoadSysInfo();
}

void dlgSysInfo::MoveRow(int moveType) {
  const int row = grid_->currentRow();
  if (row < 0 || row >= rows_.size()) return;
  const int to = moveType == 4 ? 0 : moveType == 5 ? int(rows_.size()) - 1 : moveType == 2 ? row - 1 : row + 1;
  if (to < 0 || to >= rows_.size() || to == row) return;
  QList<int> ids;
  for (const InfoRow& r : rows_) ids << r.id;
  ids.move(row, to);
  QString why;
  if (!SaveInfoOrder(session_->db(), ids, &why)) return platform::Warn(why);
  LoadSysInfo();
  grid_->setCurrentCell(to, kCode);
}

void dlgSysInfo::exportGrid() {
  grid::GridExportRequest r;
  r.window = this;
  r.caption = windowTitle();
  grid::ExportItemModel(*grid_->model(), r);
}

}  // namespace admin::ui
