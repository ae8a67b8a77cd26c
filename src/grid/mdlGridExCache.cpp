#include "grid/mdlGridExCache.h"

#include <QVariantList>

#include "core/Decimal.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "core/mdlSystemSysDb.h"
#include "grid/clsGridDisp.h"
#include "params/mdlSoftParm.h"

namespace grid {

QHash<QString, std::shared_ptr<clsGridDisp>> gGridDispDict;

namespace mdlGridEx {

namespace {
const QString kModule = QStringLiteral("mdlGridEx");
const QString kProc = QStringLiteral("InitGridDispFromDB");

int whole(const core::Recordset& rs, const QString& field, int dft) {
  if (!rs.HasField(field) || rs.IsNull(field)) return dft;
  return int(core::Decimal::FromVariant(rs.Field(field)).round(0, core::Decimal::Rounding::HalfEven).toInt64());
}

QString text(const core::Recordset& rs, const QString& field) { return rs.HasField(field) ? rs.Text(field) : QString(); }

// "0,27" -> {0, 27}; entries that are no whole number are passed over.
QVariantList softIds(const QString& list) {
  QVariantList ids;
  for (const QString& part : list.split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (ok) ids << id;
  }
  return ids;
}

clsGridCol readColumn(const core::Recordset& rs) {
  clsGridCol c;
  c.Key = text(rs, QStringLiteral("Key"));
  c.Caption = text(rs, QStringLiteral("Caption"));
  c.Name = text(rs, QStringLiteral("Name"));
  c.OrderNo = whole(rs, QStringLiteral("OrderNo"), 0);
  c.Width = whole(rs, QStringLiteral("Width"), 1000);
  c.DataType = whole(rs, QStringLiteral("DataType"), 0);
  c.Alignment = whole(rs, QStringLiteral("Alignment"), 1);
  c.Format = text(rs, QStringLiteral("Format"));
  c.IsHidden = whole(rs, QStringLiteral("IsHidden"), 0) != 0;
  c.EditType = text(rs, QStringLiteral("EditType"));
  return c;
}
}  // namespace

void InitGridDispFromDB() {
  gGridDispDict.clear();
  if (!core::gDbSys) {
    core::mdlFile::WriteErrorLog(kModule, kProc, QString(), QStringLiteral("gDbSys 未打开"));
    return;
  }
  core::DbTool& db = *core::gDbSys;
  const QVariantList ids = softIds(params::gStrGridListIndex);
  QString sql = QStringLiteral("Select * From GridList");
  if (!ids.isEmpty()) {
    QStringList marks;
    for (int i = 0; i < ids.size(); ++i) marks << QStringLiteral("?");
    sql += QStringLiteral(" Where SoftID In (") + marks.join(',') + ')';
  }
  const core::RecordsetPtr heads = db.OpenRecordset(sql + QStringLiteral(" Order By GridType"), ids);
  const core::RecordsetPtr cols = db.OpenRecordset(QStringLiteral("Select * From GridDisp Order By GridType, OrderNo"));
  if (!heads || !cols) {
    core::mdlFile::WriteErrorLog(kModule, kProc, QString(), db.LastError());
    return;
  }
  for (heads->MoveFirst(); !heads->Eof(); heads->MoveNext()) {
    auto disp = std::make_shared<clsGridDisp>();
    disp->GridType = whole(*heads, QStringLiteral("GridType"), 0);
    disp->SoftID = whole(*heads, QStringLiteral("SoftID"), 0);
    disp->ChineseName = text(*heads, QStringLiteral("ChineseName"));
    disp->TblName = text(*heads, QStringLiteral("TblName"));
    disp->FixRows = whole(*heads, QStringLiteral("FixRows"), 1);
    disp->RowHeight = whole(*heads, QStringLiteral("RowHeight"), 0);
    disp->WordWrap = whole(*heads, QStringLiteral("WordWrap"), 0);
    disp->FuncList = text(*heads, QStringLiteral("FuncList"));
    gGridDispDict.insert(clsGridDisp::KeyOf(disp->GridType), disp);
  }
  for (cols->MoveFirst(); !cols->Eof(); cols->MoveNext()) {
    const auto it = gGridDispDict.find(clsGridDisp::KeyOf(whole(*cols, QStringLiteral("GridType"), 0)));
    if (it != gGridDispDict.end()) (*it)->Cols << readColumn(*cols);
  }
}

}  // namespace mdlGridEx
}  // namespace grid
