#pragma once
// The report browser: the report tree, the date condition of the chosen
// report, the result grid, and the print hand-off to the template window.
// One window object serves the ordinary openers; the reminder openers set it
// to reminder mode.

#include <optional>

#include <QWidget>

#include "core/db/DbTool.h"
#include "reports/ReportBrowser.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace reports {

class frmReport : public QWidget {
  Q_OBJECT

 public:
  explicit frmReport(QWidget* parent = nullptr);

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
  // Previews the result through the report's template.
  void PreviewReport();

  int AnlyType() const { return anlyType_; }
  QTreeWidget* Tree() const { return tree_; }
  QTableWidget* ResultGrid() const { return grid_; }
  QCheckBox* ShowRemindBox() const { return chkShowRemind_; }
  QDateTimeEdit* StartPicker() const { return dtpStart_; }
  QDateTimeEdit* EndPicker() const { return dtpEnd_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void chooseReport(int id, bool run);
  void fillGrid();

  int anlyType_ = -1;
  QString tableName_ = QStringLiteral("AnlyList");
  QString rptIndex_;
  bool showNav_ = true;
  int showDebug_ = 0;
  int remindFlag_ = 0;
  int clickSql_ = 0;
  QString caption_ = QStringLiteral("报表统计");
  bool loaded_ = false;

  std::optional<AnlyDefinition> def_;
  core::RecordsetPtr result_;
  QVariantHash anlyParms_;

  QTreeWidget* tree_ = nullptr;
  QCheckBox* chkShowRemind_ = nullptr;
  QLabel* lblReport_ = nullptr;
  QComboBox* cmbPreset_ = nullptr;
  QDateTimeEdit* dtpStart_ = nullptr;
  QDateTimeEdit* dtpEnd_ = nullptr;
  QTableWidget* grid_ = nullptr;
};

namespace mdlRpt {
// The ordinary opener: the one report window, on AnlyList below the
// product's report roots.
frmReport* ShowReport(int anlyType, bool showNav);
// A report window on another table or root list (-1: the debug flag unset).
frmReport* ShowReportWindow(int anlyType, const QString& table, const QString& rptIndex, bool showNav, int debugParm);
// The reminder window, when the user asked for reminders at start-up.
void ShowRemind();
// The reminder window on demand.
frmReport* ShowRemindNow();
}  // namespace mdlRpt

}  // namespace reports
