#pragma once
// The one way the system prints, previews, exports and designs a report
// template. A caller opens a template by its path, hands over the rows, the
// parameters and (for grid copies) its grid, and asks for one action; the
// job answers how it ended.
//
//   reports::ReportJob job(templatePath);
//   job.SetRecordsets(headerRs, linesRs);          // the template's (1,1) decides
//   job.SetParms(parms);                           // "l_corpname", "billman", ...
//   job.SetPrinter(printerOfTheGoodsGroup);        // empty: the program's printer
//   const reports::JobResult r = job.Print();      // Printed or Failed
//
// Preview and Design show the template window frmPreview (modal by default;
// modeless with a callback); a preview that is closed without printing
// answers ClosedUnprinted. Export writes an Excel workbook (.xlsx).

#include <functional>
#include <memory>

#include <QImage>
#include <QString>

#include "core/db/DbTool.h"
#include "reports/templates/PreviewDocument.h"
#include "reports/templates/PrintTarget.h"

namespace reports {

class ReportJob {
 public:
  explicit ReportJob(const QString& templatePath = {});

  // ---- what to fill the template with
  void SetHeader(DataTable header);  // one row; a null table: none
  void SetDetail(DataTable detail);
  void SetRecordsets(const core::RecordsetPtr& header, const core::RecordsetPtr& detail);
  // Templates find lower-case keys only ("billman", never "BillMan").
  void SetParms(const Parms& parms, const QString& title = {}, const grid::FlexGridModel* grid = nullptr);
  // The grid shared with the template window, which keeps it while it is open.
  void SetParms(const Parms& parms, const QString& title, std::shared_ptr<const grid::FlexGridModel> grid);
  void SetParms(const QHash<QString, QString>& parms, const QString& title = {},
                const grid::FlexGridModel* grid = nullptr);
  // Stored under the key in lower case.
  void AddParm(const QString& key, const QVariant& value);
  // The sheet shows only this picture (the report browser's chart).
  void SetPicture(const QImage& picture);
  // The data-source text of the account set, kept with the template window.
  void SetDataSource(const QString& text);
  // Record types and their sub-table rows (defaults: the program's system
  // database and account set).
  void SetSources(core::DbTool* system, core::DbTool* account);
  // Bill printing straight onto a template: no blank records, sub-tables,
  // image cells or grid copy.
  void SetPlainFill(bool on);

  // ---- where it goes
  // Empty: the program's current printer (gPrint), else the system's default.
  void SetPrinter(const QString& printer) { printer_ = printer; }
  void SetCopies(int copies) { copies_ = std::max(1, copies); }

  // ---- actions
  JobResult Print();
  // Asks whether to open the written file ("已成功导出...") unless told not to.
  JobResult Export(const QString& xlsxPath, bool askToOpen = true);
  JobResult ExportPdf(const QString& pdfPath);
  JobResult Preview(bool modal = true, std::function<void(const JobResult&)> done = {});
  JobResult Design(bool modal = true, std::function<void(const JobResult&)> done = {});

  // The template window's document, set up as the job was told (windows
  // that configure the template window themselves, tests).
  std::shared_ptr<PreviewDocument> Document();
  // Opens and fills without printing (tests, benchmarks). Null on failure;
  // the reason goes into `error`.
  std::shared_ptr<const Report> Fill(QString* error = nullptr);

 private:
  std::shared_ptr<PreviewDocument> makeDocument(int viewType);
  JobResult openAndFill(PreviewDocument& doc);
  JobResult show(int viewType, bool modal, std::function<void(const JobResult&)> done);

  QString path_;
  DataTable header_, detail_;
  Parms parms_;
  QString title_;
  std::shared_ptr<const grid::FlexGridModel> grid_;
  QImage picture_;
  QString dataSource_;
  core::DbTool* system_ = nullptr;
  core::DbTool* account_ = nullptr;
  bool plainFill_ = false;
  QString printer_;
  int copies_ = 1;
};

}  // namespace reports
