/*
 * Prepares what a goods report needs before it is printed: the template's path, the company
 * parameters and the recordsets behind header and detail. The functions do not call each other; a
 * caller combines them, and a failed query shows up as a null recordset or an empty parameter set.
 */
#include "catalogue/GoodsPrint.h"

#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"

namespace catalogue {

namespace {
const core::ModuleLog kGoodsPrintLog("frmGoods");
}  // namespace

QString GoodsReportPath(const QString& reportFolder, const QString& reportName) {
  return core::mdlFile::JoinPath(core::mdlFile::JoinPath(reportFolder, QStringLiteral("仓库管理")),
                                 reportName + QStringLiteral(".tab"));
}

QString MissingReportMessage(const QString& path) {
  return QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！");
}

QHash<QString, QString> CompanyParms(core::DbTool& db) {
  QHash<QString, QString> parms;
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Code, Cont From Sys_Info"));
  if (!rs) kGoodsPrintLog.Error(QStringLiteral("ProcPrintPreview"), QStringLiteral("Sys_Info"), db.LastError());
  // A failed query skips the loop and gives an empty hash. Codes are lower-cased, so Name fills
  // l_name, and codes differing only in case share one entry, which the later row wins.
  for (; rs && !rs->Eof(); rs->MoveNext())
    parms.insert(QStringLiteral("l_") + rs->Text(QStringLiteral("Code")).toLower(), rs->Text(QStringLiteral("Cont")));
  return parms;
}

GoodsPrintRows LoadGoodsPrintRows(core::DbTool& db, qint64 goodsID, const QString& code, bool bomDetail,
                                  bool withCost) {
  GoodsPrintRows rows;
  QString columns = QStringLiteral("*");
  if (!withCost) {
    // Every column of the goods table but its cost price, by name.
    QStringList named;
    for (const QString& c : db.TableColumns(QStringLiteral("Pub_CJB")))
      if (c.compare(QLatin1String("CostPrice"), Qt::CaseInsensitive) != 0) named << core::DbTool::QuoteIdentifier(c);
    columns = named.join(QLatin1Char(','));
  }
  if (goodsID > 0 && !columns.isEmpty())
    rows.header = db.OpenRecordset(QStringLiteral("Select %1 From Pub_CJB Where ID = ?").arg(columns), {goodsID});
  if (bomDetail && !code.isEmpty())
    rows.detail =
        db.OpenRecordset(QStringLiteral("Select * From SC_BOM Where ParentCode = ? Order By OrderNo, ID"), {code});
  // Also taken when the component query could not be opened; an opened list without components
  // stays the detail.
  if (!rows.detail) rows.detail = rows.header;
  return rows;
}

}  // namespace catalogue
