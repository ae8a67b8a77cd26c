#pragma once
// The related-bill picker ("相关订单"): the open source bills of the bill
// being written (or the rows of a record's relation table), the lines of
// the current source bill, and the hand-back of picked bills or lines to
// the calling window, which stays open for more.

#include <QDialog>
#include <QList>
#include <QString>

#include "finder/RelSource.h"
#include "fields/PickerTarget.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace core {
class DbTool;
}
namespace grid {
class FlexGrid;
}

namespace finder {

struct RelPickerContext {
  core::DbTool* db = nullptr;
  core::DbTool* sysDb = nullptr;
  QString userName;
  bool auditedOnly = false;  // only audited bills may be taken over
  int dbVersion = 18;
};

class dlgRelOrder final : public QDialog {
  Q_OBJECT
 public:
  dlgRelOrder(RelPickerContext context, QWidget* parent = nullptr);
  ~dlgRelOrder() override;

  void Init(const QString& sVender, const QString& sCustomer, int lngOrderType, int lngRelGridType,
            fields::PickerTarget* frmP);
  void InitEx(int lngOrderType, int lngRelOrderType, int lngRelGridType, fields::PickerTarget* frmP);
  void InitRel(const QString& strTableRel, const QString& strDateCode, int lngRelGridType, fields::PickerTarget* frmP);
  void SetRelOrderType(int lngRelOrderType) { relKind_ = lngRelOrderType; }

  // The search; an empty condition lists every open source.
  void LoadRelOrderList(const SqlPiece& condition);
  SqlPiece GetSqlCondition();
  void LoadProp();
  void ProcInsert();
  void ProcInsertRelOrder();
  void ProcInsertMtl();
  // The pop-up menus: 0 the bills grid (插入订单, 显示隐藏列), 1 the lines
  // grid (插入引用, 显示隐藏列); their commands by item id.
  static QList<std::pair<int, QString>> PopupItems(int kind);
  void ShowPopupMenu(int kind);
  void PopupCommand(int id);

  grid::FlexGrid& Bills() { return *grdPage_; }
  grid::FlexGrid& Lines() { return *grdProp_; }
  QComboBox* QueryField(int i) const { return cmbField_[i]; }
  void SetPeriod(const QDate& start, const QDate& end);

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void LoadSearchFields(int gridType);

  RelPickerContext context_;
  fields::PickerTargetRef target_;  // null once the caller is gone
  QString vendor_;
  QString customer_;
  int orderType_ = 0;
  int relKind_ = 0;
  int relGridType_ = 0;
  QString relTable_;
  QString dateField_ = QStringLiteral("BillDate");
  QString lineTable_;
  int lineGridType_ = 0;
  bool loaded_ = false;

  QDateEdit* dtpStart_ = nullptr;
  QDateEdit* dtpEnd_ = nullptr;
  QComboBox* cmbUserID_ = nullptr;
  QCheckBox* chkSqlLike_ = nullptr;
  QLabel* lblField_[6] = {};
  QComboBox* cmbField_[6] = {};
  QPushButton* cmdField_[6] = {};
  grid::FlexGrid* grdPage_ = nullptr;
  grid::FlexGrid* grdProp_ = nullptr;
};

}  // namespace finder
