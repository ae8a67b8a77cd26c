// The status commands of a stored bill (audit, execute, reference) and the
// stepping between stored bills, on both engines: refusals change nothing,
// a failed rewrite leaves the flags as stored, the user's view restrictions
// hold while stepping.

#include <QtTest>

#include "billwindow/BillEditor.h"
#include "billwindow/helpers/EditorFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

using Move = billwindow::BillEditor::Move;

// An editor on the stored bill; rights: every operation allowed except `deniedOper`.
struct StatusEditor {
  // The order may be null, for a window that starts with no bill; the kind is then 31, and a test
  // of another kind has to call Init again. The default of 0 matches none of the operations denied
  // in these tests.
  StatusEditor(billstest::Books& b, const std::shared_ptr<bills::clsOrder>& order, int deniedOper = 0)
      : editor(b.session(), b.sys()), grid(billstest::GoodsGrid({})) {
    editor.Init(order, order ? order->OrderType() : 31, 0, 0, {});
    editor.SetLineGrid(grid.get());
    // Only the operation number is compared, whatever the first argument is. In the cases below 5
    // denies the audit, and 6 denies both execute and reference.
    editor.SetDenied([deniedOper](int, int oper) { return oper == deniedOper; });
  }
  billwindow::BillEditor editor;
  std::unique_ptr<goods::LineTable> grid;
};

// Changes the name in a copy of the current user and sets it back, so the warehouse lists and the
// other fields survive.
void SetUserName(billstest::Books& b, const QString& name) {
  params::SessionUser u = b.session().user();
  u.name = name;
  b.session().SetUser(u);
}

}  // namespace

// A test stores a bill through StoredBill, opens a StatusEditor on it and calls a command, where 1
// sets the state and 0 takes it back. A command returns whether it went through and reports by a
// message, which the ScriptedPrompter keeps. The flags are compared in the order in memory and,
// through StoredField, in the table, because the two must not drift apart. The stepping tests
// replace the order of the editor by FindOrder and look at what it holds afterwards.
class TestBillStatus : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void auditCycle_data() { testsupport::AddEngineRows(); }
  void auditCycle();
  void auditSameKeepsTheBillAudited_data() { testsupport::AddEngineRows(); }
  void auditSameKeepsTheBillAudited();
  void refusalsChangeNothing_data();
  void refusalsChangeNothing();
  void failedRewriteRestoresTheFlag_data() { testsupport::AddEngineRows(); }
  void failedRewriteRestoresTheFlag();
  void executeAndReferenceLock_data() { testsupport::AddEngineRows(); }
  void executeAndReferenceLock();
  void prepaymentOnAudit_data() { testsupport::AddEngineRows(); }
  void prepaymentOnAudit();
  void stepping_data() { testsupport::AddEngineRows(); }
  void stepping();
  void steppingKeepsToWhatTheUserMaySee_data() { testsupport::AddEngineRows(); }
  void steppingKeepsToWhatTheUserMaySee();
  void failedSaveBeforeMovingStillMoves_data() { testsupport::AddEngineRows(); }
  void failedSaveBeforeMovingStillMoves();
};

void TestBillStatus::auditCycle() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  auto order = bwtest::StoredBill(b, 31, "ST1");
  QVERIFY(order);
  testsupport::ScriptedPrompter prompter;
  StatusEditor s(b, order);
  QVERIFY(!s.editor.EditLocked());
  // The button caption names what a click would do next, while FlagCaption names the present
  // state, so the two change in opposite senses.
  QCOMPARE(s.editor.AuditButtonCaption(), QStringLiteral("审核"));
  QVERIFY(s.editor.ProcAudit(1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据审核成功！"));
  QCOMPARE(bwtest::StoredField(b, "JXC_IOCK", "ST1", "CheckFlag"), QStringLiteral("1"));
  // The auditor is written together with the flag and is the user of the session; unauditing
  // further down clears him again.
  QCOMPARE(bwtest::StoredField(b, "JXC_IOCK", "ST1", "AuthMan"), QStringLiteral("张三"));
  QCOMPARE(s.editor.FlagCaption(), QStringLiteral("已审核"));
  QCOMPARE(s.editor.AuditButtonCaption(), QStringLiteral("反审"));
  QVERIFY(s.editor.EditLocked());
  // A repeated audit is refused, not passed over silently, and the state stays as it was.
  QVERIFY(!s.editor.ProcAudit(1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经审核不能再审核！"));
  // An audited bill is not saved over.
  QVERIFY(!s.editor.ProcSaveOrder());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据已经审核过，不能修改!"));
  QVERIFY(s.editor.ProcAudit(0));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据反审核成功！"));
  QCOMPARE(bwtest::StoredField(b, "JXC_IOCK", "ST1", "CheckFlag"), QStringLiteral("0"));
  QVERIFY(s.editor.Order()->AuthMan.isEmpty());
  QVERIFY(!s.editor.EditLocked());
  QCOMPARE(s.editor.FlagCaption(), QStringLiteral("未审核"));
}

void TestBillStatus::auditSameKeepsTheBillAudited() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  // With AuditSame set to 1, only the user whose name stands in AuthMan may take the audit back.
  b.tune([](params::SystemParams& p) { p.AuditSame = 1; });
  auto order = bwtest::StoredBill(b, 31, "ST2");
  QVERIFY(order);
  testsupport::ScriptedPrompter prompter;
  StatusEditor s(b, order);
  QVERIFY(s.editor.ProcAudit(1));
  SetUserName(b, QStringLiteral("李四"));
  QVERIFY(!s.editor.ProcAudit(0));
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("系统设置了单据审核和反审核必须是同一个人！该单据被[张三]审核，请联系[张三反审]"));
  // The refusal must come before the flag is touched: order and table both still say audited.
  QCOMPARE(s.editor.Order()->CheckFlag, 1);
  QCOMPARE(bwtest::StoredField(b, "JXC_IOCK", "ST2", "CheckFlag"), QStringLiteral("1"));
  // Back under the name of the auditor, the same call goes through, so the refusal depended on the
  // name alone.
  SetUserName(b, QStringLiteral("张三"));
  QVERIFY(s.editor.ProcAudit(0));
}

void TestBillStatus::refusalsChangeNothing_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("stored");
  QTest::addColumn<int>("deniedOper");
  QTest::addColumn<QString>("message");
  const QString unsaved = QStringLiteral("当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！");
  const QString denied = QStringLiteral("没有对该操作的权限");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e) + QLatin1Char('-');
    QTest::newRow(qPrintable(n + "audit unsaved")) << e << "audit" << false << 0
                                                  << "还未选择单据！请选择单据！或先保存当前单据！";
    QTest::newRow(qPrintable(n + "execute unsaved")) << e << "execute" << false << 0 << unsaved;
    QTest::newRow(qPrintable(n + "reference unsaved")) << e << "reference" << false << 0 << unsaved;
    QTest::newRow(qPrintable(n + "audit denied")) << e << "audit" << true << 5 << denied;
    QTest::newRow(qPrintable(n + "execute denied")) << e << "execute" << true << 6 << denied;
    QTest::newRow(qPrintable(n + "reference denied")) << e << "reference" << true << 6 << denied;
  }
}

void TestBillStatus::refusalsChangeNothing() {
  BILLS_OPEN(b);
  QFETCH(QString, command);
  QFETCH(bool, stored);
  QFETCH(int, deniedOper);
  QFETCH(QString, message);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  // The unsaved order has a code but no row in the database, so the commands have nothing to
  // rewrite and must refuse.
  auto order = stored ? bwtest::StoredBill(b, 31, "ST3")
                      : std::make_shared<bills::clsOrder>(billstest::Header(31, "ST3", "10"));
  QVERIFY(order);
  testsupport::ScriptedPrompter prompter;
  StatusEditor s(b, order, deniedOper);
  const bool done = command == "audit" ? s.editor.ProcAudit(1)
                    : command == "execute" ? s.editor.ProcExecute(1)
                                           : s.editor.ProcReference(1);
  QVERIFY(!done);
  // Only a part of the message is compared, so the text may carry more around it.
  QVERIFY2(prompter.lastMessage().contains(message), qPrintable(prompter.lastMessage()));
  // All three flags are checked whichever command ran, so a command that touched the flag of
  // another would show up too.
  QCOMPARE(s.editor.Order()->CheckFlag, 0);
  QCOMPARE(s.editor.Order()->FlagE, 0);
  QCOMPARE(s.editor.Order()->FlagF, 0);
  QVERIFY(!s.editor.EditLocked());
  // An unsaved bill has no row that could be read back.
  if (stored) {
    for (const char* f : {"CheckFlag", "FlagE", "FlagF"})
      QCOMPARE(bwtest::StoredField(b, "JXC_IOCK", "ST3", f).toInt(), 0);
  }
}

void TestBillStatus::failedRewriteRestoresTheFlag() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  auto order = bwtest::StoredBill(b, 31, "ST4");
  QVERIFY(order);
  testsupport::ScriptedPrompter prompter;
  StatusEditor s(b, order);
  // The table goes away only after the bill was stored and opened, so the commands get past their
  // checks and fail at the rewrite.
  QVERIFY(b.db().Execute(QStringLiteral("Alter Table JXC_IOCK Rename To JXC_IOCK_Gone")));
  QVERIFY(!s.editor.ProcAudit(1));
  QVERIFY(!s.editor.ProcExecute(1));
  QVERIFY(!s.editor.ProcReference(1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("无法完成此操作"));
  QVERIFY(b.db().Execute(QStringLiteral("Alter Table JXC_IOCK_Gone Rename To JXC_IOCK")));
  // A flag set in memory before the failed rewrite has to be taken back. Otherwise the window
  // would show and lock an audited bill while the table still holds it as open.
  QCOMPARE(s.editor.Order()->CheckFlag, 0);
  QVERIFY(s.editor.Order()->AuthMan.isEmpty());
  QCOMPARE(s.editor.Order()->FlagE, 0);
  QCOMPARE(s.editor.Order()->FlagF, 0);
  QCOMPARE(s.editor.FlagCaption(), QStringLiteral("未审核"));
  QVERIFY(!s.editor.EditLocked());
}

void TestBillStatus::executeAndReferenceLock() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  auto order = bwtest::StoredBill(b, 31, "ST5");
  QVERIFY(order);
  testsupport::ScriptedPrompter prompter;
  StatusEditor s(b, order);
  QVERIFY(s.editor.ProcExecute(1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据执行成功！"));
  // The executed state is added in brackets to the audit state, which it does not replace.
  QCOMPARE(s.editor.FlagCaption(), QStringLiteral("未审核[已执行]"));
  // FlagE is the field that voiding sets to -1; executing sets it to 1 and unexecuting returns it
  // to 0.
  QCOMPARE(bwtest::StoredField(b, "JXC_IOCK", "ST5", "FlagE"), QStringLiteral("1"));
  QVERIFY(!s.editor.ProcExecute(1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经执行不能再执行！"));
  QVERIFY(s.editor.ProcExecute(0));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据反执行成功！"));
  QCOMPARE(s.editor.FlagCaption(), QStringLiteral("未审核"));
  // Unexecuting does not unlock; only unaudit does.
  QVERIFY(s.editor.EditLocked());

  // References have their own flag, FlagF, and their own caption; FlagCaption does not show them.
  QCOMPARE(s.editor.ReferenceCaption(), QStringLiteral("未引用"));
  QVERIFY(s.editor.ProcReference(1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据引用成功！"));
  QCOMPARE(s.editor.ReferenceCaption(), QStringLiteral("已被引用"));
  QVERIFY(!s.editor.ProcReference(1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经引用不能再引用！"));
  QVERIFY(s.editor.ProcReference(0));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据反引用成功！"));
  QCOMPARE(bwtest::StoredField(b, "JXC_IOCK", "ST5", "FlagF"), QStringLiteral("0"));
  // The bill was never audited here, yet unauditing succeeds and removes the lock left by
  // executing. Refusing it for a CheckFlag of 0 would leave no way to unlock such a bill.
  QVERIFY(s.editor.ProcAudit(0));
  QVERIFY(!s.editor.EditLocked());
}

void TestBillStatus::prepaymentOnAudit() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(b.addVender("V01", "供应商甲"));
  auto order = bwtest::StoredBill(b, 1, "PO1");
  QVERIFY(order);
  // Counts the payment bills of kind 71 that point back to the order by OldCode. A failed query
  // gives -1, so it cannot pass for no prepayment.
  auto prepaid = [&] {
    auto rs = b.db().OpenRecordset(QStringLiteral("Select Count(*) As N From JXC_SFB Where OrderType=71 And OldCode=?"),
                                   {QStringLiteral("PO1")});
    return rs && !rs->Eof() ? rs->Text(QStringLiteral("N")).toInt() : -1;
  };
  testsupport::ScriptedPrompter prompter;
  {
    // Without a prepayment the order is audited silently.
    StatusEditor s(b, order);
    QVERIFY(s.editor.ProcAudit(1));
    // The success message seen for kind 31 does not appear for an order of kind 1 without a
    // prepayment.
    QVERIFY(prompter.messageTexts().isEmpty());
    QVERIFY(s.editor.ProcAudit(0));
  }
  // The order object is shared with the first editor, so its audit state is reset by hand before
  // the second editor takes it over.
  order->CheckFlag = 0;
  order->AuthMan.clear();
  // The amount is set on the object in memory with no save in between, so the audit has to work
  // with the order it is given.
  order->YUSFK = billstest::D("300");
  billstest::SetPartner(*order, QStringLiteral("V01"), QStringLiteral("供应商甲"));
  StatusEditor s(b, order);
  prompter.clear();
  QVERIFY(s.editor.ProcAudit(1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据审核成功,自动产生了一张预收付款单，请注意查看！"));
  // Exactly one payment: the audit and unaudit without a prepayment before must have left none
  // behind.
  QCOMPARE(prepaid(), 1);
}

void TestBillStatus::stepping() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  testsupport::ScriptedPrompter prompter;
  {
    // With no current bill and an empty table, First reports that there are no records, while Next
    // reports the end.
    StatusEditor none(b, nullptr);
    QVERIFY(!none.editor.FindOrder(Move::First));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("数据库中不存在记录！"));
    QVERIFY(!none.editor.FindOrder(Move::Next));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("已经是最后项了"));
  }
  for (const char* c : {"N1", "N2", "N3"}) QVERIFY(bwtest::StoredBill(b, 31, c));
  // Written directly by SQL, past any editor, so the flag and the auditor can reach the window
  // only if stepping reads the bill from the table.
  QVERIFY2(b.db().Execute(QStringLiteral("Update JXC_IOCK Set CheckFlag = 1, AuthMan = ? Where Code = 'N2'"),
                          {QStringLiteral("李四")}),
           qPrintable(b.db().LastError()));
  // A bill of another kind in the same table is never reached.
  QVERIFY(bwtest::StoredBill(b, 36, "OTHER"));
  auto fresh = std::make_shared<bills::clsOrder>(billstest::Header(31, "NEW", "0"));
  StatusEditor s(b, fresh);
  prompter.clear();
  QVERIFY(!s.editor.FindOrder(Move::Next));  // a new bill has no next one
  QVERIFY(prompter.messageTexts().isEmpty());
  // A new bill stands after the stored ones: Previous goes to the last of them, N3, and Next has
  // nowhere to go and stays silent.
  QVERIFY(s.editor.FindOrder(Move::Previous));
  QCOMPARE(s.editor.Order()->Code, QStringLiteral("N3"));
  // Stepping fills the grid as well; the row must carry its goods object, not just texts.
  QCOMPARE(s.grid->Rows() - s.grid->FixedRows(), 1);
  QVERIFY(s.grid->RowMtl(s.grid->FixedRows()));
  // At the end the current bill stays. The bill OTHER was stored after N3 but is of kind 36, so it
  // does not count as the next one.
  QVERIFY(!s.editor.FindOrder(Move::Next));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经是最后项了"));
  QCOMPARE(s.editor.Order()->Code, QStringLiteral("N3"));
  QVERIFY(s.editor.FindOrder(Move::First));
  QCOMPARE(s.editor.Order()->Code, QStringLiteral("N1"));
  QVERIFY(!s.editor.FindOrder(Move::Previous));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经是最前项了"));
  QVERIFY(s.editor.FindOrder(Move::Next));
  QCOMPARE(s.editor.Order()->Code, QStringLiteral("N2"));
  // The stepped-to bill is the stored one, as loading it by its code reads it,
  // its flags locking the window.
  QVERIFY(s.editor.EditLocked());
  StatusEditor byCode(b, nullptr);
  QVERIFY(byCode.editor.LoadOrder(QStringLiteral("N2")));
  // References into the orders the two editors hold. They are good only until an editor moves on,
  // so the step to the last bill comes after their last use.
  const bills::clsOrder& stepped = *s.editor.Order();
  const bills::clsOrder& loaded = *byCode.editor.Order();
  QCOMPARE(stepped.ID, loaded.ID);
  QCOMPARE(stepped.OrderType(), 31);
  QCOMPARE(stepped.CheckFlag, 1);
  QCOMPARE(stepped.AuthMan, QStringLiteral("李四"));
  QCOMPARE(stepped.BillDate, loaded.BillDate);
  QCOMPARE(stepped.TotalPrice, loaded.TotalPrice);
  QCOMPARE(stepped.BillMan, loaded.BillMan);
  QCOMPARE(stepped.OperType, loaded.OperType);
  QVERIFY(s.editor.FindOrder(Move::Last));
  QCOMPARE(s.editor.Order()->Code, QStringLiteral("N3"));
  // The lock follows the bill reached: N2 was locked, N3 is not.
  QVERIFY(!s.editor.EditLocked());
  // Loading a bill by stepping must not count as a change, or the next step would ask whether to
  // save it.
  QVERIFY(!s.editor.Changed());
}

void TestBillStatus::steppingKeepsToWhatTheUserMaySee() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  b.tune([](params::SystemParams& p) { p.OnlySeeMe = 1; });
  // The quote in the name is deliberate: the name ends up as a condition of the search, where an
  // unescaped quote would end the text early and break the statement.
  const QString obrien = QStringLiteral("O'Brien");
  QVERIFY(bwtest::StoredBill(b, 41, "M1", QStringLiteral("张三")));
  QVERIFY(bwtest::StoredBill(b, 41, "M2", obrien));
  // The makers alternate, so the first and the last bill belong to someone else. A search that
  // took its limits from all bills would end at M1 or M5 in place of M2 or M4.
  QVERIFY(bwtest::StoredBill(b, 41, "M3", QStringLiteral("张三")));
  QVERIFY(bwtest::StoredBill(b, 41, "M4", obrien));
  QVERIFY(bwtest::StoredBill(b, 41, "M5", QStringLiteral("张三")));
  SetUserName(b, obrien);
  testsupport::ScriptedPrompter prompter;
  {
    // Without the audit right: his own bills only, also inside min and max.
    StatusEditor s(b, nullptr, 5);
    // The constructor took kind 31 because there is no order; the bills of this test are of kind
    // 41.
    s.editor.Init(nullptr, 41, 0, 0, {});
    QVERIFY(s.editor.FindOrder(Move::First));
    QCOMPARE(s.editor.Order()->Code, QStringLiteral("M2"));
    QVERIFY(s.editor.FindOrder(Move::Next));
    QCOMPARE(s.editor.Order()->Code, QStringLiteral("M4"));
    // M5 exists but is not his, so the end is reached at M4.
    QVERIFY(!s.editor.FindOrder(Move::Next));
    QVERIFY(s.editor.FindOrder(Move::Last));
    QCOMPARE(s.editor.Order()->Code, QStringLiteral("M4"));
  }
  {
    // With it: every bill.
    StatusEditor s(b, nullptr);
    s.editor.Init(nullptr, 41, 0, 0, {});
    QVERIFY(s.editor.FindOrder(Move::Last));
    QCOMPARE(s.editor.Order()->Code, QStringLiteral("M5"));
  }
  {
    // A warehouse list limits stock bills to its warehouses, whoever made them.
    params::SessionUser u = b.session().user();
    // The same warehouse in two forms that must agree: the plain name, and the list as an SQL
    // literal with the inner quote doubled.
    u.ckNames = QStringList{QStringLiteral("吧'台")};
    u.ckList = QStringLiteral("'吧''台'");
    b.session().SetUser(u);
    QVERIFY(bwtest::StoredBill(b, 31, "W1", QStringLiteral("张三"), QStringLiteral("吧'台")));
    QVERIFY(bwtest::StoredBill(b, 31, "W2", QStringLiteral("张三")));
    // The user is still O'Brien without the audit right, and OnlySeeMe is still 1. W1 was made by
    // another user and is found all the same, because its warehouse is in the list; W2, stored
    // later in another warehouse, is skipped, so First and Last both give W1.
    StatusEditor s(b, nullptr, 5);
    s.editor.Init(nullptr, 31, 0, 0, {});
    QVERIFY(s.editor.FindOrder(Move::Last));
    QCOMPARE(s.editor.Order()->Code, QStringLiteral("W1"));
    QVERIFY(s.editor.FindOrder(Move::First));
    QCOMPARE(s.editor.Order()->Code, QStringLiteral("W1"));
  }
}

void TestBillStatus::failedSaveBeforeMovingStillMoves() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(bwtest::StoredBill(b, 31, "F1"));
  testsupport::ScriptedPrompter prompter;
  // A changed new bill without a code cannot be saved.
  auto fresh = std::make_shared<bills::clsOrder>(billstest::Header(31, "", "0"));
  StatusEditor s(b, fresh);
  // The changed mark is what makes the step ask; a new bill without it is left silently, as in the
  // test of stepping.
  s.editor.SetChanged();
  prompter.answerMessage(platform::Yes);
  // Yes starts the save, the empty code makes it fail, and the step must still return true. What
  // was typed into the new bill is given up, and the editor goes on to F1.
  QVERIFY(s.editor.FindOrder(Move::Previous));
  // Both texts are looked for in the whole list, since the question comes before the refusal and
  // is no longer the last message.
  QVERIFY(prompter.messageTexts().contains(QStringLiteral("单据已经改变，是否保存新单据?")));
  QVERIFY(prompter.messageTexts().contains(billwindow::BillEditor::EmptyCodeMessage()));
  QCOMPARE(s.editor.Order()->Code, QStringLiteral("F1"));
}

TV_TEST_GUILESS_MAIN(TestBillStatus)
#include "tst_billstatus.moc"
