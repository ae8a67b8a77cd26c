// The designer's lists, layout raster, cells, property sheet and duplicate
// check on the shipped system database.

#include <QtTest>

#include "designer/DBStyle.h"
#include "designer/helpers/DesignerDb.h"
#include "grid/GridTypes.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using designertest::DesignerDb;

namespace {

// The content column of layout column n.
int ContentCol(int n) { return 2 * n; }

int RowOfName(const grid::FlexGridModel& sheet, const QString& name) {
  for (int r = sheet.FixedRows(); r < sheet.Rows(); ++r)
    if (sheet.TextMatrix(r, 1) == name) return r;
  return -1;
}

}  // namespace

class TestDBStyle : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void everyShippedTypeIsListedUnderAModule();
  void billWindowOpensOnItsModuleWithItsKindCurrent();
  void rowsZeroShowsContiguousCellsOnly();
  void fieldPlacedWrittenAtOnce();
  void clearedCellForgetsItsRecord();
  void titlesAndRemarksBoundExactly();
  void sheetEditsTheLoadedRecordOnly();
  void hasSameJudgesByBoundField();
};

void TestDBStyle::everyShippedTypeIsListedUnderAModule() {
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  for (const bool bills : {true, false}) {
    designer::DBStyle& s =
        d.style(bills ? designer::Init(1, 27, QStringLiteral("OrderDftRpt")) : designer::InitEx(1001, 27, QStringLiteral("DBTblDftRpt")));
    int selected = -1;
    const QList<designer::Module> modules = s.LoadSoftList(&selected);
    QVERIFY(!modules.isEmpty());
    QSet<int> listed;
    for (const designer::Module& m : modules) {
      if (m.softID == 0 && bills) continue;  // "所有单据" lists no kind of its own
      s.LoadTableList(m.softID);
      for (int r = d.page.FixedRows(); r < d.page.Rows(); ++r) listed.insert(d.page.RowData(r).toInt());
    }
    const core::RecordsetPtr rs = d.sys().OpenRecordset(bills ? QStringLiteral("Select ID From OrderList")
                                                              : QStringLiteral("Select ID From DBTblList"));
    QVERIFY(rs && rs->RecordCount() > 0);
    for (; !rs->Eof(); rs->MoveNext())
      QVERIFY2(listed.contains(int(rs->Int(QStringLiteral("ID")))), qPrintable(rs->Text(QStringLiteral("ID"))));
  }
}

void TestDBStyle::billWindowOpensOnItsModuleWithItsKindCurrent() {
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  designer::DBStyle& s = d.style(designer::Init(31, 27, QStringLiteral("OrderDftRpt")));
  int selected = -1;
  const QList<designer::Module> modules = s.LoadSoftList(&selected);
  QVERIFY(selected >= 0);
  QCOMPARE(modules[selected].name, QStringLiteral("进货管理"));
  const int row = s.LoadTableList(modules[selected].softID);
  QVERIFY(row >= d.page.FixedRows());
  QCOMPARE(d.page.RowData(row).toInt(), 31);
  QCOMPARE(s.ObjID(), 31);
  QCOMPARE(d.page.TextMatrix(row, d.page.ColIndex(QStringLiteral("Caption"))), QStringLiteral("采购入库单"));
  // The kind's layout raster is shown: its Rows and Cols.
  const int rows = d.count(QStringLiteral("Select [Rows] From OrderList Where ID=31"));
  const int cols = d.count(QStringLiteral("Select Cols From OrderList Where ID=31"));
  QVERIFY(d.field.Rows() >= 1 + rows);
  QCOMPARE(d.field.Cols(), 1 + cols);
  QCOMPARE(d.field.TextMatrix(0, 1), QStringLiteral("标题1"));
  QCOMPARE(d.field.TextMatrix(0, 2), QStringLiteral("内容1"));
}

void TestDBStyle::rowsZeroShowsContiguousCellsOnly() {
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  QVERIFY(designertest::AddRecordType(d, 9001, 0, 4, {QStringLiteral("Name:名称"), QStringLiteral("Code:编码")}));
  QVERIFY(d.exec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, [Row], Col, Title, Field, Code) Values "
                                "(1, 9001, 9001, 1, 2, '名称', '@名称', 'Name'), (2, 9001, 9001, 3, 2, '编码', '@编码', 'Code')")));
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  s.LoadTableField(9001);
  QCOMPARE(d.field.Rows(), 2);
  QCOMPARE(d.field.TextMatrix(1, 2), QStringLiteral("@名称"));
  QCOMPARE(d.field.TextMatrix(1, 0), QStringLiteral("1"));
  QCOMPARE(s.CellID(1, 2), 1);
}

void TestDBStyle::fieldPlacedWrittenAtOnce() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  QVERIFY(designertest::AddRecordType(d, 9001, 3, 6, {QStringLiteral("Name:名称"), QStringLiteral("Tel:电话")}));
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  const int current = s.LoadTableList(3);
  QCOMPARE(current, s.RowOfType(9001));
  QVERIFY(current > 0);
  QVERIFY(s.FieldComboList().contains(QStringLiteral("|#900101;@名称")));
  QVERIFY(s.FieldComboList().endsWith(QStringLiteral("|#-1;@备注说明行")));
  QVERIFY(s.PlaceField(2, ContentCol(3), QStringLiteral("900101K")));
  const core::RecordsetPtr rs = d.sys().OpenRecordset(QStringLiteral("Select * From DBTblField Where ObjID=9001"));
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Int(QStringLiteral("Row")), 2);
  QCOMPARE(rs->Int(QStringLiteral("Col")), 6);
  QCOMPARE(rs->Text(QStringLiteral("Title")), QStringLiteral("名称"));
  QCOMPARE(rs->Text(QStringLiteral("Field")), QStringLiteral("@名称"));
  QCOMPARE(rs->Text(QStringLiteral("Code")), QStringLiteral("Name"));
  QCOMPARE(rs->Int(QStringLiteral("GridType")), 9001);
  QCOMPARE(d.field.TextMatrix(2, 5), QStringLiteral("名称"));
  QCOMPARE(d.field.TextMatrix(2, 6), QStringLiteral("@名称"));
  QCOMPARE(s.CellID(2, 6), int(rs->Int(QStringLiteral("ID"))));
  // A text that is no field of the list stores nothing.
  QVERIFY(!s.PlaceField(1, 2, QStringLiteral("77K")));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001")), 1);
  QVERIFY(prompter.asked().isEmpty());
}

// A cleared cell kept the number of its deleted record, and new cells took
// the largest number + 1, so a deleted number came back and a title typed
// beside the cleared cell changed another cell's record.
void TestDBStyle::clearedCellForgetsItsRecord() {
  DesignerDb d;
  designer::DBStyle* style = designertest::OpenOnType(d, 3, 6, {QStringLiteral("Name:名称"), QStringLiteral("Tel:电话")});
  QVERIFY2(style, qPrintable(d.error()));
  designer::DBStyle& s = *style;
  QVERIFY(s.PlaceField(1, 2, QStringLiteral("900101K")));
  QVERIFY(s.PlaceField(2, 6, QStringLiteral("900102K")));
  const int cleared = s.CellID(2, 6);
  QVERIFY(s.PlaceField(2, 6, QString()));
  QCOMPARE(s.CellID(2, 6), 0);
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ID=?"), {cleared}), 0);
  // A title beside the cleared cell changes no row.
  QVERIFY(!s.SetCellTitle(2, 5, QStringLiteral("别的")));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where Title='别的'")), 0);
  // Another field placed takes a new number, never the deleted one.
  QVERIFY(s.PlaceField(3, 4, QStringLiteral("900102K")));
  QVERIFY(s.CellID(3, 4) > cleared);
  QVERIFY(!s.SetCellTitle(2, 5, QStringLiteral("别的")));
  QCOMPARE(d.scalar(QStringLiteral("Select Title From DBTblField Where ID=?"), {s.CellID(3, 4)}).toString(),
           QStringLiteral("电话"));
}

// Titles went into the statement between quotes as typed: an apostrophe
// made it fail.
void TestDBStyle::titlesAndRemarksBoundExactly() {
  DesignerDb d;
  designer::DBStyle* style = designertest::OpenOnType(d, 3, 6, {QStringLiteral("Name:名称")});
  QVERIFY2(style, qPrintable(d.error()));
  designer::DBStyle& s = *style;
  QVERIFY(s.PlaceField(1, 2, QStringLiteral("900101K")));
  QVERIFY(s.SetCellTitle(1, 1, QStringLiteral("O'Brien's")));
  QCOMPARE(d.scalar(QStringLiteral("Select Title From DBTblField Where ID=?"), {s.CellID(1, 2)}).toString(),
           QStringLiteral("O'Brien's"));
  QVERIFY(s.PlaceField(3, 4, QStringLiteral("-1K")));
  const core::RecordsetPtr rs =
      d.sys().OpenRecordset(QStringLiteral("Select * From DBTblField Where ObjID=9001 And [Row]=3 And Col=4"));
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Int(QStringLiteral("Style")), 8);
  QCOMPARE(rs->Text(QStringLiteral("Code")), QStringLiteral("rem_ark34"));
  QCOMPARE(rs->Text(QStringLiteral("Title")), QStringLiteral("备注说明行"));
  // A remark placed again replaces the record at that place.
  QVERIFY(s.PlaceField(3, 4, QStringLiteral("-1K")));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001 And [Row]=3 And Col=4")), 1);
}

// The sheet wrote to the ID typed into its ID row, and a refused value
// stayed shown as if stored.
void TestDBStyle::sheetEditsTheLoadedRecordOnly() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  designer::DBStyle* style = designertest::OpenOnType(d, 3, 6, {QStringLiteral("Name:名称"), QStringLiteral("Tel:电话")});
  QVERIFY2(style, qPrintable(d.error()));
  designer::DBStyle& s = *style;
  QVERIFY(s.PlaceField(1, 2, QStringLiteral("900101K")));
  QVERIFY(s.PlaceField(1, 4, QStringLiteral("900102K")));
  const int id = s.CellID(1, 2);
  const int other = s.CellID(1, 4);
  s.LoadFieldProp(id);
  QCOMPARE(d.propEx.Rows(), 16);
  QCOMPARE(d.propEx.TextMatrix(RowOfName(d.propEx, QStringLiteral("Style")), 2), QStringLiteral("文本型"));
  QCOMPARE(d.propEx.TextMatrix(RowOfName(d.propEx, QStringLiteral("DataFormat")), 2), QStringLiteral("短整型2008-08-08"));
  // The ID, Code, Row and Col rows are not edited.
  for (const QString& name : {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Row"), QStringLiteral("Col")}) {
    QVERIFY(!designer::DBStyle::SheetRowEditable(name));
    QVERIFY(!s.EditSheetValue(RowOfName(d.propEx, name), QString::number(other)));
  }
  QCOMPARE(d.propEx.TextMatrix(RowOfName(d.propEx, QStringLiteral("ID")), 2), QString::number(id));
  QVERIFY(s.EditSheetValue(RowOfName(d.propEx, QStringLiteral("RowCount")), QStringLiteral("abc")));
  QCOMPARE(d.count(QStringLiteral("Select RowCount From DBTblField Where ID=?"), {id}), 0);
  QVERIFY(s.EditSheetValue(RowOfName(d.propEx, QStringLiteral("ColCount")), QStringLiteral("3")));
  QVERIFY(s.EditSheetValue(RowOfName(d.propEx, QStringLiteral("Style")), QStringLiteral("上传图片型")));
  QCOMPARE(d.count(QStringLiteral("Select Style From DBTblField Where ID=?"), {id}), 5);
  QCOMPARE(d.propEx.TextMatrix(RowOfName(d.propEx, QStringLiteral("Style")), 2), QStringLiteral("图片型"));
  // A text that is no entry of a list stores nothing and shows the stored caption.
  QVERIFY(!s.EditSheetValue(RowOfName(d.propEx, QStringLiteral("HasButton")), QStringLiteral("大按钮")));
  QCOMPARE(d.propEx.TextMatrix(RowOfName(d.propEx, QStringLiteral("HasButton")), 2), QStringLiteral("无按钮"));
  QVERIFY(s.EditSheetValue(RowOfName(d.propEx, QStringLiteral("Title")), QStringLiteral("客户's名称")));
  QCOMPARE(d.scalar(QStringLiteral("Select Title From DBTblField Where ID=?"), {id}).toString(), QStringLiteral("客户's名称"));
  QCOMPARE(d.field.TextMatrix(1, 1), QStringLiteral("客户's名称"));
  // The other cell's record is untouched.
  const core::RecordsetPtr rs = d.sys().OpenRecordset(QStringLiteral("Select * From DBTblField Where ID=?"), {other});
  QCOMPARE(rs->Int(QStringLiteral("ColCount")), 1);
  QCOMPARE(rs->Int(QStringLiteral("Style")), 0);
  QCOMPARE(rs->Text(QStringLiteral("Title")), QStringLiteral("电话"));
  QVERIFY(prompter.asked().isEmpty());
}

// Duplicates were judged by the caption shown, so two fields that share a
// caption were reported and one of them deleted.
void TestDBStyle::hasSameJudgesByBoundField() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  QVERIFY(designertest::AddRecordType(d, 9001, 4, 6,
                                      {QStringLiteral("Name:名称"), QStringLiteral("Remark:备注"),
                                       QStringLiteral("Memo:备注"), QStringLiteral("ID:ID")}));
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  s.LoadTableList(3);
  // Two fields captioned 备注 and two remark lines: no duplicate.
  QVERIFY(s.PlaceField(1, 2, QStringLiteral("900102K")));
  QVERIFY(s.PlaceField(1, 4, QStringLiteral("900103K")));
  QVERIFY(s.PlaceField(2, 2, QStringLiteral("-1K")));
  QVERIFY(s.PlaceField(2, 4, QStringLiteral("-1K")));
  QVERIFY(!s.HasSame());
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001")), 4);
  // Three cells of one field: two messages, two rows deleted.
  QVERIFY(s.PlaceField(3, 2, QStringLiteral("900101K")));
  QVERIFY(s.PlaceField(3, 4, QStringLiteral("900101K")));
  QVERIFY(s.PlaceField(4, 6, QStringLiteral("900101K")));
  const int first = s.CellID(3, 2);
  QVERIFY(s.HasSame());
  QCOMPARE(prompter.messageTexts(),
           (QStringList{QStringLiteral("@名称 在第[3行，第2列]和第[3行，第4列]已经有该字段 重复选择使用了！"),
                        QStringLiteral("@名称 在第[3行，第2列]和第[4行，第6列]已经有该字段 重复选择使用了！")}));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001 And Code='Name'")), 1);
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ID=?"), {first}), 1);
  // The ID field: a message and its row deleted, no duplicate.
  prompter.clear();
  s.LoadTableField(9001);
  QVERIFY(s.PlaceField(4, 2, QStringLiteral("900104K")));
  QVERIFY(!s.HasSame());
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("ID不能放在设计录入界面！")});
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001 And Code='ID'")), 0);
}

TV_TEST_GUILESS_MAIN(TestDBStyle)
#include "tst_dbstyle.moc"
