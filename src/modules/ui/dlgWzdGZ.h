#pragma once
// The payroll period window: the periods of one payroll set. Mode 0 opens a
// period (the caller reads the results after ModalResult 1), adds or deletes
// a month; mode 1 ("月末处理") closes and reopens periods. The work is done
// by modules/Payroll; this window asks and shows.

#include <QDialog>
#include <QString>

#include "params/AccountSession.h"

class QComboBox;
class QToolBar;
class QAction;

namespace grid {
class FlexGrid;
}

namespace modules::ui {

class dlgWzdGZ final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgWzdGZ(params::AccountSessionPtr session, QWidget* parent = nullptr);
  ~dlgWzdGZ() override;

  // The mode; before the window is shown.
  void Init(int lType);

  // Results of an open.
  int ModalResult = 0;
  QString FileName;
  qint64 mlngZTID = 0;
  qint64 mlngGZZTID = 0;
  int mlngIsJZ = 0;

  void ProcOpenFile();
  // 2 adds a month, 4 deletes the selected periods; other values do nothing.
  void ProcAddDelPeriod(int operation);
  // Closes (1) or reopens (0) the current period.
  void ProcAudit(int closed);
  // Makes the current period the set's default (true) or clears it.
  void ProcSetDefault(bool on);
  // The import settings, then the word that importing is not available.
  void ProcImport();
  void ShowPopupMenu(int iType);

  grid::FlexGrid* Grid() const { return grdPage_; }
  QComboBox* SetList() const { return cmbZT_; }

  // Command 1308: the window in month-end mode, modeless over the main window.
  static dlgWzdGZ* ShowMonthEnd(params::AccountSessionPtr session, QWidget* owner);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void loadSets();
  void reloadGrid();
  int currentDataRow() const;
  qint64 cellId(int row) const;
  void onButton(QAction* action);
  void saveState();

  params::AccountSessionPtr session_;
  int lType_ = 0;
  bool loaded_ = false;
  bool saved_ = false;
  QComboBox* cmbZT_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
  QToolBar* tbrTop_ = nullptr;
};

}  // namespace modules::ui
