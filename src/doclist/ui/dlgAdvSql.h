#pragma once
// "高级查询": one search control set per search field of a list's layout
// (number ranges, date ranges, value lists), and the condition they stand
// for, handed to the list that opened it. Values are bound, field names come
// from the layout.

#include <QDialog>

#include "core/db/DbTool.h"
#include "fields/SearchCondition.h"

class QCheckBox;
class QWidget;

namespace fields {
class ControlItem;
class ControlItems;
}

namespace doclist {

class dlgAdvSql : public QDialog {
  Q_OBJECT
 public:
  explicit dlgAdvSql(QWidget* parent = nullptr);
  ~dlgAdvSql() override;

  // `listed`: a record of the list's table, whose field types tell numbers
  // from texts (may be null); `groupTable`: the list's groups, for GroupID.
  void Init(int gridType, int msgID, core::RecordsetPtr listed, const QString& groupTable);
  int GetMsgID() const { return msgID_; }

  // 1 after OK, 2 otherwise; the condition OK produced.
  int mRet = 2;
  fields::SqlCondition SqlCont() const { return sqlCont_; }
  fields::ControlItems* Controls() const { return items_; }

  void Ok();
  void done(int result) override;

 private:
  void gotFocus(fields::ControlItem* item);

  int gridType_ = 0;
  int msgID_ = 0;
  core::RecordsetPtr listed_;
  QString groupTable_;
  fields::SqlCondition sqlCont_;
  bool building_ = false;  // the controls being built: their list changes run no rule
  fields::ControlItems* items_ = nullptr;
  QWidget* frameParent_ = nullptr;
  QCheckBox* chkSelType_ = nullptr;
  bool placeSaved_ = false;
};

}  // namespace doclist
