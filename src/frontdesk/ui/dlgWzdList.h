#pragma once
// The pick-one list: the rows of a query in a configured grid with a check
// box per row; the operator checks one row and confirms. The board uses it
// to choose the reservation a bill is opened on.

#include <optional>

#include <QDialog>

class QMenu;
#include <QVariantList>

namespace core {
class DbTool;
}
namespace grid {
class FlexGrid;
}

namespace frontdesk {

class dlgWzdList : public QDialog {
  Q_OBJECT

 public:
  // The rows of `sql` (values bound to its "?") under grid layout
  // `gridType`; the caption is `caption` + "选择".
  dlgWzdList(core::DbTool& db, int gridType, const QString& sql, const QVariantList& params, const QString& caption,
             QWidget* parent = nullptr);

  // 1 after a confirmed pick, 2 otherwise.
  int ModalResult = 2;
  grid::FlexGrid* Grid() const { return grdPage_; }
  // Confirms: the checked row, or the message and the list stays open.
  void ProcOpenFile();
  // The column `key` of the picked row after a confirmation.
  QString PickedText(const QString& key) const;
  // The pop-up menu of the list (kind 0: "显示隐藏列", id 1), and its
  // commands: 1 opens the column settings of the list's layout.
  QMenu* ShowPopupMenu(int kind);
  void CmdBars_Execute(int id);
  void done(int r) override;

  // The board's reservation pick for a tile code: the reservation's bill
  // code, or nullopt when the list was cancelled.
  static std::optional<QString> PickReservation(core::DbTool& db, const QString& code, QWidget* parent = nullptr);

 private:
  grid::FlexGrid* grdPage_ = nullptr;
  int gridType_ = 0;
  bool saved_ = false;
};

}  // namespace frontdesk
