// Property records of a list: which action a tab's add, edit and delete
// is, the right it asks, the rows that go with a tab's rows, the partner
// and caption of a bill opened from a tab, the remark written by ID with
// its text bound, and property rows copied to other records with new
// numbers in one transaction; on both engines where the database is
// involved.

#include <QtTest>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "doclist/PropRecords.h"
#include "doclist/helpers/DocListDb.h"
#include "params/BillTables.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// Lets the enum travel through a test data column, which stores its values as QVariant. The macro
// has to stand outside any namespace and before the first column that uses the type.
Q_DECLARE_METATYPE(doclist::PropAction)

namespace {

// With orderType 0 the tab is one of records, with any of the bill numbers used below it is a tab
// of bills. ID and GridType are fixed because rightsOfActions works out the tab's page right from
// them.
doclist::clsProp PropTabOf(int controlType, int orderType = 0, const QString& table = QStringLiteral("PropRows")) {
  doclist::clsProp p;
  p.ID = 77;
  p.ControlType = controlType;
  p.OrderType = orderType;
  p.TableName = table;
  p.GridType = 4321;
  return p;
}

// A property table of the account set: rows of a record by ObjID, with a
// number, a date and a text, no two rows of one record with one name.
bool MakePropRows(doclisttest::ListDb& b) {
  // Stops at the first statement that fails and returns false, so the QVERIFY around the call ends
  // the test before it works on half a table.
  if (!b.db().Execute(QStringLiteral("Create Table PropRows (ID integer primary key, ObjID integer, Name varchar(40), "
                                     "Amount numeric(18,2), RelDate timestamp, Remark varchar(200))")))
    return false;
  // copyRefusedRowLeavesNothing depends on this index: it is what turns a second 乙 for one record
  // into an error halfway through a copy.
  if (!b.db().Execute(QStringLiteral("Create Unique Index ux_PropRows on PropRows (ObjID, Name)"))) return false;
  // The values are picked to show a loss on the way: a small decimal, a date with a time, nulls
  // and a text with a quote. Record 1 owns rows 1 and 2, record 2 owns row 3. The highest ID is 3,
  // which the check on new numbers relies on.
  const QList<QVariantList> rows = {
      {1, 1, QStringLiteral("甲"), QStringLiteral("12.50"), QDateTime(QDate(2026, 3, 1), QTime(9, 30)), QVariant()},
      {2, 1, QStringLiteral("乙"), QStringLiteral("0.05"), QVariant(), QStringLiteral("O'Brien")},
      {3, 2, QStringLiteral("丙"), QStringLiteral("1"), QVariant(), QVariant()}};
  for (const QVariantList& r : rows)
    if (!b.db().Execute(QStringLiteral("Insert Into PropRows (ID, ObjID, Name, Amount, RelDate, Remark) Values (?, ?, ?, "
                                       "?, ?, ?)"),
                        r))
      return false;
  return true;
}

// Gives one line per row: name, amount with two decimals, date, remark. A null date or remark
// prints as "-", which keeps it apart from an empty text, while a null amount prints as 0.00.
// Sorting by name makes two records comparable although their IDs differ, and puts 乙 before 甲. If
// the recordset cannot be opened the list is empty.
QStringList PropRowsOf(core::DbTool& db, qint64 obj) {
  QStringList out;
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select * From PropRows Where ObjID=? Order By Name"), {obj});
  for (; rs && !rs->Eof(); rs->MoveNext())
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(rs->Text(QStringLiteral("Name")), rs->Dec(QStringLiteral("Amount")).toString(2),
                    rs->IsNull(QStringLiteral("RelDate")) ? QStringLiteral("-")
                                                          : rs->Date(QStringLiteral("RelDate")).toString(Qt::ISODate),
                    rs->IsNull(QStringLiteral("Remark")) ? QStringLiteral("-") : rs->Text(QStringLiteral("Remark")));
  return out;
}

}  // namespace

class TestPropRecords : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void actionsByKind_data();
  void actionsByKind();
  void rightsOfActions();
  void dependentRows_data();
  void dependentRows();
  void sideGridStatements_data();
  void sideGridStatements();
  void billPartnerByOrderType_data();
  void billPartnerByOrderType();
  void severalKindsTabTakesTheRowsKind();
  void memberCaptionOnlyForMemberBills();
  void remarkWrittenByIdWithItsTextBound_data() { testsupport::AddEngineRows(); }
  void remarkWrittenByIdWithItsTextBound();
  void copyKeepsTypedValuesUnderNewNumbers_data() { testsupport::AddEngineRows(); }
  void copyKeepsTypedValuesUnderNewNumbers();
  void copyRefusedRowLeavesNothing_data() { testsupport::AddEngineRows(); }
  void copyRefusedRowLeavesNothing();
};

// In the oper column 2 is add, 3 is edit and 4 is delete. The action follows from the control type
// first; only kind 5 looks at the order type and the operation as well.
void TestPropRecords::actionsByKind_data() {
  QTest::addColumn<int>("controlType");
  QTest::addColumn<int>("orderType");
  QTest::addColumn<int>("oper");
  QTest::addColumn<doclist::PropAction>("action");
  using A = doclist::PropAction;
  QTest::newRow("form saves on add") << 0 << 0 << 2 << A::SaveForm;
  // A form has no row of its own to delete, so even the delete operation is expected to save the
  // form.
  QTest::newRow("form kind 3 saves on delete") << 3 << 0 << 4 << A::SaveForm;
  QTest::newRow("detail text") << 4 << 0 << 3 << A::None;
  QTest::newRow("record add") << 5 << 0 << 2 << A::AddEditRecord;
  QTest::newRow("record edit") << 5 << 0 << 3 << A::AddEditRecord;
  // An order type other than 0 turns add and edit into the bill variant. Deleting is DeleteRows
  // for records and bills alike, as the two delete rows show.
  QTest::newRow("bill add") << 5 << 31 << 2 << A::AddEditBill;
  QTest::newRow("bill edit") << 5 << 31 << 3 << A::AddEditBill;
  QTest::newRow("record delete") << 5 << 0 << 4 << A::DeleteRows;
  QTest::newRow("bill delete") << 5 << 31 << 4 << A::DeleteRows;
  // An operation other than add, edit or delete gives a grid tab nothing to do.
  QTest::newRow("grid other operation") << 5 << 0 << 7 << A::None;
  QTest::newRow("pictures") << 6 << 0 << 2 << A::Pictures;
  QTest::newRow("remark") << 7 << 0 << 3 << A::SaveRemark;
  QTest::newRow("none") << 8 << 0 << 2 << A::None;
}

void TestPropRecords::actionsByKind() {
  QFETCH(int, controlType);
  QFETCH(int, orderType);
  QFETCH(int, oper);
  QFETCH(doclist::PropAction, action);
  QCOMPARE(doclist::PropActionOf(PropTabOf(controlType, orderType), oper), action);
}

void TestPropRecords::rightsOfActions() {
  // A bill tab asks the bill type's own right, never its number.
  const doclist::clsProp bill = PropTabOf(5, 31);
  // The number 1189 passed in is the right of the list. For a bill tab it is ignored and the right
  // of order type 31 is expected, for writing and deleting alike.
  QCOMPARE(doclist::PropActionRight(bill, doclist::PropAction::AddEditBill, 1189),
           params::mdlSystem::GetOrderTypeMsgID(31));
  QCOMPARE(doclist::PropActionRight(bill, doclist::PropAction::DeleteRows, 1189),
           params::mdlSystem::GetOrderTypeMsgID(31));
  // A record tab's page right (grid type + 10000) has no node in the function
  // tree, so nobody could be denied it: the tab's writes once ran for every
  // user; they ask the list's right.
  const doclist::clsProp rec = PropTabOf(5);
  // Pins down the premise of the checks that follow. If this page right should come to exist, the
  // test stops here, and the use of the list's right for record tabs has to be thought over again.
  QVERIFY(!params::mdlSystem::HasRight(params::mdlSystem::GetPropPermID(rec.ID, 5, rec.GridType)));
  // Two different numbers, 1189 and 1133, show that the result is the right passed in and not a
  // constant.
  QCOMPARE(doclist::PropActionRight(rec, doclist::PropAction::AddEditRecord, 1189), 1189);
  QCOMPARE(doclist::PropActionRight(rec, doclist::PropAction::DeleteRows, 1133), 1133);
  QCOMPARE(doclist::PropActionRight(PropTabOf(7), doclist::PropAction::SaveRemark, 1189), 1189);
  // Money rows are never written past their record editor.
  doclist::clsProp pay = PropTabOf(5);
  // Apart from the table name this tab equals rec, so the name Mem_Pay alone makes PropMayWriteRaw
  // say no.
  pay.TableName = QStringLiteral("Mem_Pay");
  QVERIFY(!doclist::PropMayWriteRaw(pay));
  QVERIFY(doclist::PropMayWriteRaw(rec));
}

// The expected table is the one whose rows go along with the tab's rows. For a bill it follows
// from the order type and the child column is not needed; for a record it is the configured child
// table.
void TestPropRecords::dependentRows_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<QString>("child");
  QTest::addColumn<QString>("expected");
  QTest::newRow("bill lines") << 31 << "" << params::BillLineTable(31);
  QTest::newRow("3651 keeps the rows of 51") << 3651 << "" << params::BillLineTable(51);
  QTest::newRow("record child table") << 0 << "PropRowsD" << "PropRowsD";
  QTest::newRow("no child table") << 0 << "" << "";
  // A child entry that is no plain table name gives the same empty result as no child at all, so
  // the text never ends up as a table name.
  QTest::newRow("child no name") << 0 << "PropRowsD; Drop Table Member" << "";
}

void TestPropRecords::dependentRows() {
  QFETCH(int, orderType);
  QFETCH(QString, child);
  QFETCH(QString, expected);
  doclist::clsProp p = PropTabOf(5, orderType);
  p.ChildTableName = child;
  QCOMPARE(doclist::PropDependentTable(p), expected);
}

// An empty sql stands for "no statement" and goes with an invalid value. The other rows name the
// exact text and the single value bound to its placeholder.
void TestPropRecords::sideGridStatements_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<int>("tabData");
  QTest::addColumn<int>("gridChild");
  QTest::addColumn<QString>("child");
  QTest::addColumn<QString>("sql");  // empty: nothing read
  QTest::addColumn<QVariant>("value");
  // Built from BillLineTable and QuoteIdentifier, so the expectation moves along when the line
  // table or the quoting changes.
  const QString lines = QStringLiteral("Select * From ") + core::DbTool::QuoteIdentifier(params::BillLineTable(31)) +
                        QStringLiteral(" Where BillCode=?");
  QTest::newRow("bill lines by the bill's code") << 31 << 7 << 0 << "" << lines << QVariant(QStringLiteral("B'1"));
  QTest::newRow("bill tab 8") << 31 << 8 << 0 << "" << lines << QVariant(QStringLiteral("B'1"));
  // Of the TabData values tried, 7 and 8 read the bill's lines and 0 reads nothing.
  QTest::newRow("bill tab without lines") << 31 << 0 << 0 << "" << "" << QVariant();
  QTest::newRow("child rows by the row's id")
      << 0 << 0 << 3 << "PropRowsD"
      << QStringLiteral("Select * From ") + core::DbTool::QuoteIdentifier(QStringLiteral("PropRowsD")) +
             QStringLiteral(" Where PID=?")
      << QVariant(qint64(12));
  // A child table alone is not enough: with GridChild 0 nothing is read, while 3 with the same
  // table gives the rows whose PID is 12.
  QTest::newRow("no child grid") << 0 << 0 << 0 << "PropRowsD" << "" << QVariant();
  QTest::newRow("child no name") << 0 << 0 << 3 << "PropRowsD Where 1=1 --" << "" << QVariant();
}

void TestPropRecords::sideGridStatements() {
  QFETCH(int, orderType);
  QFETCH(int, tabData);
  QFETCH(int, gridChild);
  QFETCH(QString, child);
  QFETCH(QString, sql);
  QFETCH(QVariant, value);
  doclist::clsProp p = PropTabOf(5, orderType);
  p.TabData = tabData;
  p.GridChild = gridChild;
  p.ChildTableName = child;
  // Both keys are passed in each case, the bill code B'1 and the row id 12. The kind of tab
  // decides which one is bound: the code for bills, the id for child rows.
  const doclist::PropStatement st = doclist::PropSideStatement(p, QStringLiteral("B'1"), 12);
  QCOMPARE(st.ok, !sql.isEmpty());
  // A refused case has no text or values to compare, so the test ends once ok has been checked.
  if (!st.ok) return;
  QCOMPARE(st.sql, sql);
  // Exactly one value is expected, and the quote in B'1 has to sit there and not in the statement
  // text.
  QCOMPARE(st.params, QVariantList{value});
}

void TestPropRecords::billPartnerByOrderType_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<QString>("vender");
  QTest::addColumn<QString>("customer");
  QTest::addColumn<QString>("oldCode");
  // These five types take the partner's name as vendor. Types 51 and 3651 carry the partner's code
  // in oldCode instead and leave both names empty. Type 41 stands for the remaining case, where
  // the name goes to customer.
  for (int t : {1, 4, 5, 31, 33}) QTest::addRow("vendor %d", t) << t << "甲厂" << "" << "";
  QTest::newRow("51") << 51 << "" << "" << "C01";
  QTest::newRow("3651") << 3651 << "" << "" << "C01";
  QTest::newRow("sale") << 41 << "" << "甲厂" << "";
}

void TestPropRecords::billPartnerByOrderType() {
  QFETCH(int, orderType);
  QFETCH(QString, vender);
  QFETCH(QString, customer);
  QFETCH(QString, oldCode);
  // Name and code are both offered, and one field at most is filled from them in the rows above.
  // Comparing all three fields also proves that the other two stay empty.
  const doclist::PropBillPartner p = doclist::PropBillPartnerOf(orderType, QStringLiteral("甲厂"), QStringLiteral("C01"));
  QCOMPARE(p.vender, vender);
  QCOMPARE(p.customer, customer);
  QCOMPARE(p.oldCode, oldCode);
}

void TestPropRecords::severalKindsTabTakesTheRowsKind() {
  const doclist::clsProp several = PropTabOf(5, 48);
  // The row's own kind wins only if three things hold: the tab's type is 48, the flag is true and
  // the text is a number. So "46" gives 46 here, but 48 with the flag off, 48 for "x", and 31 on a
  // tab of type 31.
  QCOMPARE(doclist::PropBillOrderType(several, QStringLiteral("46"), true), 46);
  QCOMPARE(doclist::PropBillOrderType(several, QStringLiteral("46"), false), 48);
  QCOMPARE(doclist::PropBillOrderType(several, QStringLiteral("x"), true), 48);
  QCOMPARE(doclist::PropBillOrderType(PropTabOf(5, 31), QStringLiteral("46"), true), 31);
}

void TestPropRecords::memberCaptionOnlyForMemberBills() {
  QCOMPARE(doclist::MemberCaption(46, QStringLiteral("张三"), QStringLiteral("金卡"), QStringLiteral("120.50"),
                                  QStringLiteral("30")),
           QStringLiteral("客户：张三 等级:金卡 可用金额:120.50 可用积分:30"));
  // The caption depends on the order type and not on the values being complete: 47 still gives one
  // with three texts missing, and 45 gives none although name, grade and amount are there.
  QVERIFY(!doclist::MemberCaption(47, QStringLiteral("张三"), {}, {}, {}).isEmpty());
  QVERIFY(doclist::MemberCaption(45, QStringLiteral("张三"), QStringLiteral("金卡"), QStringLiteral("1"), {}).isEmpty());
}

void TestPropRecords::remarkWrittenByIdWithItsTextBound() {
  DOCLIST_OPEN(b);
  QVERIFY(MakePropRows(b));
  // Spliced into a statement, this text would end its own literal after O and change the other
  // rows. Bound as a value it has to come back character for character.
  const QString text = QStringLiteral("O'Brien'; Update PropRows Set Remark='x' --");
  QVERIFY(doclist::SavePropRemark(b.db(), QStringLiteral("PropRows"), 3, text));
  QCOMPARE(b.db().OpenRecordset(QStringLiteral("Select Remark From PropRows Where ID=3"))->Text(QStringLiteral("Remark")),
           text);
  // The other rows keep theirs.
  QCOMPARE(PropRowsOf(b.db(), 1).first(), QStringLiteral("乙 0.05 - O'Brien"));
  // A record gone meanwhile, or a table that is no name, is not written.
  QVERIFY(!doclist::SavePropRemark(b.db(), QStringLiteral("PropRows"), 99, QStringLiteral("新")));
  // The row with ID 3 does exist, so it is the table name alone that makes this call fail.
  QVERIFY(!doclist::SavePropRemark(b.db(), QStringLiteral("PropRows Set Remark='x' --"), 3, QStringLiteral("新")));
  // Counts over the whole table, so a write by either refused call would show no matter which row
  // it had reached.
  QCOMPARE(b.db().OpenRecordset(QStringLiteral("Select Count(*) N From PropRows Where Remark='新'"))->Int(QStringLiteral("N")), 0);
}

void TestPropRecords::copyKeepsTypedValuesUnderNewNumbers() {
  DOCLIST_OPEN(b);
  QVERIFY(MakePropRows(b));
  // Record 1 is current and also among the chosen: it gets no second copy.
  const doclist::PropCopyResult r = doclist::CopyPropRows(b.db(), QStringLiteral("PropRows"), {1, 2}, {1, 3, 4, 3}, 1);
  QVERIFY2(r.ok, qPrintable(r.error));
  // Targets 1, 3, 4, 3 lose the current record 1 and the repeated 3, which leaves 3 and 4. Two
  // rows for each of them make 4.
  QCOMPARE(r.written, 4);
  const QStringList source = PropRowsOf(b.db(), 1);
  // The source is compared with fixed texts first. Otherwise a copy that damaged source and target
  // alike would still look equal in the next two lines.
  QCOMPARE(source, (QStringList{"乙 0.05 - O'Brien", "甲 12.50 2026-03-01T09:30:00 -"}));
  QCOMPARE(PropRowsOf(b.db(), 3), source);
  QCOMPARE(PropRowsOf(b.db(), 4), source);
  // New numbers above every row there was, each used once.
  const core::RecordsetPtr ids =
      b.db().OpenRecordset(QStringLiteral("Select Count(Distinct ID) N, Min(ID) Lo From PropRows Where ObjID In (3, 4)"));
  // Two rows for each of two records must have four different IDs, and the lowest must lie above
  // 3, the highest ID before the copy.
  QCOMPARE(ids->Int(QStringLiteral("N")), 4);
  QVERIFY(ids->Int(QStringLiteral("Lo")) > 3);
  // Record 1 was among the targets, so this would be 4 if the current record had been copied onto
  // itself.
  QCOMPARE(PropRowsOf(b.db(), 1).size(), 2);
}

void TestPropRecords::copyRefusedRowLeavesNothing() {
  DOCLIST_OPEN(b);
  QVERIFY(MakePropRows(b));
  // Record 5 already has a row named 乙: its copy is refused by the index.
  QVERIFY(b.db().Execute(QStringLiteral("Insert Into PropRows (ID, ObjID, Name) Values (10, 5, '乙')")));
  // Record 4 could take both rows and is listed before 5, where row 2, named 乙, is refused. Record
  // 4 being empty afterwards therefore shows that the copy is undone as a whole and not just for
  // the failing record.
  const doclist::PropCopyResult r = doclist::CopyPropRows(b.db(), QStringLiteral("PropRows"), {1, 2}, {4, 5}, 1);
  QVERIFY(!r.ok);
  QVERIFY(!r.error.isEmpty());
  // The count is 0 on failure, not the number of rows that had gone in before the refused one.
  QCOMPARE(r.written, 0);
  QVERIFY(PropRowsOf(b.db(), 4).isEmpty());
  // This is the row inserted by hand above. It has no amount, and PropRowsOf prints a null amount
  // as 0.00.
  QCOMPARE(PropRowsOf(b.db(), 5), (QStringList{"乙 0.00 - -"}));
  // A table that is no name is refused before anything is read.
  QVERIFY(!doclist::CopyPropRows(b.db(), QStringLiteral("PropRows Where 1=1"), {1}, {4}, 1).ok);
}

TV_TEST_GUILESS_MAIN(TestPropRecords)
#include "tst_proprecords.moc"
