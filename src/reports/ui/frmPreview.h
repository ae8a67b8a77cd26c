#pragma once
// The template window: previews a filled template, prints it, exports it,
// and designs the template. It works on a PreviewDocument that a report job
// (or a caller of its own) set up; the two tabs "&1.预览|&2.设计" switch
// between the filled pages and the template's cells.

#include <memory>

#include <QDialog>

#include "reports/templates/PreviewDocument.h"
#include "reports/templates/PrintTarget.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace reports::ui {

class PageView;
class SheetDesigner;

class frmPreview : public QDialog {
  Q_OBJECT

 public:
  explicit frmPreview(std::shared_ptr<PreviewDocument> document, QWidget* parent = nullptr);
  ~frmPreview() override;

  // The loading sequence: open the template, fill and show it (or show it
  // for design), then print at once or export when the set-up asks.
  void Load();
  // Printed once the window printed, else ClosedUnprinted.
  JobResult Outcome() const;
  // False when loading already did all there was to do (printed at once,
  // or exported and the file opened): the window is not to be shown.
  bool ShouldShow() const;

  PreviewDocument& Document() { return *doc_; }
  PageView* Pages() const { return pageView_; }
  SheetDesigner* Designer() const { return designer_; }
  QTabBar* Tabs() const { return tabRpt_; }
  // A button or menu entry of the toolbars by its key (tests, language captions).
  QAction* Action(const QString& key) const;
  QMenu* ContextMenu() const { return popup_; }

  // The tab strip's switch from one tab to the other.
  void SwitchTab(int oldTab, int newTab);
  // Fills and presents (preview) or shows the template for editing (design).
  void PrintPreviewEx(bool previewMode, int openType);

 signals:
  void closedWith(const reports::JobResult& result);

 protected:
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void finish();
  void buildToolbars();
  void buildPopup();
  void OpenRptFile(const QString& fileName, int openType);
  void AdjustRptChange(int openType);
  void CurrentCellChange();
  void ButtonClick(const QString& key);
  void BorderMenuClick(const QString& button, int kind);
  void RptExClick(const QString& key);
  void ExMenuClick(const QString& key);
  void PopupClick(const QString& key);
  void MainSubClick();
  void FontNameClick();
  void FontSizeClick();
  void Timer1Timer();

  bool printReport(bool withDialog);
  bool ensureFilled();
  void refreshDesign();
  void notAvailable(const QString& caption);
  void inputSetting(int setting);
  void editStyle(int page);
  void insertPicture(bool intoCell);
  void chartWizard();
  void PreviewClick(const QString& key);
  QString askOutputFile(const QString& title, const QString& filter, const QString& suffix);

  std::shared_ptr<PreviewDocument> doc_;
  QTabBar* tabRpt_;
  QToolBar* tbToolBar_;
  QToolBar* tbRptEx_;
  QToolBar* tbToolBarEx_;
  QToolBar* tbPreview_;  // the preview tab's print and exports
  QStackedWidget* stack_;
  PageView* pageView_;
  SheetDesigner* designer_;
  QComboBox* cmbFontName_;
  QComboBox* cmbFontSize_;
  QComboBox* cmbLineStyle_;
  QCheckBox* chkMainSub_;
  QMenu* popup_;
  QTimer* timer1_;
  QString printer_;
  QRgb lineColor_ = 0xff000000;
  bool printed_ = false;
  bool closed_ = false;
  bool closePending_ = false;
  int currentTab_ = 0;
};

}  // namespace reports::ui
