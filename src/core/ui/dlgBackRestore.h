#pragma once
// The backup and restore window ("备份恢复") of an account set, and the entry
// the main window's commands call. The work itself is mdlBackRestore's.

#include <QDialog>

#include "core/DbGlobals.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace core {

class dlgBackRestore final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgBackRestore(QWidget* parent = nullptr);

  // The connection of the set (kept, not opened or closed here) and the
  // operation: 0 backup, 1 restore. Call before showing.
  void Init(DbToolPtr conn, int kind);

 public Q_SLOTS:
  void cmdBackup_Click();
  void cmdRestore_Click();
  void cmbBrow_Click();
  void cmbBrowFilePath_Click();
  void cmdBrowFolder_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FormLoad();
  void LoadDatabaseList();
  void cmbDB_Click();

  DbToolPtr conn_;
  int kind_ = 0;
  bool loaded_ = false;
  bool restored_ = false;
  QLabel* lblMsg_ = nullptr;
  QRadioButton* optDbType0_ = nullptr;
  QRadioButton* optDbType1_ = nullptr;
  QComboBox* cmbDB_ = nullptr;
  QLineEdit* txtFileName_ = nullptr;
  QToolButton* cmbBrow_ = nullptr;
  QLabel* lblFolder_ = nullptr;
  QComboBox* cmbFilePath_ = nullptr;
  QToolButton* cmbBrowFilePath_ = nullptr;
  QPushButton* cmdBackup_ = nullptr;
  QPushButton* cmdRestore_ = nullptr;
};

}  // namespace core

namespace core::mdlSystem {

// The main window's backup (kind 0) and restore (kind 1) commands on the
// open account set; showMode 1 waits for the window (modal), 0 does not. A
// restore first asks, then closes the set and the active document window.
void ProcBackRestore(int kind, int showMode, QWidget* owner = nullptr);
// The backup window for another set's connection, modal (before a deletion).
void ShowBackupFor(DbToolPtr set, QWidget* owner = nullptr);

}  // namespace core::mdlSystem
