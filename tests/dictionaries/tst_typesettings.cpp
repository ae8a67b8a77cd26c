// Type settings without a screen: the shipped definitions, cell writes by the
// rules of tiles, the checks before a delete, free codes and the payroll
// fill; on both engines over the shipped databases.

#include <QtTest>

#include "bills/Namings.h"
#include "dictionaries/TypeSettings.h"
#include "helpers/ShippedPair.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

using dictionaries::CellKind;
using dictionaries::TypeDef;

}  // namespace

// Two databases work together: sys_ holds the type definitions and the column layouts, ado_ the
// tables these describe. Most tests read definition 261 from sys_ and then change card rows
// through ado_. Each data row gets a new pair, so changes do not carry over.
class TestTypeSettings : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() {
    // The two plain pointers are taken again each time because they belong to the new pair.
    dbs_ = std::make_unique<treetest::ShippedPair>();
    sys_ = dbs_->sys.get();
    ado_ = dbs_->ado.get();
  }
  // sys_ and ado_ point into the pair and are not valid from here until the next init.
  void cleanup() { dbs_.reset(); }
  void shippedDefinitions_data() { testsupport::AddEngineRows(); }
  void shippedDefinitions();
  void tileCellWrites_data() { testsupport::AddEngineRows(); }
  void tileCellWrites();
  void occupiedTilesKeepCodeAndState_data() { testsupport::AddEngineRows(); }
  void occupiedTilesKeepCodeAndState();
  void deleteRefusals_data() { testsupport::AddEngineRows(); }
  void deleteRefusals();
  void tileInUseAfterTheCheckStays_data() { testsupport::AddEngineRows(); }
  void tileInUseAfterTheCheckStays();
  void freeCodes_data() { testsupport::AddEngineRows(); }
  void freeCodes();
  void payrollFillIsOneUnit_data() { testsupport::AddEngineRows(); }
  void payrollFillIsOneUnit();

 private:
  bool open(int engine, QString* error) { return dbs_->open(engine, error); }
  // Hand cards A001 (free), A002 (open bill), A003 (reserved) in groups 1 and 2.
  bool addCards() {
    // Cards 1 and 2 belong to group 1, cards 3 and 5 to group 2; ObjID names the group. Card 5 is
    // free like card 1, and ID 4 is left out. State is 0 for free, 1 for an open bill, 2 for
    // reserved.
    return ado_->Execute("Insert Into YL_SPGroup (ID, ParentID, Code, Name, OrderNo) Values (1, 0, '01', '男宾', 1), "
                         "(2, 0, '02', '女宾', 2)") &&
           ado_->Execute("Insert Into YL_SP (ID, Code, Name, ObjID, OrderNo, State, PriceDay) Values "
                         "(1, 'A001', '1号', 1, 1, 0, 10), (2, 'A002', '2号', 1, 2, 1, 10), (3, 'A003', '3号', 2, 1, 2, 10), "
                         "(5, 'A005', '5号', 2, 2, 0, 10)");
  }
  // Reads a value back from the table, so that a test checks what was stored and not what the call
  // reported.
  QVariant cell(const QString& sql) { return ado_->Scalar(sql); }

  std::unique_ptr<treetest::ShippedPair> dbs_;
  // Borrowed from dbs_, which owns both; never deleted here.
  core::DbTool* sys_ = nullptr;
  core::DbTool* ado_ = nullptr;
};

// Checks that the definitions, the layouts and the tables fit together. A layout naming a column
// its table lacks would make a cell that cannot be written.
void TestTypeSettings::shippedDefinitions() {
  TREETEST_SHIPPED_OPEN();
  const auto cards = dictionaries::ReadTypeDef(*sys_, 261);
  QVERIFY(cards);
  QCOMPARE(cards->name, QStringLiteral("手牌设置"));
  QCOMPARE(cards->tableName, QStringLiteral("YL_SP"));
  QCOMPARE(cards->tableGroup, QStringLiteral("YL_SPGroup"));
  QVERIFY(!cards->IsPayroll());
  // The last two types have no group table, and an empty string stands for that.
  for (const auto& [id, table, group] : QList<std::tuple<int, QString, QString>>{
           {31, "Hotel", "Hotel_Group"}, {264, "YL_Hotel", "YL_HotelGroup"}, {262, "YL_JS", ""}, {263, "YL_RateList", ""}}) {
    const auto def = dictionaries::ReadTypeDef(*sys_, id);
    QVERIFY2(def, qPrintable(QString::number(id)));
    QCOMPARE(def->tableName, table);
    QCOMPARE(def->tableGroup, group);
    // Every column the layouts name is a column of its table.
    for (int gridType : {def->gridType, def->gridTypeG}) {
      // 0 means that the type has no such layout, as for a type without groups.
      if (gridType == 0) continue;
      const auto fields = dictionaries::ReadLayoutFields(*sys_, gridType);
      QVERIFY(!fields.keyList.isEmpty());
      // The group layout describes the group table, the other one the detail table.
      const QString t = gridType == def->gridTypeG ? def->tableGroup : def->tableName;
      for (const QString& key : fields.keyList.split('|', Qt::SkipEmptyParts))
        QVERIFY2(dictionaries::TableHasColumn(*ado_, t, key), qPrintable(t + "." + key));
    }
  }
  // An unknown type gives no value at all, while an unknown layout gives an object with nothing in
  // it.
  QVERIFY(!dictionaries::ReadTypeDef(*sys_, 987654));
  const auto none = dictionaries::ReadLayoutFields(*sys_, 987654);
  QVERIFY(none.keyList.isEmpty());
  // The caption list holds its separator even without a column, so whether a layout exists is told
  // by the key list being empty, not by this one.
  QCOMPARE(none.captionList, QStringLiteral("|"));
  const auto tiles = dictionaries::ReadLayoutFields(*sys_, cards->gridType);
  QCOMPARE(tiles.captions.value("Name"), QStringLiteral("手牌名称"));
  // Each entry carries a stored number and the text shown for it: in "|#1;开单" the table holds 1
  // and the cell shows 开单.
  QCOMPARE(dictionaries::DetailComboList("State", tiles), QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用"));
  // The group tables of the board carry RelKey, the chain a new group writes.
  for (const char* t : {"YL_SPGroup", "Hotel_Group", "YL_HotelGroup", "CY_TableGroup"})
    QVERIFY2(dictionaries::TableHasColumn(*ado_, t, "RelKey"), t);
}

// One card is edited again and again, each time with the text the cell showed before as the second
// to last argument. The result tells whether a write took place, what the cell shows now and, on
// refusal, the reason.
void TestTypeSettings::tileCellWrites() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(addCards());
  const TypeDef def = *dictionaries::ReadTypeDef(*sys_, 261);
  const auto fields = dictionaries::ReadLayoutFields(*sys_, def.gridType);
  // The card starts in state 4 so that choosing 可供 is a real change. The last argument of MakeEdit
  // is the number behind the chosen text; the text itself holds no digits to read.
  QVERIFY(ado_->Execute("Update YL_SP Set State = 4 Where ID = 1"));
  // "可供" chosen in the state list writes its number.
  auto r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "State", CellKind::Number, "可供", 0), "维修", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  // On failure the test prints the reason the call gave.
  QVERIFY2(r.written, qPrintable(r.message));
  QCOMPARE(cell("Select State From YL_SP Where ID = 1").toInt(), 0);
  // Numbers: the leading number; an emptied cell writes 0.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "AmountBed", CellKind::Number, "12abc"), "0", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY(r.written);
  // The caller puts this text into the cell, so the grid shows 12 as stored and not the typed
  // "12abc".
  QCOMPARE(r.shown, QStringLiteral("12"));
  QCOMPARE(cell("Select AmountBed From YL_SP Where ID = 1").toInt(), 12);
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "PriceDay", CellKind::Number, ""), "10", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY2(r.written, qPrintable(r.message));
  // The price was 10 before. The emptied cell stores a number, 0, and not the empty text.
  QCOMPARE(cell("Select PriceDay From YL_SP Where ID = 1").toDouble(), 0.0);
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "PriceHour", CellKind::Number, "38.5"), "0", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY(r.written);
  // The fraction survives: taking the leading number does not cut 38.5 to 38.
  QCOMPARE(cell("Select PriceHour From YL_SP Where ID = 1").toDouble(), 38.5);
  // Check boxes 1 / 0.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "CanHourJF", CellKind::Boolean, "True"), "", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY(r.written);
  QCOMPARE(cell("Select CanHourJF From YL_SP Where ID = 1").toInt(), 1);
  // The box takes "0" for off as it took "True" for on; the table holds 0 and 1 in both cases.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "CanHourJF", CellKind::Boolean, "0"), "1", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QCOMPARE(cell("Select CanHourJF From YL_SP Where ID = 1").toInt(), 0);
  // Texts bound as they are.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "Memo", CellKind::Text, "O'Brien's"), "", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY(r.written);
  // The apostrophes come back as typed. Put into the statement as plain text, the first one would
  // have ended the string.
  QCOMPARE(cell("Select Memo From YL_SP Where ID = 1").toString(), QStringLiteral("O'Brien's"));
  // Unchanged: nothing written; the ID column is never written.
  QVERIFY(!dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "Memo", CellKind::Text, "x"), "x", {&bills::NamesHeldRecord, &bills::MissingNamedRecord}).written);
  // The text differs from the old one, so it is the column that stops this write. A changed ID
  // would cut the row off from whatever refers to it.
  QVERIFY(!dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "ID", CellKind::Number, "9"), "1", {&bills::NamesHeldRecord, &bills::MissingNamedRecord}).written);
  QCOMPARE(cell("Select Count(*) From YL_SP Where ID = 9").toInt(), 0);
  // A layout key that is no column of the table is refused with a reason.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "NoSuchColumn", CellKind::Text, "x"), "", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY(!r.written);
  QVERIFY(r.message.contains("NoSuchColumn"));
  // The key names a real column but carries more text with it. It must match a column as a whole;
  // otherwise this edit would also set Code.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(1, "Memo = 'x', Code", CellKind::Text, "x"), "", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY(!r.written);
  QCOMPARE(cell("Select Code From YL_SP Where ID = 1").toString(), QStringLiteral("A001"));
  // A code another card holds, an empty code: refused, nothing written.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(5, "Code", CellKind::Text, "A002"), "A005", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  // Card 5 is free, so the state does not stop this edit; card 2 holding A002 does.
  QVERIFY(!r.written);
  QCOMPARE(r.message, QStringLiteral("编码A002已经存在，请重新输入!"));
  QCOMPARE(cell("Select Code From YL_SP Where ID = 5").toString(), QStringLiteral("A005"));
  // Blanks alone count as an empty code.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(5, "Code", CellKind::Text, "  "), "A005", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY(!r.written);
  QVERIFY(!r.message.isEmpty());
  // The accepted case beside the two refusals: same card, same column, a code no card holds.
  r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(5, "Code", CellKind::Text, "A050"), "A005", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
  QVERIFY(r.written);
  QCOMPARE(cell("Select Code From YL_SP Where ID = 5").toString(), QStringLiteral("A050"));
  // A group cell of the grid mode.
  r = dictionaries::WriteGroupCell(*ado_, def, treetest::MakeEdit(1, "Name", CellKind::Text, "男宾区"), "男宾");
  // ID 1 exists both as a card and as a group. This call writes to the group table of the
  // definition, so group 1 is renamed.
  QVERIFY(r.written);
  QCOMPARE(cell("Select Name From YL_SPGroup Where ID = 1").toString(), QStringLiteral("男宾区"));
}

// Bills find their tile by its code: a tile with a bill or a booking kept
// neither its code nor its state safe from a cell edit.
void TestTypeSettings::occupiedTilesKeepCodeAndState() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(addCards());
  const TypeDef def = *dictionaries::ReadTypeDef(*sys_, 261);
  const auto fields = dictionaries::ReadLayoutFields(*sys_, def.gridType);
  // An open bill on card 2 and a reservation on card 3 are treated alike.
  for (int id : {2, 3}) {
    // No card has the code Z99, so the refusal cannot come from the check for duplicates.
    auto r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(id, "Code", CellKind::Text, "Z99"), "A00x", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
    QVERIFY(!r.written);
    QVERIFY(!r.message.isEmpty());
    // Setting the state back to free by hand would hide the bill or the booking, so this is
    // refused as well.
    r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(id, "State", CellKind::Number, "可供", 0), "开单", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
    QVERIFY(!r.written);
    // Other columns of an occupied card may change.
    r = dictionaries::WriteDetailCell(*ado_, def, fields, treetest::MakeEdit(id, "Memo", CellKind::Text, "窗边"), "", {&bills::NamesHeldRecord, &bills::MissingNamedRecord});
    // The lock covers columns, not the whole row: the memo goes through for the same card.
    QVERIFY(r.written);
  }
  // Card 2 is read for its code and card 3 for its state; both still have what addCards wrote.
  QCOMPARE(cell("Select Code From YL_SP Where ID = 2").toString(), QStringLiteral("A002"));
  QCOMPARE(cell("Select State From YL_SP Where ID = 3").toInt(), 2);
}

// The two refusal functions only ask and delete nothing. No value means that the delete may go
// ahead; a value is the message for the user.
void TestTypeSettings::deleteRefusals() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(addCards());
  const TypeDef def = *dictionaries::ReadTypeDef(*sys_, 261);
  // Card 1 is free, but reserved card 3 in the same list is enough to refuse both. Without a
  // refusal the empty text would fail the comparison.
  QCOMPARE(dictionaries::DetailDeleteRefusal(*ado_, def, {1, 3}, "手牌名称").value_or(QString()),
           QStringLiteral("该手牌已处于占用状态，无法删除！"));
  QVERIFY(!dictionaries::DetailDeleteRefusal(*ado_, def, {1, 5}, "手牌名称"));
  // A group holding an open card is kept; a group of free cards may go.
  QVERIFY(dictionaries::GroupDeleteRefusal(*ado_, def, {1}, "手牌名称"));
  // Card 3 was reserved, which would block group 2 as card 2 blocks group 1. Setting it free
  // leaves the group without an occupied card.
  QVERIFY(ado_->Execute("Update YL_SP Set State = 0 Where ObjID = 2"));
  QVERIFY(!dictionaries::GroupDeleteRefusal(*ado_, def, {2}, "手牌名称"));
  // Payroll items every set needs.
  QVERIFY(ado_->ExecuteScript("DROP TABLE GZ_ZTDetail;\n" "CREATE TABLE GZ_ZTDetail (ID INTEGER PRIMARY KEY, ObjID INTEGER, Code VARCHAR(50),\n"
                              "  Name VARCHAR(50), OrderNo INTEGER, Width INTEGER, Alignment INTEGER,\n"
                              "  Format VARCHAR(20), DataType INTEGER);\n"));
  // Items 1 and 2 must stay in a set, item 3 may go.
  QVERIFY(ado_->Execute("Insert Into GZ_ZTDetail (ID, ObjID, Code, Name) Values (1, 1, 'SUM', '合计'), (2, 1, 'Sj', '实发'), "
                        "(3, 1, 'EmpCode', '工号')"));
  // Built by hand with the fields the check needs. The code is in small letters here and in
  // capitals in the payroll fill; both spellings have to work.
  TypeDef payroll;
  payroll.code = "ztsz";
  payroll.tableName = "GZ_ZTDetail";
  // The message names the item by code and caption, and points to hiding the column instead of
  // deleting it.
  QCOMPARE(dictionaries::DetailDeleteRefusal(*ado_, payroll, {1}, "项目名称").value_or(QString()),
           QStringLiteral("字段[SUM]合计不能删除！\n如果不想显示，可以取消显示钩钩!"));
  QVERIFY(dictionaries::DetailDeleteRefusal(*ado_, payroll, {2}, "项目名称"));
  QVERIFY(!dictionaries::DetailDeleteRefusal(*ado_, payroll, {3}, "项目名称"));
}

// The in-use check ran as a statement of its own before the delete: a card
// opened at another desk in between was deleted with its open bill.
void TestTypeSettings::tileInUseAfterTheCheckStays() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(addCards());
  const TypeDef def = *dictionaries::ReadTypeDef(*sys_, 261);
  // The window found cards 1 and 5 free; card 5 is opened before the delete.
  QVERIFY(!dictionaries::DetailDeleteRefusal(*ado_, def, {1, 5}, "手牌名称"));
  QVERIFY(ado_->Execute("Update YL_SP Set State = 1 Where ID = 5"));
  // The delete looks at the state again by itself, so the earlier answer, now out of date, does
  // not count.
  dictionaries::DeleteOutcome o = dictionaries::DeleteDetailRows(*ado_, def, {1, 5}, "手牌名称");
  QVERIFY(!o.ok);
  QCOMPARE(o.refusal, QStringLiteral("该手牌已处于占用状态，无法删除！"));
  // Card 1 was free, yet it is not deleted either: the list goes as a whole or not at all. The
  // count of 2 below confirms it in the table.
  QVERIFY(o.deleted.isEmpty());
  QCOMPARE(cell("Select Count(*) From YL_SP Where ID In (1, 5)").toInt(), 2);
  // Free cards go, together.
  QVERIFY(ado_->Execute("Update YL_SP Set State = 0 Where ID = 5"));
  o = dictionaries::DeleteDetailRows(*ado_, def, {1, 5}, "手牌名称");
  QVERIFY2(o.ok, qPrintable(o.refusal));
  // Lists the IDs that are gone, so a caller can take just these rows out of its view.
  QCOMPARE(o.deleted, (QList<qint64>{1, 5}));
  QCOMPARE(cell("Select Count(*) From YL_SP Where ID In (1, 5)").toInt(), 0);
  // A group whose card was booked meanwhile stays with all its cards.
  QVERIFY(ado_->Execute("Insert Into YL_SP (ID, Code, Name, ObjID, OrderNo, State) Values (6, 'A006', '6号', 2, 3, 0)"));
  // Card 3 is still reserved from addCards and has to be free, so that card 6 alone decides what
  // follows.
  QVERIFY(ado_->Execute("Update YL_SP Set State = 0 Where ObjID = 2"));
  QVERIFY(!dictionaries::GroupDeleteRefusal(*ado_, def, {2}, "手牌名称"));
  QVERIFY(ado_->Execute("Update YL_SP Set State = 2 Where ID = 6"));
  o = dictionaries::DeleteGroupRows(*ado_, def, {2}, "手牌名称");
  QVERIFY(!o.ok);
  QCOMPARE(o.refusal, QStringLiteral("该手牌已处于占用状态，无法删除！"));
  // Cards 3 and 6; card 5 went with the delete above. The group row stays as well, so no card is
  // left without its group.
  QCOMPARE(cell("Select Count(*) From YL_SP Where ObjID = 2").toInt(), 2);
  QCOMPARE(cell("Select Count(*) From YL_SPGroup Where ID = 2").toInt(), 1);
  QVERIFY(ado_->Execute("Update YL_SP Set State = 0 Where ID = 6"));
  o = dictionaries::DeleteGroupRows(*ado_, def, {2}, "手牌名称");
  QVERIFY2(o.ok, qPrintable(o.refusal));
  // Deleting a group takes its cards along, and the group row goes in the same call.
  QCOMPARE(cell("Select Count(*) From YL_SP Where ObjID = 2").toInt(), 0);
  QCOMPARE(cell("Select Count(*) From YL_SPGroup Where ID = 2").toInt(), 0);
}

// The last argument tells whether the given code itself may be used. With false the search starts
// behind it, with true it starts at it.
void TestTypeSettings::freeCodes() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(addCards());
  QVERIFY(ado_->Execute("Insert Into YL_SP (ID, Code, Name, ObjID, OrderNo) Values (30, 'A030', '30号', 1, 30), "
                        "(31, 'A031', '31号', 1, 31)"));
  // After A030 (A031 taken): A032.
  QCOMPARE(dictionaries::FreeCode(*ado_, "YL_SP", "A030", false), QStringLiteral("A032"));
  // The zeros are kept: A005 leads to A006, not A6.
  QCOMPARE(dictionaries::FreeCode(*ado_, "YL_SP", "A005", false), QStringLiteral("A006"));
  // No card has K99, so it comes back unchanged.
  QCOMPARE(dictionaries::FreeCode(*ado_, "YL_SP", "K99", true), QStringLiteral("K99"));
  // With nothing to count up from, numbering starts at 1.
  QCOMPARE(dictionaries::FreeCode(*ado_, "YL_SP", "", true), QStringLiteral("1"));
  // An unusable table name gives an empty code, which a caller has to take as no result.
  QVERIFY(dictionaries::FreeCode(*ado_, "YL_SP; Drop Table YL_SP", "A", true).isEmpty());
}

// Filling a set first removes its old items and then writes one per layout row. Both belong
// together: a failure in between must bring the old items back.
void TestTypeSettings::payrollFillIsOneUnit() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(ado_->ExecuteScript("DROP TABLE GZ_ZTDetail;\n" "CREATE TABLE GZ_ZTDetail (ID INTEGER PRIMARY KEY, ObjID INTEGER, Code VARCHAR(50),\n"
                              "  Name VARCHAR(50), OrderNo INTEGER, Width INTEGER, Alignment INTEGER,\n"
                              "  Format VARCHAR(20), DataType INTEGER);\n"));
  // One item in set 7, which is to be replaced, and one in set 8, which must not be touched. 41 is
  // the largest ID in use.
  QVERIFY(ado_->Execute("Insert Into GZ_ZTDetail (ID, ObjID, Code, Name) Values (40, 7, 'Old', '旧'), (41, 8, 'Other', '别的')"));
  // The layout the items come from. Func and func differ in case alone and are both wanted as
  // items.
  QVERIFY(sys_->Execute("Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption) Values "
                        "(880001, 8801, 1, 'EmpCode', '工号'), (880002, 8801, 2, 'Func', '职能'), "
                        "(880003, 8801, 3, 'func', '小写'), (880004, 8801, 4, 'JBGZ', '基本工资')"));
  TypeDef def;
  def.code = "ZTSZ";
  def.tableName = "GZ_ZTDetail";
  def.gridType = 8003;
  // The items are taken from this layout, 8801, where the rows were just added, and not from
  // gridType.
  def.gridTypeCmb = 8801;
  QString why;
  QVERIFY2(dictionaries::AutoFillPayroll(*ado_, *sys_, def, 7, &why), qPrintable(why));
  // One item for each of the four layout rows; the old item of set 7 is no longer among them.
  QCOMPARE(cell("Select Count(*) From GZ_ZTDetail Where ObjID = 7").toInt(), 4);
  QCOMPARE(cell("Select Count(*) From GZ_ZTDetail Where Code = 'Old'").toInt(), 0);
  QCOMPARE(cell("Select Count(*) From GZ_ZTDetail Where ObjID = 8").toInt(), 1);
  // New items get numbers above the largest in the whole table. Starting below 42 could meet item
  // 41 of set 8.
  QVERIFY(cell("Select Min(ID) From GZ_ZTDetail Where ObjID = 7").toInt() > 41);
  // The name is compared with case. Func gets no number format, while func falls under the general
  // rule and gets "0.00".
  QCOMPARE(cell("Select Format From GZ_ZTDetail Where Code = 'Func'").toString(), QString());
  QCOMPARE(cell("Select Alignment From GZ_ZTDetail Where Code = 'Func'").toInt(), 1);
  QCOMPARE(cell("Select Format From GZ_ZTDetail Where Code = 'func'").toString(), QStringLiteral("0.00"));
  QCOMPARE(cell("Select DataType From GZ_ZTDetail Where Code = 'JBGZ'").toInt(), 5);
  QCOMPARE(cell("Select Width From GZ_ZTDetail Where Code = 'JBGZ'").toInt(), 1005);
  // A row that cannot be written leaves the set as it was.
  QVERIFY(ado_->ExecuteScript("CREATE UNIQUE INDEX ix_gz_code ON GZ_ZTDetail (Code);\n"));
  // The index allows each code once in the whole table, and set 7 already holds these codes.
  // Filling set 8 therefore fails on an insert.
  QVERIFY(!dictionaries::AutoFillPayroll(*ado_, *sys_, def, 8, &why));
  // The item Other of set 8 is still there, so its removal was undone along with the failed
  // inserts.
  QCOMPARE(cell("Select Count(*) From GZ_ZTDetail Where ObjID = 8").toInt(), 1);
  QCOMPARE(cell("Select Count(*) From GZ_ZTDetail Where ObjID = 7").toInt(), 4);
}

TV_TEST_GUILESS_MAIN(TestTypeSettings)
#include "tst_typesettings.moc"
