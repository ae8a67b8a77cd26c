#include "admin/ui/dlgSysLog.h"

#include "core/DbGlobals.h"

#include <QCloseEvent>
#include <QCursor>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/SysLog.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "shell/CommandRegistry.h"
#include "grid/GridTypes.h"
#include "grid/ui/dlgGridSet.h"
#include "shell/ui/frmMain.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/mdlGridExLoad.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"

namespace admin::ui {

namespace {
QPointer<dlgSysLog> gCurrentInSysLog;
constexpr int kSysLogTwips = 15;
}  // namespace

dlgSysLog::dlgSysLog(params::AccountSessionPtr session, QWidget* parent) : QDialog(parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgSysLog"));
  setWindowTitle(QStringLiteral("系统日志"));
  resize(11700 / kSysLogTwips, 6300 / kSysLogTwips);
  start_ = new QDateTimeEdit(this);
  start_->setObjectName(QStringLiteral("dtpStart"));
  end_ = new QDateTimeEdit(this);
  end_->setObjectName(QStringLiteral("dtpEnd"));
  for (QDateTimeEdit* e : {start_, end_}) e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  count_ = new QComboBox(this);
  count_->setObjectName(QStringLiteral("cmbRsCount"));
  count_->setEditable(true);
  count_->setEditText(QString::number(
      core::mdlReg::ReadAppSetting(QStringLiteral("SysLogRsCount"), kDefaultSysLogRows).toInt()));
  const QDate today = platform::Today();
  end_->setDateTime(QDateTime(today, QTime(23, 59, 59)));
  start_->setDateTime(QDateTime(today.addDays(-30), QTime(0, 0)));

  grid_ = new grid::FlexGrid(this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  grid_->setSelectionMode(grid::SelListBox);
  grid::mdlGridEx::InitGrid(*grid_, kSysLogGridType);

  auto* strip = new QHBoxLayout;
  strip->addWidget(new QLabel(QStringLiteral("起始日期："), this));
  strip->addWidget(start_);
  strip->addWidget(new QLabel(QStringLiteral("终止日期："), this));
  strip->addWidget(end_);
  strip->addWidget(new QLabel(QStringLiteral("显示条数"), this));
  strip->addWidget(count_);
  const std::pair<const char*, const char*> buttons[] = {
      {"Refresh", "刷新"}, {"Delete", "删除"}, {"Export", "导出"}, {"Exit", "退出"}};
  for (const auto& [key, text] : buttons) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromLatin1(key));
    strip->addWidget(b);
  }
  strip->addStretch();
  connect(findChild<QPushButton*>(QStringLiteral("Refresh")), &QPushButton::clicked, this, [this] { LoadSysLog(); });
  connect(findChild<QPushButton*>(QStringLiteral("Delete")), &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(findChild<QPushButton*>(QStringLiteral("Export")), &QPushButton::clicked, this, [this] { Export(); });
  connect(findChild<QPushButton*>(QStringLiteral("Exit")), &QPushButton::clicked, this, &QDialog::close);
  // The pop-up's delete and export ask the same right as the toolbar's.
  connect(grid_, &grid::FlexGrid::MouseUp, this, [this](int button, int, double, double) {
    if (button != 2) return;
    QMenu menu(this);
    FillPopupMenu(menu);
    menu.exec(QCursor::pos());
  });
  auto* v = new QVBoxLayout(this);
  v->addLayout(strip);
  v->addWidget(grid_, 1);
  core::mdlReg::LoadFormPosition(this, true);
}

dlgSysLog* dlgSysLog::Current() { return gCurrentInSysLog; }

dlgSysLog* dlgSysLog::Show(params::AccountSessionPtr session, QWidget* owner) {
  if (!session) return nullptr;
  if (!gCurrentInSysLog) {
    gCurrentInSysLog = new dlgSysLog(std::move(session), owner);
    gCurrentInSysLog->setAttribute(Qt::WA_DeleteOnClose);
  }
  gCurrentInSysLog->LoadSysLog();
  gCurrentInSysLog->show();
  gCurrentInSysLog->raise();
  return gCurrentInSysLog;
}

void dlgSysLog::LoadSysLog() {
  const int count = count_->currentText().trimmed().toInt();
  core::RecordsetPtr rs = OpenSysLog(session_->db(), start_->dateTime(), end_->dateTime(), count > 0 ? count : kDefaultSysLogRows);
  if (!rs) return;
  grid::mdlGridEx::LoadGridByRs(*grid_->model(), *rs);
}

void dlgSysLog::FillPopupMenu(QMenu& menu) {
  connect(menu.addAction(QStringLiteral("删除日志")), &QAction::triggered, this, [this] { DeleteSelected(); });
  connect(menu.addAction(QStringLiteral("导出日志")), &QAction::triggered, this, [this] { Export(); });
  menu.addSeparator();
  QAction* columns = menu.addAction(QStringLiteral("显示隐藏列"));
  columns->setObjectName(QStringLiteral("ShowHiddenColumns"));
  connect(columns, &QAction::triggered, this, [this] {
    // The grid settings, modeless beside the log.
    auto* set = new grid::dlgGridSet(shell::frmMain::Instance());
    set->setAttribute(Qt::WA_DeleteOnClose);
    set->Init(grid_, kSysLogGridType, 0);
    set->show();
  });
}

void dlgSysLog::DeleteSelected() {
  if (!MayChangeLog()) return platform::Warn(LogDeniedMessage(params::gUserName, true));
  QList<int> ids;
  const int idColumn = grid_->ColIndex(QStringLiteral("ID"));
  if (idColumn < 0) return;
  for (int i = 0; i < grid_->SelectedRows(); ++i)
    if (const int id = grid_->TextMatrix(grid_->SelectedRow(i), idColumn).toInt(); id > 0) ids << id;
  if (ids.isEmpty() && grid_->Row() >= grid_->FixedRows() && grid_->Row() < grid_->Rows())
    ids << grid_->TextMatrix(grid_->Row(), idColumn).toInt();
  if (ids.isEmpty()) return;
  if (!platform::AskYesNo(QStringLiteral("确实要删除选中的%1条日志吗？").arg(ids.size()))) return;
  QString why;
  if (!DeleteLogRows(session_->db(), ids, &why)) return platform::Warn(why);
  LoadSysLog();
}

void dlgSysLog::Export() {
  if (!MayChangeLog()) return platform::Warn(LogDeniedMessage(params::gUserName, false));
  grid::GridExportRequest r;
  r.window = this;
  r.grid = grid_->model();
  r.caption = windowTitle();
  r.formName = objectName();
  grid::ExportGrid(r);
}

void dlgSysLog::closeEvent(QCloseEvent* event) {
  core::mdlReg::SaveFormPosition(this);
  core::mdlReg::WriteAppSetting(QStringLiteral("SysLogRsCount"), count_->currentText().trimmed().toInt());
  QDialog::closeEvent(event);
}

}  // namespace admin::ui
