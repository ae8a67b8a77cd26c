#pragma once
// The room picker (请选择房间): rooms as coloured tiles under their group
// tree. Picking a free room hands its code and name to the caller's
// InsertMtlEx (a room-charge line); in merge mode the chosen room with an
// open bill stays in mHotel with mRet 1 for the caller to read.

#include <QDialog>

#include "fields/PickerTarget.h"
#include "frontdesk/RoomPicker.h"
#include "params/AccountSession.h"

class QLabel;
class QTreeWidget;

namespace grid {
class FlexGrid;
}

namespace frontdesk {

class dlgHotel : public QDialog {
  Q_OBJECT

 public:
  explicit dlgHotel(params::AccountSessionPtr session, QWidget* parent = nullptr);
  ~dlgHotel() override;

  // The picker in free-room mode (edition 29's leisure rooms), modal over
  // `parent`; a room taken goes to the caller's InsertMtlEx.
  static void PickFreeRoom(params::AccountSessionPtr session, fields::PickerTargetRef caller, QWidget* parent);

  // Free-room mode for the caller (the bill window); merge mode.
  void Init(int type, fields::PickerTargetRef caller);
  void InitEx(int type, fields::PickerTargetRef caller);
  // Builds the tree and shows the last group's tiles (call after Init).
  void LoadWindow();
  void LoadMainRs();
  void UpdateTotalMsg();
  // The current group (0: all rooms).
  void SetGroup(int group);
  // Makes the tile in that cell current, as a click does.
  void SelectCell(int row, int col);
  // Takes the current tile: a free room (Add), a room to merge into (OK).
  void ProcAdd();
  void ProcAddEx();

  rooms::HotelPtr mHotel;
  int mRet = 0;
  int mlnModal = 0;

  grid::FlexGrid* TileGrid() const { return grdPage_; }
  QLabel* TotalLabel() const { return lblTotalMsg_; }
  QTreeWidget* Tree() const { return treeGroup_; }

 protected:
  void done(int result) override;

 private:
  void configure(int type, bool merge, fields::PickerTargetRef caller);

  params::AccountSessionPtr session_;
  PickerTables tables_;
  fields::PickerTargetRef caller_;
  bool merge_ = false;
  int curGroup_ = -1;
  QTreeWidget* treeGroup_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QLabel* lblTotalMsg_ = nullptr;
  QAction* add_ = nullptr;
  QAction* ok_ = nullptr;
};

}  // namespace frontdesk
