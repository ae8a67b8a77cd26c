// The value lists as the dictionary editor reads and writes them, on both
// engines over the shipped account-set template and system database.

#include <QtTest>

#include "dictionaries/DictionaryLists.h"
#include "helpers/ShippedPair.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// Checks reading, editing, copying and tying of value lists through both the return values and the
// stored rows. Slots with a _data partner run once per engine row; QtTest calls init before and
// cleanup after each run, so each run starts with a newly built pair of databases, which the slot
// opens with TREETEST_SHIPPED_OPEN. The last two slots use no database: one works on temporary
// folders, the other on a lambda.
class TestDictionaryLists : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() {
    dbs_ = std::make_unique<treetest::ShippedPair>();
    sys_ = dbs_->sys.get();
    ado_ = dbs_->ado.get();
  }
  void cleanup() { dbs_.reset(); }
  void readingLists_data() { testsupport::AddEngineRows(); }
  void readingLists();
  void valueCells_data() { testsupport::AddEngineRows(); }
  void valueCells();
  void keeperCheckBound_data() { testsupport::AddEngineRows(); }
  void keeperCheckBound();
  void treeSwitchOnOldAccountSet_data() { testsupport::AddEngineRows(); }
  void treeSwitchOnOldAccountSet();
  void copyListsAllOrNothing_data() { testsupport::AddEngineRows(); }
  void copyListsAllOrNothing();
  void tieTreeValue_data() { testsupport::AddEngineRows(); }
  void tieTreeValue();
  void reportTemplateFolderIsOneName();
  void copyNeedsBothAdminRights();

 private:
  bool open(int engine, QString* error) { return dbs_->open(engine, error); }
  // Reads from the account set only, so a check sees the stored row and not what the tested call
  // reported; the system database is asked through sys_.
  QVariant cell(const QString& sql, const QVariantList& v = {}) { return ado_->Scalar(sql, v); }

  std::unique_ptr<treetest::ShippedPair> dbs_;
  // Both pointers are borrowed from dbs_ and end with it; init sets them again for each run.
  core::DbTool* sys_ = nullptr;
  core::DbTool* ado_ = nullptr;
};

void TestDictionaryLists::readingLists() {
  TREETEST_SHIPPED_OPEN();
  const auto departments = dictionaries::ReadValueList(*ado_, 51);
  QVERIFY(departments);
  QCOMPARE(departments->name, QStringLiteral("部门"));
  QVERIFY(departments->IsDetailTable());
  QCOMPARE(departments->gridType, 12);
  QCOMPARE(dictionaries::ReadValueList(*ado_, 54)->table, QStringLiteral("JXC_CK"));
  // GridType 0 and the table name HTB_2024 must be read as 12 and HTB, so both are derived on
  // reading, not copied. The extra row is also the reason for the minus 1 in the count at the end.
  QVERIFY(ado_->Execute("Insert Into Pub_TypeList (ID, Code, Name, TblName, GridType, IsTree) Values "
                        "(197, 'Tech', '技术', 'HTB_2024', 0, 1)"));
  const auto contracts = dictionaries::ReadValueList(*ado_, 197);
  QCOMPARE(contracts->table, QStringLiteral("HTB"));
  QCOMPARE(contracts->gridType, 12);
  QVERIFY(!dictionaries::ReadValueList(*ado_, 9999));
  // The fallback -1 keeps a missing result apart from a stored 0, so the check of list 51 cannot
  // pass on an empty optional.
  QCOMPARE(dictionaries::ReadShowTree(*ado_, 197).value_or(-1), 1);
  QCOMPARE(dictionaries::ReadShowTree(*ado_, 51).value_or(-1), 0);
  QVERIFY(!dictionaries::ReadShowTree(*ado_, 9999));
  // The values of a list in order; another table whole.
  const auto q = dictionaries::ValuesQuery("Pub_TypeDetail", 51);
  const auto rs = ado_->OpenRecordset(q.sql, q.values);
  QVERIFY(rs);
  QCOMPARE(rs->RecordCount(), 7);
  rs->MoveFirst();
  QCOMPARE(rs->Text("Name"), QStringLiteral("前厅部"));
  const auto ck = dictionaries::ValuesQuery("JXC_CK", 54);
  QVERIFY(ado_->OpenRecordset(ck.sql, ck.values));
  // A table name is part of the statement text and cannot be bound as a value, so a name carrying
  // a second statement must give no query.
  QVERIFY(dictionaries::ValuesQuery("JXC_CK; Drop Table JXC_CK", 54).sql.isEmpty());
  // The delivered lists of the system database match the template's.
  QCOMPARE(sys_->Scalar("Select Count(*) From Pub_TypeList").toInt(), cell("Select Count(*) From Pub_TypeList").toInt() - 1);
}

// Takes one row of list 51 through edits of several kinds. The steps build on each other: the row
// id, the list copy and the stored values carry over from one to the next.
void TestDictionaryLists::valueCells() {
  TREETEST_SHIPPED_OPEN();
  // A copy, so gridType and id can be varied below without touching the stored list.
  auto list = *dictionaries::ReadValueList(*ado_, 51);
  const qint64 id = cell("Select ID From Pub_TypeDetail Where ObjID = 51 And Name = '前厅部'").toLongLong();
  QVERIFY(id > 0);
  // Name is changed and SName emptied first, so the short name found afterwards must come from the
  // write.
  QVERIFY(ado_->Execute("Update Pub_TypeDetail Set Name = 'x', SName = '' Where ID = ?", {id}));
  QString sname;
  auto r = dictionaries::WriteValueCell(*ado_, list, treetest::MakeEdit(id, "Name", dictionaries::CellKind::Text, "前厅部"), "x",
                                        &sname);
  QVERIFY2(r.written, qPrintable(r.message));
  // With grid type 12 a new name also fills SName and hands it back: 前厅部, read qian ting bu, gives
  // QTB.
  QCOMPARE(sname, QStringLiteral("QTB"));
  QCOMPARE(cell("Select SName From Pub_TypeDetail Where ID = ?", {id}).toString(), QStringLiteral("QTB"));
  // Another layout: the name alone.
  list.gridType = 13;
  // Cleared so that an empty string shows the call left it alone; the column keeps QTB although
  // the name is now 洗浴部门.
  sname.clear();
  r = dictionaries::WriteValueCell(*ado_, list, treetest::MakeEdit(id, "Name", dictionaries::CellKind::Text, "洗浴部门"), "前厅部",
                                   &sname);
  QVERIFY(r.written);
  QVERIFY(sname.isEmpty());
  QCOMPARE(cell("Select SName From Pub_TypeDetail Where ID = ?", {id}).toString(), QStringLiteral("QTB"));
  list.gridType = 12;
  // "12abc" into a number: 12.
  r = dictionaries::WriteValueCell(*ado_, list, treetest::MakeEdit(id, "OrderNo", dictionaries::CellKind::Number, "12abc"), "1");
  QVERIFY(r.written);
  // The result carries the value as stored, not the text as typed.
  QCOMPARE(r.shown, QStringLiteral("12"));
  QCOMPARE(cell("Select OrderNo From Pub_TypeDetail Where ID = ?", {id}).toInt(), 12);
  // Unchanged, IsSys and ID: nothing.
  QVERIFY(!dictionaries::WriteValueCell(*ado_, list, treetest::MakeEdit(id, "Code", dictionaries::CellKind::Text, "01"), "01").written);
  // Here the text does change, from 0 to 1, so the refusal is owed to the column.
  QVERIFY(!dictionaries::WriteValueCell(*ado_, list, treetest::MakeEdit(id, "IsSys", dictionaries::CellKind::Boolean, "1"), "0").written);
  // Change type within the list only.
  r = dictionaries::WriteValueCell(*ado_, list, treetest::MakeEdit(id, "ChangeType", dictionaries::CellKind::Number, "还入还出", 1),
                                   "借入借出");
  QVERIFY(r.written);
  // The cell shows a word but the column holds a number: the 1 given with the edit is stored, not
  // 还入还出.
  QCOMPARE(cell("Select ChangeType From Pub_TypeDetail Where ID = ?", {id}).toInt(), 1);
  // The row belongs to list 51. An edit made in the name of list 52 must not reach it, so
  // ChangeType stays 1.
  auto other = list;
  other.id = 52;
  QVERIFY(!dictionaries::WriteValueCell(*ado_, other, treetest::MakeEdit(id, "ChangeType", dictionaries::CellKind::Number, "借入借出", 0),
                                        "还入还出")
               .written);
  QCOMPARE(cell("Select ChangeType From Pub_TypeDetail Where ID = ?", {id}).toInt(), 1);
  // Colours: a number, and black (no choice) as Null.
  QVERIFY(dictionaries::WriteColorCell(*ado_, "Pub_TypeDetail", id, "BackColor", 255).written);
  QCOMPARE(cell("Select BackColor From Pub_TypeDetail Where ID = ?", {id}).toInt(), 255);
  QVERIFY(dictionaries::WriteColorCell(*ado_, "Pub_TypeDetail", id, "BackColor", 0).written);
  QVERIFY(cell("Select BackColor From Pub_TypeDetail Where ID = ?", {id}).isNull());
  QVERIFY(!dictionaries::WriteColorCell(*ado_, "Pub_TypeDetail", id, "Back Color", 0).written);
}

// The keeper's name went into the statement as typed.
void TestDictionaryLists::keeperCheckBound() {
  TREETEST_SHIPPED_OPEN();
  // The asset table ships with the account set.
  QVERIFY(ado_->Execute("Insert Into EquipMent (ID, Name, BGMan) Values (1, '水泵', 'O''Brien')"));
  // A message means the keeper cannot be deleted, an empty optional that nothing stands against
  // it. The quote must match the stored name and appear once in the text.
  QCOMPARE(dictionaries::KeeperRefusal(*ado_, 86, "O'Brien").value_or(QString()),
           QStringLiteral("保管员【O'Brien】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员"));
  // Three cases without a refusal: a keeper with no asset, a list other than 86, and a name that
  // would match any row if it were read as SQL.
  QVERIFY(!dictionaries::KeeperRefusal(*ado_, 86, "张三"));
  QVERIFY(!dictionaries::KeeperRefusal(*ado_, 51, "O'Brien"));
  QVERIFY(!dictionaries::KeeperRefusal(*ado_, 86, "x' Or '1'='1"));
}

// ProcSetTree writes the flag that ReadShowTree reads. On tables lacking the tree columns the
// first call must return false and the same call repeated must succeed, so a caller cannot take
// the first false as final.
void TestDictionaryLists::treeSwitchOnOldAccountSet() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(dictionaries::ProcSetTree(*ado_, 51, 1));
  QCOMPARE(dictionaries::ReadShowTree(*ado_, 51).value_or(-1), 1);
  QVERIFY(dictionaries::ProcSetTree(*ado_, 51, 0));
  QCOMPARE(dictionaries::ReadShowTree(*ado_, 51).value_or(-1), 0);
  // An older set: no IsTree, no ParentID.
  core::DbTool old;
  // The engine is taken from ado_, so the older set runs on the same one as the current data row.
  QVERIFY(testsupport::OpenFreshDb(old, ado_->DbType(), dbs_->dir->path(), "old"));
  QVERIFY(old.ExecuteScript("CREATE TABLE Pub_TypeList (ID INTEGER PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(50));\n"
                            "CREATE TABLE Pub_TypeDetail (ID INTEGER PRIMARY KEY, ObjID INTEGER, Name VARCHAR(50));\n"
                            "INSERT INTO Pub_TypeList (ID, Code, Name) VALUES (51, 'Department', '部门');\n"
                            "INSERT INTO Pub_TypeDetail (ID, ObjID, Name) VALUES (1, 51, 'a');\n"));
  QVERIFY(!dictionaries::ProcSetTree(old, 51, 1));
  // 0 and not -1: the list is found, its switch is just not on yet.
  QCOMPARE(dictionaries::ReadShowTree(old, 51).value_or(-1), 0);
  QCOMPARE(old.Scalar("Select ParentID From Pub_TypeDetail Where ID = 1").toInt(), 0);
  QVERIFY(dictionaries::ProcSetTree(old, 51, 1));
  QCOMPARE(dictionaries::ReadShowTree(old, 51).value_or(-1), 1);
}

// List 77 exists only in the account set and serves as the marker: it must survive a refused copy
// and be gone after a good one, because the copy replaces the lists and does not merge them.
void TestDictionaryLists::copyListsAllOrNothing() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(ado_->Execute("Insert Into Pub_TypeList (ID, Code, Name) Values (77, 'mine', '自建')"));
  const int before = cell("Select Count(*) From Pub_TypeList").toInt();
  QString why;
  // A row the account set refuses: nothing changes.
  QVERIFY(sys_->Execute("Insert Into Pub_TypeList (ID, Code, Name) Values (99, 'dup', '部门')"));
  // 部门 is already the name of list 51, so copying list 99 too breaks this index and makes the copy
  // fail partway.
  QVERIFY(ado_->ExecuteScript("CREATE UNIQUE INDEX ix_tl_name ON Pub_TypeList (Name);\n"));
  QVERIFY(!dictionaries::CopyListsFromSystem(*ado_, *sys_, &why));
  QVERIFY(!why.isEmpty());
  QCOMPARE(cell("Select Count(*) From Pub_TypeList Where ID = 77").toInt(), 1);
  QCOMPARE(cell("Select Count(*) From Pub_TypeList").toInt(), before);
  // The index stays; with the duplicate gone it no longer stands in the way.
  QVERIFY(sys_->Execute("Delete From Pub_TypeList Where ID = 99"));
  QVERIFY2(dictionaries::CopyListsFromSystem(*ado_, *sys_, &why), qPrintable(why));
  QCOMPARE(cell("Select Count(*) From Pub_TypeList Where ID = 77").toInt(), 0);
  QCOMPARE(cell("Select Count(*) From Pub_TypeList").toInt(), sys_->Scalar("Select Count(*) From Pub_TypeList").toInt());
  QCOMPARE(cell("Select TblName From Pub_TypeList Where ID = 54").toString(), QStringLiteral("JXC_CK"));
  // The values stay.
  QCOMPARE(cell("Select Count(*) From Pub_TypeDetail Where ObjID = 51").toInt(), 7);
}

// Row 500 starts outside the list, with ObjID 0. The call gives it list 88 and parent 501, then
// numbers the siblings by their place in the passed order: {502, 500} turns OrderNo 7 of row 502
// into 0 and 9 of row 500 into 1.
void TestDictionaryLists::tieTreeValue() {
  TREETEST_SHIPPED_OPEN();
  QVERIFY(ado_->Execute("Insert Into Pub_TypeDetail (ObjID, ID, ParentID, Name, OrderNo) Values "
                        "(0, 500, 0, '新值', 9), (88, 501, 0, '甲', 5), (88, 502, 501, '乙', 7)"));
  QVERIFY(dictionaries::TieTreeValue(*ado_, "Pub_TypeDetail", 500, 501, 88, {502, 500}));
  QCOMPARE(cell("Select ObjID From Pub_TypeDetail Where ID = 500").toInt(), 88);
  QCOMPARE(cell("Select ParentID From Pub_TypeDetail Where ID = 500").toInt(), 501);
  QCOMPARE(cell("Select OrderNo From Pub_TypeDetail Where ID = 502").toInt(), 0);
  QCOMPARE(cell("Select OrderNo From Pub_TypeDetail Where ID = 500").toInt(), 1);
  QVERIFY(!dictionaries::TieTreeValue(*ado_, "Pub_TypeDetail; x", 500, 0, 88, {}));
}

// The folder name is joined to the root path, so it must be a single plain name. A placed template
// is reported by its file name without the extension.
void TestDictionaryLists::reportTemplateFolderIsOneName() {
  QVERIFY(dictionaries::IsFolderName(QStringLiteral("营业报表")));
  for (const char* bad : {"..", ".", "a/b", "..\\x", "", "../etc"}) QVERIFY2(!dictionaries::IsFolderName(bad), bad);
  QTemporaryDir root;
  QTemporaryDir src;
  const QString chosen = src.filePath("日报.tab");
  {
    // The inner block closes the file, so its content is written out before the template is
    // copied.
    QFile f(chosen);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("one");
  }
  // Starts as true, so the false checked below must have been set by the call.
  bool replaced = true;
  QString why;
  QCOMPARE(dictionaries::PlaceReportTemplate(root.path(), "营业报表", chosen, &replaced, &why).value_or(QString()),
           QStringLiteral("日报"));
  QVERIFY(!replaced);
  QVERIFY(QFile::exists(root.filePath("营业报表/日报.tab")));
  QVERIFY(dictionaries::PlaceReportTemplate(root.path(), "营业报表", chosen, &replaced));
  QVERIFY(replaced);
  QVERIFY(!dictionaries::PlaceReportTemplate(root.path(), "..", chosen, &replaced, &why));
  QVERIFY(!why.isEmpty());
  // Looks beside the root, where a folder named \"..\" would have put the file.
  QVERIFY(!QFile::exists(QFileInfo(root.path()).dir().filePath("日报.tab")));
}

void TestDictionaryLists::copyNeedsBothAdminRights() {
  for (const auto& [denied1073, denied1249, allowed] :
       QList<std::tuple<bool, bool, bool>>{{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}}) {
    const auto rights = [=](int command, int oper) {
      // True means denied, so the rights are held when both questions come back false.
      return oper == 1 && ((command == 1073 && denied1073) || (command == 1249 && denied1249));
    };
    QCOMPARE(dictionaries::HoldsListAdminRights(rights), allowed);
  }
  // With no rights function given the answer must be no, not \"nothing denied\".
  QVERIFY(!dictionaries::HoldsListAdminRights({}));
}

TV_TEST_GUILESS_MAIN(TestDictionaryLists)
#include "tst_dictionarylists.moc"
