/*
 * Carries grid, bill and record layouts between the system database and a style file, which is
 * itself a small database. An export copies the template to the chosen path, opens the copy and
 * writes the layouts into it; an import opens a chosen file and copies the other way. A layout
 * travels as a unit of a head table and a detail table, picked by an id. The template is built
 * separately from the shipped schema scripts. In GridDispImpExp a failing unit does not stop the
 * next one, and the outcome is reported once at the end.
 */
#include "grid/mdlGridExStyle.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QFile>
#include <QFileInfo>

#include "core/DbGlobals.h"
#include "core/Progress.h"
#include "core/ShippedData.h"
#include "core/WaitCursor.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlSystemSysDb.h"
#include "grid/CellText.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExImpExp.h"
#include "grid/mdlGridExSetup.h"
#include "platform/PromptService.h"

namespace grid::mdlGridEx {

namespace {

const QString kProc = QStringLiteral("GridDispImpExp");
// The head and detail tables of the three units below. A unit added there needs its tables here
// too, or CreateStyleTemplate drops them from the template.
const QStringList kLayoutTables{"GridList", "GridDisp", "OrderList", "OrderField", "DBTblList", "DBTblField"};

struct Unit {
  QString head, detail, link;
};
const Unit kGridUnit{"GridList", "GridDisp", "GridType"};
const Unit kBillUnit{"OrderList", "OrderField", "ObjID"};
const Unit kRecordUnit{"DBTblList", "DBTblField", "ObjID"};

bool CopyUnit(int direction, int id, const Unit& u, core::DbTool& file) {
  return GridDispImpExpSingle(direction, id, u.head, u.detail, u.link, file);
}

// A chosen style file opened as its own connection; closed when it goes.
class StyleFile {
 public:
  explicit StyleFile(const QString& path) {
    db_.SetDbType(0);
    db_.SetFileName(path);
    // The existence test comes before Open because SQLite may create a missing file when opening
    // it. A cancelled dialog gives an empty path and leaves the object closed, which callers check
    // through open().
    open_ = !path.isEmpty() && QFileInfo::exists(path) && db_.Open();
  }
  ~StyleFile() { db_.Close(); }
  bool open() const { return open_; }
  core::DbTool& db() { return db_; }

 private:
  core::DbTool db_;
  bool open_ = false;
};

bool TemplateMissing() {
  const QString path = StyleTemplatePath();
  if (QFileInfo::exists(path)) return false;
  platform::MsgBox(QStringLiteral("模版文件") + path + QStringLiteral("不存在，无法导出！"), platform::Buttons::Ok,
                   platform::Icon::Warning);
  return true;
}

// The save-as target: a copy of the template unless the file exists.
QString ExportTarget(const QString& proposed) {
  const QString path = core::mdlFile::ShowSaveFileDialog(proposed, QStringLiteral("grd"));
  if (path.isEmpty()) {
    GridLog().Error(kProc, QString(), QStringLiteral("没有选择文件"));
    return {};
  }
  // A file that already exists is kept and exported into; only a new path gets a copy of the
  // template. An empty result leaves the caller's StyleFile closed, which ends the export.
  if (!QFileInfo::exists(path) && !QFile::copy(StyleTemplatePath(), path)) {
    GridLog().Error(kProc, path, QStringLiteral("不能复制模版文件"));
    return {};
  }
  return path;
}

// The icon applies to the success message only.
void Report(bool ok, const QString& success, platform::Icon icon) {
  if (ok) platform::MsgBox(success, platform::Buttons::Ok, icon);
  else platform::Warn(QStringLiteral("操作没有全部完成，详见错误日志！"));
}

}  // namespace

QString StyleTemplatePath() { return core::mdlFile::JoinPath(core::mdlSystem::DataFolder(), QStringLiteral("style.grd")); }

bool CreateStyleTemplate(const QString& path, QString* error) {
  // Built under a temporary name next to the target, so the new file takes the real name only once
  // it is complete. A leftover from an earlier run is removed first.
  const QString temp = path + QStringLiteral(".building");
  QFile::remove(temp);
  bool ok;
  {
    // The connection has its own block so that it is closed and gone before the file is renamed;
    // Windows does not let go of a file that is still open.
    core::DbTool db;
    db.SetDbType(0);
    db.SetFileName(temp);
    ok = db.CreateNew();
    for (const QString& f : core::ShippedData::SchemaFiles(core::ShippedData::kSystem)) {
      QFile file(f);
      // After the first failure the remaining scripts are skipped, since ok is tested first.
      ok = ok && file.open(QIODevice::ReadOnly) && db.ExecuteScript(QString::fromUtf8(file.readAll()));
    }
    // Only the layout tables stay: the others, and the views over them, go.
    const core::RecordsetPtr rs =
        ok ? db.OpenRecordset(QStringLiteral("Select type, name From sqlite_master Where type In ('table', 'view')"))
           : nullptr;
    // The statements are collected first and run after the loop, so sqlite_master does not change
    // while it is being read.
    QStringList drops;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const QString name = rs->Text(QStringLiteral("name"));
      // Names beginning with sqlite_ belong to SQLite itself, which refuses to drop them.
      if (kLayoutTables.contains(name, Qt::CaseInsensitive) || name.startsWith(QLatin1String("sqlite_"))) continue;
      drops << QStringLiteral("Drop ") + rs->Text(QStringLiteral("type")) + QLatin1Char(' ') +
                   core::DbTool::QuoteIdentifier(name);
    }
    // Descending text order does this, because "Drop view" sorts after "Drop table".
    std::sort(drops.begin(), drops.end(), std::greater<>());  // views before tables
    for (const QString& d : drops) ok = ok && db.Execute(d);
    // Fetched before Close, while the connection still has its last error.
    if (!ok && error) *error = db.LastError();
    db.Close();
  }
  // QFile::rename does not overwrite, so the target must be gone first.
  QFile::remove(path);
  ok = ok && QFile::rename(temp, path);
  if (!ok) QFile::remove(temp);
  return ok;
}

void GridDispImpExp(int mode, FlexGridModel* grid, int gridType, int billTypeId, int recordTypeId) {
  if (mode == kImport) {
    StyleFile file(core::mdlFile::ShowOpenFileDialog(QString(), QStringLiteral("grd")));
    if (!file.open()) return;
    bool ok = true;
    if (gridType != 0) {
      // The copy stands before "&& ok" here and below, so it runs even when an earlier unit
      // failed; swapped, the first failure would skip the rest.
      ok = CopyUnit(kImport, gridType, kGridUnit, file.db()) && ok;
      // Replaces the cached layout, so the grid shows the imported one at once.
      ReloadGridDisp(grid, gridType, 0);
    }
    if (billTypeId != 0) ok = CopyUnit(kImport, billTypeId, kBillUnit, file.db()) && ok;
    if (recordTypeId != 0) ok = CopyUnit(kImport, recordTypeId, kRecordUnit, file.db()) && ok;
    QString text = QStringLiteral("成功导入");
    // Only the grid layout is reloaded here, so for bill and record layouts the user is asked to
    // reopen the window.
    if (billTypeId != 0 || recordTypeId != 0)
      text += QStringLiteral(", 请先退出该窗体，然后重新进入该窗体以使导入样式的生效！");
    Report(ok, text, platform::Icon::Warning);
  } else if (mode == kExport) {
    // Puts the widths now on screen into GridDisp before its rows are copied out.
    if (grid && gridType != 0) SaveGridColWidth(grid, gridType);
    if (TemplateMissing()) return;
    StyleFile file(ExportTarget(QString::number(gridType)));
    if (!file.open()) return;
    bool ok = true;
    if (gridType != 0) ok = CopyUnit(kExport, gridType, kGridUnit, file.db()) && ok;
    if (billTypeId != 0) ok = CopyUnit(kExport, billTypeId, kBillUnit, file.db()) && ok;
    if (recordTypeId != 0) ok = CopyUnit(kExport, recordTypeId, kRecordUnit, file.db()) && ok;
    Report(ok, QStringLiteral("成功导出！"), platform::Icon::Information);
  }
}

void GridDispImpExpAll(int mode, QString& condition) {
  if (mode == kImport) {
    StyleFile file(core::mdlFile::ShowOpenFileDialog(QString(), QStringLiteral("grd")));
    if (!file.open()) return;
    core::WaitCursor wait;
    // The file's own GridList decides which grid types are imported.
    const core::RecordsetPtr rs = file.db().OpenRecordset(QStringLiteral("Select * From GridList"));
    if (!rs) return GridLog().Error(kProc, QString(), file.db().LastError());
    for (; !rs->Eof(); rs->MoveNext())
      CopyUnit(kImport, int(std::lround(TextNumber(rs->Text(QStringLiteral("GridType"))))), kGridUnit, file.db());
  } else if (mode == kExport) {
    if (TemplateMissing()) return;
    StyleFile file(ExportTarget(QString()));
    if (!file.open() || !core::gDbSys) return;
    core::WaitCursor wait;
    // Trimmed in place, so the caller's string changes too.
    condition = condition.trimmed();
    QString sql = QStringLiteral("Select * From GridList");
    // A condition may begin with a lower-case "and": "and GridType=3" becomes "Where 1=1 and
    // GridType=3". Other text follows "Where" directly, and an empty condition exports all grid
    // types.
    if (condition.startsWith(QLatin1String("and"))) sql += QStringLiteral(" Where 1=1 ") + condition;
    else if (!condition.isEmpty()) sql += QStringLiteral(" Where ") + condition;
    const core::RecordsetPtr rs = core::gDbSys->OpenRecordset(sql);
    if (!rs) return GridLog().Error(kProc, sql, core::gDbSys->LastError());
    core::Progress::On(QStringLiteral("开始导出"));
    const int n = rs->RecordCount();
    int done = 0;
    bool ok = true;
    for (; !rs->Eof(); rs->MoveNext()) {
      ok = CopyUnit(kExport, int(std::lround(TextNumber(rs->Text(QStringLiteral("GridType"))))), kGridUnit,
                    file.db()) && ok;
      // Per cent done: 3 of 8 is 37.5, shown as 38. The lower bound of 1 keeps the divisor from
      // being 0.
      core::Progress::Value(int(std::lround(++done * 100.0 / std::max(n, 1))));
    }
    core::Progress::Off();
    Report(ok, QStringLiteral("成功导出！"), platform::Icon::Information);
  }
}

}  // namespace grid::mdlGridEx
