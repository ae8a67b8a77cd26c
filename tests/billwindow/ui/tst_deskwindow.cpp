// The bill window in the consumption mode, on a prepared front-desk bill:
// its layout (caption, toolbars, tile list, lines, tendered amount), the
// payment-kind boxes with the on-account box, the header and lines handed to
// the save, and a member loaded by card number.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "billwindow/ConsumptionDesk.h"
#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/card/SimCardReader.h"
#include "core/PasswordHash.h"
#include "core/card/mdlICCard.h"
#include "goods/ModelLineGrid.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "rooms/clsHotel.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using billwindow::ui::dlgOrder;

namespace {

// Both PutCard calls, the one in ReaderWithCard and the card swap in
// cardOnTheReaderLoadsItsMemberOnce, hand over this same key, so the two cards differ only in
// their first argument and their number block.
const core::CardKey kTransportKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// What the front desk would have prepared and what its save received.
struct DeskState {
  // The defaults give the amounts the tests count with: 300 consumed less 100 deposit leaves 200
  // to collect. A test that needs other figures changes them before OpenCheckout, because
  // LoadOrderEx reads them while the window loads.
  core::Decimal total = 300;
  core::Decimal deposit = 100;
  // Filled only by a save that got past the header check, so it stays at its default until `saves`
  // is above 0.
  billwindow::desk::DeskBill saved;
  int saves = 0;
};

// Takes the place of the front desk behind the window: loading builds a bill from DeskState,
// saving reports back into DeskState. The window works on bill_ through the pointer from Bill(),
// so what a save records includes the lines and amounts the window has put there meanwhile.
class PreparedDesk final : public billwindow::ConsumptionMode {
 public:
  // Keeps a reference, not a copy: the test's DeskState has to outlive the mode object, and the
  // test reads the results from its own variable after the save.
  explicit PreparedDesk(DeskState& state) : state_(state) {}
  // Builds the bill from the room the window was initialised with, then overrides the two amounts.
  // The total is set by itself and doesn't come from the lines: it starts at 300 although the
  // single line is worth 2 x 8 = 16. Tests that insert goods therefore see the total move to the
  // sum of the lines.
  bool LoadOrderEx(billwindow::BillEditor& e) override {
    bill_.msgID = e.GetMsgID();
    bill_.work = *e.Room();
    bill_.work.TotalPrice = state_.total;
    bill_.work.YJMoney = state_.deposit;
    auto line = std::make_shared<goods::clsMtl>();
    line->Code = QStringLiteral("D01");
    line->name = QStringLiteral("青岛啤酒");
    line->SetOriginPrice(8);
    line->SetAmount(2);
    // The line counts as already stored. The gift test relies on this: a granted gift clears the
    // flag, a refused or cancelled one leaves it set.
    line->IsSaved = true;
    bill_.lines = {line};
    // The one tile carries the room's own code, S01 from OpenCheckout. The refund test needs it
    // there to tell the bill's own tile from another room's charge.
    bill_.tiles = {{bill_.work.Code, {}, {}, bill_.work.BillCode, {}, {}, {}, {}, {}, {}}};
    return true;
  }
  // Asks the window for its hooks and lets readHeader write the header boxes into bill_.work
  // before anything is recorded. The copy into `saved` has to come after that call, or it would
  // lack what was typed in the header.
  bool SaveOrderEx(billwindow::BillEditor& e) override {
    billwindow::desk::CheckHooks hooks;
    e.FillDeskHooks(hooks);
    // A missing hook or a header that can't be read ends the save as failed, with the counter and
    // the recorded bill untouched.
    if (!hooks.readHeader || !hooks.readHeader(bill_.work)) return false;
    ++state_.saves;
    state_.saved = bill_;
    return true;
  }
  // Points into this object, so the pointer is good only as long as the mode lives.
  billwindow::desk::DeskBill* Bill() override { return &bill_; }

 private:
  DeskState& state_;
  billwindow::desk::DeskBill bill_;
};

// The checkout kind's tile list in the test's system database (its header
// fields are the shipped ones).
bool AddCheckoutLayout(billstest::Books& b) {
  // 2605 is the number OpenCheckout passes to InitEx, so this has to run before the window is
  // opened for the tile list to appear in it.
  return b.sys().Execute(QStringLiteral("Update OrderList Set TableGroup='YL_SPGroup', RelGridType=2110 Where ID=2605"));
}

// Opens the window the way the desk would: the factory is installed first so that the window gets
// a PreparedDesk, then the room card, message id, load and show follow in that order. The
// factory's lambda holds `state` by reference, which is why cleanup() removes it after each test.
// A guest discount of 1 leaves prices as they are.
dlgOrder* OpenCheckout(billstest::Books& b, DeskState& state, const core::Decimal& guestAgio = core::Decimal(1)) {
  billwindow::SetConsumptionModeFactory([&state](int) { return std::make_unique<PreparedDesk>(state); });
  rooms::clsHotel card;
  card.Agio = guestAgio;
  card.Code = QStringLiteral("S01");
  // Reaches the bill through the room in LoadOrderEx and shows up again in the window's code box.
  card.BillCode = QStringLiteral("S01261214200000");
  auto* w = new dlgOrder(b.session(), b.sys());
  w->InitEx(card, 2605, 0, 0, {});
  // Has to precede LoadWindow: LoadOrderEx copies the message id into the bill.
  w->SetMsgID(1166);
  w->LoadWindow();
  w->show();
  return w;
}

// A user of the account set with a password (and, given a role code, that right).
bool AddUser(billstest::Books& b, int id, const QString& name, const QString& password, const QString& roleCode = {}) {
  if (!b.insert(QStringLiteral("Sys_Users"),
                {{"ID", id},
                 {"Code", QString::number(id)},
                 {"Name", name},
                 {"ParentID", 1},
                 {"Pwd", core::PasswordHash::Make(password, 1000)}}))
    return false;
  if (roleCode.isEmpty()) return true;
  // The right is linked by the role's ID, which is looked up from its code. An unknown code yields
  // an invalid QVariant, and the function then fails instead of leaving the user silently without
  // the right.
  const QVariant role = b.scalar(QStringLiteral("Select ID From Sys_Roles Where Code=?"), {roleCode});
  return role.isValid() &&
         b.insert(QStringLiteral("Sys_Permission"), {{"UserID", id}, {"RoleID", role}, {"PermString", "A"}});
}


// The bill's last line made the current one: the window's own aids add
// their lines below the current line.
void CurrentIsLastLine(dlgOrder& w) {
  grid::FlexGrid& g = *w.LineGrid();
  // Row numbers start at 0 and include the fixed rows: with 1 fixed row and 1 line, Rows() is 2
  // and row 1 becomes current. A grid without lines keeps its current row.
  if (g.Rows() > g.FixedRows()) g.setRow(g.Rows() - 1);
}

// Goods as the catalogue hands them over: one at its sale price.
goods::clsMtl CatalogueGoods(const QString& code, const QString& name, int price) {
  goods::clsMtl m;
  m.Code = code;
  m.name = name;
  m.SalePrice = price;
  // Sale price and original price are set alike, so at discount 1 the line is worth exactly
  // `price`: 12 for K01, 100 for G02.
  m.SetOriginPrice(price);
  m.SetAmount(1);
  return m;
}

// The desk's card reader with a card whose number block holds `hex`.
core::SimCardReader* ReaderWithCard(const char* hex) {
  auto sim = std::make_unique<core::SimCardReader>();
  // Taken before the move, since `sim` is empty afterwards.
  core::SimCardReader* reader = sim.get();
  core::mdlICCard::UseCardReader(std::move(sim));
  core::mdlICCard::InitCardKey();
  if (!core::mdlICCard::OpenCardReader()) return nullptr;
  // The 32 hex digits make one block of 16 bytes, stored under block number 4. The member number
  // stands at its end, and the zeros before it don't show in the code the window looks up.
  reader->PutCard(1, kTransportKey, {{4, QByteArray::fromHex(hex)}});
  return reader;
}

}  // namespace

// Each test builds its own database, prompter, DeskState and window, so none depends on another's
// order. The layout update and the users, goods or members go into the database before the window
// or command that reads them. Tests with an "engine" column run their rows once for each engine
// value listed.
class TestDeskWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void checkoutOpensWithItsLayout();
  void depositAboveConsumptionOpensWithChange();
  void onAccountAndDepositRefund();
  void onAccountBoxTakesDigitsOnly();
  void changeShownOnlyOnEnter();
  void saveTakesHeaderAndLinesOfTheWindow();
  void insertedLinesTakeTheGuestDiscount_data();
  void insertedLinesTakeTheGuestDiscount();
  void signForChecksTheStoredPassword_data();
  void signForChecksTheStoredPassword();
  void giftNeedsAnAdministratorsPassword_data();
  void giftNeedsAnAdministratorsPassword();
  void refundInTheWindowKnowsTheOwnTile_data();
  void refundInTheWindowKnowsTheOwnTile();
  void memberCardFillsTheBill_data() { testsupport::AddEngineRows(); }
  void memberCardFillsTheBill();
  void cardOnTheReaderLoadsItsMemberOnce();
  void membersDiscountReachesTheLines_data();
  void membersDiscountReachesTheLines();
  // Qt Test calls this after each test function and each data row, also after a failed check. It
  // is needed because the factory and the card reader are global: the factory would otherwise keep
  // a reference to a DeskState that has gone out of scope, and the next test would find the last
  // card still on the reader.
  void cleanup() {
    billwindow::SetConsumptionModeFactory({});
    // The reader is closed before it is taken away in the next step.
    core::mdlICCard::CloseCardReader();
    core::mdlICCard::UseCardReader(nullptr);
  }
};

void TestDeskWindow::checkoutOpensWithItsLayout() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(AddCheckoutLayout(b));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  // A QPointer turns null if the window is deleted, so it can't be left dangling the way a plain
  // pointer could.
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  QCOMPARE(w->windowTitle(), QStringLiteral("手牌结账 【快捷键 F5增加消费 F7开始结账 F8确定 F9保存 F10打印】"));
  QCOMPARE(w->CodeBox()->text(), QStringLiteral("S01261214200000"));
  QVERIFY(!w->findChild<QToolBar*>(QStringLiteral("tbrProp"))->isVisible());
  QVERIFY(!w->RelOperBar()->isVisible());
  QVERIFY(w->LeftGrid()->isVisible());
  // The wrapper reads the grid's model by field name through BoundCol, so the check holds wherever
  // the layout puts the column. Fixed rows are subtracted to count real entries.
  goods::ModelLineGrid left(*w->LeftGrid()->model());
  QCOMPARE(left.Rows() - left.FixedRows(), 1);
  QCOMPARE(left.TextMatrix(left.FixedRows(), left.BoundCol(QStringLiteral("Code"))), QStringLiteral("S01"));
  goods::ModelLineGrid lines(*w->LineGrid()->model());
  QCOMPARE(lines.Rows() - lines.FixedRows(), 1);
  QCOMPARE(lines.RowMtl(lines.FixedRows())->Code, QStringLiteral("D01"));
  // 300 consumed, 100 deposit: 200 tendered.
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("BKZFMoney")), QStringLiteral("200"));
  QVERIFY(w->FkTypeBox(0)->isVisible());
  // Box 4, the deposit refund, opens up only once the bill goes on account, as
  // onAccountAndDepositRefund shows.
  QVERIFY(!w->FkTypeBox(4)->isEnabled());
  QVERIFY(w->CardTimer()->isActive());
  w->resize(1000, 620);
  // The window has to be on screen before it is grabbed for the picture below.
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(w->grab().save(dir + QStringLiteral("/billwindow_checkout.png")));
  w->close();
  // Neither opening nor closing an unchanged bill may ask or tell the user something; the prompter
  // has recorded any such prompt since before the window was built.
  QVERIFY(prompter.asked().isEmpty());
}

void TestDeskWindow::depositAboveConsumptionOpensWithChange() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(AddCheckoutLayout(b));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  // 70 consumed against a deposit of 100 is 30 too much paid: nothing is left to collect and the
  // 30 appears as change, not as a negative tendered amount.
  state.total = 70;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("BKZFMoney")), QStringLiteral("0"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("ZLMoney")), QStringLiteral("30"));
  w->close();
}

// Follows the amounts through three clicks. On account takes over the whole open 200, so nothing
// is left to collect. Refunding the deposit then leaves 300 - 200 = 100 to collect, the on-account
// part staying at 200. Unticking on account hides its box and locks the deposit refund again.
void TestDeskWindow::onAccountAndDepositRefund() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(AddCheckoutLayout(b));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  w->FkTypeBox(1)->click();  // 挂账
  QVERIFY(w->GZMoneyBox()->isVisible());
  QCOMPARE(w->GZMoneyBox()->text(), QStringLiteral("200"));
  QCOMPARE(w->editor().Room()->SSMoney().toString(), QStringLiteral("0"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("BKZFMoney")), QStringLiteral("0"));
  QVERIFY(w->FkTypeBox(4)->isEnabled());
  w->FkTypeBox(4)->click();  // 退押金: the deposit no longer counts
  QCOMPARE(w->editor().Room()->SSMoney().toString(), QStringLiteral("100"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("BKZFMoney")), QStringLiteral("100"));
  w->FkTypeBox(1)->click();
  QVERIFY(!w->GZMoneyBox()->isVisible());
  QVERIFY(!w->FkTypeBox(4)->isEnabled());
  // The bill was altered but not saved, so its changed mark is cleared before the window closes.
  // The tests below that alter a bill without saving it do the same.
  w->editor().SetChanged(false);
  w->close();
}

// Guards changeShownOnlyOnEnter: 实付金额 typed and left with Tab kept 找零
// at what it was; only Enter showed the change. It follows every key now.
void TestDeskWindow::changeShownOnlyOnEnter() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(AddCheckoutLayout(b));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  QLineEdit* tendered = nullptr;
  // The box is found by the end of its object name, in any letter case, so a prefix in the name
  // doesn't matter. `tendered` stays null if nothing matches, which the next check catches before
  // the pointer is used.
  for (QLineEdit* e : w->findChildren<QLineEdit*>())
    if (e->objectName().endsWith(QLatin1String("bkzfmoney"), Qt::CaseInsensitive)) tendered = e;
  QVERIFY(tendered && tendered->isVisible());
  // 300 consumed, 100 deposit: 200 to collect, no change yet.
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("ZLMoney")), QStringLiteral("0"));
  // Focus handling needs an active window; without it the Tab and key events below might not act
  // as they do for a user.
  QApplication::setActiveWindow(w);
  tendered->setFocus();
  // With the old 200 selected, the first digit replaces it instead of being added to it.
  tendered->selectAll();
  // After these two keys 25 stands against 200 to collect, so the change is 25 - 200 = -175. The 0
  // that follows makes it 250 and the change 50.
  QTest::keyClicks(tendered, QStringLiteral("25"));
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("ZLMoney")), QStringLiteral("-175"));
  QTest::keyClick(tendered, Qt::Key_0);
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("ZLMoney")), QStringLiteral("50"));
  QTest::keyClick(tendered, Qt::Key_Tab);
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("ZLMoney")), QStringLiteral("50"));
  QCOMPARE(w->editor().Room()->BKZFMoney.toString(), QStringLiteral("250"));
  QCOMPARE(w->editor().Room()->GetZLMoney().toString(), QStringLiteral("50"));
  // A key taken back: the change follows down as well.
  tendered->setFocus();
  // Puts the cursor at the end without selecting, so Backspace removes only the last digit: 250
  // becomes 25 and the change is -175 again.
  tendered->end(false);
  QTest::keyClick(tendered, Qt::Key_Backspace);
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("ZLMoney")), QStringLiteral("-175"));
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  // Back to 250, so that the picture shows a bill with 50 change.
  QTest::keyClick(tendered, Qt::Key_0);
  QVERIFY(w->grab().save(dir + QStringLiteral("/billwindow_change_as_typed.png")));
  w->editor().SetChanged(false);
  w->close();
  QVERIFY(prompter.asked().isEmpty());
}

void TestDeskWindow::onAccountBoxTakesDigitsOnly() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(AddCheckoutLayout(b));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  w->FkTypeBox(1)->click();
  QLineEdit* box = w->GZMoneyBox();
  box->setFocus();
  box->clear();
  // Keys are sent one by one: the letter is dropped, the digits around it join to 12, and the
  // bill's on-account amount follows without Enter.
  QTest::keyClicks(box, QStringLiteral("1a2"));
  QCOMPARE(box->text(), QStringLiteral("12"));
  QCOMPARE(w->editor().Room()->GZMoney.toString(), QStringLiteral("12"));
  // Past the bill's total a key takes the last digit back.
  box->setText(QStringLiteral("3000"));
  QTest::keyClick(box, Qt::Key_5);
  QCOMPARE(box->text(), QStringLiteral("300"));
  w->editor().SetChanged(false);
  w->close();
}

void TestDeskWindow::saveTakesHeaderAndLinesOfTheWindow() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(AddCheckoutLayout(b));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  // Without a deposit the whole total is open, so the on-account amount must equal it.
  state.deposit = 0;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  // The apostrophe checks that the text arrives in the saved header unchanged.
  w->Header()->GetItem(QStringLiteral("Remark"))->SetText(QStringLiteral("O'Brien 结账"));
  // The catalogue hands its goods over at their sale price.
  CurrentIsLastLine(*w);
  QCOMPARE(w->InsertMtl(CatalogueGoods(QStringLiteral("K01"), QStringLiteral("薯条"), 12), true),
           fields::PickAnswer::Done);
  // The total follows the lines: 2 x 8 + 12, all of it on account.
  w->FkTypeBox(1)->click();
  // Runs the window's save command, which ends in PreparedDesk::SaveOrderEx; the checks below read
  // what that call recorded. The 28 there replaces the prepared 300, and the desk class sets
  // neither the on-account amount nor the second line, so both come from the window.
  QVERIFY(w->CmdBars_Execute(int(billwindow::ui::BillCmd::Save)));
  QCOMPARE(state.saves, 1);
  QCOMPARE(state.saved.work.Remark, QStringLiteral("O'Brien 结账"));
  QCOMPARE(state.saved.work.TotalPrice.toString(), QStringLiteral("28"));
  QCOMPARE(state.saved.work.GZMoney.toString(), QStringLiteral("28"));
  QCOMPARE(state.saved.onAccount.toString(), QStringLiteral("28"));
  QCOMPARE(int(state.saved.lines.size()), 2);
  QCOMPARE(state.saved.lines.at(1)->Code, QStringLiteral("K01"));
  w->close();
}

void TestDeskWindow::insertedLinesTakeTheGuestDiscount_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("guestAgio");
  // discountable goods / goods without the discount flag / room line
  QTest::addColumn<QStringList>("expected");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-guest 0.8")) << e << "0.8" << QStringList{"0.8", "1", "0.8"};
    // A guest discount of 0 means that none is set: all three lines keep 1 instead of becoming
    // free.
    QTest::newRow(qPrintable(n + "-guest 0")) << e << "0" << QStringList{"1", "1", "1"};
  }
}

// Inserts three lines and compares discount and deal price with the row's expectation. The
// inserted goods carry no discount flag themselves; the flag stands only in the goods table under
// their code, and G'01 has a quote in its code to test that lookup too. R08 has no goods row here
// and gets the discount as a room line.
void TestDeskWindow::insertedLinesTakeTheGuestDiscount() {
  BILLS_OPEN(b);
  QFETCH(QString, guestAgio);
  QFETCH(QStringList, expected);
  QVERIFY(AddCheckoutLayout(b));
  QVERIFY(b.addGoods(QStringLiteral("G'01"), QStringLiteral("果盘"), {{"AgioFlag", 1}}));
  QVERIFY(b.addGoods(QStringLiteral("G02"), QStringLiteral("香烟"), {{"AgioFlag", 0}}));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state, core::Decimal::LeadingNumber(guestAgio));
  const auto item = [](const char* code, bool room) {
    goods::clsMtl m;
    m.Code = QString::fromUtf8(code);
    m.name = m.Code;
    m.IsRoom = room ? 1 : 0;
    m.SalePrice = 100;
    m.SetOriginPrice(100);
    m.SetAmount(1);
    return m;
  };
  goods::ModelLineGrid lines(*w->LineGrid()->model());
  // The row count before the inserts is the index of the first new line. That holds because
  // CurrentIsLastLine makes the new lines go below the existing ones.
  const int first = lines.Rows();
  CurrentIsLastLine(*w);
  for (const auto& m : {item("G'01", false), item("G02", false), item("R08", true)})
    QCOMPARE(w->InsertMtl(m, true), fields::PickAnswer::Done);
  QStringList agio, deal;
  for (int r = first; r < lines.Rows(); ++r) {
    agio << lines.RowMtl(r)->Agio().toString();
    deal << lines.RowMtl(r)->CJPrice().toString();
    // Inserted lines carry ID -1 until they are stored.
    QCOMPARE(lines.RowMtl(r)->ID, -1);
  }
  QCOMPARE(agio, expected);
  // The deal price follows the discount.
  QStringList expectedDeal;
  // For example 100 x 0.8 = 80. The product is turned to text by the same Decimal class as the
  // line's price, so both are written alike.
  for (const QString& a : expected) expectedDeal << (core::Decimal(100) * core::Decimal::LeadingNumber(a)).toString();
  QCOMPARE(deal, expectedDeal);
  w->editor().SetChanged(false);
  w->close();
}

// An empty user means that the name box is left blank and the logged-in user signs. The apostrophe
// in one name also tests the user lookup and the log entry with a quote.
void TestDeskWindow::signForChecksTheStoredPassword_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("refusal");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e) + QLatin1Char('-');
    QTest::newRow(qPrintable(n + "logged-in user")) << e << "" << "pw" << "";
    QTest::newRow(qPrintable(n + "named user")) << e << "O'Brien" << "ob" << "";
    QTest::newRow(qPrintable(n + "wrong password")) << e << "" << "bad" << "用户张三不存在或者密码错误！请重新输入";
    QTest::newRow(qPrintable(n + "unknown user")) << e << "李四" << "pw" << "用户李四不存在或者密码错误！请重新输入";
  }
}

// Signing 50 of a bill of 300 with a deposit of 100 leaves 150 to collect,
// once the signing user's stored password matches.
void TestDeskWindow::signForChecksTheStoredPassword() {
  BILLS_OPEN(b);
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(QString, refusal);
  QVERIFY(AddCheckoutLayout(b));
  QVERIFY(AddUser(b, 701, QStringLiteral("张三"), QStringLiteral("pw")));
  QVERIFY(AddUser(b, 702, QStringLiteral("O'Brien"), QStringLiteral("ob")));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  QVERIFY(!w->SignForFrame()->isVisible());
  w->FkTypeBox(0)->click();
  QVERIFY(w->SignForFrame()->isVisible());
  w->SignForUserBox()->setText(user);
  w->SignForPasswordBox()->setText(password);
  w->SignForAmountBox()->setText(QStringLiteral("50"));
  // Counted before the attempt, so that the refused cases can show that no entry was added.
  const int logged = b.count(QStringLiteral("Select Count(*) From Sys_Log Where Operation='签单'"));
  QCOMPARE(w->cmdSignForOK_Click(), refusal.isEmpty());
  rooms::clsHotel& bill = *w->editor().Room();
  if (refusal.isEmpty()) {
    QVERIFY(prompter.messageTexts().isEmpty());
    QCOMPARE(bill.QDMoney.toString(), QStringLiteral("50"));
    QCOMPARE(bill.SSMoney().toString(), QStringLiteral("150"));
    QVERIFY(!w->SignForFrame()->isVisible());
    // With the box left blank, the log must still name the logged-in user.
    const QString who = user.isEmpty() ? QStringLiteral("张三") : user;
    QCOMPARE(b.scalar(QStringLiteral("Select Action From Sys_Log Where Operation='签单'")).toString(),
             who + QStringLiteral("签单：50"));
  } else {
    // A refusal shows one message and changes nothing: no signed amount, 200 still to collect, and
    // the frame stays open for another try.
    QCOMPARE(prompter.messageTexts(), QStringList{refusal});
    QCOMPARE(bill.QDMoney.toString(), QStringLiteral("0"));
    QCOMPARE(bill.SSMoney().toString(), QStringLiteral("200"));
    QVERIFY(w->SignForFrame()->isVisible());
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Sys_Log Where Operation='签单'")), logged);
  }
  w->editor().SetChanged(false);
  w->close();
}

void TestDeskWindow::giftNeedsAnAdministratorsPassword_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("user");  // empty: the box is cancelled
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("refusal");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e) + QLatin1Char('-');
    QTest::newRow(qPrintable(n + "manager")) << e << "经理" << "pw" << "";
    QTest::newRow(qPrintable(n + "wrong password")) << e << "经理" << "bad" << "用户经理不存在或者密码错误！请重新输入";
    QTest::newRow(qPrintable(n + "without 1073")) << e << "收银" << "pw" << "用户收银没有赠单的权限！";
    QTest::newRow(qPrintable(n + "cancelled")) << e << "" << "" << "";
  }
}

// The gift command asks for a user and password in a dialog. Only a user with the right 1073 and
// the matching password makes the line free; a wrong password, a missing right or Cancel leaves
// price, remark and saved flag as they were.
void TestDeskWindow::giftNeedsAnAdministratorsPassword() {
  BILLS_OPEN(b);
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(QString, refusal);
  QVERIFY(AddCheckoutLayout(b));
  // The first user gets the role, the second only a valid password, so the "without 1073" row
  // fails on the right and not on the password.
  QVERIFY(AddUser(b, 711, QStringLiteral("经理"), QStringLiteral("pw"), QStringLiteral("1073")));
  QVERIFY(AddUser(b, 712, QStringLiteral("收银"), QStringLiteral("pw")));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  goods::ModelLineGrid lines(*w->LineGrid()->model());
  const int row = lines.FixedRows();
  // The command acts on the grid's current row, which is the prepared line.
  w->LineGrid()->setRow(row);
  testsupport::DialogScript script;
  // Registered before the command runs, because the dialog is answered while CmdBars_Execute is
  // still busy. A failed QVERIFY in here leaves only this lambda: the failure is recorded, but the
  // test function goes on.
  script.on(QStringLiteral("dlgInput"), [&](QDialog& d) {
    if (user.isEmpty()) {
      QVERIFY(testsupport::Click(d, QStringLiteral("cmdCancel")));
      return;
    }
    auto* users = d.findChild<QComboBox*>(QStringLiteral("cmbField"));
    QVERIFY(users);
    // findText gives -1 for a name that isn't in the list, so the check also proves that the
    // dialog offers the user.
    const int at = users->findText(user);
    QVERIFY2(at >= 0, qPrintable(user));
    users->setCurrentIndex(at);
    QVERIFY(testsupport::SetText(d, QStringLiteral("txtEdit"), password));
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  const bool given = w->CmdBars_Execute(int(billwindow::ui::BillCmd::Gift));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInput")});
  // Read again after the command, so the checks look at the object the grid holds now.
  const goods::MtlPtr line = lines.RowMtl(row);
  QVERIFY(line);
  // An empty refusal alone doesn't mean success: the cancelled row has none either, and it must
  // return false without a message.
  const bool expectGiven = !user.isEmpty() && refusal.isEmpty();
  QCOMPARE(given, expectGiven);
  if (expectGiven) {
    QVERIFY(prompter.messageTexts().isEmpty());
    QCOMPARE(line->CJPrice().toString(), QStringLiteral("0"));
    QCOMPARE(line->Remark, QStringLiteral("赠"));
    QVERIFY(!line->IsSaved);
  } else {
    QCOMPARE(prompter.messageTexts(), refusal.isEmpty() ? QStringList{} : QStringList{refusal});
    QCOMPARE(line->CJPrice().toString(), QStringLiteral("8"));
    QVERIFY(line->IsSaved);
    QVERIFY(line->Remark.isEmpty());
  }
  w->editor().SetChanged(false);
  w->close();
}

void TestDeskWindow::refundInTheWindowKnowsTheOwnTile_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<bool>("room");
  QTest::addColumn<QString>("refusal");
  QTest::addColumn<QString>("reasonAsked");
  QTest::newRow("goods") << "G01" << false << "" << "";
  QTest::newRow("another room's charge") << "R08" << true << "" << "请输入退房原因！";
  QTest::newRow("the bill's own tile") << "S01" << true << "已经开单的房间不能删除也不能退单！" << "";
}

// The refund through the window's command: the bill's own tile (S01) is
// refused, another room's charge asks its reason first.
void TestDeskWindow::refundInTheWindowKnowsTheOwnTile() {
  QFETCH(QString, code);
  QFETCH(bool, room);
  QFETCH(QString, refusal);
  QFETCH(QString, reasonAsked);
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(AddCheckoutLayout(b));
  testsupport::ScriptedPrompter prompter;
  // An answer is laid ready in each case, but only the other room's charge should ask for it; the
  // check on `inputs` shows whether it was asked.
  prompter.answerInput(QStringLiteral("更换房间"));
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  goods::clsMtl m;
  m.Code = code;
  m.name = code;
  m.IsRoom = room ? 1 : 0;
  m.SetOriginPrice(100);
  m.SetAmount(1);
  CurrentIsLastLine(*w);
  QCOMPARE(w->InsertMtl(m, true), fields::PickAnswer::Done);
  goods::ModelLineGrid lines(*w->LineGrid()->model());
  const int row = lines.Rows() - 1;
  // Marks the new line as one stored earlier, since the refund under test is that of a line
  // already on the bill.
  lines.RowMtl(row)->IsSaved = true;
  w->LineGrid()->setRow(row);
  const bool refunded = w->CmdBars_Execute(int(billwindow::ui::BillCmd::Refund));
  QCOMPARE(refunded, refusal.isEmpty());
  QStringList inputs, messages;
  // Sorts the recorded prompts: input requests into one list, everything else into the messages,
  // so that each can be compared as a whole.
  for (const auto& a : prompter.asked())
    (a.kind == testsupport::AskedPrompt::Input ? inputs : messages) << a.text;
  QCOMPARE(inputs, reasonAsked.isEmpty() ? QStringList{} : QStringList{reasonAsked});
  QCOMPARE(messages, refusal.isEmpty() ? QStringList{} : QStringList{refusal});
  if (refunded) {
    // `row` was the last index, so there were row + 1 rows. A refund keeps the original line with
    // a remark and adds a counter line of -1 right below it, making row + 2.
    QCOMPARE(lines.Rows(), row + 2);
    QCOMPARE(lines.RowMtl(row)->Remark, QStringLiteral("已退单"));
    QCOMPARE(lines.RowMtl(row + 1)->Amount().toString(), QStringLiteral("-1"));
  } else {
    QCOMPARE(lines.Rows(), row + 1);
    QCOMPARE(lines.RowMtl(row)->TDFlag, 0);
  }
  w->editor().SetChanged(false);
  w->close();
}

void TestDeskWindow::memberCardFillsTheBill() {
  BILLS_OPEN(b);
  QVERIFY(AddCheckoutLayout(b));
  QVERIFY(b.addMember(7, QStringLiteral("M'01"), QStringLiteral("O'Brien")));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  // The member is found by its code, with a quote in both code and name. The unknown code that
  // follows must return false, give one message and leave the member already loaded in place.
  QVERIFY(w->UpdateByCustomerCode(QStringLiteral("M'01")));
  QCOMPARE(w->editor().Room()->CustomerCode, QStringLiteral("M'01"));
  QCOMPARE(w->editor().Room()->Customer, QStringLiteral("O'Brien"));
  QVERIFY(prompter.asked().isEmpty());
  QVERIFY(!w->UpdateByCustomerCode(QStringLiteral("X9")));
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("编号X9不存在，请重新输入!")});
  QCOMPARE(w->editor().Room()->CustomerCode, QStringLiteral("M'01"));
  w->editor().SetChanged(false);
  w->close();
}

void TestDeskWindow::cardOnTheReaderLoadsItsMemberOnce() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(AddCheckoutLayout(b));
  QVERIFY(b.addMember(8, QStringLiteral("100200"), QStringLiteral("李四")));
  core::SimCardReader* reader = ReaderWithCard("00000000000000000000000000100200");
  QVERIFY(reader);
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  // Called directly instead of waiting for the card timer, so the test decides when each reading
  // takes place.
  w->ReadICCard();
  QCOMPARE(w->editor().Room()->CustomerCode, QStringLiteral("100200"));
  QCOMPARE(w->editor().Room()->Customer, QStringLiteral("李四"));
  QVERIFY(w->CardTimer()->isActive());
  // The card still lying there is not loaded again over what was typed.
  w->editor().Room()->Customer = QStringLiteral("改过");
  w->ReadICCard();
  QCOMPARE(w->editor().Room()->Customer, QStringLiteral("改过"));
  // A card no member carries is told once while it lies there.
  reader->PutCard(2, kTransportKey, {{4, QByteArray::fromHex("000000000000000000000000A0000001")}});
  w->ReadICCard();
  w->ReadICCard();
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("编号A0000001不存在，请重新输入!")});
  w->editor().SetChanged(false);
  w->close();
}

// A member's card, typed into the card box or read from the reader, brings
// the member's discount: lines of goods that allow a discount take it, the
// others keep 1, the total follows and the header's discount box shows it.
void TestDeskWindow::membersDiscountReachesTheLines_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("fromReader");
  QTest::addColumn<QString>("memberAgio");
  QTest::addColumn<QStringList>("expected");  // the lines' discounts, the total, the discount box
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    QTest::newRow(qPrintable(n + "-typed 0.8")) << e << false << "0.8" << QStringList{"0.8", "1", "112.8", "0.8"};
    QTest::newRow(qPrintable(n + "-typed, no discount stored")) << e << false << "" << QStringList{"1", "1", "116", "1"};
  }
  QTest::newRow("sqlite-card read 0.75") << 0 << true << "0.75" << QStringList{"0.75", "1", "112", "0.75"};
}

void TestDeskWindow::membersDiscountReachesTheLines() {
  BILLS_OPEN(b);
  QFETCH(bool, fromReader);
  QFETCH(QString, memberAgio);
  QFETCH(QStringList, expected);
  QVERIFY(AddCheckoutLayout(b));
  // The checkout's header with a discount box.
  QVERIFY(b.sys().Execute(QStringLiteral("Insert Into OrderField (ID, ObjID, OrderType, GridType, Row, Col, RowCount, "
                                         "ColCount, Title, Field, Code, Style) Values (260599, 2605, 2605, 0, 3, 6, 1, 1, "
                                         "'折扣', 'Agio', 'Agio', 0)")));
  // D01 is the code of the line that PreparedDesk loads. Its goods row with the flag set is what
  // lets that line take the member's discount.
  QVERIFY(b.addGoods(QStringLiteral("D01"), QStringLiteral("青岛啤酒"), {{"AgioFlag", 1}}));
  QVERIFY(b.addGoods(QStringLiteral("G02"), QStringLiteral("香烟"), {{"AgioFlag", 0}}));
  QVERIFY(b.addMember(9, QStringLiteral("100300"), QStringLiteral("王五")));
  // The value goes into the statement unquoted, so an empty column becomes a real Null and the
  // others a number.
  QVERIFY(b.db().Execute(QStringLiteral("Update Member Set YHAgio=%1 Where ID=9")
                             .arg(memberAgio.isEmpty() ? QStringLiteral("Null") : memberAgio)));
  testsupport::ScriptedPrompter prompter;
  DeskState state;
  QPointer<dlgOrder> w = OpenCheckout(b, state);
  // Keeps the new goods below the prepared line, because the expected discounts are listed in that
  // order.
  CurrentIsLastLine(*w);
  QCOMPARE(w->InsertMtl(CatalogueGoods(QStringLiteral("G02"), QStringLiteral("香烟"), 100), true),
           fields::PickAnswer::Done);
  // Both ways have to end in the same loaded member: the reader gets its card only now, with the
  // window open, while the other way types the number into the header's card box.
  if (fromReader) {
    QVERIFY(ReaderWithCard("00000000000000000000000000100300"));
    w->ReadICCard();
  } else {
    bwtest::TypeHeader(*w, QStringLiteral("customercode"), QStringLiteral("100300"));
  }
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(w->editor().Room()->Customer, QStringLiteral("王五"));
  goods::ModelLineGrid lines(*w->LineGrid()->model());
  QCOMPARE(lines.Rows() - lines.FixedRows(), 2);
  // Gathered in the order of the expected list, so one comparison covers both lines, the total and
  // the discount box.
  const QStringList shown{lines.RowMtl(lines.FixedRows())->Agio().toString(),
                          lines.RowMtl(lines.FixedRows() + 1)->Agio().toString(),
                          w->editor().Room()->TotalPrice.toString(),
                          w->Header()->GetItem(QStringLiteral("Agio"))->Text()};
  QCOMPARE(shown, expected);
  // Entry 2 is the total. The header box must show the same figure as the bill held behind it.
  QCOMPARE(bwtest::HeaderText(*w, QStringLiteral("totalprice")), expected.at(2));
  w->editor().SetChanged(false);
  w->close();
}

// The test class is declared in this .cpp with Q_OBJECT, so the moc output has to be included at
// the end for it to link.
TV_TEST_MAIN(TestDeskWindow)
#include "tst_deskwindow.moc"
