#include "admin/ui/dlgSysLog.h"

#include "core/DbGlobals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/SysLog.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/ParamGlobals.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "shell/CommandRegistry.h"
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

  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->verticalHeader()->hide();
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);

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
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("删除日志")), &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(menu.addAction(QStringLiteral("导出日志")), &QAction::triggered, this, [this] { Export(); });
    menu.exec(grid_->viewport()->mapToGlobal(at));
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
  // The columns of the log's layout (captions, widths, hidden ones); every
  // field of the rows when the layout is missing.
  struct LogColumn {
    QString key, caption;
    int width = 0;
    bool hidden = false;
  };
  QList<LogColumn> columns;
  if (core::gDbSys) {
    const core::RecordsetPtr layout = core::gDbSys->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo"), {kSysLogGridType});
    for (; layout && !layout->Eof(); layout->MoveNext())
      if (rs->HasField(layout->Text(QStringLiteral("Key"))))
        columns << LogColumn{layout->Text(QStringLiteral("Key")), layout->Text(QStringLiteral("Caption")),
                             int(layout->Int(QStringLiteral("Width"))), layout->Int(QStringLiteral("IsHidden")) != 0};
  }
  if (columns.isEmpty())
    for (const QString& f : rs->FieldNames()) columns << LogColumn{f, f, 0, false};
  grid_->clear();
  grid_->setColumnCount(int(columns.size()));
  for (int c = 0; c < columns.size(); ++c) {
    auto* header = new QTableWidgetItem(columns[c].caption);
    header->setData(Qt::UserRole, columns[c].key);
    grid_->setHorizontalHeaderItem(c, header);
    grid_->setColumnHidden(c, columns[c].hidden || columns[c].width == 0);
    if (columns[c].width > 0) grid_->setColumnWidth(c, columns[c].width / 15);
  }
  grid_->setRowCount(0);
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    for (int c = 0; c < columns.size(); ++c) grid_->setItem(r, c, new QTableWidgetItem(rs->Text(columns[c].key)));
  }
}

void dlgSysLog::DeleteSelected() {
  if (!MayChangeLog()) return platform::Warn(LogDeniedMessage(params::gUserName, true));
  QList<int> ids;
  const int idColumn = [this] {
    for (int c = 0; c < grid_->columnCount(); ++c)
      if (grid_->horizontalHeaderItem(c)->data(Qt::UserRole).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
        return c;
    return -1;
  }();
  if (idColumn < 0) return;
  for (const QModelIndex& i : grid_->selectionModel()->selectedRows()) ids << grid_->item(i.row(), idColumn)->text().toInt();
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
  r.caption = windowTitle();
  grid::ExportItemModel(*grid_->model(), r);
}

void dlgSysLog::closeEvent(QCloseEvent* event) {
  core::mdlReg::SaveFormPosition(this);
  core::mdlReg::WriteAppSetting(QStringLiteral("SysLogRsCount"), count_->currentText().trimmed().toInt());
  QDialog::closeEvent(event);
}

}  // namespace admin::ui
