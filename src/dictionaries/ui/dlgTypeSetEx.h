#pragma once
// The type settings window "类型设置": the groups of a TypeList definition
// (a grid, or a tree in tree mode) and the detail rows of the current group.
// Every change is written at once. Callers: Init, optionally SetParm, then
// show (Show() does all three).

#include <functional>
#include <optional>

#include <QDialog>
#include <QPointer>

#include "dictionaries/TypeSettings.h"

class QLabel;
class QSplitter;
class QToolBar;

namespace core {
class DbTool;
}
namespace grid {
class FlexGrid;
}

namespace dictionaries::ui {

class IndexTreeView;

class dlgTypeSetEx final : public QDialog {
  Q_OBJECT
 public:
  // The definitions and layouts come from the system database `systemDb`.
  explicit dlgTypeSetEx(core::DbTool* systemDb, QWidget* parent = nullptr);
  // On the program's system database.
  explicit dlgTypeSetEx(QWidget* parent = nullptr);
  ~dlgTypeSetEx() override;

  // Reads definition `lTypeID` from the system database; false (state kept)
  // when it has no row. `db` null: the account set. 0 grid mode, else tree.
  bool Init(int lTypeID, core::DbTool* db = nullptr, int lShowType = 0);
  void SetParm(int lShowType) { mlngShowType = lShowType; }
  void SetMsgID(int lMsgID) { mlngMsgID = lMsgID; }

  // A fresh window on the definition, shown modal or modeless over `owner`.
  static void Show(core::DbTool* systemDb, int typeID, core::DbTool& db, int showType, bool modal,
                   QWidget* owner = nullptr);

  // Loads the window (rights, layouts, groups); false when the user may not
  // open it. Showing the window loads it once.
  bool Load();
  // Toolbar and pop-up commands, by button key or item id.
  void GroupCommand(const QString& key);
  void DetailCommand(const QString& key);
  void PopupCommand(int id);

  const TypeDef& Definition() const { return def_; }
  qint64 GroupID() const { return mlngGroupID; }
  int ShowType() const { return mlngShowType; }
  grid::FlexGrid* grdLeft() const { return grdLeft_; }
  grid::FlexGrid* grdPage() const { return grdPage_; }
  IndexTreeView* treeGroup() const { return treeGroup_; }
  QToolBar* tbrGroup() const { return tbrGroup_; }
  QToolBar* tbrTop() const { return tbrTop_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  core::DbTool& db() const;
  bool denied(int oper) const;
  void loadDetails(qint64 groupId, bool ordered);
  void setDetailCombos();
  void addDetail(bool same);
  void deleteDetails(bool checked);
  void addGroupRow();
  void deleteGroupRows();
  void deleteTreeGroup();
  void validateDetail(int row, int col, bool& cancel);
  void validateGroup(int row, int col, bool& cancel);
  void popup(int kind);
  QList<qint64> selectedIds(grid::FlexGrid& g) const;
  QList<qint64> idsOfRows(const grid::FlexGrid& g, const QVector<int>& rows) const;
  // The delete question over the chosen rows; false when not confirmed.
  bool askDelete(grid::FlexGrid& g, QVector<int>& rows);
  // Takes the deleted rows out of the grid, or tells why nothing went.
  void removeDeleted(grid::FlexGrid& g, const DeleteOutcome& outcome, const QString& table);
  // A row added by 增加 or 类似 lives on the screen only until the user
  // confirms an edit in it (Enter, Tab, or leaving a changed cell): then it
  // is written, with that edit, in one unit. Escape, another row or another
  // command drops it unwritten.
  void startNewRow(grid::FlexGrid& g, const QString& table, const QList<QPair<QString, QVariant>>& fields);
  int newRowIndex(const grid::FlexGrid& g) const;
  bool confirmNewRow(grid::FlexGrid& g, int row, QString* why);
  void dropNewRow();
  void dropIfLeft(grid::FlexGrid* g);
  // Writes an edited cell through `write`; in the unconfirmed new row the
  // row is written first, and both stay or neither.
  using CellWriter = std::function<CellResult(const CellEdit& edit, const QString& oldText)>;
  CellResult writeCell(grid::FlexGrid& g, int row, int col, const CellWriter& write);
  // Before a command: an edit the user typed is stored, a new row nobody
  // confirmed goes.
  void settleEditing();
  QString nameCaption() const;
  void savePanes();
  void exportGrid(grid::FlexGrid& g);

  TypeDef def_;
  LayoutFields fields_;
  core::DbTool* sys_ = nullptr;
  core::DbTool* mDbAdo = nullptr;
  int mlngMsgID = kTypeSettingsRight;
  int mlngShowType = 0;
  qint64 mlngGroupID = 0;
  struct NewRow {
    grid::FlexGrid* grid = nullptr;
    QString table;
    int orderNo = 0;
    QList<QPair<QString, QVariant>> fields;
  };
  std::optional<NewRow> newRow_;
  bool loaded_ = false;
  bool refused_ = false;

  QSplitter* elcMain_ = nullptr;
  QToolBar* tbrGroup_ = nullptr;
  QToolBar* tbrTop_ = nullptr;
  QLabel* lblMsg_ = nullptr;
  grid::FlexGrid* grdLeft_ = nullptr;
  grid::FlexGrid* grdPage_ = nullptr;
  IndexTreeView* treeGroup_ = nullptr;
};

}  // namespace dictionaries::ui
