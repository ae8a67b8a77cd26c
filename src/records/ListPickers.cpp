/*
 * Builds the settings under which a record list is opened for picking and passes them to the
 * installed opener. Each Pick function starts from Row or Module, which fix the source and the id,
 * and then sets the fields its list needs. None of them opens anything: the caller gives the
 * result to OpenListPicker, which needs SetListPickerOpener to have run first.
 */
#include "records/ListPickers.h"

#include "core/SeamRegistry.h"

namespace records {

namespace {

core::Seam<ListPickerOpener> gListPicker("records", "SetListPickerOpener");

ListPick Row(int id, bool showNav) {
  ListPick p;
  p.source = ListPick::Source::TableRow;
  p.id = id;
  p.showNav = showNav;
  return p;
}

// The source stays at ListPick's default, Source::Module.
ListPick Module(int id) {
  ListPick p;
  p.id = id;
  return p;
}

}  // namespace

void SetListPickerOpener(ListPickerOpener opener) { gListPicker.Install(std::move(opener)); }

void OpenListPicker(QWidget* owner, fields::PickerTarget& caller, const ListPick& pick) {
  if (const ListPickerOpener* open = gListPicker.Use()) (*open)(owner, caller, pick);
}

ListPick PickFromList4018() {
  ListPick p = Row(4018, true);
  p.hideToolBar = true;
  p.showProp = false;
  return p;
}

ListPick PickFromList4139() {
  ListPick p = Row(4139, true);
  p.showProp = false;
  return p;
}

ListPick PickEquipment(int mulInsert, const QString& sqlCond, const QVariantList& sqlCondParams) {
  ListPick p = Module(6);
  p.hideToolBar = true;
  p.mulInsert = mulInsert;
  p.showProp = false;
  p.sqlCond = sqlCond;
  p.sqlCondParams = sqlCondParams;
  return p;
}

ListPick PickEmployee(int mulInsert) {
  ListPick p = Module(7);
  p.showProp = false;
  p.mulInsert = mulInsert;
  return p;
}

ListPick PickUsers(int useGroup, int mulInsert) {
  // Only 1 selects row 523 with navigation; 0, 2 or another value gives row 533 without it.
  ListPick p = useGroup == 1 ? Row(523, true) : Row(533, false);
  p.mulInsert = mulInsert;
  p.hideToolBar = true;
  return p;
}

ListPick PickUsersEx(int useGroup) {
  ListPick p = useGroup == 1 ? Row(5121, true) : Row(533, false);
  // The tree follows the same test as the row: useGroup 1 gives row 5121 with tree and navigation,
  // another value row 533 with neither.
  p.showTree = useGroup == 1;
  p.hideToolBar = true;
  p.ownerIsCaller = true;
  return p;
}

ListPick PickCustomer(bool memberAsCustomer, int mulInsert, const QString& caption) {
  ListPick p = Module(memberAsCustomer ? 3 : 2);
  p.caption = caption;
  p.hideToolBar = true;
  p.mulInsert = mulInsert;
  p.showProp = false;
  return p;
}

ListPick PickByObjList(int tableRowID, int mulInsert) {
  ListPick p = Row(tableRowID, true);
  p.mulInsert = mulInsert;
  p.hideToolBar = true;
  return p;
}

ListPick PickVender(int mulInsert, const QString& caption) {
  ListPick p = Module(1);
  p.caption = caption;
  p.hideToolBar = true;
  p.showProp = false;
  p.mulInsert = mulInsert;
  return p;
}

}  // namespace records
