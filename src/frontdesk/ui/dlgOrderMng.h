#pragma once
// The bill manager (订单管理): bookings, on-account bills or settled bills
// of a date range in a list configured by a TypeList row, their column
// totals and the lines of the current row. It opens bookings, guest bills
// and checkouts in the bill window, re-settles and deletes settled bills,
// and deletes bookings; the rules are the bill-manager logic of src/frontdesk.

#include <QHash>
#include <QWidget>

#include "frontdesk/BillList.h"
#include "frontdesk/OrderMng.h"
#include "params/AccountSession.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;

namespace grid {
class FlexGrid;
}

namespace frontdesk {

class dlgOrderMng : public QWidget {
  Q_OBJECT

 public:
  explicit dlgOrderMng(params::AccountSessionPtr session, QWidget* parent = nullptr);
  ~dlgOrderMng() override;

  // The one bill manager of the run, configured for the opening and shown;
  // opened again while open it takes the new row and sets itself up anew.
  static dlgOrderMng* Open(params::AccountSessionPtr session, const ManagerOpening& opening, QWidget* parent);
  static dlgOrderMng* Instance();

  // Configures from the TypeList row; a window already set up is set up
  // again for the row (layouts, toolbar, list). False: no such row.
  bool Init(int typeId, int openingCommand);
  void SetBKKD(int flag) { mlngIsHotel = flag; }
  // Sets the grids, the filter fields and the toolbar up and loads the list.
  void Setup();
  // Reloads the list with the current range and filter.
  void LoadGridGroup();
  void WinCmdMsg(int id);
  void ProcOrder(int command);
  void ProcOrderEx(int operation);
  QMenu* PopupMenu(int kind);

  // For tests: the parts of the window.
  ManagerMode Mode() const { return ModeOf(config_); }
  const ManagerConfig& Config() const { return config_; }
  grid::FlexGrid* grdLeft() const { return grdLeft_; }
  grid::FlexGrid* grdSum() const { return grdSum_; }
  grid::FlexGrid* grdPage() const { return grdPage_; }
  QComboBox* cmbField() const { return cmbField_; }
  QComboBox* cmbValue() const { return cmbValue_; }
  QLineEdit* txtValue() const { return txtValue_; }
  QDateTimeEdit* dtpStart() const { return dtpStart_; }
  QDateTimeEdit* dtpEnd() const { return dtpEnd_; }
  // Keys of the toolbar buttons shown, in order.
  QStringList VisibleButtons() const;
  // Makes a list row current, as a click does.
  void SelectRow(int row);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The RegPostion row of the list pane's height, per line layout.
  QString paneRowName() const;
  void buildWindow();
  void fieldChosen();
  void rowChanged(int row);
  void validateLine(int row, int col, bool& cancel);
  void toolbarClicked(const QString& key);
  void openRecord(const rooms::HotelPtr& record, int orderType, int command, bool closeOpenBill);
  void deleteBookings();
  QString cellOf(int row, const QString& key) const;
  BillListFilter currentFilter() const;

  params::AccountSessionPtr session_;
  ManagerConfig config_;
  int openingCommand_ = 0;
  int mlngIsHotel = 0;
  int mlngCurTypeID = 0;
  QString mstrItemTable;
  QHash<QString, QString> codeNames_;
  QString mstrCodeList;
  bool setUp_ = false;
  bool reloadQueued_ = false;

  QToolBar* tbrGroup_ = nullptr;
  QDateTimeEdit* dtpStart_ = nullptr;
  QDateTimeEdit* dtpEnd_ = nullptr;
  QComboBox* cmbField_ = nullptr;
  QComboBox* cmbValue_ = nullptr;
  QLineEdit* txtValue_ = nullptr;
  QString fieldKey_;
  QSplitter* elcMain_ = nullptr;
  grid::FlexGrid* grdLeft_ = nullptr;
  grid::FlexGrid* grdSum_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
};

}  // namespace frontdesk
