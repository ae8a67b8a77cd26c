#pragma once
// The entry-form designer as the bill window, the list windows and the record
// editor open it: one opener, installed at start-up by the designer module.
// The callers keep their own right checks and reload their layout or their
// report list when the designer returns 1.

#include <functional>

#include <QString>

class QWidget;

namespace shell {

struct DesignerRequest {
  bool billKinds = false;  // OrderList / OrderField; otherwise DBTblList / DBTblField
  int objID = 0;           // the type shown first: order type or record grid type
  int softID = 0;          // the module when the type names none
  QString dftRptTable;     // "OrderDftRpt" or "DBTblDftRpt"
  // Pick-a-type mode (the entry form of a group): the base grid type, the
  // group's present type (preselected when above 0) and the group's name.
  bool groupMode = false;
  int groupGridType = 0;
  int groupGridTypeSel = 0;
  QString groupName;
};

struct DesignerResult {
  int mRet = 0;    // 1 confirmed, 2 closed, 0 not shown or closed by its title bar
  int selObj = 0;  // the current type when the window ended
};

using DesignerOpener = std::function<DesignerResult(QWidget* owner, const DesignerRequest&)>;
void SetDesignerOpener(DesignerOpener opener);
// Shows the designer modally; without an installed designer the user is told
// that it is not available and the result is 0.
DesignerResult OpenDesigner(QWidget* owner, const DesignerRequest& request);

}  // namespace shell
