// The bill window on a purchase receipt: a new bill numbered on opening, the
// toolbar of a modeless window, a goods line from the picker hand-back, the
// save key, the closing question, and a screenshot
// (build-ci/test-artifacts/billwindow_purchase_receipt.png).

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/WindowFixture.h"
#include "core/db/Recordset.h"
#include "goods/clsMtl.h"
#include "fields/ui/ControlWidgets.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::ui::dlgOrder;

namespace {

QString ArtifactPath(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  // QImage::save does not create folders, so the directory is made first; mkpath also succeeds
  // when it is already there.
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

// The receiving warehouse chosen in the header.
void ChooseWarehouse(dlgOrder& w) {
  bills::HeaderControl* ck = w.Header() ? w.Header()->GetItem(QStringLiteral("inck")) : nullptr;
  // A failed check returns from this helper only: Qt Test marks the test as failed, but the
  // calling test runs on.
  QVERIFY(ck);
  ck->SetText(QStringLiteral("主仓库"));
  // Reading the text back proves that the header took the warehouse before a save relies on it.
  QCOMPARE(ck->Text(), QStringLiteral("主仓库"));
}

// Goods picked for a purchase: it costs `price`.
goods::clsMtl PickedGoods(const QString& code, const QString& name, const char* amount, const char* price) {
  goods::clsMtl m;
  m.Code = code;
  m.name = name;
  m.Unit = QStringLiteral("瓶");
  m.SetAmount(billstest::D(amount));
  // The price goes in as both cost price and original price. Amounts and prices are passed as text
  // through billstest::D, the conversion the expected total also uses.
  m.CostPrice = billstest::D(price);
  m.SetOriginPrice(billstest::D(price));
  return m;
}

}  // namespace

// Every test opens its own fixture with BILLS_OPEN and builds its own window, so none depends on
// what another stored. Qt Test pairs each slot with the one named like it plus _data and runs it
// once per row added there.
class TestDlgOrder : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void purchaseReceiptSavesByKey_data() { testsupport::AddEngineRows(); }
  void purchaseReceiptSavesByKey();
  void enterInEmpCodeFillsTheEmployee_data() { testsupport::AddEngineRows(); }
  void enterInEmpCodeFillsTheEmployee();
  void changedBillAsksBeforeClosing_data() { testsupport::AddEngineRows(); }
  void changedBillAsksBeforeClosing();
  void auditLocksAndButtonsStep_data() { testsupport::AddEngineRows(); }
  void auditLocksAndButtonsStep();
  void upDownStepsByItsIncrement_data() { testsupport::AddEngineRows(); }
  void upDownStepsByItsIncrement();
};

void TestDlgOrder::purchaseReceiptSavesByKey() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(b.addGoods("A02", "可乐"));
  // The prompter is not passed to the window, yet it records the window's messages, so it is
  // created before the window and stays in scope until the end of the test.
  testsupport::ScriptedPrompter prompter;
  auto* w = new dlgOrder(b.session(), b.sys());
  // Init takes the bill type, here 31, the purchase receipt, and comes before LoadWindow; the
  // title and the new number are checked once both have run.
  w->Init(nullptr, 31, 0, 0, {});
  w->LoadWindow();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCOMPARE(w->windowTitle(), QStringLiteral("采购入库单"));
  QVERIFY(!w->CodeBox()->text().isEmpty());
  QVERIFY(w->Action("Save")->isVisible());
  QVERIFY(!w->Action("OK")->isVisible());
  QCOMPARE(w->GetMsgID(), 1381);

  QCOMPARE(w->InsertMtl(PickedGoods("A01", "矿泉水", "2", "3.5")), fields::PickAnswer::Done);
  QCOMPARE(w->InsertMtl(PickedGoods("A02", "可乐", "6", "2.5")), fields::PickAnswer::Done);
  // Without addRow the same goods is not added twice.
  QCOMPARE(w->InsertMtl(PickedGoods("A01", "矿泉水", "1", "3.5")), fields::PickAnswer::Done);
  grid::FlexGridModel& m = *w->LineGrid()->model();
  QCOMPARE(m.Rows() - m.FixedRows(), 2);
  // A picked goods takes the current line's place; that line moves down.
  QCOMPARE(m.TextMatrix(1, m.ColIndex("CLCode")), QStringLiteral("A02"));
  QCOMPARE(m.TextMatrix(2, m.ColIndex("CLCode")), QStringLiteral("A01"));

  // The file name is the same for every engine, so only one run writes the picture. It is taken
  // before a warehouse is chosen.
  if (engine == 0) {
    const QImage shot = w->grab().toImage();
    QVERIFY(shot.save(ArtifactPath(QStringLiteral("billwindow_purchase_receipt.png"))));
  }

  ChooseWarehouse(*w);
  // The first F9 stores a new bill; the second one below meets a bill that already exists and gets
  // a different message.
  QTest::keyClick(w, Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QCOMPARE(w->mRet(), 1);
  // The code is read after the save, so both queries look for the number the window shows for the
  // stored bill.
  const QString code = w->CodeBox()->text();
  auto rs = b.db().OpenRecordset(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code=?"), {code});
  QVERIFY(rs && !rs->Eof());
  // 2 x 3.5 + 6 x 2.5 = 7 + 15 = 22. Had the repeated A01 been counted with its amount of 1, the
  // total would be 25.5.
  QCOMPARE(rs->Dec("TotalPrice"), billstest::D("22"));
  auto lines = b.db().OpenRecordset(QStringLiteral("Select Count(*) As N From JXC_IOCKCJB Where BillCode=?"), {code});
  QVERIFY(lines && !lines->Eof());
  QCOMPARE(lines->Text("N").toInt(), 2);
  QTest::keyClick(w, Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("保存或修改单据成功！"));
  w->close();
}

// Enter in a bill header's empcode used to do nothing: the employee's name
// and department follow the typed code.
void TestDlgOrder::enterInEmpCodeFillsTheEmployee() {
  BILLS_OPEN(b);
  QVERIFY(b.db().Execute(
      QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (1, 'E07', '赵六', '足疗部')")));
  // The increment comes before use, so the three fields get IDs 3191 to 3193, in columns 2, 4 and
  // 6 of row 9. They are inserted before the window loads, so that its header can be built with
  // them.
  int id = 3190;
  int col = 2;
  for (const char* f : {"EmpCode", "EmpMan", "DepartMent"}) {
    QVERIFY(b.sys().Execute(
        QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Row, Col, RowCount, ColCount, Title, "
                       "Field, Code, Style, DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, "
                       "btncaption) Values (?, 31, 31, 0, 9, ?, 1, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')"),
        {++id, col, QLatin1String(f), QLatin1String(f), QLatin1String(f)}));
    col += 2;
  }
  testsupport::ScriptedPrompter prompter;
  auto* w = new dlgOrder(b.session(), b.sys());
  w->Init(nullptr, 31, 0, 0, {});
  w->LoadWindow();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  // The header's field by its name: a text box, or the list of the bill's
  // own empman.
  const auto text = [w](const char* field) -> QString {
    // Case is ignored because a field the bill already has may spell its name differently. A match
    // that is neither a text box nor a list is passed over and the search goes on.
    const QString name = QStringLiteral("frameFields") + QLatin1String(field);
    for (QWidget* c : w->findChildren<QWidget*>()) {
      if (c->objectName().compare(name, Qt::CaseInsensitive) != 0) continue;
      if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
      if (auto* box = qobject_cast<QComboBox*>(c)) return box->currentText();
    }
    // The marker keeps a missing field apart from one that is merely empty.
    return QStringLiteral("<none>");
  };
  auto* code = w->findChild<QLineEdit*>(QStringLiteral("frameFieldsEmpCode"));
  QVERIFY(code);
  code->setFocus();
  QTest::keyClicks(code, QStringLiteral("E07"));
  // The field must exist, and typing alone must not have filled it; otherwise the check after
  // Return would not show that the key did the work.
  QVERIFY(text("EmpMan") != QStringLiteral("<none>"));
  QVERIFY(text("EmpMan") != QStringLiteral("赵六"));
  QTest::keyClick(code, Qt::Key_Return);
  QCOMPARE(text("EmpMan"), QStringLiteral("赵六"));
  QCOMPARE(text("DepartMent"), QStringLiteral("足疗部"));
  w->close();
}

void TestDlgOrder::changedBillAsksBeforeClosing() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  testsupport::ScriptedPrompter prompter;
  // QPointer turns null when the window is destroyed, which lets the test tell a window that
  // stayed open from one that is gone.
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->Init(nullptr, 31, 0, 0, {});
  w->LoadWindow();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  w->InsertMtl(PickedGoods("A01", "矿泉水", "1", "2"));
  ChooseWarehouse(*w);
  // Yes saves, and the window stays open on the saved bill.
  prompter.answerMessage(platform::Yes);
  // The question is asked while this key press is being handled, so the answer has to be queued
  // beforehand.
  QTest::keyClick(w.data(), Qt::Key_Escape);
  QVERIFY(w);
  QVERIFY(w->isVisible());
  // Two messages are expected in order: the question comes first and the save confirmation last.
  QCOMPARE(prompter.messageTexts().value(0), QStringLiteral("单据已经改变，是否保存当前单据?"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QVERIFY(!w->editor().Changed());
  // Unchanged since: it closes without a question.
  prompter.clear();
  w->close();
  // Destruction may come after close() has returned, so this check keeps processing events until
  // the pointer is null.
  QTRY_VERIFY(!w);
  QVERIFY(prompter.asked().isEmpty());
}

void TestDlgOrder::auditLocksAndButtonsStep() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  testsupport::ScriptedPrompter prompter;
  auto* w = new dlgOrder(b.session(), b.sys());
  w->Init(nullptr, 31, 0, 0, {});
  // Returning false for every pair of arguments denies nothing, so the audit steps do not hang on
  // the user's rights. It is set before the window loads.
  w->editor().SetDenied([](int, int) { return false; });
  w->LoadWindow();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->InsertMtl(PickedGoods("A01", "矿泉水", "2", "5"));
  ChooseWarehouse(*w);
  QTest::keyClick(w, Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  // Kept because Add puts another number in the code box; the later steps and the query need this
  // one.
  const QString saved = w->CodeBox()->text();
  QCOMPARE(w->FlagLabel()->text(), QStringLiteral("未审核"));

  // The bottom strip names the maker; nobody has audited yet.
  const auto strip = [w](const char* box) { return w->findChild<QLineEdit*>(QLatin1String(box)); };
  QCOMPARE(strip("txtOrderBillMan")->text(), b.session().user().name);
  QVERIFY(!strip("txtOrderBillDate")->text().isEmpty());
  QVERIFY(strip("txtAuthMan")->isVisible() && strip("txtAuthMan")->text().isEmpty());
  // One action serves both ways: after an audit its text turns to 反审, and triggering it again
  // further down takes the audit back.
  w->Action("Audit")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据审核成功！"));
  QCOMPARE(w->FlagLabel()->text(), QStringLiteral("已审核"));
  QCOMPARE(strip("txtAuthMan")->text(), b.session().user().name);
  QVERIFY(!strip("txtAuthDate")->text().isEmpty());
  QCOMPARE(w->Action("Audit")->text(), QStringLiteral("反审"));
  QVERIFY(w->EditLocked());
  QVERIFY(w->CodeBox()->isReadOnly());

  // A new bill, then back to the stored one with its line.
  w->Action("Add")->trigger();
  QVERIFY(w->CodeBox()->text() != saved);
  QVERIFY(!w->EditLocked());
  // An empty bill has only the grid's fixed rows.
  QCOMPARE(w->LineGrid()->model()->Rows(), w->LineGrid()->model()->FixedRows());
  w->Action("Pre")->trigger();
  QCOMPARE(w->CodeBox()->text(), saved);
  QCOMPARE(w->LineGrid()->model()->Rows() - w->LineGrid()->model()->FixedRows(), 1);
  // The lock belongs to the bill, not to the window: it went off for the new bill and returns with
  // the audited one.
  QVERIFY(w->EditLocked());
  // The stored bill is the last one, so Next only reports that and stays on it; the unsaved new
  // bill is not stepped to.
  w->Action("Next")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经是最后项了"));
  QCOMPARE(w->CodeBox()->text(), saved);

  w->Action("Audit")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据反审核成功！"));
  QVERIFY(!w->EditLocked());
  auto rs = b.db().OpenRecordset(QStringLiteral("Select CheckFlag From JXC_IOCK Where Code=?"), {saved});
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Int("CheckFlag"), 0);
  w->close();

  // A points-gift bill names no auditor.
  auto* gift = new dlgOrder(b.session(), b.sys());
  gift->Init(nullptr, 46, 0, 0, {});
  gift->editor().SetDenied([](int, int) { return false; });
  gift->LoadWindow();
  gift->show();
  // A widget counts as visible only once its window is shown, so the hidden auditor boxes mean
  // something only after show(). The visible maker box confirms that.
  QVERIFY(gift->findChild<QLineEdit*>(QStringLiteral("txtOrderBillMan"))->isVisible());
  QVERIFY(!gift->findChild<QLineEdit*>(QStringLiteral("txtAuthMan"))->isVisible());
  QVERIFY(!gift->findChild<QLineEdit*>(QStringLiteral("txtAuthDate"))->isVisible());
  gift->close();
}

// An up-down pair that the form designer gives a header number (UpDown按钮):
// its arrows step the box beside them by the control's increment, and the
// bill counts as changed.
void TestDlgOrder::upDownStepsByItsIncrement() {
  BILLS_OPEN(b);
  // The field's setup is changed before the window opens, so that the header is built with the
  // arrows.
  QVERIFY(b.sys().Execute(QStringLiteral("Update OrderField Set HasButton=2 Where ObjID=58 And Code='amount'")));
  testsupport::ScriptedPrompter prompter;
  auto* w = bwtest::OpenBillWindow(b, 58);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  bills::HeaderControl* amount = w->Header() ? w->Header()->GetItem(QStringLiteral("amount")) : nullptr;
  // The arrows are named after their box: "upd" followed by "frameFieldsamount".
  auto* arrows = w->findChild<fields::UpDown*>(QStringLiteral("updframeFieldsamount"));
  QVERIFY(amount);
  QVERIFY(arrows);
  QVERIFY(arrows->isVisible());
  QCOMPARE(arrows->increment(), 1);
  amount->SetText(QStringLiteral("3"));
  QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
  QCOMPARE(amount->Text(), QStringLiteral("4"));
  QVERIFY(w->editor().Changed());
  // A step other than 1 shows that the arrows follow the increment: 4 - 5 = -1, so the value is
  // not held at zero, and two steps up give -1 + 5 + 5 = 9.
  arrows->setIncrement(5);
  QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
  QCOMPARE(amount->Text(), QStringLiteral("-1"));
  QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
  QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
  QCOMPARE(amount->Text(), QStringLiteral("9"));
  // The bill is still unsaved, so closing asks; the answer No is queued first.
  prompter.answerMessage(platform::No);
  w->close();
}

TV_TEST_MAIN(TestDlgOrder)
#include "tst_dlgorder.moc"
