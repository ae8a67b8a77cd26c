#pragma once
// Printing a bill of the bill window through its report template: the
// rights and the print-once rule, the template check, the header and line
// data, the preview / print / design / export hand-over, and what a print
// marks afterwards (an ordinary bill executed when printing executes, the
// front-desk lines printed) — marked only when the print really happened.
// Front-desk bills of added consumption also print kitchen tickets, one job
// per goods-group printer, each job naming its printer.

#include <functional>

#include <QString>
#include <QStringList>

#include "bills/mdlJxcPrint.h"
#include "core/db/DbTool.h"
#include "reports/templates/PrintTarget.h"

namespace goods {
class LineGrid;
}

namespace billwindow {

// Mode 0 preview or print, 1 design the template, 2 export to a workbook;
// direct: print without preview; merge: equal goods codes as one line;
// newOnly: the front-desk lines not printed yet (saved first).
struct PrintAsk {
  int mode = 0;
  int direct = 0;
  int merge = 0;
  int newOnly = 0;
};

struct PrintSettings {
  int printOne = 0;      // a printed bill prints again only for administrators
  int printExec = 0;     // printing executes an ordinary bill
  int printByType = 0;   // kitchen tickets by goods group
  int printAfter = 0;    // one printer for the kitchen (below)
  QString printerAfter;  // that printer
};

struct BillPrintJob {
  core::DbTool* db = nullptr;   // the account set
  int msgID = 0;                // rights id of the window (the front-desk operation)
  bool consumption = false;
  QString templatePath;         // empty or missing: refused
  QString shownPath;            // named in the refusal when templatePath is empty
  bills::PrintRequest data;     // what the print queries need (order, room, tables ...)
  int flagE = 0;                // the bill's executed flag (ordinary bills)
  PrintSettings settings;
  // Rights: denied(permID, oper) true when NOT allowed; deniedMsg shows its
  // own refusal.
  std::function<bool(int, int)> denied;
  std::function<bool(int, int)> deniedMsg;
  // Saves the front-desk lines before a new-lines print (false: no print).
  std::function<bool()> saveNewLines;
  // The workbook to export to (empty: cancelled).
  std::function<QString()> askExportFile;
  // The lines of a size-matrix print (null: the ordinary lines).
  std::function<core::RecordsetPtr()> sizeMatrixLines;
  // The report parameters ("l_", "v_", "c_" ...).
  QHash<QString, QString> parms;
};

struct BillPrintResult {
  bool ran = false;        // the template window or the printer was reached
  QString refusal;         // shown to the user (empty: none, or shown already)
  QString failure;         // the print or a kitchen ticket failed: shown as an error
  reports::JobResult job;  // the bill's own job
  int kitchenJobs = 0;
  bool markedExecuted = false;
};

BillPrintResult PrintBill(BillPrintJob& job, const PrintAsk& ask);

// Kitchen tickets of a front-desk bill: the lines of each goods group that
// names a printer, one job per printer on that printer. Returns the jobs
// printed; `error` gets the first failure.
int PrintKitchenTickets(core::DbTool& db, const QString& billCode, const QString& templatePath,
                        const core::RecordsetPtr& header, const QHash<QString, QString>& parms,
                        QString* error = nullptr);

// The template of a bill type: report folder, the type's folder and the
// base name of the template with ".tab".
QString BillTemplatePath(const QString& reportFolder, const QString& parentPath, const QString& rptFileName);

// The message of a missing template.
QString MissingTemplateMessage(const QString& path);
// The error shown when a print (or a kitchen ticket) failed.
QString PrintFailureMessage(const QString& error);

}  // namespace billwindow
