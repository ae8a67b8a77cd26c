#pragma once
// What the template window frmPreview works on, apart from the window: the
// set-up its callers hand over (template path, header and detail rows,
// parameters, title, grid, direct print, export), the open template, the
// template as last saved into memory, and the filled report of the last
// preview fill. Every fill starts again from the template, so filling twice
// (back from the design tab, or the print-preview button) gives the same
// report.

#include <memory>

#include <QImage>
#include <QString>

#include "reports/templates/Pages.h"
#include "reports/templates/Report.h"
#include "reports/templates/TemplateFill.h"

namespace reports {

class PreviewDocument {
 public:
  enum ViewType { kPreview = 0, kDesign = 1 };

  // ---- set-up, as the callers hand it over
  // Stores the arguments and clears the changed and loaded flags, picture
  // mode, direct print and export; parameters, title and grid stay.
  // A null header (no fields) stands for "no header recordset".
  void Init(int priViewType, const QString& fileName, const QString& dbSource, DataTable header, DataTable detail);
  void SetDirectToPrint(int value) { directToPrint_ = value; }
  void SetExportExcel(int value, const QString& file) {
    exportExcel_ = value;
    excelFile_ = file;
  }
  void SetPrintPicture(const QImage& picture) {
    picture_ = picture;
    pictureMode_ = true;
  }
  // Sets the parameter of that key in lower case, replacing an earlier one.
  void AddParm(const QString& key, const QVariant& value) { parms_.insert(key.toLower(), value); }
  // A shared grid lives as long as the document needs it (a preview left
  // open while its caller moves on); a plain pointer stays the caller's.
  void SetParms(const Parms& parms, const QString& title, std::shared_ptr<const grid::FlexGridModel> grid);
  void SetParms(const Parms& parms, const QString& title, const grid::FlexGridModel* grid);
  void SetFileName(const QString& fileName) { fileName_ = fileName; }
  void SetSources(const fill::SubTableSource& source) { subTables_ = source; }
  void SetImageOptions(const fill::ImageOptions& options) { images_ = options; }
  void SetNow(const QDateTime& now) { now_ = now; }
  // Direct bill printing fills without blank records, sub-tables, image cells or grid copy.
  void SetPlainFill(bool on) { plainFill_ = on; }

  int PriViewType() const { return priViewType_; }
  const QString& FileName() const { return fileName_; }
  const QString& DbSource() const { return dbSource_; }
  int DirectToPrint() const { return directToPrint_; }
  int ExportExcel() const { return exportExcel_; }
  const QString& ExcelFile() const { return excelFile_; }
  bool PictureMode() const { return pictureMode_; }
  const Parms& Parameters() const { return parms_; }
  const QString& Title() const { return title_; }
  const DataTable& HeaderRows() const { return header_; }
  const DataTable& DetailRows() const { return detail_; }

  // ---- the template
  struct OpenResult {
    enum Status { NoFile, Missing, Failed, Opened } status = NoFile;
    QString message;  // for the user (a missing file)
    QString error;    // logged
  };
  // Opens a ".tab" template (".xls" workbooks and other files are not read).
  // A template of an older format version is saved back in the current one.
  OpenResult OpenRptFile(const QString& fileName);
  bool IsOpen() const { return open_; }
  Sheet& Template() { return sheet_; }
  const Sheet& Template() const { return sheet_; }
  // Header-and-detail template (user number of (1,1) is 1).
  bool MainSub() const { return sheet_.UserNumber(1, 1) == 1; }
  void SetMainSub(bool on) { sheet_.SetUserNumber(CellRange::Single(1, 1), on ? 1 : 0); }

  // The template as last opened or saved, kept in memory.
  const QByteArray& Buffer() const { return buffer_; }
  bool ReloadFromBuffer();  // false (sheet unchanged) when nothing is kept
  bool Save(QString* error = nullptr);                        // to the file and into memory
  bool SaveAs(const QString& path, QString* error = nullptr);  // only to that file
  bool Changed() const { return rptChanged_; }
  void SetChanged(bool on) { rptChanged_ = on; }
  int Loaded() const { return rptLoaded_; }
  void SetLoaded(int value) { rptLoaded_ = value; }

  // ---- the preview fill
  struct FillResult {
    bool ok = false;
    QStringList warnings;  // for the user (missing sub-table fields)
    QStringList errors;    // logged
  };
  FillResult Fill();
  std::shared_ptr<const Report> Filled() const { return report_; }
  const Pagination* Pages() const { return pages_.get(); }

 private:
  int priViewType_ = kPreview;
  QString fileName_;
  QString dbSource_;
  DataTable header_, detail_;
  int directToPrint_ = 0;
  int exportExcel_ = 0;
  QString excelFile_;
  bool pictureMode_ = false;
  QImage picture_;
  Parms parms_;
  QString title_;
  std::shared_ptr<const grid::FlexGridModel> grid_;
  fill::SubTableSource subTables_;
  fill::ImageOptions images_;
  QDateTime now_;
  bool plainFill_ = false;

  bool open_ = false;
  Sheet sheet_;
  QByteArray buffer_;
  bool rptChanged_ = false;
  int rptLoaded_ = 0;
  std::shared_ptr<Report> report_;
  std::unique_ptr<Pagination> pages_;
};

}  // namespace reports
