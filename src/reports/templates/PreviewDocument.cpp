/*
 * Holds an opened report template with its data and turns them into a computed, paginated report.
 * OpenRptFile loads the template, Init and SetParms supply the data and parameters, and Fill
 * builds report_ and pages_ from a copy of the template. buffer_ keeps the template as last opened
 * or saved, which ReloadFromBuffer uses to drop later edits. Fill does nothing until a template
 * has been opened.
 */
#include "reports/templates/PreviewDocument.h"

#include <QFileInfo>

#include "platform/Clock.h"
#include "reports/ReportLog.h"
#include "reports/templates/TabFormat.h"

namespace reports {

namespace {

const ModuleLog kLog(QStringLiteral("frmPreview."));

}  // namespace

// Resets the picture, print and export state but leaves the opened template and its buffer in
// place.
void PreviewDocument::Init(int priViewType, const QString& fileName, const QString& dbSource, DataTable header,
                           DataTable detail) {
  priViewType_ = priViewType;
  fileName_ = fileName;
  dbSource_ = dbSource;
  header_ = std::move(header);
  detail_ = std::move(detail);
  rptChanged_ = false;
  rptLoaded_ = 0;
  pictureMode_ = false;
  picture_ = QImage();
  directToPrint_ = 0;
  exportExcel_ = 0;
}

void PreviewDocument::SetParms(const Parms& parms, const QString& title,
                               std::shared_ptr<const grid::FlexGridModel> grid) {
  parms_ = parms;
  title_ = title;
  grid_ = std::move(grid);
}

// The caller must keep the grid alive as long as this document may call Fill, which reads it for
// grid copies.
void PreviewDocument::SetParms(const Parms& parms, const QString& title, const grid::FlexGridModel* grid) {
  // Not owned: the aliasing pointer shares no ownership.
  SetParms(parms, title, std::shared_ptr<const grid::FlexGridModel>(std::shared_ptr<void>(), grid));
}

PreviewDocument::OpenResult PreviewDocument::OpenRptFile(const QString& fileName) {
  OpenResult r;
  if (fileName.isEmpty()) return r;
  if (!QFileInfo::exists(fileName)) {
    r.status = OpenResult::Missing;
    r.message = QStringLiteral("报表文件") + fileName + QStringLiteral("不存在!\n") +
                QStringLiteral("请拷贝相应的文件拷贝到报表格式目录下");
    return r;
  }
  // The log gets the detail as well, while the caller's error holds only the general message.
  auto fail = [&](const QString& detail) {
    r.status = OpenResult::Failed;
    r.error = QStringLiteral("打开报表文件出错!");
    kLog.Error(QStringLiteral("OpenRptFile"), fileName, r.error + detail);
    return r;
  };
  const QString suffix = QFileInfo(fileName).suffix().toUpper();
  if (suffix == QLatin1String("XLS")) return fail(QStringLiteral("(不读取Excel格式的报表)"));
  if (suffix != QLatin1String("TAB")) return fail(QString());
  // Loads into a local sheet, so a failed read leaves the current template untouched.
  Sheet loaded;
  const tabformat::ReadResult read = tabformat::LoadFile(fileName, loaded);
  if (!read.ok) return fail(read.error);
  sheet_ = std::move(loaded);
  fileName_ = fileName;
  open_ = true;
  // A template of an older format is brought up to the current one at once.
  if (read.version < tabformat::kVersion) {
    QString error;
    // A failed rewrite is only logged; the template is already loaded and still opens.
    if (!tabformat::SaveFile(fileName_, sheet_, &error)) kLog.Error(QStringLiteral("OpenRptFile"), fileName_, error);
  }
  buffer_ = tabformat::Write(sheet_);
  sheet_.SetModified(false);
  r.status = OpenResult::Opened;
  return r;
}

bool PreviewDocument::ReloadFromBuffer() {
  if (buffer_.isEmpty()) return false;
  Sheet loaded;
  if (!tabformat::Read(buffer_, loaded).ok) return false;
  sheet_ = std::move(loaded);
  return true;
}

// Refreshes the buffer after a successful write, so a later reload returns to the saved state. On
// failure the buffer and change flags stay as they were.
bool PreviewDocument::Save(QString* error) {
  if (QFileInfo(fileName_).suffix().compare(QLatin1String("tab"), Qt::CaseInsensitive) != 0) {
    if (error) *error = QStringLiteral("只能保存为报表文件(*.tab)");
    return false;
  }
  if (!tabformat::SaveFile(fileName_, sheet_, error)) return false;
  buffer_ = tabformat::Write(sheet_);
  sheet_.SetModified(false);
  rptChanged_ = false;
  return true;
}

// Writes a copy only: the file name, buffer and change flags still belong to the original.
bool PreviewDocument::SaveAs(const QString& path, QString* error) { return tabformat::SaveFile(path, sheet_, error); }

PreviewDocument::FillResult PreviewDocument::Fill() {
  FillResult result;
  if (!open_) return result;
  // A valid now_ replaces the clock, and the one value serves the whole report.
  const QDateTime now = now_.isValid() ? now_ : platform::Now();
  // Filling changes the sheet, so it works on a copy and the template can be filled again.
  Sheet work = sheet_;
  if (pictureMode_) {
    fill::PrintPicture(work, picture_);
    report_ = std::make_shared<Report>(std::move(work), DataTable(), DataTable(), now);
    pages_ = std::make_unique<Pagination>(*report_, report_->Layout().Page());
    result.ok = true;
    return result;
  }
  DataTable header, detail;
  switch (fill::DataKindOf(work)) {
    case fill::DataKind::GridCopy:
      if (!plainFill_) fill::BuildGridRptData(work, grid_.get(), title_, parms_);
      break;
    case fill::DataKind::Unbound:
      break;
    case fill::DataKind::Bound:
      header = header_;
      detail = detail_;
      if (plainFill_) {
        if (!(work.UserNumber(1, 1) == 1 && !header.IsNull())) header = DataTable();
      } else {
        fill::BindRecordsets(work, header, detail);
      }
      break;
  }
  // All steps that change work must come before it is moved into the Report below.
  mdlRpt::CalcRptUserValue(work, parms_);
  if (!plainFill_) {
    const fill::SubTableResult sub = fill::BuildSubRptList(work, header_, subTables_);
    result.warnings = sub.warnings;
    result.errors = sub.errors;
  }
  report_ = std::make_shared<Report>(std::move(work), std::move(header), std::move(detail), now);
  if (!plainFill_) {
    const QStringList missing = fill::LoadCellImages(*report_, images_);
    // An unreadable image adds an error but does not stop the fill; ok still becomes true.
    for (const QString& m : missing) result.errors << QStringLiteral("图片[") + m + QStringLiteral("]无法读取");
  }
  // Pagination reads row heights and merges in its constructor, so it comes after the report is
  // complete.
  pages_ = std::make_unique<Pagination>(*report_, report_->Layout().Page());
  result.ok = true;
  return result;
}

}  // namespace reports
