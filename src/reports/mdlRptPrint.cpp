/*
 * Prints a bill through a template and fills the template choice of a print box. PrintOrder()
 * finds the bill's two tables from its order type, opens header and lines, builds the parameters
 * and passes everything to a ReportJob. LoadDftRptCombo() works apart from it, on the system
 * database and a remembered setting.
 */
#include "reports/mdlRptPrint.h"

#include "bills/mdlJxcOrderInfo.h"
#include "bills/mdlJxcPrint.h"
#include "core/WaitCursor.h"
#include "core/mdlReg.h"
#include "reports/ReportJob.h"
#include "reports/ReportLog.h"

namespace reports::mdlRpt {

namespace {

const ModuleLog kRptPrintLog(QStringLiteral("mdlRpt"));

}  // namespace

JobResult PrintOrder(core::DbTool& account, const bills::clsOrder& order, const QString& templatePath,
                     const QString& printer) {
  core::WaitCursor wait;
  JobResult failed;
  core::DbTool* db = &account;
  const int orderType = order.OrderType();
  const QString headerTable = bills::mdlJxc::GetTableName(orderType);
  const QString lineTable = bills::mdlJxc::GetTableProp(orderType);
  // An order type without both table names stops here, before any SQL is built from an empty name.
  if (!db || headerTable.isEmpty() || lineTable.isEmpty()) {
    failed.error = QStringLiteral("单据类型[%1]没有单据表").arg(orderType);
    kRptPrintLog.Error(QStringLiteral("PrintOrder"), order.Code, failed.error);
    return failed;
  }
  // A table name cannot be a bound parameter, so it is quoted as an identifier, while the bill
  // code is bound.
  const core::RecordsetPtr header = db->OpenRecordset(
      QStringLiteral("Select * From ") + core::DbTool::QuoteIdentifier(headerTable) + QStringLiteral(" Where Code=?"),
      {order.Code});
  // Lines are opened only after the header succeeded, so no second query runs between a header
  // failure and the reading of LastError(). They refer to the bill by BillCode, the header by
  // Code.
  const core::RecordsetPtr lines = header ? db->OpenRecordset(QStringLiteral("Select * From ") +
                                                                  core::DbTool::QuoteIdentifier(lineTable) +
                                                                  QStringLiteral(" Where BillCode=?"),
                                                              {order.Code})
                                          : nullptr;
  // Tests for a failed query, not for rows: an opened but empty recordset goes on to the job.
  if (!header || !lines) {
    failed.error = db->LastError();
    kRptPrintLog.Error(QStringLiteral("PrintOrder"), order.Code, failed.error);
    return failed;
  }
  QHash<QString, QString> parms;
  bills::mdlJxc::BuildRptParm(parms, order, orderType, lineTable);
  ReportJob job(templatePath);
  job.SetRecordsets(header, lines);
  job.SetParms(parms);
  job.SetPlainFill(true);
  job.SetPrinter(printer);
  const JobResult r = job.Print();
  // Only a failure is logged; any other outcome just goes back to the caller.
  if (r.outcome == JobOutcome::Failed) kRptPrintLog.Error(QStringLiteral("PrintOrder"), order.Code, r.error);
  return r;
}

void LoadDftRptCombo(core::DbTool& systemDb, int orderType, const QString& fileName, const QString& settingName,
                     TemplateList& list) {
  const core::RecordsetPtr rs =
      systemDb.OpenRecordset(QStringLiteral("Select * From OrderDftRpt Where ObjID=? Order By OrderNo"), {orderType});
  if (rs && rs->RecordCount() > 0) {
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      list.names << rs->Text(QStringLiteral("FileName"));
      list.ids << int(rs->Int(QStringLiteral("ID")));
    }
    int remembered = core::mdlReg::ReadAppSetting(settingName, 0).toInt();
    if (remembered < 0) remembered = 0;
    // Clamped against the whole list, including entries present before the call: with three names
    // a remembered 7 becomes 2.
    if (remembered >= list.names.size()) remembered = int(list.names.size()) - 1;
    list.selected = remembered;
  }
  const int named = int(list.names.indexOf(fileName));
  // An exact, case-sensitive match overrides the remembered entry; without one the earlier
  // selection stands.
  if (named >= 0) list.selected = named;
  if (list.names.isEmpty()) {
    list.names << fileName;
    // Names and ids are parallel lists, so the stand-alone entry needs an id too.
    list.ids << 0;
    list.selected = 0;
  }
}

}  // namespace reports::mdlRpt
