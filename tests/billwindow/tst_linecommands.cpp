// The line commands of the bill window: refund and gift of consumption
// lines, deleting stored consumption, adding lines with the bill discount,
// and the refusals that change nothing.

#include <QtTest>

#include "billwindow/LineCommands.h"
#include "bills/helpers/BillsTestDb.h"
#include "goods/LineTable.h"
#include "support/TestRegistry.h"

using billstest::D;
using billstest::Line;
using billwindow::LineContext;

namespace {

// Runs the line commands on small grids and checks the result each returns, its ok flag, row and
// message, against what happened to the lines. Row 0 is the heading, so the first line is row 1
// and Rows() is one more than the number of lines. Desk() builds the context of a consumption bill
// whose own room is S01; tests then add a reason prompt or a denied right to it, while ordinary
// bills start from a plain context. A refused command must leave the grid's lines as they were,
// which is why the row counts are checked after refusals too.
LineContext Desk(int type = 2603) {
  LineContext c;
  c.orderType = type;
  c.msgID = 1164;
  c.consumption = true;
  c.ownCode = QStringLiteral("S01");
  // The refund test expects a discount of 1 on its copy although the bill discount here is 0.
  c.billAgio = 0;
  // The right is written only after the password matches, so it means something only when the call
  // returns true. The right itself needs the user 经理, the gift function and operation 1 together.
  c.checkUser = [](const QString& user, const QString& password, int funcID, int oper, bool* right) {
    if (password != QStringLiteral("pw")) return false;
    *right = user == QStringLiteral("经理") && funcID == billwindow::kGiftRight && oper == 1;
    return true;
  };
  return c;
}

// Gives a line the two marks of a stored one, an ID and IsSaved. They are separate because an edit
// clears IsSaved while the ID stays.
goods::MtlPtr StoredLine(const QString& code, const char* amount, const char* price, int id) {
  auto l = Line(code, amount, price);
  l->ID = id;
  l->IsSaved = true;
  return l;
}

}  // namespace

class TestLineCommands : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void refundAddsNegativeCopyBelow();
  void refundTwiceIsRefused();
  void refundOfOwnRoomIsRefused();
  void giftNeedsPasswordAndRight_data();
  void giftNeedsPasswordAndRight();
  void editedStoredLineIsNotDeleted();
  void newConsumptionLineIsDeleted();
  void addedLineTakesTheBillDiscount();
  void lockedBillTakesNoLines();
  void deniedRightChangesNothing();
};

void TestLineCommands::refundAddsNegativeCopyBelow() {
  auto grid = billstest::GoodsGrid({StoredLine("A01", "2", "30", 7), StoredLine("A02", "1", "5", 8)});
  const auto r = billwindow::RefundLine(*grid, 1, Desk());
  QVERIFY2(r.ok, qPrintable(r.message));
  QCOMPARE(r.row, 2);
  // The heading, the two lines and the copy make four rows.
  QCOMPARE(grid->Rows(), 4);
  const auto line = grid->RowMtl(1);
  QCOMPARE(line->Remark, QStringLiteral("已退单"));
  QCOMPARE(line->TDFlag, 1);
  const auto copy = grid->RowMtl(2);
  QCOMPARE(copy->Code, QStringLiteral("A01"));
  // The copy negates the amount, 2 to -2, so the pair adds up to nothing while the original line
  // stays on the bill.
  QCOMPARE(copy->Amount(), D("-2"));
  QCOMPARE(copy->Remark, QStringLiteral("退单"));
  QCOMPARE(copy->Agio(), D("1"));
  QVERIFY(!copy->IsSaved);
  // The copy must be an object of its own; a shared one would turn the original's amount negative
  // as well.
  QVERIFY(copy.get() != line.get());
  QCOMPARE(grid->RowMtl(3)->Code, QStringLiteral("A02"));
}

void TestLineCommands::refundTwiceIsRefused() {
  auto grid = billstest::GoodsGrid({StoredLine("A01", "2", "30", 7)});
  QVERIFY(billwindow::RefundLine(*grid, 1, Desk()).ok);
  const auto again = billwindow::RefundLine(*grid, 1, Desk());
  QVERIFY(!again.ok);
  QCOMPARE(again.message, QStringLiteral("消费退单不能重复退单！"));
  // The negative copy cannot be refunded either, or the goods would be charged again.
  const auto copy = billwindow::RefundLine(*grid, 2, Desk());
  QVERIFY(!copy.ok);
  QCOMPARE(grid->Rows(), 3);
  // A row beyond the grid is refused with a message instead of being read.
  QVERIFY(!billwindow::RefundLine(*grid, 9, Desk()).ok);
  QCOMPARE(billwindow::RefundLine(*grid, 9, Desk()).message, QStringLiteral("请选择消费退单商品！"));
}

void TestLineCommands::refundOfOwnRoomIsRefused() {
  auto room = StoredLine("S01", "1", "100", 3);
  // Code S01 together with IsRoom marks this line as the bill's own room; S02 is a room too but
  // not the bill's, so it may be given back.
  room->IsRoom = 1;
  auto other = StoredLine("S02", "1", "100", 4);
  other->IsRoom = 1;
  auto grid = billstest::GoodsGrid({room, other});
  QStringList asked;
  auto ctx = Desk();
  // Notes the prompt with its suggested text and accepts the suggestion as the reason.
  ctx.askReason = [&](const QString& p, const QString& d) {
    asked << p + d;
    return d;
  };
  const auto own = billwindow::RefundLine(*grid, 1, ctx);
  QCOMPARE(own.message, QStringLiteral("已经开单的房间不能删除也不能退单！"));
  // The refusal comes before the reason prompt and before the room is marked as stopped.
  QCOMPARE(room->StopJS, 0);
  QVERIFY(asked.isEmpty());
  QVERIFY(billwindow::RefundLine(*grid, 2, ctx).ok);
  QCOMPARE(other->StopJS, 1);
  QCOMPARE(asked, QStringList{QStringLiteral("请输入退房原因！更换房间")});
}

void TestLineCommands::giftNeedsPasswordAndRight_data() {
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<bool>("given");
  QTest::addColumn<QString>("message");
  QTest::newRow("manager") << "经理" << "pw" << true << "";
  // The password check warns by itself: the command adds nothing.
  QTest::newRow("wrong password") << "经理" << "bad" << false << "";
  // The password is right but the user lacks the right, so the command itself names the user in
  // its message.
  QTest::newRow("without 1073") << "收银" << "pw" << false << "用户收银没有赠单的权限！";
}

void TestLineCommands::giftNeedsPasswordAndRight() {
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(bool, given);
  QFETCH(QString, message);
  auto line = StoredLine("A01", "2", "30", 7);
  auto grid = billstest::GoodsGrid({line});
  const auto r = billwindow::GiftLine(*grid, 1, user, password, Desk());
  QCOMPARE(r.ok, given);
  QCOMPARE(r.message, message);
  if (given) {
    QCOMPARE(line->CJPrice(), D("0"));
    QCOMPARE(line->Remark, QStringLiteral("赠"));
    // A gift makes the stored line count as unsaved again; its price drops to 0 while the amount
    // stays 2.
    QVERIFY(!line->IsSaved);
    QCOMPARE(line->Amount(), D("2"));
  } else {
    QCOMPARE(line->CJPrice(), D("30"));
    QVERIFY(line->IsSaved);
    QVERIFY(line->Remark.isEmpty());
  }
}

void TestLineCommands::editedStoredLineIsNotDeleted() {
  auto stored = StoredLine("A01", "2", "30", 7);
  // Row 1 is new and could be deleted, row 2 is stored; both get selected.
  auto grid = billstest::GoodsGrid({Line("A02", "1", "5"), stored});
  // An edit (or a gift) makes the stored line count as new again.
  stored->IsSaved = false;
  grid->setIsSelected(1, true);
  grid->setIsSelected(2, true);
  const auto r = billwindow::DeleteLines(*grid, 2, Desk());
  QVERIFY(!r.ok);
  QCOMPARE(r.message, QStringLiteral("已经保存的消费信息不能删除，请选择消费退单！"));
  // One stored line refuses the whole deletion, so the new line stays as well: the heading and two
  // lines.
  QCOMPARE(grid->Rows(), 3);
  // The refused line loses its selection.
  QVERIFY(!grid->IsSelected(2));
}

void TestLineCommands::newConsumptionLineIsDeleted() {
  auto grid = billstest::GoodsGrid({StoredLine("A01", "2", "30", 7), Line("A02", "1", "5")});
  // Nothing is selected, so the current row, 2, is the one deleted.
  QVERIFY(billwindow::DeleteLines(*grid, 2, Desk()).ok);
  QCOMPARE(grid->Rows(), 2);
  QCOMPARE(grid->RowMtl(1)->Code, QStringLiteral("A01"));
  // On an ordinary bill stored lines go from the grid; the save removes them.
  auto bill = billstest::GoodsGrid({StoredLine("B01", "1", "1", 1), StoredLine("B02", "1", "1", 2)});
  LineContext ordinary;
  ordinary.orderType = 31;
  bill->setIsSelected(1, true);
  bill->setIsSelected(2, true);
  // Both selected lines go although the current row is 1; just the heading is left.
  QVERIFY(billwindow::DeleteLines(*bill, 1, ordinary).ok);
  QCOMPARE(bill->Rows(), 1);
}

void TestLineCommands::addedLineTakesTheBillDiscount() {
  auto grid = billstest::GoodsGrid({Line("A01", "1", "5"), Line("A02", "1", "5")});
  LineContext c;
  c.orderType = 31;
  c.billAgio = D("0.9");
  // The new line goes below row 1, so it lands in row 2 and A02 moves to row 3.
  const auto r = billwindow::AddLine(*grid, 1, c);
  QVERIFY(r.ok);
  QCOMPARE(r.row, 2);
  QCOMPARE(grid->RowMtl(2)->Agio(), D("0.9"));
  QCOMPARE(grid->RowMtl(3)->Code, QStringLiteral("A02"));
}

void TestLineCommands::lockedBillTakesNoLines() {
  auto grid = billstest::GoodsGrid({Line("A01", "1", "5")});
  LineContext c;
  c.orderType = 31;
  c.locked = true;
  QCOMPARE(billwindow::AddLine(*grid, 1, c).message, QStringLiteral("已经审核或者执行的单据,不能再做增加删除操作!"));
  QCOMPARE(billwindow::DeleteLines(*grid, 1, c).message, QStringLiteral("已经审核或者执行的单据,不能再做增加删除操作!"));
  QCOMPARE(billwindow::AddFeeLine(*grid, 1, c).ok, false);
  QCOMPARE(grid->Rows(), 2);
}

void TestLineCommands::deniedRightChangesNothing() {
  auto grid = billstest::GoodsGrid({StoredLine("A01", "2", "30", 7)});
  auto c = Desk();
  QList<int> opers;
  // Denies by the context's message id and records each operation asked about, so the test can
  // check which right a command needs.
  c.denied = [&](int id, int oper) {
    opers << oper;
    return id == 1164;
  };
  QVERIFY(!billwindow::RefundLine(*grid, 1, c).ok);
  QVERIFY(!billwindow::AddLine(*grid, 1, c).ok);
  QVERIFY(!billwindow::DeleteFeeLines(*grid, 1, c).ok);
  // Refunding and adding ask for operation 2, deleting fee lines for 4, with one question for each
  // command.
  QCOMPARE(opers, (QList<int>{2, 2, 4}));
  QCOMPARE(grid->Rows(), 2);
  QCOMPARE(grid->RowMtl(1)->TDFlag, 0);
}

TV_TEST_GUILESS_MAIN(TestLineCommands)
#include "tst_linecommands.moc"
