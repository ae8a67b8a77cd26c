#pragma once
// The data-clearing window ("数据清除"): the clearing groups of the edition
// with a tick each; the work is mdlDBClear's.
// Original names: DBClear clearing an account set's business data.

#include <QDialog>
#include <QList>

#include "core/DbGlobals.h"
#include "core/mdlDBClear.h"

class QListWidget;

namespace core {

class dlgDBClear final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgDBClear(QWidget* parent = nullptr);

  // The connection of the set to clear (kept, not opened or closed here).
  void Init(DbToolPtr conn);

  // Shows the window modally for the open account set; a user who is no
  // administrator gets the warning instead.
  static void ShowFor(DbToolPtr conn, QWidget* owner = nullptr);

 public Q_SLOTS:
  void cmdOK_Click();

 protected:
  void done(int result) override;

 private:
  void FormLoad();

  DbToolPtr conn_;
  QList<mdlDBClear::Group> groups_;
  QListWidget* lstTable_ = nullptr;
};

}  // namespace core
