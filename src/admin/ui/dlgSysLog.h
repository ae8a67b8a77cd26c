#pragma once
// The system log viewer: the newest rows of a date range, newest first,
// in the log's grid layout;
// deleting and exporting need the administrator's operations on the
// toolbar and in the pop-up menu alike.

#include <QDialog>
#include <QPointer>

#include "params/AccountSession.h"

class QComboBox;
class QDateTimeEdit;
class QMenu;

namespace grid {
class FlexGrid;
}

namespace admin::ui {

class dlgSysLog : public QDialog {
  Q_OBJECT
 public:
  explicit dlgSysLog(params::AccountSessionPtr session, QWidget* parent = nullptr);

  static dlgSysLog* Show(params::AccountSessionPtr session, QWidget* owner);
  static dlgSysLog* Current();

  void LoadSysLog();
  // The toolbar's and the pop-up's delete and export (the same right).
  void DeleteSelected();
  void Export();
  // The grid's pop-up entries (delete, export), as the right button shows them.
  void FillPopupMenu(QMenu& menu);
  grid::FlexGrid* Grid() const { return grid_; }
  QDateTimeEdit* Start() const { return start_; }
  QDateTimeEdit* End() const { return end_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  params::AccountSessionPtr session_;
  QDateTimeEdit* start_ = nullptr;
  QDateTimeEdit* end_ = nullptr;
  QComboBox* count_ = nullptr;
  grid::FlexGrid* grid_ = nullptr;
};

}  // namespace admin::ui
