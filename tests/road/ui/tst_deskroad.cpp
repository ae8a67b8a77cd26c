// A cashier's shift through the program's own windows: the program starts
// on a fresh machine with the demo bath house, the cashier logs in, opens a
// hand card with F4 (14:00), adds a drink and two clocks of a technician's
// service with F5 (14:30: the pick tree, the technician picker and the
// service options), checks the guest out in cash with F7 (19:00), checks the
// room of the evening out with the member's stored-value card read from the
// card reader (20:00), and hands the shift over (22:00). A fixed clock moves
// through the shift; after each step the rows the step must leave are
// checked and the window is saved under test-artifacts/road. At the end the
// manager opens the day's room statistics from the main window. The shift
// runs on the single-user set and on a network set of the PostgreSQL server.

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/LineDialogs.h"
#include "billwindow/ui/dlgOrder.h"
#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/card/SimCardReader.h"
#include "core/card/mdlICCard.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/ui/dlgHotelJBGL.h"
#include "frontdesk/ui/frmHotel.h"
#include "goods/ModelLineGrid.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "road/helpers/RoadArtifacts.h"
#include "road/ui/helpers/DeskWindows.h"
#include "rooms/clsHotel.h"
#include "reports/ui/frmReport.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::ui::dlgOrder;
using shelltest::ShellFixture;

namespace {

const QDate kShiftDay(2026, 12, 14);

QDateTime shiftAt(int hour, int minute = 0) { return QDateTime(kShiftDay, QTime(hour, minute)); }

QString roadText(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toString();
}

double roadNumber(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toDouble();
}

int roadCount(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toInt();
}

// The report browser the main window opened.
reports::frmReport* openReportWindow() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* r = qobject_cast<reports::frmReport*>(w); r && r->isVisible()) return r;
  return nullptr;
}

// The header control of a field (its name is the field's code, after the
// prefix of the header's frame).
template <class W>
W* headerBox(dlgOrder& w, const QString& field) {
  for (W* c : w.findChildren<W*>())
    if (c->objectName().endsWith(field)) return c;
  return nullptr;
}

void typeInto(dlgOrder& w, const QString& field, const QString& text) {
  auto* box = headerBox<QLineEdit>(w, field);
  QVERIFY2(box, qPrintable(field));
  box->setFocus();
  box->selectAll();
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 128;
  if (ascii) {
    QTest::keyClicks(box, text);
  } else {
    // Chinese comes in through the input method, as a committed string.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(box, &typed);
  }
  QCOMPARE(box->text(), text);
}

// Double-clicks the pick-tree item whose text begins with `name`, under the group `group`.
void pickFromTree(dlgOrder& w, const QString& group, const QString& name) {
  QTreeWidget* tree = w.PickTreeWidget();
  QVERIFY(tree && tree->isVisible());
  QTreeWidgetItem* g = nullptr;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0).startsWith(group)) g = tree->topLevelItem(i);
  QVERIFY2(g, qPrintable(group));
  tree->expandItem(g);
  QTreeWidgetItem* item = nullptr;
  for (int i = 0; i < g->childCount(); ++i)
    if (g->child(i)->text(0).startsWith(name)) item = g->child(i);
  QVERIFY2(item, qPrintable(name));
  tree->scrollToItem(item);
  tree->setCurrentItem(item);
  // The tree's double-click on the item.
  emit tree->itemDoubleClicked(item, 0);
}

int pickerRow(const grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

}  // namespace

class TestDeskRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void aShiftAtTheFrontDesk_data() { testsupport::AddEngineRows(); }
  void aShiftAtTheFrontDesk();
  void cleanup() {
    core::mdlICCard::CloseCardReader();
    core::mdlICCard::UseCardReader(nullptr);
    qunsetenv("TVBATH_DEMO");
  }
};

void TestDeskRoad::aShiftAtTheFrontDesk() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // The pictures of the server's shift carry its engine's name.
  const auto shot = [engine](QWidget& w, const QString& name) {
    return roadtest::SaveShot(w, engine == 0 ? name : QStringLiteral("pg-") + name);
  };
  testsupport::FakeClock clock(shiftAt(14, 0));
  testsupport::ScriptedPrompter prompter;
  // A fresh machine: the program makes its account set as the demo bath house.
  qputenv("TVBATH_DEMO", "1");
  ShellFixture f;
  QVERIFY(f.start(engine));
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QCOMPARE(core::gDbAdo->DbType(), engine);
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(main);
  main->resize(1280, 800);
  auto* board = qobject_cast<frontdesk::frmHotel*>(main->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  QVERIFY(roadCount(QStringLiteral("Select Count(*) From Hotel_BKKD Where RZState='正在消费'")) >= 2);
  QVERIFY(shot(*main, QStringLiteral("01-board.png")));
  // The demo's card reader is empty until a card is put on it: the first
  // guest is no member.
  auto* reader = dynamic_cast<core::SimCardReader*>(core::mdlICCard::Reader());
  QVERIFY(reader);
  {
    QString number, message;
    QVERIFY(!core::mdlICCard::ReadCardNo(number, message));
    QCOMPARE(message, QStringLiteral("Call rf_card() error. Exit  无卡!"));
  }
  // The demo's workstation sells the drinks from the bar.
  const QString barStock = QStringLiteral("Select Sum(Amount*IOType) From v_cjkcYL Where CKName='吧台' And CLCode=?");
  const double coconutBefore = roadNumber(barStock, {QStringLiteral("0511")});

  // 14:00 F4 on the free hand card A010: its bill opens.
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("A010")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F4));
  QPointer<dlgOrder> bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  QCOMPARE(bill->GetMsgID(), 1162);
  typeInto(*bill, QStringLiteral("customer"), QStringLiteral("赵先生"));
  bill->resize(1100, 640);
  QVERIFY(QTest::qWaitForWindowExposed(bill.data()));
  QVERIFY(shot(*bill, QStringLiteral("02-open.png")));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  const QString code = roadText(QStringLiteral("Select BillCode From YL_SP Where Code='A010' And State=1"));
  QVERIFY2(code.startsWith(QStringLiteral("SPKD")), qPrintable(prompter.lastMessage()));
  QCOMPARE(roadText(QStringLiteral("Select RZState From Hotel_BKKD Where BillCode=?"), {code}),
           QStringLiteral("正在消费"));
  QCOMPARE(roadText(QStringLiteral("Select Customer From Hotel_BKKD Where BillCode=?"), {code}),
           QStringLiteral("赵先生"));
  QCOMPARE(roadCount(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=?"), {code}), 0);

  // 14:30 F5: a drink from the pick tree, and a head massage by the
  // technician J03, chosen in the technician picker.
  clock.set(shiftAt(14, 30));
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("A010")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F5));
  bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  QCOMPARE(bill->GetMsgID(), 1164);
  bill->resize(1100, 640);
  QVERIFY(QTest::qWaitForWindowExposed(bill.data()));
  pickFromTree(*bill, QStringLiteral("酒水饮料"), QStringLiteral("椰汁"));
  int pickerShown = 0;
  int optionsShown = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      if (auto* options = qobject_cast<billwindow::ui::dlgFWS*>(&d)) {
        // The guest chose the technician; two clocks, the clock stopped.
        ++optionsShown;
        options->optChosen->setChecked(true);
        options->txtAmount->selectAll();
        QTest::keyClicks(options->txtAmount, QStringLiteral("2"));
        options->chkStopJS->setChecked(true);
        QVERIFY(shot(d, QStringLiteral("04-technician-options.png")));
        options->cmdOK_Click();
        return;
      }
      auto* list = d.findChild<doclist::frmDocument*>();
      if (!list) return;
      ++pickerShown;
      grid::FlexGrid* g = list->GetActiveGrid();
      const int row = pickerRow(*g, QStringLiteral("J03"));
      QVERIFY(row > 0);
      g->setRow(row);
      d.resize(700, 360);
      QVERIFY(shot(d, QStringLiteral("03-technician-picker.png")));
      list->ProcSelInsert(0);
    });
    pickFromTree(*bill, QStringLiteral("足疗按摩"), QStringLiteral("头部按摩"));
  }
  QCOMPARE(pickerShown, 1);
  QCOMPARE(optionsShown, 1);
  goods::ModelLineGrid lines(*bill->LineGrid()->model());
  QCOMPARE(lines.Rows() - lines.FixedRows(), 2);
  QVERIFY(shot(*bill, QStringLiteral("05-add-consumption.png")));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  QCOMPARE(roadCount(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=?"), {code}), 2);
  QCOMPARE(roadText(QStringLiteral("Select CKName From Hotel_XFMX Where BillCode=? And CLCode='0511'"), {code}),
           QStringLiteral("吧台"));
  QCOMPARE(roadNumber(barStock, {QStringLiteral("0511")}), coconutBefore - 1);
  QCOMPARE(roadText(QStringLiteral("Select CodeEx From Hotel_XFMX Where BillCode=? And CLCode='0210'"), {code}),
           QStringLiteral("J03"));
  QCOMPARE(roadNumber(QStringLiteral("Select Amount From Hotel_XFMX Where BillCode=? And CLCode='0210'"), {code}), 2.0);
  QCOMPARE(roadCount(QStringLiteral("Select StopJS From Hotel_XFMX Where BillCode=? And CLCode='0210'"), {code}), 1);
  QCOMPARE(roadText(QStringLiteral("Select JSState From YL_JS Where Code='J03'")), QStringLiteral("忙"));

  // 19:00 F7: the guest pays cash for the drink and the two clocks; the card
  // is free again, the technician idle.
  clock.set(shiftAt(19, 0));
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("A010")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F7));
  bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  QCOMPARE(bill->GetMsgID(), 1166);
  bill->resize(1100, 640);
  QVERIFY(QTest::qWaitForWindowExposed(bill.data()));
  const core::Decimal due = bill->editor().Room()->SSMoney();
  QCOMPARE(due.toString().toDouble(),
           roadNumber(QStringLiteral("Select Sum(SumP) From Hotel_XFMX Where BillCode=?"), {code}));
  // The guest hands over the next round hundred.
  const QString givenText = QString::number(int(due.toString().toDouble() / 100 + 1) * 100);
  typeInto(*bill, QStringLiteral("bkzfmoney"), givenText);
  QVERIFY(shot(*bill, QStringLiteral("06-checkout-cash.png")));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  QCOMPARE(roadText(QStringLiteral("Select RZState From Hotel_BKKD Where BillCode=?"), {code}),
           QStringLiteral("已经离店"));
  const QString settled = roadText(QStringLiteral("Select RelBillCode From Hotel_BKKD Where BillCode=?"), {code});
  QVERIFY2(!settled.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(roadText(QStringLiteral("Select SKMode From Hotel_SFB Where BillCode=?"), {settled}), QStringLiteral("现金"));
  // Nobody's card was on the reader: the walk-in is charged to no member.
  QCOMPARE(roadText(QStringLiteral("Select CustomerCode From Hotel_SFB Where BillCode=?"), {settled}), QString());
  QCOMPARE(roadNumber(QStringLiteral("Select SSMoney From Hotel_SFB Where BillCode=?"), {settled}),
           due.toString().toDouble());
  QCOMPARE(roadCount(QStringLiteral("Select State From YL_SP Where Code='A010'")), 0);
  QCOMPARE(roadText(QStringLiteral("Select BillCode From YL_SP Where Code='A010'")), QString());
  QCOMPARE(roadCount(QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode=? And StopJS<>1"), {code}), 0);
  QCOMPARE(roadText(QStringLiteral("Select JSState From YL_JS Where Code='J03'")), QStringLiteral("闲"));

  // 20:00 F7 on the room of the evening: the member's card is laid on the
  // reader, the card pays what the deposit leaves.
  clock.set(shiftAt(20, 0));
  const QString memberCode = QStringLiteral("8001");
  const double balance = roadNumber(QStringLiteral("Select TotalJE From Member Where Code=?"), {memberCode});
  const core::CardKey transport{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  reader->PutCard(0x8001, transport, {{4, QByteArray::fromHex("00000000000000000000000000008001")}});
  board->SetCurrentPage(frontdesk::kRoomPage);
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("201")));
  const QString room = roadText(QStringLiteral("Select BillCode From Hotel Where Code='201'"));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F7));
  bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  QTRY_COMPARE(bill->editor().Room()->CustomerCode, memberCode);
  auto* mode = headerBox<QComboBox>(*bill, QStringLiteral("skmode"));
  QVERIFY(mode);
  mode->setCurrentIndex(mode->findText(QStringLiteral("储值卡扣除")));
  QCOMPARE(mode->currentText(), QStringLiteral("储值卡扣除"));
  bill->resize(1100, 640);
  QVERIFY(QTest::qWaitForWindowExposed(bill.data()));
  QVERIFY(shot(*bill, QStringLiteral("07-checkout-card.png")));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  const QString cardSettled = roadText(QStringLiteral("Select RelBillCode From Hotel_BKKD Where BillCode=?"), {room});
  QVERIFY2(!cardSettled.isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(roadText(QStringLiteral("Select SKMode From Hotel_SFB Where BillCode=?"), {cardSettled}),
           QStringLiteral("储值卡扣除"));
  const double paid = roadNumber(QStringLiteral("Select SSMoney From Hotel_SFB Where BillCode=?"), {cardSettled});
  QVERIFY(paid > 0);
  QCOMPARE(roadNumber(QStringLiteral("Select TotalJE From Member Where Code=?"), {memberCode}), balance - paid);
  QCOMPARE(roadNumber(QStringLiteral("Select TotalXFCZK From Member Where Code=?"), {memberCode}), paid);
  QCOMPARE(roadText(QStringLiteral("Select RZState From Hotel_BKKD Where BillCode=?"), {room}),
           QStringLiteral("已经离店"));
  reader->TakeCard();

  // 21:00 a guest at the hand cards books a room for tomorrow: F2 on the
  // hand-card page opens the guest-room booking (a booking books rooms,
  // whatever page it is started on); the room comes from the tree of room
  // groups, and the hand card stays free.
  clock.set(shiftAt(21, 0));
  board->SetCurrentPage(frontdesk::kOwnPage);
  QVERIFY(roadtest::SelectTile(*board, QStringLiteral("A011")));
  QVERIFY(roadtest::PressOn(*main, Qt::Key_F2));
  bill = roadtest::OpenBillWindow();
  QVERIFY(bill);
  QCOMPARE(bill->GetMsgID(), 1163);
  QCOMPARE(bill->FlagLabel()->text(), QStringLiteral("房间号：A011"));
  bill->resize(1100, 640);
  QVERIFY(QTest::qWaitForWindowExposed(bill.data()));
  typeInto(*bill, QStringLiteral("customer"), QStringLiteral("钱女士"));
  pickFromTree(*bill, QStringLiteral("标准间"), QStringLiteral("标准间204"));
  QCOMPARE(bill->LeftGrid()->TextMatrix(bill->LeftGrid()->FixedRows(), bill->LeftGrid()->ColIndex(QStringLiteral("Code"))),
           QStringLiteral("204"));
  QVERIFY(shot(*bill, QStringLiteral("07b-booking-from-hand-card.png")));
  QVERIFY(roadtest::PressOn(*bill, Qt::Key_F8));
  QTRY_VERIFY(!bill);
  QCOMPARE(roadCount(QStringLiteral("Select State From Hotel Where Code='204'")), 2);
  QCOMPARE(roadText(QStringLiteral("Select Customer From Hotel_Order Where Code='204'")), QStringLiteral("钱女士"));
  QCOMPARE(roadCount(QStringLiteral("Select State From YL_SP Where Code='A011'")), 0);

  // 22:00 the shift goes to the night cashier.
  clock.set(shiftAt(22, 0));
  QVERIFY(ShellFixture::addUser(90, QStringLiteral("夜班"), QStringLiteral("night")));
  int handovers = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& dialog) {
      auto* handover = qobject_cast<frontdesk::dlgHotelJBGL*>(&dialog);
      if (!handover) return;
      ++handovers;
      handover->cmbUserID()->setEditText(QStringLiteral("夜班"));
      handover->txtPwd()->setText(QStringLiteral("night"));
      QVERIFY(shot(dialog, QStringLiteral("08-handover.png")));
      QVERIFY(handover->SaveSetting());
    });
    main->Execute(1172, QStringLiteral("交班管理"));
  }
  QCOMPARE(handovers, 1);
  QCOMPARE(roadText(QStringLiteral("Select JBMan || '>' || BillMan From Hotel_JBGL")), QStringLiteral("Admin>夜班"));
  // The night cashier works on with the rights of his own login.
  QCOMPARE(params::gUserName, QStringLiteral("夜班"));
  QCOMPARE(params::gLoginID, 90);
  auto* userPanel = main->findChild<QLabel*>(QStringLiteral("StatusPanel5"));
  QVERIFY(userPanel);
  QCOMPARE(userPanel->text(), QStringLiteral("当前用户：夜班"));
  QVERIFY(shot(*main, QStringLiteral("09-board-after-shift.png")));

  // 22:10 the manager signs in at the desk and looks at the day's room
  // statistics: the room settled at 20:00 is among the day's departed rooms.
  clock.set(shiftAt(22, 10));
  ShellFixture::answerLogin(QStringLiteral("Admin"), QString());
  main->Execute(1078, QStringLiteral("切换用户"));
  main->Execute(1177, QStringLiteral("统计报表"));
  QPointer<reports::frmReport> stats = openReportWindow();
  QVERIFY2(stats, qPrintable(prompter.messageTexts().join(u'|')));
  auto* query = stats->findChild<QPushButton*>(QStringLiteral("cmdQuery"));
  QVERIFY(query);
  query->click();
  grid::FlexGrid* result = stats->ResultGrid();
  const int name = result->ColIndex(QStringLiteral("Name"));
  const int day = result->ColIndex(QStringLiteral("DayFJS"));
  QVERIFY2(name > 0 && day > 0, qPrintable(QString::number(result->Cols()) + prompter.messageTexts().join(u'|')));
  QCOMPARE(result->TextMatrix(result->Rows() - 1, name), QStringLiteral("合计"));
  const int departed = roadCount(
      QStringLiteral("Select Count(*) From Hotel_BKKD Where RZState='已经离店' And IsHotel=1 And EndDate>=? And EndDate<=?"),
      {QDateTime(kShiftDay, QTime(0, 0)), shiftAt(22, 10)});
  QVERIFY(departed >= 1);
  QCOMPARE(result->TextMatrix(result->Rows() - 1, day).toInt(), departed);
  stats->resize(1100, 520);
  QVERIFY(shot(*stats, QStringLiteral("10-room-statistics.png")));
  stats->close();
  // The only message of the shift is the handover's own.
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("交班成功！当前当班人员为[夜班]")});
}

TV_TEST_MAIN(TestDeskRoad)
#include "tst_deskroad.moc"
