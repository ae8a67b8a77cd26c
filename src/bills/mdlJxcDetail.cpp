#include "bills/mdlJxcDetail.h"

#include "bills/BillsContext.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsValues.h"

namespace bills::mdlJxc {

namespace {
QString cell(const BillGridAccess& g, int r, const char* key) { return g.TextMatrix(r, g.ColIndex(QLatin1String(key))); }
void put(BillGridAccess& g, int r, const char* key, const QString& text) {
  const int c = g.ColIndex(QLatin1String(key));
  if (c > 0) g.setTextMatrix(r, c, text);
}
}  // namespace

bool SaveDetail(const BillGridAccess& grid, const clsOrder& order) {
  core::DbTool* db = AccountDb();
  if (!db) return false;
  const bool ok = RunUnit(*db, [&] {
    if (!db->Execute(QStringLiteral("Delete From JXC_IOCKCJBAnti Where BillCode=?"), {order.Code})) return false;
    core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJBAnti Where 1=-1"));
    if (!rs) return false;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      if (!rs->AddNew()) return false;
      rs->SetField(QStringLiteral("ID"), dictionaries::mdlIndex::GetNextID(db, QStringLiteral("JXC_IOCKCJBAnti")));
      rs->SetField(QStringLiteral("BillCode"), order.Code);
      rs->SetField(QStringLiteral("CLCode"), cell(grid, r, "CLCode"));
      rs->SetField(QStringLiteral("BarCode"), cell(grid, r, "BarCode"));
      rs->SetField(QStringLiteral("AntiCode"), cell(grid, r, "AntiCode"));
      rs->SetField(QStringLiteral("Amount"), QVariant::fromValue(grid.DecimalMatrix(r, grid.ColIndex(QStringLiteral("Amount")))));
      if (!rs->Update()) return false;
    }
    return true;
  });
  goods::ProgressOff(QString());
  if (!ok) LogJxc(QStringLiteral("SaveDetail"), QStringLiteral("cOrder"), db->LastError());
  return ok;
}

bool LoadDetail(BillGridAccess& grid, const clsOrder& order) {
  core::DbTool* db = AccountDb();
  if (!db) return false;
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJBAnti Where BillCode=? Order By ID"), {order.Code});
  grid.setRows(grid.FixedRows());
  goods::ProgressOff(QString());
  if (!rs) {
    LogJxc(QStringLiteral("LoadDetail"), QStringLiteral("cOrder"), db->LastError());
    return false;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const int r = grid.Rows();
    grid.setRows(r + 1);
    put(grid, r, "BillCode", order.Code);
    put(grid, r, "CLCode", rs->Text(QStringLiteral("CLCode")));
    put(grid, r, "BarCode", rs->Text(QStringLiteral("BarCode")));
    put(grid, r, "AntiCode", rs->Text(QStringLiteral("AntiCode")));
    put(grid, r, "Amount", goods::values::NumberText(rs->Dec(QStringLiteral("Amount"))));
  }
  return true;
}

bool LoadOrderAuth(BillGridAccess& grid, int dbid, const clsOrder& order) {
  core::DbTool* db = AccountDb();
  if (!db) return false;
  core::RecordsetPtr rs = db->OpenRecordset(
      QStringLiteral("select * from OA_AuthStep Where  DBID=? And FlowID=? and ObjID=? order by ID"), {dbid, order.FlowID, order.ID});
  grid.setRows(grid.FixedRows());
  goods::ProgressOff(QString());
  if (!rs) {
    LogJxc(QStringLiteral("LoadOrderAuth"), QStringLiteral("cOrder"), db->LastError());
    return false;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const int r = grid.Rows();
    grid.setRows(r + 1);
    put(grid, r, "BillCode", order.Code);
    put(grid, r, "AuthMan", rs->Text(QStringLiteral("AuthMan")));
    put(grid, r, "AuthTime", goods::values::DateText(rs->Date(QStringLiteral("AuthTime"))));
    put(grid, r, "AuthCont", rs->Text(QStringLiteral("AuthCont")));
    put(grid, r, "AuthResult", rs->Text(QStringLiteral("AuthResult")));
  }
  return true;
}

}  // namespace bills::mdlJxc
