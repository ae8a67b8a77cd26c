#pragma once
// The account-set window ("帐套选择"): the list of account sets, and opening,
// creating, importing, deleting, renaming and marking them. A thin window:
// the procedures are mdlWzdFile's.
// Original names: Wzd wizard (the account-set window), DBList the list of
// sets, grdPage the list grid, tbrTop its toolbar.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "core/mdlWzdFile.h"

class QTableWidget;
class QTableWidgetItem;
class QToolBar;
class QAction;

namespace core {

class dlgWzdFile final : public QDialog {
  Q_OBJECT
 public:
  // The list's layout comes from the system database `systemDb` (none: the
  // shipped layout).
  explicit dlgWzdFile(DbTool* systemDb, QWidget* parent = nullptr);

  // 2 once a set was opened and a user logged in to it; else 0.
  int ModalResult = 0;

  void LoadDbList();
  void ProcOpenFile();
  // 2 create a set, 4 delete the current one.
  void ProcAddDelFile(int operation);
  void ProcImportDB();
  void ProcRenameFile();
  // A toolbar button by its key, compared without regard to case.
  void tbrTop_ButtonClick(const QString& key);

  QTableWidget* grid() const { return grdPage_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FormLoad();
  void ShowPopupMenu(const QPoint& at);
  void insertRow(const mdlWzdFile::DbListRow& row, int at);
  void afterEdit(QTableWidgetItem* item);
  // The list row of a grid row; nothing for none.
  std::optional<mdlWzdFile::DbListRow> rowAt(int r) const;
  int column(const QString& key) const;

  mdlWzdFile::Context ctx_;
  DbTool* sys_ = nullptr;
  int mlngGridType = 0;
  QString mstrListCaption;
  bool offered_ = false;
  bool filling_ = false;
  QStringList keys_;
  QTableWidget* grdPage_ = nullptr;
  QToolBar* tbrTop_ = nullptr;
  QAction* actSet_ = nullptr;
};

}  // namespace core
