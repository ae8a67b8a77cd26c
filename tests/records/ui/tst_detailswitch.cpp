// A detail page switched on in the program: the record editor's Design
// button opens the designer on its record type, where the administrator
// types the detail layout and table into the record-type grid; the next
// editor of that type shows the page, and the rows added there are saved
// with the record.

#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/ui/ModalDialog.h"
#include "designer/ui/dlgDBStyle.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/mdlGridExCache.h"
#include "grid/ui/FlexGrid.h"
#include "recordeditor/helpers/AnswerEditor.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/RecordEditor.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

namespace {

// Each number serves as both the ID and the GridType of its DBTblList row, so the queries by ID
// further down and the request's gridType name the same kind. kSupplyRows is also what the
// designer is given as GridTypeC.
constexpr int kSupplyKind = 9601;
constexpr int kSupplyRows = 9602;

bool SysRun(const QString& sql, const QVariantList& params = {}) { return core::gDbSys->Execute(sql, params); }

// A supply record (TS_Supply: code, name) and its rows' own kind
// (TS_SupplyRow: name, amount) with the rows' grid layout; no detail page yet.
bool AddSupplyKinds() {
  // Stops at the first statement that fails and returns false without undoing the earlier ones.
  // PID is the column that ties a row to its supply record; the test compares it with TS_Supply's
  // ID at the end.
  if (!ShellFixture::exec(QStringLiteral("CREATE TABLE TS_Supply (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), "
                                         "Name VARCHAR(100))")) ||
      !ShellFixture::exec(QStringLiteral("CREATE TABLE TS_SupplyRow (ID INTEGER NOT NULL PRIMARY KEY, PID INTEGER, "
                                         "Name VARCHAR(50), Amount DECIMAL(18,4))")))
    return false;
  // GridTypeC is written as 0 and TableSub is left out: these are the two values the test later
  // types into the designer, so the kind has to start without them.
  const QString list = QStringLiteral(
      "Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, lblWidth, ColWidth, "
      "RowHeight, NeedAuth, MsgID, GridTypeC, PropType) Values (?, 0, 27, ?, ?, ?, 0, 1100, 2700, 300, 0, 0, 0, 0)");
  if (!SysRun(list, {kSupplyKind, kSupplyKind, "TS_Supply", QStringLiteral("物资申领")}) ||
      !SysRun(list, {kSupplyRows, kSupplyRows, "TS_SupplyRow", QStringLiteral("申领明细")}))
    return false;
  // The seven placeholders are ID, ObjID, GridType, Row, Title, Field and Code. Col is fixed at 2,
  // so the fields of a kind differ in their Row.
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) Values (?, ?, ?, ?, 2, 1, "
      "1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')");
  const QList<std::tuple<int, int, int, const char*, const char*>> fields{
      {960101, kSupplyKind, 1, "编号", "Code"}, {960102, kSupplyKind, 2, "名称", "Name"},
      {960201, kSupplyRows, 1, "物品", "Name"}, {960202, kSupplyRows, 2, "数量", "Amount"}};
  // The kind is bound twice, as ObjID and GridType, and the column name twice, as Field and Code.
  // The last entry thus binds 960202, 9602, 9602, 2, 数量, Amount, Amount. Titles are decoded as
  // UTF-8 because they are Chinese; the names are plain ASCII.
  for (const auto& [id, type, row, title, name] : fields)
    if (!SysRun(field, {id, type, type, row, QString::fromUtf8(title), QString::fromLatin1(name),
                        QString::fromLatin1(name)}))
      return false;
  if (!SysRun(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows, RowHeight, "
                             "WordWrap, FuncList) Values (?, ?, 0, '申领明细', 'TS_SupplyRow', 1, 0, 0, '')"),
              {kSupplyRows, kSupplyRows}))
    return false;
  // The key, caption and name of a column are bound from the same text, which is why the test can
  // find the amount column with ColIndex("Amount").
  const QString disp = QStringLiteral(
      "Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, Name, Width, DataType, Alignment, Format, "
      "IsHidden, SqlNo, SortMode, SQLFlag, EditType, DBNotExist, FlagC) Values (?, ?, ?, ?, ?, ?, 1200, ?, 1, '', ?, 0, "
      "'', 0, '', 0, 0)");
  // Order number, key, data type and hidden flag. ID is the one hidden column, and PID gets no
  // column at all.
  const QList<std::tuple<int, const char*, int, int>> cols{{1, "ID", 3, 1}, {2, "Name", 8, 0}, {3, "Amount", 5, 0}};
  // The IDs are built from the kind and the order number: 9602 * 100 + 3 = 960203 for Amount. They
  // may equal IDs used in DBTblField, since that is another table.
  for (const auto& [no, key, type, hidden] : cols)
    if (!SysRun(disp, {kSupplyRows * 100 + no, kSupplyRows, no, QString::fromLatin1(key), QString::fromLatin1(key),
                       QString::fromLatin1(key), type, hidden}))
      return false;
  // Reads the grid layouts from the database, so it has to follow the GridDisp inserts; run
  // earlier, it would not find the new columns.
  grid::mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  return true;
}

// Both openings of the editor use this same request, so a detail page in the second one can come
// only from what the designer stored in between.
records::AddEditRequest SupplyAdd() {
  records::AddEditRequest r;
  r.mode = records::EditMode::Add;
  r.gridType = kSupplyKind;
  r.table = QStringLiteral("TS_Supply");
  r.parent = shell::frmMain::Instance();
  return r;
}

}  // namespace

class TestDetailSwitch : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void detailPageSwitchedOnInTheDesigner_data() { testsupport::AddEngineRows(); }
  void detailPageSwitchedOnInTheDesigner();
};

// Runs the editor twice. The first run is abandoned after the designer has been used, and the
// second one is saved; database checks after each run show what was really stored, apart from what
// the windows display.
void TestDetailSwitch::detailPageSwitchedOnInTheDesigner() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(AddSupplyKinds());
  // Lives until the end of the test, so the final check covers messages from both runs.
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;

  // The editor has no detail page; its Design button opens the designer,
  // where the record type's row takes the page's layout and table.
  bool typed = false;
  // The handler runs while the editor is open. The Design click is handled before click() returns,
  // so the designer's work comes before reject(), which drops the unsaved record.
  script.on(QStringLiteral("dlgInputEx"), [&](QDialog& d) {
    auto& editor = static_cast<recordeditor::ui::dlgInputEx&>(d);
    QVERIFY(!editor.DetailGrid());
    editor.findChild<QToolButton*>(QStringLiteral("Design"))->click();
    editor.reject();
  });
  script.on(QStringLiteral("dlgDBStyle"), [&](QDialog& d) {
    auto& w = static_cast<designer::ui::dlgDBStyle&>(d);
    QCOMPARE(w.GetSelObj(), kSupplyKind);
    grid::FlexGrid& types = *w.PageGrid();
    const int row = types.Row();
    // Makes sure that the current row is the supply kind before typing; otherwise the values would
    // land in another record type.
    QCOMPARE(types.model()->RowData(row).toInt(), kSupplyKind);
    w.show();
    // The second cell is typed only if the first one took its text. A failed check in this lambda
    // leaves just the lambda, so typed stays false and the QVERIFY after the run reports it.
    typed = testsupport::TypeIntoCell(types, row, types.ColIndex(QStringLiteral("GridTypeC")),
                                      QString::number(kSupplyRows)) &&
            testsupport::TypeIntoCell(types, row, types.ColIndex(QStringLiteral("TableSub")),
                                      QStringLiteral("TS_SupplyRow"));
    w.tbrToolBar_ButtonClick(QStringLiteral("OK"));
  });
  records::ObjectAddEdit(*app::CurrentSession(), SupplyAdd());
  // The order matters too: the designer has to be met after the editor that opens it.
  QCOMPARE(script.met(), (QStringList{QStringLiteral("dlgInputEx"), QStringLiteral("dlgDBStyle")}));
  QVERIFY(typed);
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select GridTypeC From DBTblList Where ID=?"), {kSupplyKind}).toInt(),
           kSupplyRows);
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select TableSub From DBTblList Where ID=?"), {kSupplyKind}).toString(),
           QStringLiteral("TS_SupplyRow"));

  // The next editor shows the page; a row added through the nested editor
  // and retyped in the grid is saved with the record.
  script.on(QStringLiteral("dlgInputEx"), [&](QDialog& d) {
    auto& editor = static_cast<recordeditor::ui::dlgInputEx&>(d);
    grid::FlexGrid* page = editor.DetailGrid();
    QVERIFY(page);
    editor.show();
    editor.Items().GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("SL001"));
    editor.Items().GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("五月申领"));
    {
      // The nested editor of the row.
      QStringList nested;
      // Answers the nested row editor in place of the outer script. The enclosing braces end it
      // before the outer editor goes on.
      core::Modal::ScopedHandler row(
          editortest::AnswerEditor({{"Name", QStringLiteral("毛巾")}, {"Amount", "3"}}, QStringLiteral("OK"), &nested));
      editor.DetailToolBar()->findChild<QAction*>(QStringLiteral("AddNew"))->trigger();
      QCOMPARE(nested, QStringList{QStringLiteral("申领明细_增加")});
    }
    // Fixed heading rows are subtracted, so this counts data rows alone.
    QCOMPARE(page->Rows() - page->FixedRows(), 1);
    // The nested editor entered 3 and the grid now gets 5, so the saved amount tells whether the
    // later edit was kept.
    QVERIFY(testsupport::TypeIntoCell(*page, page->FixedRows(), page->ColIndex(QStringLiteral("Amount")),
                                      QStringLiteral("5")));
    editor.findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  QCOMPARE(records::ObjectAddEdit(*app::CurrentSession(), SupplyAdd()), 1);
  // A missing record gives an empty value, which converts to 0; hence the check that head is above
  // 0.
  const qint64 head = ShellFixture::scalar(QStringLiteral("Select ID From TS_Supply Where Code='SL001'")).toLongLong();
  QVERIFY(head > 0);
  // The table was created by this test, so no condition is needed. A count of one also makes the
  // two reads below unambiguous.
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From TS_SupplyRow")).toInt(), 1);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select PID From TS_SupplyRow")).toLongLong(), head);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Amount From TS_SupplyRow")).toDouble(), 5.0);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

TV_TEST_MAIN(TestDetailSwitch)
#include "tst_detailswitch.moc"
