// Which list each record picker opens, and how.

#include <QtTest>

#include "fields/PickerTarget.h"
#include "records/ListPickers.h"
#include "support/TestRegistry.h"

using records::ListPick;

// Compares the ListPick that each picker function returns with one built by hand, then sends one
// through an opener installed for the test. The metatype declaration lets whole ListPick values be
// test columns, and it has to stand at global scope before their first use. No list window is
// opened, since the installed opener only notes the id it receives.
Q_DECLARE_METATYPE(records::ListPick)

namespace {

// Fields without a parameter here, such as showTree, ownerIsCaller and sqlCond, keep their
// defaults. The comparison therefore also fails when a picker sets one of them unasked.
ListPick Expect(ListPick::Source source, int id, bool nav, bool prop, bool hideBar, int mul, QString caption = {}) {
  ListPick p;
  p.source = source;
  p.id = id;
  p.showNav = nav;
  p.showProp = prop;
  p.hideToolBar = hideBar;
  p.mulInsert = mul;
  p.caption = caption;
  return p;
}

constexpr auto kRow = ListPick::Source::TableRow;
constexpr auto kModule = ListPick::Source::Module;

}  // namespace

class TestListPickers : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void configurations_data();
  void configurations();
  void opensThroughTheInstalledPicker();
};

void TestListPickers::configurations_data() {
  QTest::addColumn<ListPick>("got");
  QTest::addColumn<ListPick>("expected");
  QTest::newRow("list 4018") << records::PickFromList4018() << Expect(kRow, 4018, true, false, true, 0);
  QTest::newRow("list 4139 keeps its toolbar") << records::PickFromList4139() << Expect(kRow, 4139, true, false, false, 0);
  // The first argument chooses the list, 533 without navigation or 523 with it; the second ends up
  // in mulInsert.
  QTest::newRow("users without groups") << records::PickUsers(0, 1) << Expect(kRow, 533, false, true, true, 1);
  QTest::newRow("users in groups") << records::PickUsers(1, 0) << Expect(kRow, 523, true, true, true, 0);
  QTest::newRow("customers") << records::PickCustomer(false, 0, "客户") << Expect(kModule, 2, true, false, true, 0, "客户");
  QTest::newRow("members as customers") << records::PickCustomer(true, 1, {}) << Expect(kModule, 3, true, false, true, 1);
  QTest::newRow("vendors") << records::PickVender(0, {}) << Expect(kModule, 1, true, false, true, 0);
  QTest::newRow("employees keep the toolbar") << records::PickEmployee(1) << Expect(kModule, 7, true, false, false, 1);
  QTest::newRow("by table row") << records::PickByObjList(6100, 0) << Expect(kRow, 6100, true, true, true, 0);
  // The expected mulInsert is 0 although PickUsersEx is called with 1.
  ListPick usersEx = Expect(kRow, 5121, true, true, true, 0);
  usersEx.showTree = true;
  usersEx.ownerIsCaller = true;
  QTest::newRow("users with tree") << records::PickUsersEx(1) << usersEx;
  ListPick equip = Expect(kModule, 6, true, false, true, 1);
  equip.sqlCond = QStringLiteral("GroupID = 3");
  QTest::newRow("equipment with condition") << records::PickEquipment(1, "GroupID = 3") << equip;
}

void TestListPickers::configurations() {
  QFETCH(ListPick, got);
  QFETCH(ListPick, expected);
  QVERIFY(got == expected);
}

void TestListPickers::opensThroughTheInstalledPicker() {
  struct Caller : fields::PickerTarget {} caller;
  QList<int> opened;
  // A failed QCOMPARE in here leaves only the lambda. The id is then not noted, so the check of
  // opened fails as well.
  records::SetListPickerOpener([&](QWidget*, fields::PickerTarget& c, const ListPick& p) {
    // Comparing addresses shows that the opener gets the caller's own object and not a copy.
    QCOMPARE(&c, static_cast<fields::PickerTarget*>(&caller));
    opened << p.id;
  });
  records::OpenListPicker(nullptr, caller, records::PickVender(0, {}));
  // The opener outlives this call and refers to local variables, so it must be taken out before
  // they go.
  records::SetListPickerOpener({});
  QCOMPARE(opened, QList<int>{1});
}

TV_TEST_GUILESS_MAIN(TestListPickers)
#include "tst_listpickers.moc"
