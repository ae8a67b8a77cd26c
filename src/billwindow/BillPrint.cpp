/*
 * Carries one print request of a bill from the rights check to the flags it leaves behind.
 * PrintBill returns early on a refusal, then handles the kitchen printers, loads the lines, runs
 * the report job and finally updates the database. The steps share the job, whose print data is
 * changed on the way, and the result, which an early return hands back as filled so far.
 */
#include "billwindow/BillPrint.h"

#include <QFileInfo>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "reports/ReportHandOff.h"
#include "reports/ReportJob.h"

namespace billwindow {

namespace {

const core::ModuleLog kBillPrintLog(QStringLiteral("dlgOrder"));

constexpr int kPrintOper = 7;
constexpr int kBillPrintAdminRight = 1249;
constexpr int kBillPrintAdminRight2 = 1073;
constexpr int kAddConsumption = 1164;

bool Printed(const reports::JobResult& r) { return r.outcome == reports::JobOutcome::Printed; }

// The IDs of the lines a recordset holds (the lines a new-lines print shows).
QVariantList LineIds(core::Recordset& rs) {
  QVariantList ids;
  if (rs.RecordCount() <= 0) return ids;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) ids << rs.Int(QStringLiteral("ID"));
  // The same recordset goes to the report afterwards, so the cursor returns to the first row.
  rs.MoveFirst();
  return ids;
}

// Marks lines of the front-desk bill printed: all of the bill, or the given ones.
bool MarkLinesPrinted(core::DbTool& db, const QString& lineTable, const QString& billCode, const QVariantList& ids,
                      bool onlyThese) {
  // A table name cannot be a bound parameter, so it is quoted into the text, while the bill code
  // and ids are bound.
  const QString table = core::DbTool::QuoteIdentifier(lineTable);
  if (!onlyThese)
    return db.Execute(QStringLiteral("Update %1 Set PrintFlag =1 Where BillCode=?").arg(table), {billCode});
  if (ids.isEmpty()) return true;
  // Commit is reached only after every update succeeded, so a failure halfway does not commit the
  // earlier marks.
  core::ScopedTransaction t(db);
  for (const QVariant& id : ids)
    if (!db.Execute(QStringLiteral("Update %1 Set PrintFlag =1 Where ID=? And BillCode=?").arg(table), {id, billCode}))
      return false;
  return t.Commit();
}

}  // namespace

QString BillTemplatePath(const QString& reportFolder, const QString& parentPath, const QString& rptFileName) {
  const QString folder =
      parentPath.trimmed().isEmpty() ? reportFolder : reports::GetRptFolder(reportFolder, parentPath);
  return reports::GetRptFileName(folder, rptFileName);
}

QString PrintFailureMessage(const QString& error) { return QStringLiteral("打印出错：") + error; }

QString MissingTemplateMessage(const QString& path) {
  return QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！");
}

// Reads the distinct printers first, then the lines of each one, so groups that share a printer
// become one job. Groups A and B on P1 and C on P2 give two jobs, and the result is 2 if both
// print. A failure on one printer does not stop the next.
int PrintKitchenTickets(core::DbTool& db, const QString& billCode, const QString& templatePath,
                        const core::RecordsetPtr& header, const QHash<QString, QString>& parms, QString* error) {
  // The group of a line is the group of its goods; the group names the printer.
  const QString from = QStringLiteral(
      " FROM (Hotel_XFMX AS X INNER JOIN Pub_CJB AS C ON X.CLCode = C.Code) INNER JOIN Pub_CJGroup AS G ON "
      "C.GroupID = G.ID ");
  // The inner joins drop lines whose goods code or group has no match, and the last condition
  // drops groups without a printer; such lines get no ticket.
  const core::RecordsetPtr printers = db.OpenRecordset(
      QStringLiteral("SELECT DISTINCT G.DftPrint") + from + QStringLiteral(" WHERE X.BillCode=? And G.DftPrint<>''"),
      {billCode});
  if (!printers) {
    if (error) *error = db.LastError();
    return 0;
  }
  QStringList names;
  for (printers->MoveFirst(); !printers->Eof(); printers->MoveNext())
    names << printers->Text(QStringLiteral("DftPrint"));
  int printed = 0;
  for (const QString& printer : names) {
    const core::RecordsetPtr lines = db.OpenRecordset(
        QStringLiteral("SELECT G.Name As GroupName, G.DftPrint, X.*") + from +
            QStringLiteral(" WHERE X.BillCode=? And G.DftPrint=? Order By X.ID"),
        {billCode, printer});
    if (!lines) {
      // Only the first error is kept, which relies on the caller passing in an empty string.
      if (error && error->isEmpty()) *error = db.LastError();
      continue;
    }
    reports::ReportJob job(templatePath);
    job.SetRecordsets(header ? header : lines, lines);
    job.SetParms(parms);
    job.SetPlainFill(true);
    job.SetPrinter(printer);
    const reports::JobResult r = job.Print();
    if (Printed(r)) ++printed;
    else if (error && error->isEmpty()) *error = r.error;
  }
  return printed;
}

BillPrintResult PrintBill(BillPrintJob& job, const PrintAsk& ask) {
  BillPrintResult out;
  const auto denied = [&job](int id, int oper) { return job.denied && job.denied(id, oper); };
  if (job.deniedMsg && job.deniedMsg(job.msgID, kPrintOper)) return out;
  // Lacking either right is enough to refuse. Only mode 0 is held back, preview included; design
  // and export of a printed bill go on.
  if (ask.mode == 0 && job.flagE > 0 && job.settings.printOne == 1 &&
      (denied(kBillPrintAdminRight, 1) || denied(kBillPrintAdminRight2, 1))) {
    out.refusal = QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!");
    return out;
  }
  if (job.templatePath.isEmpty() || !QFileInfo::exists(job.templatePath)) {
    out.refusal = MissingTemplateMessage(job.templatePath.isEmpty() ? job.shownPath : job.templatePath);
    return out;
  }
  if (!job.db) return out;
  core::DbTool& db = *job.db;
  const core::RecordsetPtr header = bills::mdlJxc::GetPrintSQL(job.data);
  const bool kitchenBill = job.consumption && job.msgID == kAddConsumption;
  QString printer;
  // This setting wins over tickets by group: with both set, no tickets are made and the whole bill
  // goes to the one printer.
  if (kitchenBill && job.settings.printAfter == 1) {
    // One kitchen printer for everything: the bill itself goes there.
    printer = job.settings.printerAfter;
  } else if (kitchenBill && job.settings.printByType == 1) {
    QString error;
    out.kitchenJobs = PrintKitchenTickets(db, job.data.room.BillCode, job.templatePath, header, job.parms, &error);
    if (!error.isEmpty()) {
      kBillPrintLog.Error(QStringLiteral("ProcPrintPreviewEx"), job.data.room.BillCode, error);
      // A ticket failure does not stop the bill's own job, and if that fails too, its message
      // replaces this one.
      out.failure = PrintFailureMessage(error);
    }
  }

  core::RecordsetPtr lines;
  QVariantList printedIds;
  if (ask.mode != 1) {
    // Saving comes before the query below, so that lines just entered are stored when it reads
    // them.
    if (ask.newOnly == 1 && job.saveNewLines && !job.saveNewLines()) return out;
    job.data.mergeSameCodes = ask.merge;
    job.data.onlyNewLines = ask.newOnly;
    if (job.sizeMatrixLines) {
      lines = job.sizeMatrixLines();
    } else {
      const bills::PrintQuery q = bills::mdlJxc::GetPrintPropSQL(job.data);
      if (!q.sql.isEmpty()) lines = db.OpenRecordset(q.sql, q.params);
    }
    // Ids are taken from the rows loaded for this print, so a line added meanwhile stays unmarked.
    // This must come before the fallback to the header, whose ID is not a line id.
    if (lines && job.consumption && ask.newOnly == 1) printedIds = LineIds(*lines);
    if (!lines) lines = header;
  }

  reports::ReportJob report(job.templatePath);
  report.SetRecordsets(header, lines);
  report.SetParms(job.parms);
  report.SetPlainFill(true);
  report.SetPrinter(printer);
  switch (ask.mode) {
    case 1:
      out.job = report.Design();
      break;
    case 2: {
      const QString file = job.askExportFile ? job.askExportFile() : QString();
      if (file.isEmpty()) return out;
      out.job = report.Export(file, false);
      break;
    }
    default:
      out.job = ask.direct == 1 ? report.Print() : report.Preview();
      break;
  }
  out.ran = true;
  if (out.job.outcome == reports::JobOutcome::Failed) {
    kBillPrintLog.Error(QStringLiteral("ProcPrintPreview"), job.templatePath, out.job.error);
    out.failure = PrintFailureMessage(out.job.error);
  }
  // The outcome decides, not the button: a preview that ends without printing changes no flags.
  if (ask.mode != 0 || !Printed(out.job)) return out;

  // Only a print that happened executes the bill or marks lines printed.
  if (!job.consumption && job.settings.printExec == 1 && job.flagE >= 0 && job.data.order) {
    const QString table = core::DbTool::QuoteIdentifier(job.data.headerTable);
    if (db.Execute(QStringLiteral("Update %1 Set FlagE =1 Where Code=?").arg(table), {job.data.order->Code}))
      out.markedExecuted = true;
    else
      kBillPrintLog.Error(QStringLiteral("ProcPrintPreview"), job.data.order->Code, db.LastError());
  }
  if (job.consumption && !job.data.lineTable.isEmpty()) {
    const QString billCode = job.data.room.BillCode;
    // Unless only new lines were asked for, the id list is ignored and every line of the bill is
    // marked.
    if (!MarkLinesPrinted(db, job.data.lineTable, billCode, printedIds, ask.newOnly == 1))
      kBillPrintLog.Error(QStringLiteral("ProcPrintPreview"), billCode, db.LastError());
  }
  return out;
}

}  // namespace billwindow
