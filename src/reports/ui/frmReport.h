#pragma once
// The report browser: the report tree, the date condition of the chosen
// report, the result grid, and the print hand-off to the template window.
// One window object serves the ordinary openers; the reminder openers set it
// to reminder mode.

#include <array>
#include <map>
#include <memory>
#include <optional>

#include <QWidget>

#include "core/db/DbTool.h"
#include "reports/ReportBrowser.h"
#include "reports/ReportFrames.h"
#include "reports/ReportMenus.h"
#include "reports/ReportOptions.h"
#include "reports/ReportView.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace grid {
class FlexGrid;
class FlexGridModel;
}
namespace dictionaries::ui {
class IndexTreeView;
}
namespace fields {
class ControlItem;
class ControlItems;
}  // namespace fields

namespace reports {

class frmReport : public QWidget {
  Q_OBJECT

 public:
  explicit frmReport(ReportDatabases dbs, QWidget* parent = nullptr);
  // On the program's system database and open account set.
  explicit frmReport(QWidget* parent = nullptr);

  const ReportDatabases& Databases() const { return dbs_; }

  // Set-up before showing; the window applies it when it loads.
  void Init(int anlyType, const QString& tableName, const QString& rptIndex, bool showNav);
  void SetRemindFlag() { remindFlag_ = 1; }
  void SetClickSql() { clickSql_ = 1; }
  void SetParm(int showDebug) { showDebug_ = showDebug; }
  void SetCaption(const QString& caption) { caption_ = caption; }

  // Loads the tree and the starting report (first show; tests call it).
  void LoadWindow();
  bool IsLoaded() const { return loaded_; }

  // Runs the current report; false (told to the user) when it does not run.
  bool RunReport();
  // Sets the dates from a date preset (its drop-down key) and runs the report.
  bool ApplyDatePreset(const QString& key);
  // The result through the report's template: previewed (0) or the
  // template opened in the designer (1); the chart tab prints its chart.
  void ProcPrintPreview(int kind);
  // The chart printed through the report's template.
  void ProcPrintChart();
  // Opens the bill of a result row read-only; false when the row names none.
  bool SeeOrder(int row);

  // The items of the result grid's (0) or the report tree's (1) pop-up menu.
  QList<ReportMenuItem> PopupItems(int kind) const;
  // Runs a command of the pop-up menus.
  void ExecuteCommand(int id);
  bool ShowsHiddenReports() const { return showHideRpt_ == 1; }

  // The drop-down items of the top buttons by key (any case): "rptdesign"
  // (the template in the designer), "dftrpt" (the report's templates),
  // "settipdays" (the reminder days), "setbc" (the business-day start), and
  // "set", the settings button itself (the templates of every report).
  void ButtonMenuClick(const QString& key);
  // The SQL box, shown to a window opened with the debug flag.
  QPlainTextEdit* SqlBox() const { return txtSql_; }

  // A page button of a paged result ("First", "Pre", "Next", "Last").
  void PageButton(const QString& key);
  QLabel* PageInfo() const { return lblPageInfo_; }
  QLineEdit* PageSizeBox() const { return txtPageSize_; }
  QWidget* PageBar() const { return pageBar_; }
  // The result tabs: 0 the chart, 1 the list.
  QTabWidget* ResultTabs() const { return tabRpt_; }
  // The slices of the chart as drawn (label, value).
  QList<PieSlice> ChartSlices() const { return chartSlices_; }
  // The template list and the file the report prints with.
  QComboBox* TemplateBox() const { return cmbFile_; }
  QString TemplateFile() const { return rptFileName_; }

  int AnlyType() const { return anlyType_; }
  // The report tree: node key the report's ID and "K", tag its level.
  dictionaries::ui::IndexTreeView* Tree() const { return tree_; }
  // The report a click on its node chooses.
  void ClickNode(const QString& key);
  // The result grid on the report's layout (captions, widths, hidden
  // columns of its grid type), with its subtotal and total rows.
  grid::FlexGrid* ResultGrid() const { return grid_; }
  QCheckBox* ShowRemindBox() const { return chkShowRemind_; }
  // The pickers, year box and period list of the visible condition frame
  // (those of the range frame when the report has none).
  QDateTimeEdit* StartPicker() const { return frames_[frameIndex()].start; }
  QDateTimeEdit* EndPicker() const { return frames_[frameIndex()].end; }
  QSpinBox* YearBox() const { return frames_[frameIndex()].year; }
  QComboBox* PeriodBox() const { return frames_[frameIndex()].period; }
  // The condition frame of a condition kind (0 to 6).
  QWidget* FrameOf(int kind) const { return frames_.at(size_t(kind)).frame; }
  // The condition controls of the report's grid layout, and 模糊查询.
  fields::ControlItems* ConditionControls() const { return ctrlItems_; }
  QCheckBox* SqlLikeBox() const { return chkSqlLike_; }
  // The option boxes of frameShow and the values the running of a report reads.
  QCheckBox* OptionBox(ReportOption option) const { return optionBoxes_.at(option); }
  int Option(ReportOption option) const { return options_.at(option); }
  // The frame's values as a run reads them.
  ConditionFrame CurrentFrame() const;

 protected:
  void setVisible(bool visible) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  struct FrameWidgets {
    QWidget* frame = nullptr;
    QDateTimeEdit* start = nullptr;
    QDateTimeEdit* end = nullptr;
    QSpinBox* year = nullptr;
    QComboBox* period = nullptr;
  };
  QWidget* buildFrame(int kind);
  size_t frameIndex() const;
  void setDefaultConditions();
  void showFrame();
  void buildConditionControls();
  void conditionGotFocus(fields::ControlItem* item);
  void chooseReport(int id, bool run);
  void fillGrid();
  void loadTree();
  void loadTemplates();
  void showPage();
  void drawChart();
  void showPopupMenu(int kind, const QPoint& globalAt);
  void optionClicked(ReportOption option, bool on);
  void applyColumnOptions();
  void applyAnalysisColumns();
  void ReClacAmountExec();
  QString groupFolderText() const;
  QString templatePath() const;
  bool templateExists(const QString& path) const;
  void openTemplateTypes(const QString& key);
  void setBusinessDay();
  void setTipDays();
  void storeSql();
  void restorePanes();
  void savePanes();
  bool eventFilter(QObject* watched, QEvent* event) override;

  ReportDatabases dbs_;
  int anlyType_ = -1;
  QString tableName_ = QStringLiteral("AnlyList");
  QString rptIndex_;
  bool showNav_ = true;
  int showDebug_ = 0;
  int remindFlag_ = 0;
  int clickSql_ = 0;
  int showHideRpt_ = 0;
  int usePaging_ = 0;
  int curPage_ = 1;
  int pageCount_ = 0;
  int pageSize_ = 600;
  QString rptFileName_;
  QList<PieSlice> chartSlices_;
  QString caption_ = QStringLiteral("报表统计");
  bool loaded_ = false;
  bool placed_ = false;  // the kept place was taken before the first showing

  std::optional<AnlyDefinition> def_;
  core::RecordsetPtr result_;
  QVariantHash anlyParms_;
  QList<ReportRun::Column> anlyColumns_;  // the shape the last analysis gave its columns

  dictionaries::ui::IndexTreeView* tree_ = nullptr;
  QCheckBox* chkShowRemind_ = nullptr;
  QLabel* lblReport_ = nullptr;
  QComboBox* cmbPreset_ = nullptr;
  std::array<FrameWidgets, kConditionFrames> frames_{};
  QWidget* frameSQLCon_ = nullptr;
  QCheckBox* chkSqlLike_ = nullptr;
  QWidget* frameShow_ = nullptr;
  std::map<ReportOption, QCheckBox*> optionBoxes_;
  std::map<ReportOption, int> options_;
  fields::ControlItems* ctrlItems_ = nullptr;
  bool condReady_ = false;
  grid::FlexGrid* grid_ = nullptr;
  QTabWidget* tabRpt_ = nullptr;
  QWidget* chartView_ = nullptr;
  QWidget* pageBar_ = nullptr;
  QLineEdit* txtPageSize_ = nullptr;
  QLabel* lblPageInfo_ = nullptr;
  QComboBox* cmbFile_ = nullptr;
  QPlainTextEdit* txtSql_ = nullptr;
  QSplitter* elcMain_ = nullptr;     // the tree pane beside the rest
  QSplitter* elcSqlCont_ = nullptr;  // the condition strip above the result
  bool panesRestored_ = false;
};

namespace mdlRpt {
// The main window that owns the report windows (none in a bare test).
QWidget* MainWindow();
// The ordinary opener: the one report window, on AnlyList below the
// product's report roots.
frmReport* ShowReport(const ReportDatabases& dbs, int anlyType, bool showNav);
// A report window on another table or root list (-1: the debug flag unset).
// `clickRun`: a report runs as soon as it is clicked, and the tree carries the reminder marks.
frmReport* ShowReportWindow(const ReportDatabases& dbs, int anlyType, const QString& table, const QString& rptIndex,
                            bool showNav, int debugParm, bool clickRun = false);
// The reminder window, when the user asked for reminders at start-up.
void ShowRemind(const ReportDatabases& dbs);
// The reminder window on demand.
frmReport* ShowRemindNow(const ReportDatabases& dbs);
}  // namespace mdlRpt

}  // namespace reports
