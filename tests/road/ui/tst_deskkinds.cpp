// The shipped front-desk bill kinds in the bill window: on the shipped
// configuration (no layout rows of the test's own) each operation's window
// shows the header fields of its kind and, where the kind lists tiles, the
// tile beside the lines. On the demo bath house, both engines.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/Decimal.h"
#include "core/ShippedData.h"
#include "core/db/StatementFault.h"
#include "core/db/Recordset.h"
#include "goods/ModelLineGrid.h"
#include "grid/ui/FlexGrid.h"
#include "road/helpers/RoadArtifacts.h"
#include "road/helpers/RoadTiles.h"
#include "rooms/clsHotel.h"
#include "core/Globals.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

const QDateTime kKindsNow(QDate(2026, 12, 14), QTime(20, 0));
QString gShippedReports;  // the shipped report templates

QStringList headerFields(const dlgOrder& w) {
  QStringList out;
  bills::HeaderControls* h = w.Header();
  for (int i = 1; h && i <= h->Count(); ++i) out << h->Item(i)->FieldName().toLower();
  return out;
}

// The checkout window (F7) of a hand card of the demo evening, shown.
QPointer<dlgOrder> CheckoutOf(billstest::Books& b, const QString& card) {
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->InitEx(roadtest::TileByCode(b.db(), QStringLiteral("YL_SP"), card), 2605, 0, 0, {});
  w->SetMsgID(1166);
  w->LoadWindow();
  w->show();
  return w;
}

}  // namespace

class TestDeskKinds : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    app::InstallCheckout();
    // Taken while the runner still stands in the build folder.
    gShippedReports = QDir(QStringLiteral(TV_SOURCE_DIR) + QStringLiteral("/data/reports")).absolutePath();
  }
  void shippedKindShowsHeaderAndTiles_data();
  void shippedKindShowsHeaderAndTiles();
  void openingTakesASecondTileFromTheTree_data() { testsupport::AddEngineRows(); }
  void openingTakesASecondTileFromTheTree();
  void mergeTakesOpenTilesFromTheTree_data() { testsupport::AddEngineRows(); }
  void mergeTakesOpenTilesFromTheTree();
  void failedCheckoutKeepsWhatWasTyped_data() { testsupport::AddEngineRows(); }
  void failedCheckoutKeepsWhatWasTyped();
  void cleanup() { core::StatementFault::Install({}); }
  void checkoutOffersTheStoredValueCard_data() { testsupport::AddEngineRows(); }
  void checkoutOffersTheStoredValueCard();
  void checkoutReceiptBeforeAnyChange_data() { testsupport::AddEngineRows(); }
  void checkoutReceiptBeforeAnyChange();
};

void TestDeskKinds::shippedKindShowsHeaderAndTiles_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("op");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QStringList>("fields");
  QTest::addColumn<QString>("listed");  // the tile listed beside the lines; empty: no list
  QTest::addColumn<QString>("shot");
  const QStringList guest{"customer", "begindate", "enddate", "cuscount", "yjmoney", "yzdays", "skmode", "remark"};
  // The checkout shows the member a card brings and his stored value.
  const QStringList settle{"customercode", "skmode", "totalprice", "yjmoney", "bkzfmoney", "zlmoney", "remark",
                           "invoiceflag", "customer", "totalje"};
  const struct {
    const char* name;
    int kind, op;
    const char* table;
    const char* code;
    QStringList fields;
    const char* listed;
    const char* shot;
  } rows[] = {
      {"hand card opening", 2602, 1162, "YL_SP", "A005", guest, "A005", "kind-2602-open.png"},
      {"room opening", 2102, 1162, "Hotel", "202", guest, "202", ""},
      {"booking from the hand cards", 2601, 1163, "YL_SP", "A006", guest, "", "kind-2601-booking.png"},
      {"adding consumption", 2603, 1164, "YL_SP", "A001", {}, "", "kind-2603-add.png"},
      {"deposit", 2104, 1165, "Hotel", "201", {"yjmoney", "xzdays", "skmode", "remark"}, "", ""},
      {"checkout", 2605, 1166, "YL_SP", "A002", settle, "A002", "kind-2605-checkout.png"},
      {"registration", 2608, 1173, "YL_SP", "A001", {"customer"}, "", ""},
      {"change of card", 2610, 1171, "YL_SP", "A001", {"code", "price"}, "", ""},
  };
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QString::fromLatin1(engine == 0 ? "sqlite " : "pg ") + QString::fromLatin1(r.name)))
          << engine << r.kind << r.op << QString::fromLatin1(r.table) << QString::fromLatin1(r.code) << r.fields
          << QString::fromLatin1(r.listed) << (engine == 0 ? QString::fromLatin1(r.shot) : QString());
}

void TestDeskKinds::shippedKindShowsHeaderAndTiles() {
  QFETCH(int, kind);
  QFETCH(int, op);
  QFETCH(QString, table);
  QFETCH(QString, code);
  QFETCH(QStringList, fields);
  QFETCH(QString, listed);
  QFETCH(QString, shot);
  BILLS_OPEN(b);
  b.clock().set(kKindsNow);
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"),
                   {{"ID", 5}, {"ParentID", 0}, {"Code", "05"}, {"Name", "酒水饮料"}, {"OrderNo", 5}}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->InitEx(roadtest::TileByCode(b.db(), table, code), kind, 0, 0, {});
  w->SetMsgID(op);
  w->LoadWindow();
  w->resize(1100, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QCOMPARE(headerFields(*w), fields);
  // A booking is a guest-room booking: from a hand card its list of rooms
  // starts empty.
  QCOMPARE(w->LeftGrid()->isVisible(), !listed.isEmpty() || op == 1163);
  if (op == 1163) QCOMPARE(w->LeftGrid()->Rows(), w->LeftGrid()->FixedRows());
  if (!listed.isEmpty()) {
    goods::ModelLineGrid left(*w->LeftGrid()->model());
    QVERIFY(left.Rows() > left.FixedRows());
    const int c = left.BoundCol(QStringLiteral("Code"));
    QVERIFY(c > 0);
    QCOMPARE(left.TextMatrix(left.FixedRows(), c), listed);
  }
  // Adding consumption picks its goods from the kind's tree of goods groups.
  QTreeWidget* tree = w->PickTreeWidget();
  // The openings and bookings pick more tiles from their tile groups (a
  // booking from the room groups, whatever page it came from).
  QCOMPARE(tree->isVisible(), op == 1164 || op == 1163 || (op == 1162 && !listed.isEmpty()));
  if (op == 1163) QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("标准间"));
  if (op == 1164) {
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* drinks = tree->topLevelItem(0);
    QVERIFY(drinks->text(0).contains(QStringLiteral("酒水饮料")));
    tree->expandItem(drinks);
    QStringList items;
    for (int i = 0; i < drinks->childCount(); ++i) items << drinks->child(i)->text(0);
    QCOMPARE(items.size(), 4);
    QVERIFY2(items.filter(QStringLiteral("椰汁[10]")).size() == 1, qPrintable(items.join(u',')));
  }
  if (!shot.isEmpty()) QVERIFY(roadtest::SaveShot(*w, shot));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  w->editor().SetChanged(false);
  w->close();
  QTRY_VERIFY(!w);
}

// The bill window could not add a tile to an opening: a double click on a
// card of the tree lists it beside the first, a second one is refused, and
// the save opens both cards, the second attached to the first.
void TestDeskKinds::openingTakesASecondTileFromTheTree() {
  BILLS_OPEN(b);
  b.clock().set(kKindsNow);
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->InitEx(roadtest::TileByCode(b.db(), QStringLiteral("YL_SP"), QStringLiteral("A005")), 2602, 0, 0, {});
  w->SetMsgID(1162);
  w->LoadWindow();
  w->resize(1100, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QTreeWidget* tree = w->PickTreeWidget();
  QVERIFY(tree->isVisible());
  const auto pick = [&](const QString& code) {
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
      QTreeWidgetItem* group = tree->topLevelItem(g);
      tree->expandItem(group);
      for (int i = 0; i < group->childCount(); ++i)
        if (group->child(i)->text(0).contains(code)) {
          tree->setCurrentItem(group->child(i));
          emit tree->itemDoubleClicked(group->child(i), 0);
          return true;
        }
    }
    return false;
  };
  // A card with an open bill is not offered; a free one is.
  QVERIFY(!pick(QStringLiteral("A001")));
  QVERIFY(pick(QStringLiteral("A006")));
  goods::ModelLineGrid left(*w->LeftGrid()->model());
  const int c = left.BoundCol(QStringLiteral("Code"));
  QCOMPARE(left.Rows() - left.FixedRows(), 2);
  QCOMPARE(left.TextMatrix(left.FixedRows(), c), QStringLiteral("A005"));
  QCOMPARE(left.TextMatrix(left.FixedRows() + 1, c), QStringLiteral("A006"));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(pick(QStringLiteral("A006")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该手牌已经选择！"));
  QCOMPARE(left.Rows() - left.FixedRows(), 2);
  if (engine == 0) QVERIFY(roadtest::SaveShot(*w, QStringLiteral("kind-2602-open-two.png")));
  prompter.clear();
  QVERIFY2(w->editor().ProcSaveOrder(), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From YL_SP Where Code In ('A005', 'A006') And State=1"), 2);
  QCOMPARE(b.count("Select Count(*) From Hotel_BKKD Where Code In ('A005', 'A006') And RZState='正在消费'"), 2);
  QCOMPARE(b.scalar("Select ParentCode From YL_SP Where Code='A006'").toString(), QStringLiteral("A005"));
  QCOMPARE(b.scalar("Select ParentCode From YL_SP Where Code='A005'").toString(), QString());
  w->editor().SetChanged(false);
  w->close();
  QTRY_VERIFY(!w);
}

// A merge starts from its tile and takes the open ones from the list of
// open tiles beside it (">>" moves the chosen row over): the saved merge
// attaches them to the first.
void TestDeskKinds::mergeTakesOpenTilesFromTheTree() {
  BILLS_OPEN(b);
  b.clock().set(kKindsNow);
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->InitEx(roadtest::TileByCode(b.db(), QStringLiteral("YL_SP"), QStringLiteral("A001")), 2606, 0, 0, {});
  w->SetMsgID(1167);
  w->LoadWindow();
  w->resize(1100, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  grid::FlexGrid& offered = *w->LeftGrid();
  QVERIFY(offered.isVisible());
  const int code = offered.ColIndex(QStringLiteral("Code"));
  QStringList mains, attached;
  for (int r = offered.FixedRows(); r < offered.Rows(); ++r)
    (offered.RowOutlineLevel(r) == 0 ? mains : attached) << offered.TextMatrix(r, code);
  // Only the other open main tiles are offered (with what is attached to them).
  QCOMPARE(mains.filter(QStringLiteral("A00")), QStringList{QStringLiteral("A002")});
  QVERIFY2(mains.contains(QStringLiteral("B003")) || attached.contains(QStringLiteral("B003")),
           qPrintable(mains.join(u',')));
  const int second = testsupport::RowWithText(offered, QStringLiteral("Code"), QStringLiteral("A002"));
  QVERIFY(testsupport::ClickCell(offered, second, code));
  w->SelectButton(0)->click();
  goods::ModelLineGrid taken(*w->LineGrid()->model());
  const int c = taken.BoundCol(QStringLiteral("Code"));
  QCOMPARE(taken.Rows() - taken.FixedRows(), 2);
  QCOMPARE(taken.TextMatrix(taken.FixedRows(), c), QStringLiteral("A001"));
  QCOMPARE(taken.TextMatrix(taken.FixedRows() + 1, c), QStringLiteral("A002"));
  if (engine == 0) QVERIFY(roadtest::SaveShot(*w, QStringLiteral("kind-2606-merge.png")));
  prompter.answerMessage(platform::Yes);  // the main bill pays for the others
  QVERIFY2(w->editor().ProcSaveOrder(), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.scalar("Select ParentCode From YL_SP Where Code='A002'").toString(), QStringLiteral("A001"));
  QCOMPARE(b.scalar("Select ParentCode From YL_SP Where Code='A001'").toString(), QString());
  w->editor().SetChanged(false);
  w->close();
  QTRY_VERIFY(!w);
}

// A statement of the checkout fails (injected): the cashier is told, the
// window keeps the amount typed and the bill stays open; saved again, it
// settles.
void TestDeskKinds::failedCheckoutKeepsWhatWasTyped() {
  BILLS_OPEN(b);
  b.clock().set(kKindsNow);
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = CheckoutOf(b, QStringLiteral("A002"));
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QLineEdit* tendered = nullptr;
  for (QLineEdit* e : w->findChildren<QLineEdit*>())
    if (e->objectName().endsWith(QStringLiteral("bkzfmoney"), Qt::CaseInsensitive)) tendered = e;
  QVERIFY(tendered);
  tendered->setFocus();
  tendered->selectAll();
  QTest::keyClicks(tendered, QStringLiteral("500"));
  const QString bill = b.scalar("Select BillCode From YL_SP Where Code='A002'").toString();
  int seen = 0;
  core::StatementFault::Install([&seen](const QString&) { return ++seen == 3; });
  QVERIFY(!w->editor().ProcSaveOrder());
  core::StatementFault::Install({});
  QVERIFY(seen >= 3);
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("保存失败")), qPrintable(prompter.lastMessage()));
  QCOMPARE(tendered->text(), QStringLiteral("500"));
  QCOMPARE(b.scalar("Select RZState From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("正在消费"));
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 0);
  QVERIFY2(w->editor().ProcSaveOrder(), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.scalar("Select RZState From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("已经离店"));
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB Where BillCode=(Select RelBillCode From Hotel_BKKD Where BillCode=?)",
                   {bill}),
           1);
  // The settlement row keeps no amount given (the table has no such
  // column); the retried save took the typed one, and the window's record,
  // which the receipt prints, holds it with its change.
  const QString settled = b.scalar("Select RelBillCode From Hotel_BKKD Where BillCode=?", {bill}).toString();
  const core::Decimal due =
      core::Decimal::FromVariant(b.scalar("Select SSMoney From Hotel_SFB Where BillCode=?", {settled}));
  QVERIFY(due > core::Decimal(0));
  rooms::clsHotel paid = *w->editor().Room();
  QVERIFY2(paid.BKZFMoney == core::Decimal(500), qPrintable(paid.BKZFMoney.toString()));
  QVERIFY2(paid.GetZLMoney() == core::Decimal(500) - due, qPrintable(paid.GetZLMoney().toString()));
  w->editor().SetChanged(false);
  w->close();
  QTRY_VERIFY(!w);
}

// The shipped payment modes hold the word the checkout takes as the stored-value
// card: without it a member could not pay by card at the desk.
void TestDeskKinds::checkoutOffersTheStoredValueCard() {
  BILLS_OPEN(b);
  b.clock().set(kKindsNow);
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = CheckoutOf(b, QStringLiteral("A002"));
  bills::HeaderControl* mode = w->Header() ? w->Header()->GetItem(QStringLiteral("skmode")) : nullptr;
  QVERIFY(mode && mode->Combo());
  QStringList modes;
  for (int i = 0; i < mode->Combo()->ListCount(); ++i) modes << mode->Combo()->ItemText(i);
  QVERIFY2(modes.contains(QStringLiteral("储值卡扣除")), qPrintable(modes.join(u',')));
  QCOMPARE(modes.value(0), QStringLiteral("现金"));
  w->editor().SetChanged(false);
  w->close();
  QTRY_VERIFY(!w);
}

// Used to go wrong: the first receipt of a checkout, printed (F10) before
// anything was typed, had no hand card, bill number, amounts, payment or
// cashier: the untouched window passed for a saved settlement, whose row
// does not exist yet.
void TestDeskKinds::checkoutReceiptBeforeAnyChange() {
  BILLS_OPEN(b);
  b.clock().set(kKindsNow);
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  struct ShippedReports {
    QString was = core::gDftPathRpt;
    ShippedReports() { core::gDftPathRpt = gShippedReports; }
    ~ShippedReports() { core::gDftPathRpt = was; }
  } reports;
  QPointer<dlgOrder> w = CheckoutOf(b, QStringLiteral("A002"));
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  auto* direct = w->findChild<QCheckBox*>(QStringLiteral("chkPrintDirect"));
  QVERIFY(direct);
  direct->setChecked(true);
  QTest::keyClick(w.data(), Qt::Key_F10);
  QVERIFY2(target.printed().size() == 1, qPrintable(prompter.messageTexts().join(u'|')));
  const QString bill = b.scalar("Select BillCode From YL_SP Where Code='A002'").toString();
  QStringList rows;
  for (int r = 1; r <= target.printed().first().rows; ++r) rows << target.rowText(0, r);
  const QString paper = rows.join(u'\n');
  QVERIFY2(paper.contains(QStringLiteral("单号：") + bill), qPrintable(paper));
  QVERIFY2(paper.contains(QStringLiteral("手牌：A002")), qPrintable(paper));
  QVERIFY2(paper.contains(QStringLiteral("人数：1")), qPrintable(paper));
  QVERIFY2(paper.contains(QStringLiteral("付款方式：现金")), qPrintable(paper));
  QVERIFY2(paper.contains(QStringLiteral("收银：Admin")), qPrintable(paper));
  // Nothing was settled by the print.
  QCOMPARE(b.scalar("Select RZState From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("正在消费"));
  w->editor().SetChanged(false);
  w->close();
  QTRY_VERIFY(!w);
}

TV_TEST_MAIN(TestDeskKinds)
#include "tst_deskkinds.moc"
