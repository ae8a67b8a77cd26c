/*
 * Fills the shared dictionary gGridDispDict with one layout object per GridList row and turns
 * stored sort settings into ORDER BY text. InitGridDispFromDB must run first for layouts to be
 * found; it empties the dictionary before reading, so an early return leaves it empty.
 * GetGridOrderBy looks its layout up through CachedGridDisp and uses the sort text kept there, or
 * reads GridDisp through gDbSys and stores the text back. Without a cached layout it still works,
 * but queries on each call.
 */
#include "grid/mdlGridExCache.h"

#include <cmath>

#include <QVariantList>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlSystemSysDb.h"
#include "grid/CellText.h"
#include "grid/GridUtil.h"
#include "params/NumberText.h"
#include "params/mdlSoftParm.h"

namespace grid::mdlGridEx {

namespace {

int WholeOf(const core::Recordset& rs, const QString& field) { return int(std::lround(TextNumber(rs.Text(field)))); }

}  // namespace

void InitGridDispFromDB(core::DbTool* sys) {
  const QString proc = QStringLiteral("InitGridDispFromDB");
  gGridDispDict.clear();
  if (!sys) {
    GridLog().Error(proc, QString(), QStringLiteral("gDbSys 未打开"));
    return;
  }
  core::DbTool& db = *sys;
  QString sql = QStringLiteral("Select * From GridList   Order By GridType");
  QVariantList ids;
  if (core::gSoftID != 0) {
    // The software numbers are bound as parameters. An empty list must stop here, since "In ()" is
    // no valid SQL.
    const QString marks = params::BindNumberList(params::gStrGridListIndex, ids);
    if (ids.isEmpty()) {
      GridLog().Error(proc, params::gStrGridListIndex,
                                   QStringLiteral("StrGridListIndex 不含软件编号"));
      return;
    }
    sql = QStringLiteral("Select * From GridList Where SoftID In (") + marks + QStringLiteral(") Order By GridType");
  }
  const core::RecordsetPtr rs = db.OpenRecordset(sql, ids);
  if (!rs) {
    GridLog().Error(proc, QString(), db.LastError());
    return;
  }
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    auto disp = std::make_shared<clsGridDisp>();
    // A column an older system database lacks leaves its setting as it is.
    if (rs->HasField(QStringLiteral("FixRows"))) disp->SetFixRows(WholeOf(*rs, QStringLiteral("FixRows")));
    if (rs->HasField(QStringLiteral("WordWrap"))) disp->SetWordWrap(WholeOf(*rs, QStringLiteral("WordWrap")));
    if (rs->HasField(QStringLiteral("RowHeight")))
      disp->SetRowHeightMin(WholeOf(*rs, QStringLiteral("RowHeight")));
    if (core::gSysVer >= 5 && rs->HasField(QStringLiteral("FuncList")))
      disp->SetFuncList(rs->Text(QStringLiteral("FuncList")));
    const QString key = clsGridDisp::KeyOf(WholeOf(*rs, QStringLiteral("GridType")));
    // A repeated GridType ends the load. With types 1, 2, 2, 3 the layouts 1 and 2 stay cached and
    // 3 is not reached.
    if (gGridDispDict.contains(key)) {
      GridLog().Error(proc, QString(), QStringLiteral("Key is already associated: ") + key,
                                   {457, QString()});
      return;
    }
    gGridDispDict.insert(key, disp);
  }
}

clsGridDispPtr CachedGridDisp(int gridType) { return gGridDispDict.value(clsGridDisp::KeyOf(gridType)); }

QString GetGridOrderBy(int gridType, bool useDefaultId, const QString& prefix) {
  const bool prefixOk = prefix.isEmpty() || core::DbTool::IsValidIdentifier(prefix);
  const QString lead = prefix.isEmpty() || !prefixOk ? QString() : prefix + QLatin1Char('.');
  const clsGridDispPtr disp = CachedGridDisp(gridType);
  QString list = disp ? disp->SearchSqlString(prefix) : QString();
  // An empty text is not told apart from one never read, so a type without sorted columns is
  // queried again.
  if (list.isEmpty() && core::gDbSys) {
    const core::RecordsetPtr rs = core::gDbSys->OpenRecordset(
        QStringLiteral("Select * From GridDisp Where GridType=?  And SqlNo >0 Order By SqlNo"), {gridType});
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const QString key = rs->Text(QStringLiteral("Key"));
      if (!core::DbTool::IsValidIdentifier(key)) continue;
      list += lead + key;
      const QString mode = rs->Text(QStringLiteral("SortMode")).trimmed();
      if (mode.compare(QLatin1String("Asc"), Qt::CaseInsensitive) == 0 ||
          mode.compare(QLatin1String("Desc"), Qt::CaseInsensitive) == 0)
        list += QLatin1Char(' ') + mode;
      list += QLatin1Char(',');
    }
    // The list is stored with its trailing comma, which is cut only from the result below: "T.Code
    // Asc,T.Name," is kept and " Order By T.Code Asc,T.Name" returned.
    if (disp) disp->SetSearchSqlString(list, prefix);
  }
  QString result;
  if (!list.isEmpty()) result = QStringLiteral(" Order By ") + list;
  else if (useDefaultId) result = QStringLiteral(" Order By ") + lead + QStringLiteral("ID");
  if (result.endsWith(QLatin1Char(','))) result.chop(1);
  return result;
}

}  // namespace grid::mdlGridEx
