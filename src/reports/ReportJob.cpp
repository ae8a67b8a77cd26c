/*
 * Takes one report from its template path and data to a printer, a workbook, a PDF file or the
 * template window. The setters only store, and each action builds a new PreviewDocument from what
 * is stored at that moment, so they have to be called first. Print, Export, ExportPdf and Fill run
 * openAndFill themselves and stop when it answers Failed. Preview and Design instead hand the
 * document to the current print target, which shows the window.
 */
#include "reports/ReportJob.h"

#include <QFileInfo>

#include "core/DbGlobals.h"
#include "fields/FieldKinds.h"
#include "params/ParamGlobals.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "reports/ReportLog.h"
#include "reports/printer/clsPrint.h"
#include "reports/templates/SheetPainter.h"
#include "reports/templates/XlsxOutput.h"

namespace reports {

namespace {

const ModuleLog kReportJobLog(QStringLiteral("mdlRpt"));

JobResult failed(const QString& error) {
  JobResult r;
  r.outcome = JobOutcome::Failed;
  r.error = error;
  return r;
}

}  // namespace

ReportJob::ReportJob(const QString& templatePath) : path_(templatePath) {}

void ReportJob::SetHeader(DataTable header) { header_ = std::move(header); }
void ReportJob::SetDetail(DataTable detail) { detail_ = std::move(detail); }

// A null recordset replaces the earlier table with a null one rather than keeping it.
void ReportJob::SetRecordsets(const core::RecordsetPtr& header, const core::RecordsetPtr& detail) {
  header_ = header ? DataTable::FromRecordset(*header) : DataTable();
  detail_ = detail ? DataTable::FromRecordset(*detail) : DataTable();
}

// Replaces the whole parameter set, the title and the grid. AddParm calls therefore belong after
// it, or their entries are lost.
void ReportJob::SetParms(const Parms& parms, const QString& title, std::shared_ptr<const grid::FlexGridModel> grid) {
  parms_ = parms;
  title_ = title;
  grid_ = std::move(grid);
}

// The caller must keep the grid alive as long as this job or a document made from it may use it. A
// modeless preview can outlast the calling function; the shared_ptr overload suits that case.
void ReportJob::SetParms(const Parms& parms, const QString& title, const grid::FlexGridModel* grid) {
  // Not owned: the aliasing pointer shares no ownership.
  SetParms(parms, title, std::shared_ptr<const grid::FlexGridModel>(std::shared_ptr<void>(), grid));
}

// Keys are copied as they stand, unlike in AddParm, so they must already be in lower case for
// templates to find them.
void ReportJob::SetParms(const QHash<QString, QString>& parms, const QString& title, const grid::FlexGridModel* grid) {
  Parms p;
  for (auto it = parms.constBegin(); it != parms.constEnd(); ++it) p.insert(it.key(), it.value());
  SetParms(p, title, grid);
}

void ReportJob::AddParm(const QString& key, const QVariant& value) { parms_.insert(key.toLower(), value); }
void ReportJob::SetPicture(const QImage& picture) { picture_ = picture; }
void ReportJob::SetDataSource(const QString& text) { dataSource_ = text; }

void ReportJob::SetSources(core::DbTool* system, core::DbTool* account) {
  system_ = system;
  account_ = account;
}

void ReportJob::SetPlainFill(bool on) { plainFill_ = on; }

// Every action gets its document here, so a new setting has to be passed on in this one place to
// reach them all.
std::shared_ptr<PreviewDocument> ReportJob::makeDocument(int viewType) {
  auto doc = std::make_shared<PreviewDocument>();
  doc->Init(viewType, path_, dataSource_, header_, detail_);
  doc->SetParms(parms_, title_, grid_);
  if (!picture_.isNull()) doc->SetPrintPicture(picture_);
  // Each source falls back to the program's global database on its own, so a caller may override
  // just one. The job does not own either pointer.
  doc->SetSources({system_ ? system_ : core::gDbSys.get(), account_ ? account_ : core::gDbAdo.get()});
  fill::ImageOptions images;
  images.serverMode = params::gImgSaveMode == 1;
  images.webAddress = [](const QString& path) { return fields::GetHttpUrl(path); };
  images.load = fill::LoadImageSource;
  doc->SetImageOptions(images);
  doc->SetPlainFill(plainFill_);
  return doc;
}

std::shared_ptr<PreviewDocument> ReportJob::Document() { return makeDocument(PreviewDocument::kPreview); }

// Success is reported as ClosedUnprinted, a neutral outcome: Export and ExportPdf overwrite it
// with Exported, and Print returns the target's own result instead.
JobResult ReportJob::openAndFill(PreviewDocument& doc) {
  const PreviewDocument::OpenResult open = doc.OpenRptFile(path_);
  switch (open.status) {
    case PreviewDocument::OpenResult::NoFile:
      return failed(QStringLiteral("没有指定报表文件"));
    // This is the only failure shown to the user here; the others just travel back in the result.
    case PreviewDocument::OpenResult::Missing:
      platform::MsgBox(open.message, platform::Buttons::Ok, platform::Icon::Information);
      return failed(open.message);
    case PreviewDocument::OpenResult::Failed:
      return failed(open.error);
    case PreviewDocument::OpenResult::Opened:
      break;
  }
  const PreviewDocument::FillResult filled = doc.Fill();
  // Warnings come before the check of ok, so they are shown even when the fill fails.
  for (const QString& w : filled.warnings) platform::Warn(w);
  if (!filled.ok) return failed(QStringLiteral("报表填充失败"));
  JobResult r;
  r.outcome = JobOutcome::ClosedUnprinted;
  r.pages = doc.Pages() ? doc.Pages()->PageCount() : 0;
  return r;
}

// The error text is written only on failure; after a success it still holds whatever the caller
// had in it.
std::shared_ptr<const Report> ReportJob::Fill(QString* error) {
  auto doc = makeDocument(PreviewDocument::kPreview);
  const JobResult r = openAndFill(*doc);
  if (r.outcome == JobOutcome::Failed) {
    if (error) *error = r.error;
    return nullptr;
  }
  return doc->Filled();
}

JobResult ReportJob::Print() {
  auto doc = makeDocument(PreviewDocument::kPreview);
  doc->SetDirectToPrint(1);
  JobResult r = openAndFill(*doc);
  if (r.outcome == JobOutcome::Failed) return r;
  // The target is looked up after the fill, so a template that cannot be opened or filled is
  // reported ahead of a missing print service.
  PrintTarget* target = CurrentPrintTarget();
  if (!target) {
    kReportJobLog.Error(QStringLiteral("Print"), path_, QStringLiteral("没有安装打印服务"));
    return failed(QStringLiteral("没有安装打印服务"));
  }
  PrintRequest request;
  request.report = doc->Filled();
  request.pages = doc->Pages();
  // An empty printer_ is allowed, because ChoosePrinter settles the name. Only an empty answer
  // from it ends the job.
  request.printer = ChoosePrinter(printer_);
  request.copies = copies_;
  request.documentName = QFileInfo(path_).completeBaseName();
  if (request.printer.isEmpty()) return failed(QStringLiteral("没有可用的打印机"));
  return target->Print(request);
}

JobResult ReportJob::Export(const QString& xlsxPath, bool askToOpen) {
  auto doc = makeDocument(PreviewDocument::kPreview);
  doc->SetExportExcel(1, xlsxPath);
  JobResult r = openAndFill(*doc);
  if (r.outcome == JobOutcome::Failed) return r;
  QString error;
  if (!WriteXlsx(*doc->Filled(), *doc->Pages(), xlsxPath, &error)) {
    kReportJobLog.Error(QStringLiteral("Export"), xlsxPath, error);
    return failed(error);
  }
  r.outcome = JobOutcome::Exported;
  r.file = xlsxPath;
  // The workbook is already written and the result complete, so the user's answer does not change
  // what is returned. With askToOpen false the question is never put.
  if (askToOpen &&
      platform::MsgBox(QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"), platform::Buttons::YesNo,
                       platform::Icon::Question) == platform::Yes)
    platform::ShellService::instance().openPath(xlsxPath);
  return r;
}

// Runs like Export, but without the document's export setting and without the question afterwards.
JobResult ReportJob::ExportPdf(const QString& pdfPath) {
  auto doc = makeDocument(PreviewDocument::kPreview);
  JobResult r = openAndFill(*doc);
  if (r.outcome == JobOutcome::Failed) return r;
  QString error;
  if (!WritePdf(*doc->Filled(), *doc->Pages(), pdfPath, &error)) {
    kReportJobLog.Error(QStringLiteral("ExportPdf"), pdfPath, error);
    return failed(error);
  }
  r.outcome = JobOutcome::Exported;
  r.file = pdfPath;
  return r;
}

JobResult ReportJob::show(int viewType, bool modal, std::function<void(const JobResult&)> done) {
  PrintTarget* target = CurrentPrintTarget();
  if (!target) {
    kReportJobLog.Error(QStringLiteral("Preview"), path_, QStringLiteral("没有安装报表窗口"));
    JobResult r = failed(QStringLiteral("没有安装报表窗口"));
    // The callback also runs when no window can be shown, so a modeless caller waiting for it
    // still gets an answer.
    if (done) done(r);
    return r;
  }
  ShowRequest request;
  // The document goes out neither opened nor filled by this job; viewType is all that separates
  // Preview from Design.
  request.document = makeDocument(viewType);
  request.modal = modal;
  request.done = std::move(done);
  return target->Show(request);
}

JobResult ReportJob::Preview(bool modal, std::function<void(const JobResult&)> done) {
  return show(PreviewDocument::kPreview, modal, std::move(done));
}

JobResult ReportJob::Design(bool modal, std::function<void(const JobResult&)> done) {
  return show(PreviewDocument::kDesign, modal, std::move(done));
}

}  // namespace reports
