// The record editor's detail page: the nested editor of a detail row adds
// its saved row to the grid, and the record's save takes that row over
// under its own ID (no copy left behind); date cells open the date editor,
// whose picks go into the cell at once, Esc brings the old text back and
// Enter keeps the pick; locked cells do not open; the certificate cells of
// an inspection open once its state is no longer 在检; the parts picked into
// a repair's page are drawn on a usage bill when the repair is saved.

#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include "app/InstallServices.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcNextOrder.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/mdlGridExCache.h"
#include "grid/ui/FlexGrid.h"
#include "params/ValueDicts.h"
#include "recordeditor/DetailCalc.h"
#include "recordeditor/helpers/AnswerEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/ListPickers.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using recordeditor::ui::dlgInputEx;

namespace {

// Each number serves as the kind's ID and as its GridType. kRowType is also the layout of the
// head's detail grid, which ties the two kinds together.
constexpr int kHeadType = 9201;
constexpr int kRowType = 9202;

// A detail layout: the grid type's columns (key, data type) in order and its
// list row over `table`, read again as the program reads them at start-up.
bool AddLayout(editortest::EditorDb& b, int gridType, const QString& caption, const QString& table,
               const QList<std::pair<const char*, int>>& cols) {
  // The order of the placeholders has to match the values bound in the loop below. The key is
  // bound three times, as Key, Caption and Name, so the tests can look a column up by its field
  // name.
  const QString disp = QStringLiteral(
      "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, Name, Width, DataType, Alignment, Format, "
      "IsHidden, SqlNo, SortMode, SQLFlag, EditType, DBNotExist, FlagC) Values (?, ?, ?, ?, ?, ?, 1200, ?, 1, '', 0, "
      "0, '', 0, '', 0, 0)");
  int no = 0;
  for (const auto& [key, type] : cols) {
    // Counted up before use, so columns are numbered from 1. The third column of layout 9202 gets
    // the ID 92020003, which keeps the layouts' IDs apart.
    ++no;
    if (!b.sysExec(disp, {gridType * 10000 + no, gridType, no, QString::fromLatin1(key), QString::fromLatin1(key),
                          QString::fromLatin1(key), type}))
      return false;
  }
  if (!b.sysExec(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows, RowHeight, "
                                "WordWrap, FuncList) Values (?, ?, 0, ?, ?, 1, 0, 0, '')"),
                 {gridType, gridType, caption, table}))
    return false;
  // Layouts are served from memory, so the new rows count only after this reload. It comes last,
  // when both the columns and the list row are stored.
  grid::mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  return true;
}

// An entry field of a record type: text box (style 0) or list (style 1).
bool AddField(editortest::EditorDb& b, int id, int type, int row, const QString& title, const char* name, int style = 0) {
  // The type is bound twice, as ObjID and GridType, and the name twice, as Field and Code. Each
  // field sits in column 2, so the row number alone sets its place on the page.
  return b.sysExec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, "
                                  "Field, Code, Style, DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, "
                                  "IsLocked, NotNull, btncaption) Values (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, ?, 0, 0, 0, 0, "
                                  "0, 0, 0, '')"),
                   {id, type, type, row, title, QString::fromLatin1(name), QString::fromLatin1(name), style});
}

// A record kind with detail rows: Apply_Head (Code, Name, TotalAmount) whose
// rows are Apply_MX (Name, Amount, BillDate), and the rows' own kind, which
// the nested editor opens.
bool AddDetailKinds(editortest::EditorDb& b) {
  // A detail row points to its record through PID. BillDate is a text column, so a date is stored
  // just as the cell shows it.
  if (!b.exec("CREATE TABLE Apply_Head (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(100), "
              "TotalAmount DECIMAL(18,4), Remark VARCHAR(200))") ||
      !b.exec("CREATE TABLE Apply_MX (ID INTEGER NOT NULL PRIMARY KEY, PID INTEGER, Name VARCHAR(50), "
              "Amount DECIMAL(18,4), BillDate VARCHAR(20))"))
    return false;
  // One statement serves both kinds. The last two placeholders, GridTypeC and TableSub, give the
  // head its detail page; the rows' own kind is given no detail layout or table.
  const QString list = QStringLiteral(
      "Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, lblWidth, ColWidth, "
      "RowHeight, NeedAuth, MsgID, GridTypeC, TableSub, PropType) Values (?, 0, 27, ?, ?, ?, 0, 1100, 2700, 300, 0, "
      "0, ?, ?, 0)");
  if (!b.sysExec(list, {kHeadType, kHeadType, "Apply_Head", "领用单", kRowType, "Apply_MX"}) ||
      !b.sysExec(list, {kRowType, kRowType, "Apply_MX", "领用明细", 0, QString()}))
    return false;
  // BillDate has no entry field, so the nested editor does not offer it; it can be filled only in
  // the grid.
  const QList<std::tuple<int, int, int, const char*, const char*>> fields{
      {920101, kHeadType, 1, "编号", "Code"},        {920102, kHeadType, 2, "名称", "Name"},
      {920103, kHeadType, 3, "数量合计", "TotalAmount"}, {920104, kHeadType, 4, "备注", "Remark"},
      {920201, kRowType, 1, "名称", "Name"},          {920202, kRowType, 2, "数量", "Amount"}};
  for (const auto& [id, type, row, title, name] : fields)
    if (!AddField(b, id, type, row, QString::fromUtf8(title), name)) return false;
  // Turns the remark into a multi-line field, which gives it the txtBoxMul that the paste test
  // works on.
  if (!b.sysExec(QStringLiteral("Update DBTblField Set IsMultiLine=1, RowCount=2 Where ID=920104"))) return false;
  // ID is among the columns because the grid has to know each row's stored ID: the tests read it
  // there to tell a row taken over from a copy.
  return AddLayout(b, kRowType, QStringLiteral("领用明细"), QStringLiteral("Apply_MX"),
                   {{"ID", 3}, {"Name", 8}, {"Amount", 5}, {"BillDate", 7}});
}

// The first is the record kind, the second the layout of its detail rows.
constexpr int kInspectionType = 9203;
constexpr int kInspectionRows = 9204;

// An inspection kind: Insp_Head (Code, JYState as a list field) whose rows
// Insp_MX (ObjID, ZSCode) show in layout kInspectionRows.
bool AddInspectionKind(editortest::EditorDb& b) {
  if (!b.exec("CREATE TABLE Insp_Head (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), JYState VARCHAR(50))") ||
      !b.exec("CREATE TABLE Insp_MX (ID INTEGER NOT NULL PRIMARY KEY, PID INTEGER, ObjID INTEGER, ZSCode VARCHAR(50))"))
    return false;
  // GridTypeC and TableSub point the kind at its detail layout and at Insp_MX; the layout itself
  // is added at the end of this function.
  if (!b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, TableSub, PropType) Values "
                                "(?, 0, 27, ?, 'Insp_Head', '检验', 0, 1100, 2700, 300, 0, 0, ?, 'Insp_MX', 0)"),
                 {kInspectionType, kInspectionType, kInspectionRows}))
    return false;
  // JYState is added with style 1, so it gets a combo box, which the test uses to change the
  // state. The chain stops at the first insert that fails.
  return AddField(b, 920301, kInspectionType, 1, QStringLiteral("编号"), "Code") &&
         AddField(b, 920302, kInspectionType, 2, QStringLiteral("检验状态"), "JYState", 1) &&
         AddLayout(b, kInspectionRows, QStringLiteral("检验明细"), QStringLiteral("Insp_MX"),
                   {{"ID", 3}, {"ObjID", 8}, {"ZSCode", 8}});
}

constexpr int kRepairParts = 9205;

// The shipped repair record type (6003) given a parts page: goods lines in
// Equip_WXPJ (CLCode, CLName, Amount) under layout kRepairParts.
bool GiveRepairAPartsPage(editortest::EditorDb& b) {
  // Type 6003 is already in the system database, so it is updated, not inserted. The update makes
  // Equip_WXPJ its detail table and turns on the goods page with PropType 1; the other kinds in
  // these tests use 0.
  if (!b.exec("CREATE TABLE Equip_WXPJ (ID INTEGER NOT NULL PRIMARY KEY, PID INTEGER, CLCode VARCHAR(50), "
              "CLName VARCHAR(100), Amount DECIMAL(18,4))") ||
      !b.sysExec(QStringLiteral("Update DBTblList Set GridTypeC=?, TableSub='Equip_WXPJ', PropType=1 Where ID=6003"),
                 {kRepairParts}))
    return false;
  if (!AddLayout(b, kRepairParts, QStringLiteral("维修配件"), QStringLiteral("Equip_WXPJ"),
                 {{"ID", 3}, {"CLCode", 8}, {"CLName", 8}, {"Amount", 5}}))
    return false;
  // Asset 1 is the parent the repair is opened under. The goods entry A01 carries the code of the
  // part that the test picks.
  return b.insert("EquipMent", {{"ID", 1}, {"Code", "ZC1"}, {"Name", "锅炉"}, {"UseState", "完好"}}) &&
         b.insert("Pub_CJB", {{"ID", 601}, {"Code", "A01"}, {"Name", "阀门"}});
}

// sendEvent hands the key straight to the widget and returns once it is handled, so focus does not
// matter and the event may live on the stack. No release is sent.
void Press(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

}  // namespace

// Tests with a _data slot that calls AddEngineRows run on both engines; those without one open
// engine 0 themselves. The openers for bill windows and list pickers are shared by the whole
// process, so a test that replaces one also puts it back.
class TestDetailPage : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs once before the first test. The dialogs built later rely on the services installed here.
  void initTestCase() {
    app::InstallRecordEditor();
    app::InstallRecords();
  }
  void nestedRowIsTakenOverNotCopied_data() { testsupport::AddEngineRows(); }
  void nestedRowIsTakenOverNotCopied();
  void dateCellsOpenTheDateEditor_data() { testsupport::AddEngineRows(); }
  void dateCellsOpenTheDateEditor();
  void remarkPasteNeedsTheModifyRight_data();
  void remarkPasteNeedsTheModifyRight();
  void inspectionStateFieldOpensCertificateCells();
  void repairPartsPickedInThePageAreDrawn_data() { testsupport::AddEngineRows(); }
  void repairPartsPickedInThePageAreDrawn();
  void deletedRowsGoWithTheSave_data() { testsupport::AddEngineRows(); }
  void deletedRowsGoWithTheSave();
  void typedCellsSaveWithTheRecord_data() { testsupport::AddEngineRows(); }
  void typedCellsSaveWithTheRecord();
  void approverCellTakesPickedUsers();
  void attachedRowsRecountTheirAssets_data() { testsupport::AddEngineRows(); }
  void attachedRowsRecountTheirAssets();
  void detailCellsOfferTheirDictionary_data() { testsupport::AddEngineRows(); }
  void detailCellsOfferTheirDictionary();
};

// The row passes through three owners: the nested editor stores it, the grid shows it under that
// stored ID, and the record's save links it to the new head. Following the one ID through all
// three is what tells taking over from copying.
void TestDetailPage::nestedRowIsTakenOverNotCopied() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(AddDetailKinds(b), qPrintable(b.error()));
  const auto type = recordeditor::LoadRecordType(b.sys(), kHeadType);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  QVERIFY(d.DetailGrid() && d.DetailToolBar());
  QVERIFY(d.DetailToolBar()->findChild<QAction*>(QStringLiteral("AddNew")));
  d.Items().GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("LY001"));
  d.Items().GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("三月领用"));

  QStringList shown;
  {
    // The nested editor is modal and would wait for a user, so its answer has to be in place
    // before the command runs. The scope ends right after, so no later dialog is answered by
    // accident. The titles of the editors opened are gathered in shown.
    core::Modal::ScopedHandler answer(editortest::AnswerEditor({{"Name", "毛巾"}, {"Amount", "3"}}, QStringLiteral("OK"), &shown));
    d.ProcPropCommand(QStringLiteral("AddNew"));
  }
  QCOMPARE(shown, QStringList{QStringLiteral("领用明细_增加")});
  grid::FlexGrid& g = *d.DetailGrid();
  // The row is in the grid before the record is saved, under its stored ID.
  QCOMPARE(g.Rows() - g.FixedRows(), 1);
  const int row = g.FixedRows();
  QCOMPARE(g.TextMatrix(row, g.ColIndex(QStringLiteral("Name"))), QStringLiteral("毛巾"));
  const qint64 rowId = g.TextMatrix(row, g.ColIndex(QStringLiteral("ID"))).toLongLong();
  QVERIFY(rowId > 0);
  // The nested editor has already written its row, although the record above it is not saved yet.
  QCOMPARE(b.count("Select Count(*) From Apply_MX"), 1);
  // The record's total follows the grid.
  QCOMPARE(core::Decimal::LeadingNumber(d.Items().GetItem(QStringLiteral("TotalAmount"))->Text()), core::Decimal(3));

  QVERIFY(d.SaveData(true));
  // The new head is looked up by its code, as the test does not know the ID it was given.
  const qint64 head = b.scalar("Select ID From Apply_Head Where Code='LY001'").toLongLong();
  QVERIFY(head > 0);
  // One row, the nested editor's, now the record's.
  QCOMPARE(b.count("Select Count(*) From Apply_MX"), 1);
  // The row kept its ID and only gained its parent. A copy would have a different ID and would
  // raise the count above to 2.
  QCOMPARE(b.scalar("Select PID From Apply_MX Where ID=?", {rowId}).toLongLong(), head);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
}

void TestDetailPage::dateCellsOpenTheDateEditor() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(AddDetailKinds(b), qPrintable(b.error()));
  QVERIFY(b.insert("Apply_Head", {{"ID", 1}, {"Code", "LY001"}, {"Name", "x"}}));
  QVERIFY(b.insert("Apply_MX", {{"ID", 5}, {"PID", 1}, {"Name", "毛巾"}, {"Amount", 2}, {"BillDate", "2024-05-01"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), kHeadType);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  // Shown for real because the checks below use isVisible, which is false for any child of an
  // unshown window.
  d.show();
  grid::FlexGrid& g = *d.DetailGrid();
  QCOMPARE(g.Rows() - g.FixedRows(), 1);
  const int row = g.FixedRows();
  const int dateCol = g.ColIndex(QStringLiteral("BillDate"));
  QVERIFY(dateCol > 0);
  QDateEdit* pick = d.DatePicker();
  // The date editor is there as soon as the page is loaded and stays hidden until a date cell asks
  // for it.
  QVERIFY(pick && pick->isHidden());

  // The grid's own editor stays shut; the date editor opens on the cell's date.
  QVERIFY(!testsupport::OpenCellEditor(g, row, dateCol));
  // OpenCellEditor reports whether the grid's own editor opened, so a false there together with
  // this check shows that the date editor took its place.
  QVERIFY(!g.IsEditing());
  QVERIFY(pick->isVisible());
  QCOMPARE(pick->date(), QDate(2024, 5, 1));
  // Every pick goes into the cell; Esc brings the old text back.
  pick->setDate(QDate(2024, 5, 2));
  pick->setDate(QDate(2024, 5, 3));
  // Several picks in a row, so that going back one pick and going back to the start give different
  // results.
  pick->setDate(QDate(2024, 6, 9));
  QCOMPARE(g.TextMatrix(row, dateCol), QStringLiteral("2024-06-09"));
  // Esc returns to the text the cell had when the date editor opened, 2024-05-01, and not to the
  // pick before, 2024-05-03.
  Press(pick, Qt::Key_Escape);
  QVERIFY(pick->isHidden());
  QCOMPARE(g.TextMatrix(row, dateCol), QStringLiteral("2024-05-01"));

  // Enter keeps the pick; F2 opens the date editor as well.
  QVERIFY(!testsupport::OpenCellEditor(g, row, dateCol, testsupport::OpenEditor::F2));
  // The helper returned false for F2 as well: the key opens the date editor, not the grid's.
  QVERIFY(pick->isVisible());
  pick->setDate(QDate(2024, 7, 1));
  Press(pick, Qt::Key_Return);
  QVERIFY(pick->isHidden());
  QCOMPARE(g.TextMatrix(row, dateCol), QStringLiteral("2024-07-01"));

  // Saved with the record.
  QVERIFY(d.SaveData(true));
  QCOMPARE(b.scalar("Select BillDate From Apply_MX Where ID=5").toString(), QStringLiteral("2024-07-01"));
  // Still one row, so the save updated row 5 in place.
  QCOMPARE(b.count("Select Count(*) From Apply_MX"), 1);
}

// Uses rows of its own in place of AddEngineRows: the engine stays 0, and what varies is whether
// the right is missing.
void TestDetailPage::remarkPasteNeedsTheModifyRight_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("denied");
  QTest::newRow("sqlite, without the right") << 0 << true;
  QTest::newRow("sqlite, with the right") << 0 << false;
}

void TestDetailPage::remarkPasteNeedsTheModifyRight() {
  EDITOR_OPEN(b);
  QFETCH(bool, denied);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(AddDetailKinds(b), qPrintable(b.error()));
  QVERIFY(b.insert("Apply_Head", {{"ID", 1}, {"Code", "LY001"}, {"Name", "x"}, {"Remark", "备注"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), kHeadType);
  QVERIFY(type);
  recordeditor::EditorServices rights = editortest::AllRights();
  // Refuses operation 3 and lets the others through, so the record can still be opened and its
  // text copied.
  if (denied) rights.operDenied = [](int, int oper) { return oper == 3; };
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, rights);
  QVERIFY(d.Load());
  d.show();
  // Filled only for multi-line fields, hence the check before it is used.
  QPlainTextEdit* box = d.Items().GetItem(QStringLiteral("Remark"))->txtBoxMul;
  QVERIFY(box);
  QCOMPARE(box->toPlainText(), QStringLiteral("备注"));
  QApplication::clipboard()->setText(QStringLiteral("贴"));
  // With the cursor at the end, pasted text follows the old: 备注 becomes 备注贴.
  box->moveCursor(QTextCursor::End);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  // The second paste shortcut. Blocking Ctrl+V alone would still let text in by this one.
  QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
  // Whether Shift+Insert pastes depends on the platform's key bindings, so with the right the text
  // may end in one 贴 or two. The check therefore looks only at how it starts.
  const QString pasted = box->toPlainText();
  if (denied)
    QCOMPARE(pasted, QStringLiteral("备注"));
  else
    QVERIFY2(pasted.startsWith(QStringLiteral("备注贴")), qPrintable(pasted));
  // Copying stays open to everyone.
  box->selectAll();
  // The clipboard still holds 贴, so finding the whole text there afterwards shows that the copy
  // went through.
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), pasted);
}

// The click of the state field was told by its control's name, which is
// never the field's, so the certificate cells stayed locked.
void TestDetailPage::inspectionStateFieldOpensCertificateCells() {
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(AddInspectionKind(b), qPrintable(b.error()));
  QVERIFY(b.insert("Insp_Head", {{"ID", 1}, {"Code", "JY001"}, {"JYState", "在检"}}));
  // The parent is given by PID; ObjID is just another column of the row here.
  QVERIFY(b.insert("Insp_MX", {{"ID", 4}, {"PID", 1}, {"ObjID", 7}, {"ZSCode", ""}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), kInspectionType);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  fields::ControlItem* state = d.Items().GetItem(QStringLiteral("JYState"));
  QVERIFY(state && state->cmbBox);
  // The control's key differs from its field name, so code that reacts to this field cannot
  // recognise it by Key.
  QVERIFY(state->Key.compare(QLatin1String("JYState"), Qt::CaseInsensitive) != 0);
  grid::FlexGrid& g = *d.DetailGrid();
  QCOMPARE(g.Rows() - g.FixedRows(), 1);
  const int certCol = g.ColIndex(QStringLiteral("ZSCode"));
  QVERIFY(certCol > 0);
  // Typing into the certificate cell, cancelled with Esc: true when the
  // cell took the typing.
  const auto opens = [&] { return testsupport::TypeAndCancel(g, g.FixedRows(), certCol, QStringLiteral("Z1")); };
  // TypeAndCancel leaves the cell's text as it was, so the same probe can be repeated after each
  // change of state.
  QVERIFY(!opens());

  state->cmbBox->clear();
  // Qt selects the first entry added to an empty box, here 在检. Moving to index 1 is then a real
  // change and sends the box's change signal.
  state->cmbBox->addItems({QStringLiteral("在检"), QStringLiteral("合格")});
  state->cmbBox->setCurrentIndex(1);
  // Despite its name, inspecting is true once the state has left 在检, and that is when the
  // certificate cells open.
  QVERIFY(d.DetailCtx().inspecting);
  QVERIFY(opens());
  // Back to 在检: locked again.
  state->cmbBox->setCurrentIndex(0);
  QVERIFY(!d.DetailCtx().inspecting);
  QVERIFY(!opens());
}

// One save has to leave three things behind: the part on the repair's own page, a usage bill, and
// that bill's goods line. The checks tie them together by the repair's ID and its bill code.
void TestDetailPage::repairPartsPickedInThePageAreDrawn() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(GiveRepairAPartsPage(b), qPrintable(b.error()));
  QList<bills::clsOrder> opened;
  // Stands in for the real bill window: it notes the bill it was asked to open and shows nothing.
  // It refers to the local list, so it is removed again as soon as the save is done.
  bills::SetBillWindowOpener([&](const bills::clsOrder& o, int, bool, int, bills::SeeMode) { opened << o; });
  const auto type = recordeditor::LoadRecordType(b.sys(), 6003);
  QVERIFY(type);
  // The 1 is the asset under repair, passed as the parent of the new record.
  dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 1, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  QVERIFY(d.DetailGrid());
  d.Items().GetItem(QStringLiteral("BillCode"))->SetText(QStringLiteral("WX21"));
  d.Items().GetItem(QStringLiteral("WXType"))->SetText(QStringLiteral("维修"));
  goods::clsMtl part;
  part.Code = QStringLiteral("A01");
  part.name = QStringLiteral("阀门");
  part.SetAmount(core::Decimal(3));
  // The part goes in through the call a goods picker would make, and Done is its answer that the
  // part was taken.
  QCOMPARE(d.InsertMtl(part, true), fields::PickAnswer::Done);
  QVERIFY2(d.SaveData(true), qPrintable(prompter.messageTexts().join('|')));
  bills::SetBillWindowOpener(nullptr);

  const qint64 repair = b.scalar("Select ID From Equip_WX Where BillCode='WX21'").toLongLong();
  QVERIFY(repair > 0);
  QCOMPARE(b.count("Select Count(*) From Equip_WXPJ Where PID=? And CLCode='A01'", {repair}), 1);
  // The usage bill is of type 51 and keeps the repair's code in OldCode, while its lines carry
  // that code in RelBillCode.
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where OrderType=51 And OldCode='WX21'"), 1);
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJB Where RelBillCode='WX21' And CLCode='A01' And Amount=3"), 1);
  // However the bill was made, its window was asked for exactly once.
  QCOMPARE(opened.size(), 1);
  QCOMPARE(opened.first().OrderType(), 51);
  // The bill is drawn without warehouse, department or receiver, and the message asks the user to
  // fill these in.
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功生成领料单，还有领料仓，领料部门，领料人等信息还未完善，请继续完善"));
}

// Deleting detail rows deleted them from the table at once: Cancel left
// them gone and the record's totals stale.
void TestDetailPage::deletedRowsGoWithTheSave() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(AddDetailKinds(b), qPrintable(b.error()));
  QVERIFY(b.insert("Apply_Head", {{"ID", 1}, {"Code", "LY001"}, {"Name", "x"}, {"TotalAmount", 5}}));
  QVERIFY(b.insert("Apply_MX", {{"ID", 5}, {"PID", 1}, {"Name", "毛巾"}, {"Amount", 2}}));
  QVERIFY(b.insert("Apply_MX", {{"ID", 6}, {"PID", 1}, {"Name", "浴袍"}, {"Amount", 3}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), kHeadType);
  QVERIFY(type);
  // Shared by the cancelled and the saved run. A failed check in here leaves only the lambda, not
  // the test around it, though QtTest still records the failure.
  const auto deleteSecondRow = [&](dlgInputEx& d) {
    grid::FlexGrid& g = *d.DetailGrid();
    QCOMPARE(g.Rows() - g.FixedRows(), 2);
    // Delete works on the current row, so the second one, 浴袍, is clicked first.
    QVERIFY(testsupport::ClickCell(g, g.FixedRows() + 1, g.ColIndex(QStringLiteral("Name"))));
    // The answer is queued before the action is triggered, because the question comes up while
    // trigger is still running.
    prompter.answerMessage(platform::Yes);
    d.DetailToolBar()->findChild<QAction*>(QStringLiteral("Delete"))->trigger();
    QCOMPARE(g.Rows() - g.FixedRows(), 1);
    QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("Name"))), QStringLiteral("毛巾"));
    // The total follows the grid at once: 2 and 3 made 5, and without 浴袍 2 is left.
    QCOMPARE(core::Decimal::LeadingNumber(d.Items().GetItem(QStringLiteral("TotalAmount"))->Text()),
             core::Decimal(2));
  };
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    d.show();
    deleteSecondRow(d);
    // The row is gone from the grid only; the table still holds both until the record is saved.
    QCOMPARE(b.count("Select Count(*) From Apply_MX Where PID=1"), 2);
    d.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
  }
  // Cancel drops the pending deletion, so the second dialog starts from two rows again.
  QCOMPARE(b.count("Select Count(*) From Apply_MX Where PID=1"), 2);
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    d.show();
    deleteSecondRow(d);
    QVERIFY(d.SaveData(true));
  }
  QCOMPARE(b.count("Select Count(*) From Apply_MX Where PID=1"), 1);
  QCOMPARE(b.count("Select Count(*) From Apply_MX Where ID=6"), 0);
  // The stored total started at 5 and was written anew by the same save that removed the row.
  QCOMPARE(b.scalar("Select TotalAmount From Apply_Head Where ID=1").toDouble(), 2.0);
}

// Cells typed into through the grid's own editor are saved with the record;
// a record opened for viewing takes no typing.
void TestDetailPage::typedCellsSaveWithTheRecord() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(AddDetailKinds(b), qPrintable(b.error()));
  QVERIFY(b.insert("Apply_Head", {{"ID", 1}, {"Code", "LY001"}, {"Name", "x"}}));
  QVERIFY(b.insert("Apply_MX", {{"ID", 5}, {"PID", 1}, {"Name", "毛巾"}, {"Amount", 2}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), kHeadType);
  QVERIFY(type);
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    d.show();
    grid::FlexGrid& g = *d.DetailGrid();
    const int row = g.FixedRows();
    // Latin text this time, so the new name cannot be confused with the stored 毛巾.
    QVERIFY(testsupport::TypeIntoCell(g, row, g.ColIndex(QStringLiteral("Name")), QStringLiteral("Towel-L")));
    QVERIFY2(testsupport::TypeIntoCell(g, row, g.ColIndex(QStringLiteral("Amount")), QStringLiteral("7")),
             qPrintable(prompter.messageTexts().join('|')));
    // The only row went from 2 to 7, and the head's total follows before anything is saved.
    QCOMPARE(core::Decimal::LeadingNumber(d.Items().GetItem(QStringLiteral("TotalAmount"))->Text()),
             core::Decimal(7));
    QVERIFY(d.SaveData(true));
  }
  QCOMPARE(b.scalar("Select Name From Apply_MX Where ID=5").toString(), QStringLiteral("Towel-L"));
  QCOMPARE(b.scalar("Select Amount From Apply_MX Where ID=5").toDouble(), 7.0);
  QCOMPARE(b.scalar("Select TotalAmount From Apply_Head Where ID=1").toDouble(), 7.0);
  // Viewing only: the cells refuse typing.
  dlgInputEx view(b.session(), *type, recordeditor::kModeModify, recordeditor::kViewOnly, 1, nullptr,
                  editortest::AllRights());
  // kViewOnly is passed where a new record would get its parent ID. Loading works as usual; the
  // difference shows only when a cell is typed into.
  QVERIFY(view.Load());
  view.show();
  grid::FlexGrid& g = *view.DetailGrid();
  QVERIFY(!testsupport::TypeIntoCell(g, g.FixedRows(), g.ColIndex(QStringLiteral("Name")), QStringLiteral("x")));
  // The name saved by the first dialog is still there, so the refused typing left no trace.
  QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("Name"))), QStringLiteral("Towel-L"));
}

// The button of a detail cell holding approvers opens the user picker;
// each picked user joins the cell's list once, and a pick after the picker
// closed goes nowhere near the cell.
void TestDetailPage::approverCellTakesPickedUsers() {
  // Opens engine 0 directly, so there is no _data slot for this test.
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.exec("CREATE TABLE Flow_Head (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50))"));
  QVERIFY(b.exec("CREATE TABLE Flow_MX (ID INTEGER NOT NULL PRIMARY KEY, PID INTEGER, Name VARCHAR(50), "
                 "AuthManList VARCHAR(200))"));
  // Record kind 9205 shows its rows, from Flow_MX, in layout 9206, which is added below.
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                   "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, TableSub, PropType) "
                                   "Values (9205, 0, 27, 9205, 'Flow_Head', '流程', 0, 1100, 2700, 300, 0, 0, 9206, "
                                   "'Flow_MX', 0)")));
  QVERIFY(AddField(b, 920501, 9205, 1, QStringLiteral("编号"), "Code"));
  QVERIFY(AddLayout(b, 9206, QStringLiteral("步骤"), QStringLiteral("Flow_MX"),
                    {{"ID", 3}, {"Name", 8}, {"AuthManList", 8}}));
  QVERIFY(b.insert("Flow_Head", {{"ID", 1}, {"Code", "F1"}}));
  // The cell starts out with 李四, so picking him again has to change nothing.
  QVERIFY(b.insert("Flow_MX", {{"ID", 5}, {"PID", 1}, {"Name", "部门审核"}, {"AuthManList", "李四"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 9205);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  int opened = 0;
  // Plays the user picker: it makes three picks into its caller while the button click is still
  // being handled. 李 is part of the name 李四 already in the cell, so a plain text search would
  // wrongly take it as present.
  records::SetListPickerOpener([&](QWidget*, fields::PickerTarget& caller, const records::ListPick&) {
    ++opened;
    caller.SetControlText(QStringLiteral("U1"), QStringLiteral("李"), 11);
    caller.SetControlText(QStringLiteral("U2"), QStringLiteral("李四"), 12);
    caller.SetControlText(QStringLiteral("U3"), QStringLiteral("王五"), 13);
  });
  grid::FlexGrid& g = *d.DetailGrid();
  const int row = g.FixedRows();
  const int col = g.ColIndex(QStringLiteral("AuthManList"));
  QVERIFY(testsupport::ClickCellButton(g, row, col));
  records::SetListPickerOpener(nullptr);
  QCOMPARE(opened, 1);
  // 李 and 王五 were added in the order picked; 李四 was there already and was skipped.
  QCOMPARE(g.TextMatrix(row, col), QStringLiteral("李四,李,王五"));
  // Picks count as edits of the record, just like typing.
  QVERIFY(d.Editor().mbChanged);
  // The cell is the target only while the picker is open, so 赵六 is not added to it.
  d.SetControlText(QStringLiteral("U4"), QStringLiteral("赵六"), 14);
  QCOMPARE(g.TextMatrix(row, col), QStringLiteral("李四,李,王五"));
  QVERIFY(d.SaveData(true));
  QCOMPARE(b.scalar("Select AuthManList From Flow_MX Where ID=5").toString(), QStringLiteral("李四,李,王五"));
}

// An asset record's attached rows, saved with it: each row's asset counts
// its quantity again, less what is attached elsewhere.
void TestDetailPage::attachedRowsRecountTheirAssets() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(AddLayout(b, 9208, QStringLiteral("附属明细"), QStringLiteral("Equip_FS"),
                    {{"ID", 3}, {"ObjID", 3}, {"Name", 8}, {"AmountEx", 5}}));
  // An attached row has two links: PID, named here as RelField, to the asset whose page holds it,
  // and ObjID to the asset that is attached.
  QVERIFY(b.sysExec(QStringLiteral("Update DBTblList Set GridTypeC=9208, TableSub='Equip_FS', RelField='PID' "
                                   "Where ID=5106")));
  // Removes the type's own entry fields, so that the Code field added next is the only one on the
  // page.
  QVERIFY(b.sysExec(QStringLiteral("Delete From DBTblField Where ObjID=5106")));
  QVERIFY(AddField(b, 510601, 5106, 1, QStringLiteral("编码"), "Code"));
  // Ten pieces at a price of 2. The attached row below takes three of them, and no SumP is given
  // because the save has to work it out.
  QVERIFY(b.insert("EquipMent", {{"ID", 7}, {"Code", "SB007"}, {"Name", "水泵"}, {"AmountDJ", 10}, {"Amount", 10},
                                 {"Price", 2}}));
  // The main asset whose page holds the attached row.
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "ZB001"}, {"Name", "桑拿房"}, {"AmountDJ", 1}, {"Amount", 1}}));
  QVERIFY(b.insert("Equip_FS", {{"ID", 2}, {"PID", 1}, {"ObjID", 7}, {"Name", "电机"}, {"AmountEx", 3}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 5106);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  QCOMPARE(d.DetailGrid()->Rows() - d.DetailGrid()->FixedRows(), 1);
  // Nothing was edited, so the recount below comes from the save alone.
  QVERIFY2(d.SaveData(true), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(b.scalar("Select Amount From EquipMent Where ID=7").toDouble(), 7.0);
  // 10 less the 3 attached leaves 7, and 7 at a price of 2 makes 14. This is asset 7, not the
  // asset 1 that was open in the editor.
  QCOMPARE(b.scalar("Select SumP From EquipMent Where ID=7").toDouble(), 14.0);
  QCOMPARE(b.scalar("Select PID From Equip_FS Where ID=2").toLongLong(), qint64(1));
}

// The detail grid once had no drop-down lists: a column named like a
// dictionary offers its values, and the chosen one is saved with the record.
void TestDetailPage::detailCellsOfferTheirDictionary() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(AddDetailKinds(b), qPrintable(b.error()));
  QVERIFY(b.insert("Apply_Head", {{"ID", 1}, {"Code", "LY001"}, {"Name", "x"}}));
  QVERIFY(b.insert("Apply_MX", {{"ID", 5}, {"PID", 1}, {"Name", "毛巾"}, {"Amount", 2}}));
  // The dictionary of the rows' 名称, as an administrator makes it.
  QVERIFY(b.insert("Pub_TypeList", {{"ID", 9301}, {"ParentID", 0}, {"OrderNo", 9301}, {"Code", "Name"},
                                    {"Name", "名称"}, {"GridType", 12}}));
  // ObjID ties a value to its dictionary, and the dictionary's code, Name, is the key of the grid
  // column it serves.
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 9301}, {"ID", 9301}, {"ParentID", 0}, {"Code", "01"},
                                      {"Name", "毛巾"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 9301}, {"ID", 9302}, {"ParentID", 0}, {"Code", "02"},
                                      {"Name", "浴袍"}, {"OrderNo", 2}}));
  // The dictionaries are read into memory here, so this has to come after the inserts and before
  // the editor sets up its grid.
  params::mdlSystem::InitSysComboList(b.db());
  const auto type = recordeditor::LoadRecordType(b.sys(), kHeadType);
  QVERIFY(type);
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    d.show();
    grid::FlexGrid& g = *d.DetailGrid();
    const int name = g.ColIndex(QStringLiteral("Name"));
    // The values stand in the order of their OrderNo, separated by bars.
    QCOMPARE(g.ColComboList(name), QStringLiteral("||毛巾|浴袍"));
    // Chooses the other value, so that the saved name differs from the 毛巾 stored at the start.
    QVERIFY(testsupport::TypeIntoCell(g, g.FixedRows(), name, QStringLiteral("浴袍")));
    QVERIFY(d.SaveData(true));
  }
  QCOMPARE(b.scalar("Select Name From Apply_MX Where ID=5").toString(), QStringLiteral("浴袍"));
}

TV_TEST_MAIN(TestDetailPage)
#include "tst_detailpage.moc"
