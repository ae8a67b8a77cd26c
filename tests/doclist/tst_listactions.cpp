// The list window's record actions without a screen: the top toolbars by
// the list's modes, the command of each button and drop-down item, the extra
// export and import rights of the picker build, and the double click.

#include <QSet>
#include <QtTest>

#include "doclist/ListActions.h"
#include "doclist/ListConfig.h"
#include "support/TestRegistry.h"

namespace {

// The visible buttons of one toolbar, by key, in order.
QString Shown(const QList<doclist::ToolButton>& buttons, int bar) {
  // A bar without a visible button gives an empty string, which the approval rows expect for bar
  // 0. Hidden buttons and separators are left out, so a row says nothing about them.
  QStringList keys;
  for (const doclist::ToolButton& b : buttons)
    if (b.bar == bar && !b.hidden && !b.separator) keys << b.key;
  return keys.join(QLatin1Char(' '));
}

}  // namespace

// Four data-driven tests, each paired with a _data slot of the same name that Qt Test runs first.
// They call the decision functions of ListActions with a hand-filled ListConfig or a key and
// compare the returned values, so no window or database is involved.
class TestListActions : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void toolbarsByMode_data();
  void toolbarsByMode();
  void buttonAndItemCommands_data();
  void buttonAndItemCommands();
  void exportAndImportRights_data();
  void exportAndImportRights();
  void doubleClick_data();
  void doubleClick();
};

// The first four columns are the modes copied into the ListConfig; bar0 to bar2 are the visible
// keys expected on those toolbars, joined by blanks.
void TestListActions::toolbarsByMode_data() {
  QTest::addColumn<int>("gridType");
  QTest::addColumn<int>("authState");
  QTest::addColumn<int>("authBatch");
  QTest::addColumn<int>("browState");
  QTest::addColumn<QString>("bar0");
  QTest::addColumn<QString>("bar1");
  QTest::addColumn<QString>("bar2");
  // The full record toolbar of an ordinary list, shared by the two rows whose modes differ in the
  // grid type alone. Audit is missing because authState is 0 in both.
  const QString plain1 = "Add AddLike Edit Delete DelNull Top Up Down Bottom Import Export Design Exit";
  QTest::newRow("plain list") << 3001 << 0 << 0 << 0 << "SearchOrder ReCode PrintPreview" << plain1 << "Find AdvSql";
  QTest::newRow("project history on 6020") << 6020 << 0 << 0 << 0 << "SearchOrder ReCode PrintPreview" << plain1
                                           << "Find AdvSql FindProjIO";
  // This grid type puts ZCJT in front on bar 0 and loses Add, AddLike and DelNull on bar 1, while
  // Edit and Delete stay.
  QTest::newRow("asset accrual 5076") << 5076 << 0 << 0 << 0 << "ZCJT SearchOrder ReCode PrintPreview"
                                      << "Edit Delete Top Up Down Bottom Import Export Design Exit" << "Find AdvSql";
  // With authState 1 bar 0 is empty and bar 1 keeps movement, Audit and Exit. The next row has
  // authState 2, which keeps the whole record toolbar and adds Audit before Design.
  QTest::newRow("approval list") << 4213 << 1 << 0 << 0 << "" << "Top Up Down Bottom Audit Exit" << "Find AdvSql";
  QTest::newRow("reminder list") << 4213 << 2 << 0 << 0 << "SearchOrder ReCode PrintPreview"
                                 << "Add AddLike Edit Delete DelNull Top Up Down Bottom Import Export Audit Design Exit"
                                 << "Find AdvSql";
  // Setting authBatch on the same approval list swaps the per-record Audit button for BatchSubmit
  // on bar 0.
  QTest::newRow("batch approval") << 4213 << 1 << 1 << 0 << "BatchSubmit" << "Top Up Down Bottom Exit"
                                  << "Find AdvSql";
  // View state 1 still shows Delete and Export; Add, Edit, Import and Design are gone, and bar 0
  // keeps PrintPreview alone.
  QTest::newRow("view only") << 3001 << 0 << 0 << 1 << "PrintPreview"
                             << "Delete Top Up Down Bottom Export Exit" << "Find AdvSql";
  // Rule D needs exactly 1: an approval list with view state 2 follows rule A only.
  QTest::newRow("approval, view state 2") << 4213 << 1 << 0 << 2 << "" << "Top Up Down Bottom Audit Exit"
                                          << "Find AdvSql";
}

void TestListActions::toolbarsByMode() {
  QFETCH(int, gridType);
  QFETCH(int, authState);
  QFETCH(int, authBatch);
  QFETCH(int, browState);
  doclist::ListConfig c;
  c.gridType = gridType;
  c.authState = authState;
  c.authBatch = authBatch;
  c.browState = browState;
  // One call returns the buttons of all bars in one list; Shown picks them apart by their bar
  // number.
  const QList<doclist::ToolButton> t = doclist::TopToolbars(c);
  QTEST(Shown(t, 0), "bar0");
  QTEST(Shown(t, 1), "bar1");
  QTEST(Shown(t, 2), "bar2");
  // Bar 3 has no column because it must be the same in every mode tested here.
  QCOMPARE(Shown(t, 3), QStringLiteral("AdvSqlFind"));
}

// Each row gives a key and the three parts of the expected action: the command, the numeric id
// that goes with Command, and the word that goes with GotoPos or DateRange. Unused parts must be 0
// or empty.
void TestListActions::buttonAndItemCommands_data() {
  QTest::addColumn<bool>("item");  // a drop-down item, not a button
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("commandId");
  QTest::addColumn<QString>("word");
  using C = doclist::TopCommand;
  QTest::newRow("add") << false << "Add" << int(C::Add) << 0 << "";
  QTest::newRow("addlike by lower case") << false << "AddLike" << int(C::AddLike) << 0 << "";
  // A second key for the same command: addsame must end in AddLike just as AddLike itself does.
  QTest::newRow("addsame") << false << "addsame" << int(C::AddLike) << 0 << "";
  QTest::newRow("edit") << false << "Edit" << int(C::Edit) << 0 << "";
  QTest::newRow("delnull") << false << "DelNull" << int(C::DelNull) << 0 << "";
  // Import as a button is a numbered command, whereas the drop-down item ImpGroup below has a
  // command value of its own and id 0.
  QTest::newRow("import goes to 1076") << false << "Import" << int(C::Command) << 1076 << "";
  QTest::newRow("sort settings 1155") << false << "SearchOrder" << int(C::Command) << 1155 << "";
  QTest::newRow("re-code 1159") << false << "ReCode" << int(C::Command) << 1159 << "";
  QTest::newRow("set 1182") << false << "Set" << int(C::Command) << 1182 << "";
  // Up and First share the command GotoPos, so the word alone tells them apart. It is expected in
  // lower case: "Up" gives "up".
  QTest::newRow("move up") << false << "Up" << int(C::GotoPos) << 0 << "up";
  QTest::newRow("first row") << false << "First" << int(C::GotoPos) << 0 << "first";
  QTest::newRow("find") << false << "Find" << int(C::Find) << 0 << "";
  QTest::newRow("exit") << false << "Exit" << int(C::Exit) << 0 << "";
  // Cancel, Audit and UnAudit are known keys that must give None, with no id and no word left
  // over.
  QTest::newRow("cancel does nothing") << false << "Cancel" << int(C::None) << 0 << "";
  QTest::newRow("audit does nothing") << false << "Audit" << int(C::None) << 0 << "";
  QTest::newRow("unaudit does nothing") << false << "UnAudit" << int(C::None) << 0 << "";
  QTest::newRow("export button") << false << "Export" << int(C::Export) << 0 << "";
  // The same key goes through MenuItemAction here and must give the same command as the button row
  // above, so both ways lead to one export path.
  QTest::newRow("export item has the button's checks") << true << "Export" << int(C::Export) << 0 << "";
  QTest::newRow("export field item") << true << "ExportField" << int(C::ExportField) << 0 << "";
  QTest::newRow("print set item does nothing") << true << "PrintSet" << int(C::None) << 0 << "";
  QTest::newRow("import group item") << true << "ImpGroup" << int(C::ImportGroup) << 0 << "";
  QTest::newRow("date range item") << true << "thisweek" << int(C::DateRange) << 0 << "thisweek";
}

void TestListActions::buttonAndItemCommands() {
  QFETCH(bool, item);
  QFETCH(QString, key);
  // The item column chooses between the two mappings; a key is tested against the one it is listed
  // for.
  const doclist::TopAction a = item ? doclist::MenuItemAction(key) : doclist::ButtonAction(key);
  // The enum is compared as int because the column was declared as int; QTEST looks the expected
  // value up by column name.
  QTEST(int(a.command), "command");
  QTEST(a.commandId, "commandId");
  QTEST(a.word, "word");
}

// A row names the form, the rights that are denied and whether export and import must be refused.
// Rights that are not listed count as granted.
void TestListActions::exportAndImportRights_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("deniedRights");  // "perm/oper" comma list
  QTest::addColumn<bool>("exportRefused");
  QTest::addColumn<bool>("importRefused");
  QTest::newRow("picker, every right") << "dlgCustomer" << "" << false << false;
  // In the picker this one missing right blocks export and import together. On frmDocument the
  // same denial, further down, blocks import alone.
  QTest::newRow("picker without 1249/1") << "dlgCustomer" << "1249/1" << true << true;
  QTest::newRow("picker without 1073/7") << "dlgCustomer" << "1073/7" << true << false;
  // The number 1189 is the msgID that the test puts into the configuration, so this row checks the
  // export right of the list itself and not a fixed one.
  QTest::newRow("picker without the list's export") << "dlgCustomer" << "1189/7" << true << false;
  // Export stays allowed in both frmDocument rows, because the extra export checks belong to the
  // picker form. Import has no form argument and is refused either way.
  QTest::newRow("list window without 1249/1") << "frmDocument" << "1249/1" << false << true;
  QTest::newRow("list window without 1073/1") << "frmDocument" << "1073/1" << false << true;
}

void TestListActions::exportAndImportRights() {
  QFETCH(QString, form);
  QFETCH(QString, deniedRights);
  QFETCH(bool, exportRefused);
  QFETCH(bool, importRefused);
  doclist::ListConfig c;
  c.formName = form;
  c.msgID = 1189;
  // Empty parts must be skipped: an empty column would otherwise give a set with one empty string
  // instead of an empty set.
  const QStringList deniedList = deniedRights.split(QLatin1Char(','), Qt::SkipEmptyParts);
  const QSet<QString> denied(deniedList.begin(), deniedList.end());
  // The callback answers true for denied, not for allowed. Permission 1249 with operation 1 is
  // looked up as "1249/1". It holds the set by reference, so the set must outlive both calls
  // below.
  const doclist::OperDenied rights = [&](int perm, int oper) {
    return denied.contains(QStringLiteral("%1/%2").arg(perm).arg(oper));
  };
  const QString e = doclist::ExportRefusal(c, QStringLiteral("李四"), rights);
  // An empty text means that the action is allowed; the text doubles as the flag and the message
  // for the user.
  QCOMPARE(!e.isEmpty(), exportRefused);
  // The export text is compared in full, including its carriage returns and the user name, while
  // for import the opening sentence is enough.
  if (exportRefused)
    QCOMPARE(e, QStringLiteral("用户李四需要有操作员管理权限,才能导出数据！\r\r您也可以 单击 【文件】再选择【用户设置】或者"
                               "【操作员管理】进行操作授权！"));
  const QString i = doclist::ImportRefusal(QStringLiteral("李四"), rights);
  QCOMPARE(!i.isEmpty(), importRefused);
  if (importRefused) QVERIFY(i.startsWith(QStringLiteral("用户李四没有对该操作的权限，只有高级管理员才有此权限！")));
}

// The columns up to "column" are input: the list's modes, the user and the column clicked. The
// last four are the expected action: what opens, in which mode, under which right, and whether the
// list reloads afterwards.
void TestListActions::doubleClick_data() {
  QTest::addColumn<bool>("picker");
  QTest::addColumn<bool>("showNav");
  QTest::addColumn<QString>("cfgTable");
  QTest::addColumn<int>("gridType");
  QTest::addColumn<int>("msgID");
  QTest::addColumn<int>("authState");
  QTest::addColumn<int>("authStateZH");
  QTest::addColumn<int>("authBatch");
  QTest::addColumn<int>("browState");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("column");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("rightID");
  QTest::addColumn<bool>("reload");
  using K = doclist::OpenKind;
  QTest::newRow("picker picks") << true << true << "" << 3001 << 1189 << 0 << 0 << 0 << 0 << "Admin" << "Code"
                                << int(K::Pick) << 0 << 0 << false;
  // The plain path: the record opens in mode 3 under the list's own msgID, 1704. With msgID 0 the
  // next row falls back to right 1133.
  QTest::newRow("module list modifies") << false << true << "" << 3001 << 1704 << 0 << 0 << 0 << 0 << "张三" << "Code"
                                        << int(K::Record) << 3 << 1704 << false;
  QTest::newRow("no right id: 1133") << false << true << "" << 3001 << 0 << 0 << 0 << 0 << 0 << "张三" << "Code"
                                     << int(K::Record) << 3 << 1133 << false;
  // The configuration table OrderList turns the same double click into opening a bill; mode and
  // right follow the same rule as for a record.
  QTest::newRow("bill list opens the bill") << false << true << "OrderList" << 1162 << 1162 << 0 << 0 << 0 << 0
                                            << "张三" << "Code" << int(K::Bill) << 3 << 1162 << false;
  // Even Admin gets nothing in view state 1 on an ordinary grid type. The next two rows show that
  // 5114 is the exception, and for that user alone.
  QTest::newRow("view only: nothing") << false << true << "" << 3001 << 1704 << 0 << 0 << 0 << 1 << "Admin" << "Code"
                                      << int(K::None) << 0 << 0 << false;
  // The name is written "ADMIN" here, "Admin" above and "admin" in the last row, so the user
  // comparison must ignore case.
  QTest::newRow("view only 5114 for admin") << false << true << "" << 5114 << 0 << 0 << 0 << 0 << 1 << "ADMIN"
                                            << "Code" << int(K::Record) << 3 << 1133 << false;
  QTest::newRow("view only 5114 for another user") << false << true << "" << 5114 << 0 << 0 << 0 << 0 << 1 << "张三"
                                                   << "Code" << int(K::None) << 0 << 0 << false;
  // Clicks on the tick and lock columns of a batch list must open nothing; the same list opens a
  // record when the Name column is clicked.
  QTest::newRow("batch list: tick column") << false << false << "" << 4213 << 1431 << 1 << 0 << 1 << 0 << "李"
                                           << "@AuthPass" << int(K::None) << 0 << 0 << false;
  QTest::newRow("batch list: lock column") << false << false << "" << 4213 << 1431 << 1 << 0 << 1 << 0 << "李"
                                           << "@IsLock" << int(K::None) << 0 << 0 << false;
  // The work list used to open its own rows, which have no entry form.
  QTest::newRow("approval list approves the named record and reloads")
      << false << false << "" << 4213 << 1431 << 1 << 0 << 1 << 0 << "李" << "Name" << int(K::CombinedApprove) << 5
      << 1431 << true;
  // With authState 0 the same grid type opens the named record in mode 3 and without a reload,
  // instead of mode 5 with one.
  QTest::newRow("list of my submissions opens the named record")
      << false << false << "" << 4213 << 1434 << 0 << 0 << 1 << 0 << "李" << "Name" << int(K::CombinedApprove) << 3
      << 1434 << false;
  // Only the grid type and thus the table differ from the approval row: mode 5, the right and the
  // reload stay, but the kind falls back to Record.
  QTest::newRow("other approval-state list opens its own record")
      << false << false << "" << 3001 << 1431 << 1 << 0 << 1 << 0 << "李" << "Name" << int(K::Record) << 5 << 1431
      << true;
  // Compared with the first approval row, authStateZH is set and authBatch is not. The kind and
  // mode are the same, yet no reload is expected.
  QTest::newRow("combined approval list") << false << false << "" << 4213 << 1431 << 1 << 1 << 0 << 0 << "李"
                                          << "Name" << int(K::CombinedApprove) << 5 << 1431 << false;
  QTest::newRow("combined view list") << false << false << "" << 4213 << 1435 << 0 << 0 << 0 << 1 << "Admin"
                                      << "Name" << int(K::None) << 0 << 0 << false;
  // The 5114 exception for the admin holds here too, but a list without navigation leads to
  // CombinedView in mode 1 and keeps its own right.
  QTest::newRow("combined view list, 5114 admin") << false << false << "" << 5114 << 1435 << 0 << 0 << 0 << 1
                                                  << "admin" << "Name" << int(K::CombinedView) << 1 << 1435 << false;
}

void TestListActions::doubleClick() {
  QFETCH(bool, picker);
  QFETCH(bool, showNav);
  QFETCH(QString, cfgTable);
  QFETCH(QString, user);
  QFETCH(QString, column);
  doclist::ListConfig c;
  // The picker column stands for a list that has a parent; there a double click means choosing the
  // row.
  c.hasParent = picker;
  c.showNav = showNav;
  c.cfgTable = cfgTable;
  QFETCH(int, gridType);
  c.gridType = gridType;
  QFETCH(int, msgID);
  c.msgID = msgID;
  QFETCH(int, authState);
  c.authState = authState;
  QFETCH(int, authStateZH);
  c.authStateZH = authStateZH;
  QFETCH(int, authBatch);
  c.authBatch = authBatch;
  QFETCH(int, browState);
  c.browState = browState;
  // Record type 4213 is the approval work list.
  if (gridType == 4213) c.tableName = QStringLiteral("OA_FlowAuthList");
  const doclist::OpenAction a = doclist::DblClickAction(c, user, column, false);
  QTEST(int(a.kind), "kind");
  // Nothing is opened for None and Pick, so mode, right and reload carry no meaning. The zeros in
  // those data rows are fillers and are not compared.
  if (a.kind == doclist::OpenKind::None || a.kind == doclist::OpenKind::Pick) return;
  QTEST(a.mode, "mode");
  QTEST(a.msgID, "rightID");
  QTEST(a.reload, "reload");
}

TV_TEST_GUILESS_MAIN(TestListActions)
#include "tst_listactions.moc"
