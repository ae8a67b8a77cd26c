// The room picker window on a shipped account set: the group tree and the
// tiles of the clicked group, the totals of the rooms shown, a free room
// handed to the caller, an occupied one or no choice refused, and the merge
// mode taking only a room with an open bill.

#include <QTreeWidget>
#include <QtTest>

#include "fields/PickerTarget.h"
#include "frontdesk/ui/dlgHotel.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

class PickedRooms : public fields::PickerTarget {
 public:
  QStringList rooms;
  fields::PickAnswer InsertMtlEx(const QString& code, const QString& text, const QVariant&) override {
    rooms << code + QLatin1Char('/') + text;
    return fields::PickAnswer::Done;
  }
};

params::AccountSessionPtr pickerSession(roomstest::Desk& d) {
  params::AccountSession::Parts parts;
  parts.user = d.session().user();
  parts.softID = 29;
  params::LoadStateColors(d.db(), QStringLiteral("Sys_Color"), 27, parts.colors);
  return std::make_shared<params::AccountSession>(d.dbPtr(), parts);
}

// Guest rooms 201 (free) and 202 (open) of 二楼; leisure room K1 (free).
bool addPickerWindowRooms(roomstest::Desk& d) {
  return d.insert("Hotel_Group", {{"ID", 1}, {"Name", "二楼"}, {"OrderNo", 1}, {"ParentID", 0}}) &&
         d.insert("Hotel", {{"ID", 1}, {"Code", "201"}, {"Name", "标间201"}, {"ObjID", 1}, {"OrderNo", 1}, {"State", 0}}) &&
         d.insert("Hotel", {{"ID", 2}, {"Code", "202"}, {"Name", "标间202"}, {"ObjID", 1}, {"OrderNo", 2}, {"State", 1}, {"BillCode", "K202"}}) &&
         d.openBill("K202", "202", roomstest::At(12, 8)) &&
         d.insert("YL_HotelGroup", {{"ID", 1}, {"Name", "包房"}, {"OrderNo", 1}, {"ParentID", 0}}) &&
         d.insert("YL_Hotel", {{"ID", 1}, {"Code", "K1"}, {"Name", "大包"}, {"ObjID", 1}, {"OrderNo", 1}, {"State", 0}});
}

int tileCount(const grid::FlexGridModel& m) {
  int n = 0;
  for (int r = 0; r < m.Rows(); ++r)
    for (int c = 0; c < m.Cols(); ++c) n += !m.TextMatrix(r, c).isEmpty();
  return n;
}

}  // namespace

class TestRoomPickerWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void picksAFreeRoom_data() { testsupport::AddEngineRows(); }
  void picksAFreeRoom();
  void mergeTakesAnOpenRoom_data() { testsupport::AddEngineRows(); }
  void mergeTakesAnOpenRoom();
};

void TestRoomPickerWindow::picksAFreeRoom() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(addPickerWindowRooms(d), qPrintable(d.error()));
  PickedRooms caller;
  frontdesk::dlgHotel picker(pickerSession(d));
  picker.Init(29, caller.Ref());
  picker.resize(900, 560);
  picker.LoadWindow();
  QCOMPARE(picker.Tree()->topLevelItemCount(), 1);
  QCOMPARE(picker.Tree()->topLevelItem(0)->childCount(), 1);
  // Nothing chosen: nothing taken, and nothing said.
  picker.ProcAdd();
  QVERIFY(caller.rooms.isEmpty());
  QVERIFY(prompter.asked().isEmpty());
  picker.SetGroup(0);
  QCOMPARE(tileCount(*picker.TileGrid()->model()), 1);
  // The totals count the leisure rooms shown, not the guest rooms.
  QVERIFY2(picker.TotalLabel()->text().contains(QStringLiteral("总数:1")), qPrintable(picker.TotalLabel()->text()));
  picker.SelectCell(0, 0);
  picker.ProcAdd();
  QCOMPARE(caller.rooms, QStringList{QStringLiteral("K1/大包")});
  QCOMPARE(picker.result(), int(QDialog::Accepted));
  QVERIFY(prompter.asked().isEmpty());
}

void TestRoomPickerWindow::mergeTakesAnOpenRoom() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(addPickerWindowRooms(d), qPrintable(d.error()));
  PickedRooms caller;
  frontdesk::dlgHotel picker(pickerSession(d));
  picker.InitEx(29, caller.Ref());
  QCOMPARE(picker.mRet, 2);
  QCOMPARE(picker.windowTitle(), QStringLiteral("请选择要并入的客服"));
  picker.LoadWindow();
  picker.SetGroup(1);
  QCOMPARE(tileCount(*picker.TileGrid()->model()), 2);
  picker.ProcAddEx();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该房间为非开单，请选择开单的房间并入账单！"));
  // The free room is refused; the open one taken for the caller to read.
  const grid::FlexGridModel& m = *picker.TileGrid()->model();
  for (int c = 0; c < m.Cols(); ++c) {
    picker.SelectCell(0, c);
    if (picker.mHotel && picker.mHotel->Code == QStringLiteral("201")) break;
  }
  QCOMPARE(picker.mHotel->Code, QStringLiteral("201"));
  prompter.clear();
  picker.ProcAddEx();
  QCOMPARE(prompter.asked().size(), 1);
  QCOMPARE(picker.mRet, 2);
  for (int c = 0; c < m.Cols(); ++c) {
    picker.SelectCell(0, c);
    if (picker.mHotel && picker.mHotel->Code == QStringLiteral("202")) break;
  }
  picker.ProcAddEx();
  QCOMPARE(picker.mRet, 1);
  QCOMPARE(picker.mHotel->Code, QStringLiteral("202"));
  QVERIFY(caller.rooms.isEmpty());
}

TV_TEST_MAIN(TestRoomPickerWindow)
#include "tst_roompickerwindow.moc"
