// The context menus of a list: the items of each kind in order, where a
// group begins ("/" before the id), the one sub-menu ("[…]"), and the items
// that depend on the module, the program, tree mode, the table, the grid's
// columns and the property tab.

#include <QtTest>

#include "doclist/ListMenus.h"
#include "support/TestRegistry.h"

namespace {

// Turns menus into one line of text so that a whole menu can be compared with a single string. The
// menus test builds a state from its data row, asks PopupMenu for the items and describes them.
// The view-only test builds the menu for module 3 and describes what VisibleMenu leaves of it. The
// function calls itself for a sub-menu, so 1139 with two children reads "1139[1152 1146]".
QString Describe(const QList<doclist::ListMenuItem>& items) {
  QStringList out;
  for (const doclist::ListMenuItem& m : items) {
    QString s = (m.group ? QStringLiteral("/") : QString()) + QString::number(m.id);
    if (!m.sub.isEmpty()) s += QLatin1Char('[') + Describe(m.sub) + QLatin1Char(']');
    out << s;
  }
  return out.join(QLatin1Char(' '));
}

// The block that ends the record menus in program 27. It starts without a group mark, so after
// module items 1092 continues their last group.
const char* kCommon27 = "1092 2 3 /9 11 10 /-2";

}  // namespace

// PopupMenu decides which items a kind of menu has, and VisibleMenu later takes away what the list
// may not show. The two steps are tested apart, with the caller's choice of kind in between.
class TestListMenus : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void menus_data();
  void menus();
  void pickerMenusByCaller();
  void viewOnlyAndApprovalListsShowNoWrites_data();
  void viewOnlyAndApprovalListsShowNoWrites();
};

// The columns from softID to propGridType fill the menu state; items is the expected text. A
// filePathCol of -1 stands for a grid without that column.
void TestListMenus::menus_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("program");
  QTest::addColumn<int>("gridType");
  QTest::addColumn<QString>("table");
  QTest::addColumn<bool>("tree");
  QTest::addColumn<int>("filePathCol");
  QTest::addColumn<int>("propGridType");
  QTest::addColumn<QString>("items");
  // The kinds are stored as int to match the column type; menus casts them back.
  const int rec = int(doclist::ListMenuKind::Record), prop = int(doclist::ListMenuKind::PropGrid);
  const QString common = QString::fromLatin1(kCommon27);
  // Module, grid type, tree mode and file column are all set to values that change a record menu,
  // yet the picking menu must ignore them.
  QTest::newRow("picking menu, whatever the module") << int(doclist::ListMenuKind::Picking) << 3 << 27 << 5121 << ""
                                                     << true << 2 << 0 << "1145 1142";
  QTest::newRow("group menu") << int(doclist::ListMenuKind::Group) << 2 << 27 << 0 << "" << false << -1 << 0
                              << "1035 1036 1037 1038 /1041 1042 /1034 /1903 1904";
  QTest::newRow("group-pick menu") << int(doclist::ListMenuKind::GroupPick) << 2 << 27 << 0 << "" << false << -1 << 0
                                   << "/15";
  QTest::newRow("module 0: the common block alone") << rec << 0 << 27 << 0 << "" << false << -1 << 0 << common;
  // The three items in front appear in this row alone, and the sub-menu under 1139 has five
  // entries here against two for the asset modules.
  QTest::newRow("members: card commands and five checks")
      << rec << 3 << 27 << 3001 << "Member" << false << -1 << 0
      << "20031 20032 20033 /1134 1135 1137 1155 1139[1152 1146 1147 1148 1153] 1156 /1159 /1149 /1142 1158 " + common;
  QTest::newRow("customers") << rec << 2 << 27 << 2013 << "Pub_Customer" << false << -1 << 0
                             << "/1134 1135 /1137 1138 1155 1156 1159 1149 /1142 1158 " + common;
  QTest::newRow("contracts, tree mode off") << rec << 4 << 27 << 0 << "" << false << -1 << 0
                                            << "/1134 1135 /1137 1138 1155 /1142 1158 /1901 " + common;
  // Module 82 gets the same menu as module 4 above. Tree mode adds item 12 right after 1135,
  // inside the first group.
  QTest::newRow("contracts, tree mode on") << rec << 82 << 27 << 0 << "" << true << -1 << 0
                                           << "/1134 1135 12 /1137 1138 1155 /1142 1158 /1901 " + common;
  QTest::newRow("assets: two checks, no day rent in 27")
      << rec << 6 << 27 << 0 << "" << false << -1 << 0
      << "/1134 1135 1137 1155 1139[1152 1146] 1151 1159 /1142 1158 1154 1855 /1467 " + common;
  // Both the module and the program are 89 here. Compared with module 6 in program 27, the one
  // difference is the extra group with 1468 before the common block.
  QTest::newRow("assets in program 89: day rent")
      << rec << 89 << 89 << 0 << "" << false << -1 << 0
      << "/1134 1135 1137 1155 1139[1152 1146] 1151 1159 /1142 1158 1154 1855 /1467 /1468 " + common;
  QTest::newRow("other module, tree mode") << rec << 7 << 27 << 0 << "" << true << -1 << 0
                                           << "/1134 1135 12 /1137 1138 1155 1156 1159 1149 /1142 1158 " + common;
  // Program 38 lacks 1092, so the block is written out in full instead of using the shared text.
  QTest::newRow("program 38: no pinyin") << rec << 0 << 38 << 0 << "" << false << -1 << 0 << "2 3 /9 11 10 /-2";
  // The item is slotted in before the last group of the common block and not added at its end.
  QTest::newRow("staff table in mixed case: recalculation")
      << rec << 0 << 27 << 0 << "RS_Employee" << false << -1 << 0 << "1092 2 3 /9 11 10 /1515 /-2";
  // Column 0 must give the same menu as no column at all; the next row shows that column 1 adds
  // the group with 13.
  QTest::newRow("FilePath in the first column does not count") << rec << 0 << 27 << 0 << "" << false << 0 << 0 << common;
  QTest::newRow("FilePath further right: attachments") << rec << 0 << 27 << 0 << "" << false << 1 << 0
                                                        << common + " /13";
  // The grid type alone is not enough: in program 27 the menu stays the plain common block.
  QTest::newRow("equipment 5101 needs program 95") << rec << 0 << 27 << 5101 << "" << false << -1 << 0 << common;
  QTest::newRow("asset details 5301") << rec << 0 << 27 << 5301 << "" << false << -1 << 0 << common + " /1829";
  // Item 12 comes last and opens no group, unlike the module menus, which have it after 1135.
  QTest::newRow("5121 child node in tree mode") << rec << 0 << 27 << 5121 << "" << true << -1 << 0 << common + " 12";
  // The tab's grid type decides the tail after item 20: 6005 adds 14 to the same group, 6025 opens
  // a new group with 1044, and 6001 adds nothing.
  QTest::newRow("property grid, copy to records") << prop << 0 << 27 << 0 << "" << false << -1 << 6005
                                                  << "1124 1126 1131 /1129 /1127 /20 14";
  QTest::newRow("property grid, plan") << prop << 0 << 27 << 0 << "" << false << -1 << 6025
                                       << "1124 1126 1131 /1129 /1127 /20 /1044";
  QTest::newRow("property grid, other tab") << prop << 0 << 27 << 0 << "" << false << -1 << 6001
                                            << "1124 1126 1131 /1129 /1127 /20";
  QTest::newRow("picture grid") << int(doclist::ListMenuKind::PictureGrid) << 0 << 27 << 0 << "" << false << -1 << 0
                                << "1124 1126 1131 /1129 /7 /22";
  QTest::newRow("side grid") << int(doclist::ListMenuKind::SideGrid) << 0 << 27 << 0 << "" << false << -1 << 0 << "-3";
}

void TestListMenus::menus() {
  QFETCH(int, kind);
  QFETCH(int, softID);
  QFETCH(int, program);
  QFETCH(int, gridType);
  QFETCH(QString, table);
  QFETCH(bool, tree);
  QFETCH(int, filePathCol);
  QFETCH(int, propGridType);
  QFETCH(QString, items);
  doclist::ListMenuState s;
  s.softID = softID;
  s.programSoftID = program;
  s.gridType = gridType;
  s.tableName = table;
  s.treeMode = tree;
  s.filePathCol = filePathCol;
  s.propGridType = propGridType;
  // Comparing the whole text checks items, order, group marks and nesting at once, and a failure
  // prints both menus.
  QCOMPARE(Describe(doclist::PopupMenu(static_cast<doclist::ListMenuKind>(kind), s)), items);
}

// The flag tells whether the list was opened to pick something; it swaps both the record menu and
// the group menu for their picking forms.
void TestListMenus::pickerMenusByCaller() {
  QCOMPARE(doclist::RecordMenuKind(true), doclist::ListMenuKind::Picking);
  QCOMPARE(doclist::RecordMenuKind(false), doclist::ListMenuKind::Record);
  QCOMPARE(doclist::GroupMenuKind(true), doclist::ListMenuKind::GroupPick);
  QCOMPARE(doclist::GroupMenuKind(false), doclist::ListMenuKind::Group);
}

// showProp says whether the property area is shown, restricted whether the list is opened to view
// or approve. items is what must remain of the module 3 menu of that kind.
void TestListMenus::viewOnlyAndApprovalListsShowNoWrites_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("showProp");
  QTest::addColumn<bool>("restricted");
  QTest::addColumn<QString>("items");
  const int record = int(doclist::ListMenuKind::Record), group = int(doclist::ListMenuKind::Group),
            prop = int(doclist::ListMenuKind::PropGrid);
  // Writes once stayed in the menus of lists opened to look at or approve.
  QTest::newRow("members, view only") << record << true << true << "1155 /1142 1158";
  // Without the property area 1158 goes as well; the other two items do not depend on it.
  QTest::newRow("members, view only, no property area") << record << false << true << "1155 /1142";
  // Not restricted, so the write items stay and 1158 alone is missing. Item 1092 therefore follows
  // 1142 directly in the same group.
  QTest::newRow("members, no property area") << record << false << false
                                             << "20031 20032 20033 /1134 1135 1137 1155 1139[1152 1146 1147 1148 1153] "
                                                "1156 /1159 /1149 /1142 1092 2 3 /9 11 10 /-2";
  // Item 1041 carried the group mark and is dropped, and 1042 does not take the mark over; it
  // joins the group before it.
  QTest::newRow("groups, view only") << group << true << true << "1035 1036 1037 1038 1042 /1034";
  // A single item survives, and it keeps its group mark although nothing comes before it.
  QTest::newRow("property grid, view only") << prop << true << true << "/1127";
}

void TestListMenus::viewOnlyAndApprovalListsShowNoWrites() {
  QFETCH(int, kind);
  QFETCH(bool, showProp);
  QFETCH(bool, restricted);
  doclist::ListMenuState s;
  s.softID = 3;
  // Only the module is set; the rest of the state keeps its defaults, which give the common block
  // with 1092 as in program 27.
  const QList<doclist::ListMenuItem> all = doclist::PopupMenu(doclist::ListMenuKind(kind), s);
  // The filter works on the finished menu, so group marks and sub-menus must come through it as
  // PopupMenu made them.
  QTEST(Describe(doclist::VisibleMenu(all, showProp, restricted)), "items");
}

TV_TEST_GUILESS_MAIN(TestListMenus)
#include "tst_listmenus.moc"
