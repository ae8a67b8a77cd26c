#pragma once
// The record pickers the forms open (mdlDoc's picker launchers): which list
// each one shows and how. The list picker window (the modal document list)
// is opened through an opener that its module installs; until then it says
// it is not available. The chosen rows reach the asking window through its
// SetControlText (code, name, ID).

#include <functional>

#include <QString>
#include <QVariantList>

class QWidget;

namespace fields {
class PickerTarget;
}

namespace records {

struct ListPick {
  enum class Source { Module, TableRow };  // a SoftParm module, or a DBTblList row
  Source source = Source::Module;
  int id = 0;
  bool showNav = true;
  bool showProp = true;
  bool hideToolBar = false;
  bool showTree = false;
  int mulInsert = 0;  // 1: stays open after a pick
  QString caption;    // empty: the list's own
  QString sqlCond;    // extra condition of the list (configuration text)
  QVariantList sqlCondParams;  // the values bound to its "?" marks
  bool ownerIsCaller = false;  // shown over the asking window, not the main window

  bool operator==(const ListPick&) const = default;
};

using ListPickerOpener = std::function<void(QWidget* owner, fields::PickerTarget& caller, const ListPick& pick)>;
void SetListPickerOpener(ListPickerOpener opener);
// Opens the list picker; nothing when no opener is installed (reported).
void OpenListPicker(QWidget* owner, fields::PickerTarget& caller, const ListPick& pick);

// The configurations of the launchers.
ListPick PickFromList4018();
ListPick PickFromList4139();
ListPick PickEquipment(int mulInsert, const QString& sqlCond, const QVariantList& sqlCondParams = {});
ListPick PickEmployee(int mulInsert);
ListPick PickUsers(int useGroup, int mulInsert);
ListPick PickUsersEx(int useGroup);
// Members for edition 22 (and once members served as customers), else customers.
ListPick PickCustomer(bool memberAsCustomer, int mulInsert, const QString& caption);
ListPick PickByObjList(int tableRowID, int mulInsert);
ListPick PickVender(int mulInsert, const QString& caption);

}  // namespace records
