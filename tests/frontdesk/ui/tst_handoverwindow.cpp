// The handover dialog on a shipped account set: the shift's figures in
// their boxes, the split kept complementary while typing, the handover to
// another user once, and a picture (test-artifacts/handover.png); the sheet
// of the handover just written, and a missing sheet template told; the past
// handovers in the report browser, opened by the history button and by Esc.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/SessionServices.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "frontdesk/helpers/SysDb.h"
#include "frontdesk/ui/HandoverHistory.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "reports/ui/frmReport.h"
#include "frontdesk/ui/dlgHotelJBGL.h"
#include "reports/templates/TabFormat.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using roomstest::At;

namespace {

// Runs the handover dialog against a seeded desk database and checks what it shows, writes, prints
// and lists. Each test opens a desk, seeds one shift, sets the clock and builds the dialog on a
// session taken from that desk. The first test drives the boxes and the start button as a user
// would; the other two call SaveSetting directly and follow the new row into the printed sheet and
// the history report. Rows and clock must be in place before the dialog is built, because its
// boxes show the shift's figures from then on.
params::AccountSessionPtr handoverSession(roomstest::Desk& d) {
  params::AccountSession::Parts parts;
  parts.user = d.session().user();
  parts.softID = 27;
  return std::make_shared<params::AccountSession>(d.dbPtr(), parts);
}

// The earlier handover at 08:00 left 80 for this shift, which then took a deposit of 150 and
// settled 380 in cash and 25 on account. The inserts are chained with &&, so the first failure
// skips the rest and returns false to the caller's QVERIFY.
bool handoverRows(roomstest::Desk& d) {
  // The text must be a valid decimal, as the parse result is dereferenced at once.
  auto money = [](const char* text) { return QVariant::fromValue(*core::Decimal::Parse(QString::fromLatin1(text))); };
  const QString pw = core::PasswordHash::Make(QStringLiteral("b-pass"), 1000);
  return d.insert("Sys_Users", {{"ID", 7}, {"Code", "07"}, {"Name", "B"}, {"ParentID", 1}, {"Pwd", pw}}) &&
         d.insert("Hotel_JBGL", {{"ID", 1}, {"OutDepartMent", ""}, {"BillDate", At(12, 8)}, {"JJMoney", money("80")}}) &&
         d.deskMoney("Hotel_YJGL", 1, At(12, 9), "150", QStringLiteral("现金")) &&
         d.deskMoney("Hotel_SFB", 1, At(12, 10), "380", QStringLiteral("现金")) &&
         d.deskMoney("Hotel_SFB", 2, At(12, 11), "25", QStringLiteral("挂账"));
}

// The handover sheet: the row's outgoing and incoming user and the money to finance.
reports::Sheet handoverSheetTemplate() {
  using namespace reports;
  Sheet s(3, 3);
  s.SetUserNumber(CellRange::Single(1, 1), 1);
  s.SetUserNumber(CellRange::Single(1, 2), 1);
  s.SetText(1, 1, QStringLiteral("交班单"));
  s.SetFormula(2, 1, QStringLiteral("=[JBMan]"));
  s.SetFormula(2, 2, QStringLiteral("=[BillMan]"));
  s.SetFormula(2, 3, QStringLiteral("=[SJMoney]"));
  // Only row 2 is the detail zone, filled from the handover row; the title in row 1 stays fixed.
  s.SetDetailZone(2, 2);
  return s;
}

// The edition, login and report roots a test changes, restored after it.
struct KeptReportGlobals {
  // The members copy the globals at construction, so the object must be declared before the first
  // change. Its destructor also runs when a failed check returns early.
  int soft = core::gSoftID;
  int login = params::gLoginID;
  QString roots = params::gRptStrIndex;
  ~KeptReportGlobals() {
    core::gSoftID = soft;
    params::gLoginID = login;
    params::gRptStrIndex = roots;
    // The rights follow the login in force, so they are reloaded only after gLoginID is back.
    params::mdlSystem::InitUserPermAll(0);
  }
};

// The data rows of a result grid as "column value|column value" per row,
// the columns named by their captions.
QStringList historyRows(const grid::FlexGrid& g, const QStringList& captions) {
  QStringList rows;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    QStringList cells;
    for (const QString& caption : captions) {
      int col = -1;
      for (int c = 0; c < g.Cols() && col < 0; ++c)
        if (g.TextMatrix(0, c) == caption) col = c;
      // A caption that no column carries leaves col at -1 and yields "?", so a missing column
      // cannot pass for an empty cell.
      cells << (col < 0 ? QStringLiteral("?") : g.TextMatrix(r, col));
    }
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

}  // namespace

// QtTest calls each _data slot first and then runs the test of the same name once per row it
// added, here one row per engine.
class TestHandoverWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void figuresSplitAndHandover_data() { testsupport::AddEngineRows(); }
  void figuresSplitAndHandover();
  void sheetShowsTheRowJustWritten_data() { testsupport::AddEngineRows(); }
  void sheetShowsTheRowJustWritten();
  void historyListsPastHandovers_data() { testsupport::AddEngineRows(); }
  void historyListsPastHandovers();
};

void TestHandoverWindow::figuresSplitAndHandover() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(handoverRows(d));
  // 20:00 lies after the last seeded entry at 11:00, so all of them fall into the shift that began
  // at 08:00.
  d.clock().set(At(12, 20));
  frontdesk::dlgHotelJBGL dialog(handoverSession(d), {});
  QCOMPARE(dialog.mRet, 2);
  QStringList shown;
  for (int i : {0, 1, 2, 3, 4, 6}) shown << dialog.Box(i)->text();
  // The settled amount is 150 + 380 + 25 = 555, with the on-account bill counted in. Adding the 80
  // carried over gives 635, which goes wholly to finance at first and leaves 0 for the next shift.
  QCOMPARE(shown.join(QLatin1Char('/')), QStringLiteral("80/150/555/635/635/0"));
  QVERIFY(dialog.lblMsg()->text().startsWith(QStringLiteral("当班时间：2026-12-12 08:00:00至")));
  // Each box under its own caption; box 5 is not shown.
  QStringList captions;
  for (int i : {0, 1, 2, 3, 4, 6})
    for (QLabel* label : dialog.findChildren<QLabel*>())
      if (label->buddy() == dialog.Box(i)) captions << label->text();
  QCOMPARE(captions.join(QLatin1Char('/')),
           QStringLiteral("前班结余金额/本班收取押金/本班结算金额/本班合计金额/上交财务金额/转到下班金额"));
  QVERIFY(!dialog.Box(5)->isVisibleTo(&dialog));

  auto typeInto = [](QLineEdit* box, const QString& text) {
    // Selecting everything first makes the keystrokes replace the old figure instead of adding to
    // it.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  };
  // The two boxes must add up to 635: 635 - 450 = 185 here, and 635 - 100 = 535 when the other box
  // is typed into.
  typeInto(dialog.Box(4), QStringLiteral("450"));
  QCOMPARE(dialog.Box(6)->text(), QStringLiteral("185"));
  typeInto(dialog.Box(6), QStringLiteral("100"));
  QCOMPARE(dialog.Box(4)->text(), QStringLiteral("535"));

  dialog.resize(420, 360);
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  // Only one engine saves the picture, as both runs would write the same file.
  if (engine == 0) QVERIFY(dialog.grab().save(dir + QStringLiteral("/handover.png")));

  QPushButton* start = nullptr;
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("开始交班")) start = b;
  QVERIFY(start);
  // The administrators' group is no user: its empty password takes no shift.
  dialog.cmbUserID()->setEditText(QStringLiteral("系统管理员"));
  dialog.txtPwd()->clear();
  QTest::mouseClick(start, Qt::LeftButton);
  // mRet stays 2 until a handover succeeds, so a refused one still reads as not done.
  QCOMPARE(dialog.mRet, 2);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("用户系统管理员不存在或者密码错误！请重新输入"));
  QCOMPARE(d.scalar("Select Count(*) From Hotel_JBGL").toInt(), 1);
  dialog.cmbUserID()->setEditText(QStringLiteral("B"));
  typeInto(dialog.txtPwd(), QStringLiteral("wrong"));
  QTest::mouseClick(start, Qt::LeftButton);
  QCOMPARE(dialog.mRet, 2);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("用户B不存在或者密码错误！请重新输入"));
  typeInto(dialog.txtPwd(), QStringLiteral("b-pass"));
  QTest::mouseClick(start, Qt::LeftButton);
  QCOMPARE(dialog.mRet, 1);
  // A second click after success must not write another row: the count stays at the seeded
  // handover plus the new one.
  QTest::mouseClick(start, Qt::LeftButton);
  QCOMPARE(d.scalar("Select Count(*) From Hotel_JBGL").toInt(), 2);
  // The seeded handover has ID 1, so this reads the new row. 535 is the split left by the last
  // typing, not the 635 first proposed.
  QCOMPARE(core::Decimal::FromVariant(d.scalar("Select SJMoney From Hotel_JBGL Where ID<>1")).toString(),
           QStringLiteral("535"));
}

void TestHandoverWindow::sheetShowsTheRowJustWritten() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  QVERIFY(handoverRows(d));
  d.clock().set(At(12, 20));
  QTemporaryDir reportsDir;
  const QString keptFolder = core::gDftPathRpt;
  // The sheet's path lies under this folder, which starts empty, so the first print finds no
  // template.
  core::gDftPathRpt = reportsDir.path();
  // Without the template the user is told and nothing opens.
  QVERIFY(!frontdesk::PrintHandoverSheet(d.db(), 1, false));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("报表文件[") + reportsDir.path() +
                                       QStringLiteral("/酒店管理/交班管理.tab]不存在，请在样式设计中选择相应的报表文件！"));
  QVERIFY(QDir().mkpath(reportsDir.path() + QStringLiteral("/酒店管理")));
  QVERIFY(reports::tabformat::SaveFile(frontdesk::HandoverSheetPath(), handoverSheetTemplate()));

  frontdesk::dlgHotelJBGL dialog(handoverSession(d), {});
  dialog.Box(4)->setText(QStringLiteral("450"));
  dialog.cmbUserID()->setEditText(QStringLiteral("B"));
  dialog.txtPwd()->setText(QStringLiteral("b-pass"));
  // The answer is set up beforehand because SaveSetting itself opens the report window and returns
  // only after it is dealt with.
  target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
  QVERIFY(dialog.SaveSetting());
  core::gDftPathRpt = keptFolder;
  QCOMPARE(target.printed().size(), 1);
  QStringList rows;
  for (int r = 0; r < target.printed().first().rows; ++r) rows << target.rowText(0, r);
  // The seeded handover names no users, so only the row just written can give this line.
  QVERIFY2(rows.contains(QStringLiteral("张三\tB\t450")), qPrintable(rows.join(QLatin1Char('|'))));
}

void TestHandoverWindow::historyListsPastHandovers() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  frontdesktest::SysDb sys;
  QVERIFY(sys.open());
  QVERIFY(handoverRows(d));
  d.clock().set(At(12, 20));
  // Admin, whose shipped report rights list the history.
  const KeptReportGlobals kept;
  // The same edition number as in handoverSession, so the globals and the dialog's session agree.
  core::gSoftID = 27;
  params::gLoginID = 2;
  params::gRptStrIndex.clear();
  params::mdlSystem::InitUserPermAll(0);

  frontdesk::dlgHotelJBGL dialog(handoverSession(d), {});
  dialog.cmbUserID()->setEditText(QStringLiteral("B"));
  dialog.txtPwd()->setText(QStringLiteral("b-pass"));
  QVERIFY(dialog.SaveSetting());

  int shown = 0;
  QStringList listed;
  QString selected, failure;
  // The handler acts in place of the user while the history is open. It notes problems in a
  // string, which is checked after the click returns, where a failed check ends the test itself.
  core::Modal::ScopedHandler handler([&](QDialog& history) {
    ++shown;
    auto* report = history.findChild<reports::frmReport*>();
    if (history.objectName() != QStringLiteral("dlgHandoverHistory") || !report || !report->IsLoaded()) {
      failure = QStringLiteral("no loaded report browser in ") + history.objectName();
      // Nothing below can run without a report, so this is the one problem that ends the handler
      // early.
      return;
    }
    if (report->AnlyType() != frontdesk::kHandoverHistoryReport) failure = QStringLiteral("report %1").arg(report->AnlyType());
    const dictionaries::Node* node = report->Tree()->tree().SelectedItem();
    selected = node ? dictionaries::IndexTree::Text(node) : QString();
    // December as a whole takes in both handovers, which fall on the 12th.
    report->StartPicker()->setDateTime(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    report->EndPicker()->setDateTime(QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    if (!report->RunReport()) failure = QStringLiteral("not run: ") + prompter.lastMessage();
    listed = historyRows(*report->ResultGrid(),
                         {QStringLiteral("交班人"), QStringLiteral("接班人"), QStringLiteral("上交财务"),
                          QStringLiteral("留存下班")});
    if (engine == 0) {
      history.resize(960, 480);
      const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
      QDir().mkpath(dir);
      history.grab().save(dir + QStringLiteral("/handover-history.png"));
    }
    // The browser's own close button closes the dialog.
    for (QPushButton* button : report->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("退出")) button->click();
    if (history.isVisible()) failure = QStringLiteral("the close button left the history open");
  });
  dialog.cmdPrint()->click();
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  QCOMPARE(shown, 1);
  QCOMPARE(selected, QStringLiteral("历次交班信息"));
  // Newest first: the handover just made, then the one before it, then the
  // total row.
  QCOMPARE(listed.join(QLatin1Char('/')), QStringLiteral("张三|B|635|0/||0|80/||635|80"));

  // Esc opens the history too and leaves the handover dialog as it is.
  dialog.show();
  // By default QDialog answers Esc by rejecting and hiding itself. The dialog still being visible
  // shows that the key went to the history instead.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QVERIFY2(failure.isEmpty(), qPrintable(failure));
  QCOMPARE(shown, 2);
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.result(), 0);
}

TV_TEST_MAIN(TestHandoverWindow)
#include "tst_handoverwindow.moc"
