#pragma once
// "工资帐套导入设置": the payroll set, its target period and the payroll items
// to import. It only collects the choice (mRet 1, mlngGZZTID, the IsUse
// ticks of the items grid); the caller imports.

#include <QDialog>
#include <QString>

#include "params/AccountSession.h"

class QComboBox;
class QToolBar;

namespace grid {
class FlexGrid;
}

namespace modules::ui {

class dlgImpSet final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgImpSet(params::AccountSessionPtr session, QWidget* parent = nullptr);

  // The layout of the items grid; before the dialog is shown.
  void Init(int lGridType);

  QString mstrCurTypeID;
  int mRet = 2;
  qint64 mlngGZZTID = 0;

  grid::FlexGrid* Grid() const { return grdPage_; }
  QComboBox* SetList() const { return cmbZT_; }
  QComboBox* PeriodList() const { return cmbGZZT_; }
  // 2 ticks every item, 3 unticks every one, 4 the grid settings.
  void RunPopupCommand(int id);
  void ProcOK();
  void ProcCancel();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void chooseSet(int index);
  void saveState();

  params::AccountSessionPtr session_;
  int gridType_ = 0;
  bool loaded_ = false;
  bool saved_ = false;
  QComboBox* cmbZT_ = nullptr;
  QComboBox* cmbGZZT_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
  QToolBar* tbrTop_ = nullptr;
};

}  // namespace modules::ui
