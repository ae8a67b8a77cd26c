/*
 * Sets up the database and designer that the tests work on. A fixture opens a system database in
 * its own temporary folder and publishes it through core::gDbSys, the type rows are inserted with
 * plain SQL, and the designer is then built over that database and the four grid models. The steps
 * depend on that order, and OpenOnType() runs them in it.
 */
#include "designer/helpers/DesignerDb.h"

#include <QDir>

#include "core/DbGlobals.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "support/ShippedDb.h"

namespace designertest {

DesignerDb::DesignerDb() : sys_(std::make_shared<core::DbTool>()) {}

// style_ works on *sys_, so it goes first. The global is dropped only while it still holds this
// fixture's database, so one published later by another fixture stays.
DesignerDb::~DesignerDb() {
  style_.reset();
  if (core::gDbSys == sys_) core::gDbSys.reset();
}

bool DesignerDb::open() {
  // The counter is shared by the whole process, so each open() gets a new folder (s1, s2 and so
  // on) and never meets an earlier database file.
  static int n = 0;
  const QString folder = dir_.path() + QStringLiteral("/s%1").arg(++n);
  QDir().mkpath(folder);
  if (!testsupport::OpenShippedDb(*sys_, 0, folder, QStringLiteral("sys"), &error_)) return false;
  core::gDbSys = sys_;
  params::mdlSystem::ClearUserPermissions();
  return true;
}

bool DesignerDb::exec(const QString& sql, const QVariantList& params) {
  if (sys_->Execute(sql, params)) return true;
  error_ = sys_->LastError();
  return false;
}

QVariant DesignerDb::scalar(const QString& sql, const QVariantList& params) { return sys_->Scalar(sql, params); }

designer::DBStyle& DesignerDb::style(const designer::DesignerSpec& spec) {
  // Replacing style_ destroys the previous designer, so a reference from an earlier call must not
  // be used after this one.
  style_ = std::make_unique<designer::DBStyle>(*sys_, spec, designer::DBStyle::Grids{&page, &field, &propEx, &prop});
  style_->InitGrids();
  style_->SetReportFolder(dir_.path() + QStringLiteral("/Report"));
  return *style_;
}

bool AddRecordType(DesignerDb& d, int id, int rows, int cols, const QStringList& columns, int softID) {
  if (!d.exec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, ParentPath, [Rows], Cols) "
                             "Values (?, 0, ?, ?, 'T_Test', '测试资料', 'Test', ?, ?)"),
              {id, softID, id, rows, cols}))
    return false;
  if (!d.exec(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows) "
                             "Values (?, ?, 0, '测试资料', 'T_Test', 1)"),
              {id, id}))
    return false;
  int order = 0;
  for (const QString& c : columns) {
    const QStringList p = c.split(QLatin1Char(':'));
    const bool hidden = p.value(2) == QStringLiteral("hidden");
    const int dataType = p.value(2) == QStringLiteral("date") ? 7 : 8;
    ++order;
    // The ID is the type number times 100 plus the column's place: type 9001 gives 900101, 900102.
    // More than 99 columns would run into the next type's range.
    if (!d.exec(QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, Name, Width, DataType, IsHidden) "
                               "Values (?, ?, ?, ?, ?, ?, 1000, ?, ?)"),
                {id * 100 + order, id, order, p.value(0), p.value(1), p.value(1), dataType, hidden ? 1 : 0}))
      return false;
  }
  return true;
}

designer::DBStyle* OpenOnType(DesignerDb& d, int rows, int cols, const QStringList& columns, const QString& parentPath) {
  if (!d.open() || !AddRecordType(d, 9001, rows, cols, columns) ||
      !d.exec(QStringLiteral("Update DBTblList Set ParentPath=? Where ID=9001"), {parentPath}))
    return nullptr;
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  s.LoadTableList(3);
  return &s;
}

}  // namespace designertest
