// 客房设置 and 手牌设置 on the demo bath house, on both engines: a room or a
// hand card booked for tomorrow (still free today) is neither deleted by the
// toolbar, the pop-up or its group's delete, nor given another code; once
// the booking is gone it is deleted as any free tile.
// Guards bookedTileKeepsItsRowAndCode: only a tile's state was looked at, so
// a tile booked for a later day was deleted or re-coded and the booking
// named a tile that was not there.
// Guards groupWithChildGroupsStays: deleting a group in the grid left its
// child groups under a parent that was gone.
// Guards newTileFollowsTheLastCode: 增加 with no row chosen counted from an
// empty code and named the new hand card "1" among A001…A030.
// Guards newRowIsWrittenWhenConfirmed: the lower 增加 wrote an empty room at
// once and left the keys in the room-type grid above, so the number and name
// the user typed next renamed a room type without a word.
// Guards rateListTypedIsOneOnFile: a number typed into a hand card's 计费方式
// that no rate list has was stored, and the card named a rate list nobody
// had (its next room charge found no list).

#include <functional>

#include <QApplication>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/dlgTypeSetEx.h"
#include "grid/ui/FlexGrid.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/BooksCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

namespace {

using dictionaries::ui::dlgTypeSetEx;
using shelltest::ShellFixture;

// Shows the window a command opened and clicks the group of that name in
// its group grid; the group's row, -1 when there is none.
int ShowAndChooseGroup(dlgTypeSetEx& w, const QString& group) {
  w.resize(760, 460);
  w.show();
  w.activateWindow();
  if (!QTest::qWaitForWindowActive(&w)) return -1;
  grid::FlexGrid& groups = *w.grdLeft();
  const int row = testsupport::RowWithText(groups, QStringLiteral("Name"), group);
  if (row < 0 || !testsupport::ClickCell(groups, row, groups.ColIndex(QStringLiteral("Name")))) return -1;
  return row;
}

// 手牌设置 opened from the menu as the demo's Admin, the men's cards shown:
// `work` takes the window and the cards' grid, and closes nothing. False
// when the window did not open.
bool OnMensCards(ShellFixture& fx, int engine, const std::function<void(QDialog&, grid::FlexGrid&)>& work) {
  if (!fx.start(engine) || !fx.loginAs(QStringLiteral("Admin"))) return false;
  bool shown = false;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* w = qobject_cast<dlgTypeSetEx*>(&d);
    if (!w) return;
    shown = ShowAndChooseGroup(*w, QStringLiteral("男宾")) > 0;
    if (shown) work(d, *w->grdPage());
    d.reject();
  });
  shell::frmMain::Instance()->Execute(1199, QStringLiteral("手牌设置"));
  return shown;
}

}  // namespace

class TestTilesInUse : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { qputenv("TVBATH_DEMO", "1"); }
  void cleanupTestCase() { qunsetenv("TVBATH_DEMO"); }
  void bookedTileKeepsItsRowAndCode_data();
  void bookedTileKeepsItsRowAndCode();
  void groupWithChildGroupsStays_data() { testsupport::AddEngineRows(); }
  void groupWithChildGroupsStays();
  void newTileFollowsTheLastCode_data() { testsupport::AddEngineRows(); }
  void newTileFollowsTheLastCode();
  void newRowIsWrittenWhenConfirmed_data();
  void newRowIsWrittenWhenConfirmed();
  void rateListTypedIsOneOnFile_data();
  void rateListTypedIsOneOnFile();
};

void TestTilesInUse::bookedTileKeepsItsRowAndCode_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("tile");
  QTest::addColumn<QString>("subject");
  QTest::addColumn<QString>("groupRefusal");
  const QString booked = QStringLiteral("已有预订[YD-TOMORROW]，无法删除！");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "postgresql" : "sqlite";
    // The rooms' second group holds only free rooms: the booking keeps it.
    QTest::newRow(e + " room") << engine << 1176 << QStringLiteral("客房设置") << QStringLiteral("Hotel")
                               << QStringLiteral("豪华间") << QStringLiteral("305") << QStringLiteral("该房间")
                               << QStringLiteral("该房间") + booked;
    // The cards' second group holds an open card as well, told first.
    QTest::newRow(e + " hand card") << engine << 1199 << QStringLiteral("手牌设置") << QStringLiteral("YL_SP")
                                    << QStringLiteral("女宾") << QStringLiteral("B010") << QStringLiteral("该手牌")
                                    << QStringLiteral("该手牌已处于占用状态，无法删除！");
  }
}

void TestTilesInUse::bookedTileKeepsItsRowAndCode() {
  QFETCH(int, engine);
  QFETCH(int, command);
  QFETCH(QString, caption);
  QFETCH(QString, table);
  QFETCH(QString, group);
  QFETCH(QString, tile);
  QFETCH(QString, subject);
  QFETCH(QString, groupRefusal);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
  QVERIFY(ShellFixture::exec("Insert Into Hotel_Order (ID, BillCode, Code, Name, BeginDate, RemainTimes, Customer) "
                             "Values (90, 'YD-TOMORROW', ?, ?, ?, ?, '赵先生')",
                             {tile, tile, tomorrow, tomorrow.addSecs(1800)}));
  const QString count = QStringLiteral("Select Count(*) From %1 Where Code = ?").arg(table);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select State From %1 Where Code = ?").arg(table), {tile}).toInt(), 0);
  const int groups = ShellFixture::scalar(QStringLiteral("Select Count(*) From %1Group").arg(table)).toInt();
  testsupport::ScriptedPrompter prompter;
  bool shown = false;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* w = qobject_cast<dlgTypeSetEx*>(&d);
    if (!w) return;
    shown = true;
    grid::FlexGrid& groupGrid = *w->grdLeft();
    const int groupRow = ShowAndChooseGroup(*w, group);
    QVERIFY(groupRow > 0);
    grid::FlexGrid& tiles = *w->grdPage();
    const int row = testsupport::RowWithText(tiles, QStringLiteral("Code"), tile);
    QVERIFY(row > 0);
    const QString refused = subject + QStringLiteral("已有预订[YD-TOMORROW]，无法删除！");
    // The toolbar's 删除 and the pop-up's.
    QVERIFY(testsupport::ClickCell(tiles, row, tiles.ColIndex(QStringLiteral("Name"))));
    prompter.clear();
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrTop"), QStringLiteral("Delete")));
    w->PopupCommand(3);
    QCOMPARE(prompter.messageTexts(), (QStringList{refused, refused}));
    QCOMPARE(ShellFixture::scalar(count, {tile}).toInt(), 1);
    QCOMPARE(testsupport::RowWithText(tiles, QStringLiteral("Code"), tile), row);
    // Another code typed into it.
    prompter.clear();
    testsupport::TypeIntoCell(tiles, row, tiles.ColIndex(QStringLiteral("Code")), QStringLiteral("X99"));
    QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("该行已有预订[YD-TOMORROW]，不能修改编码！")});
    QCOMPARE(tiles.TextMatrix(row, tiles.ColIndex(QStringLiteral("Code"))), tile);
    QCOMPARE(ShellFixture::scalar(count, {tile}).toInt(), 1);
    // Its group with it.
    QVERIFY(testsupport::ClickCell(groupGrid, groupRow, groupGrid.ColIndex(QStringLiteral("Name"))));
    prompter.clear();
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrGroup"), QStringLiteral("Delete")));
    QCOMPARE(prompter.messageTexts(), QStringList{groupRefusal});
    QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From %1Group").arg(table)).toInt(), groups);
    QCOMPARE(ShellFixture::scalar(count, {tile}).toInt(), 1);
    // The booking cancelled: the tile goes after the question.
    QVERIFY(ShellFixture::exec("Delete From Hotel_Order Where ID = 90"));
    const int again = testsupport::RowWithText(tiles, QStringLiteral("Code"), tile);
    QVERIFY(again > 0);
    QVERIFY(testsupport::ClickCell(tiles, again, tiles.ColIndex(QStringLiteral("Name"))));
    prompter.clear();
    prompter.answerMessage(platform::Yes);
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrTop"), QStringLiteral("Delete")));
    QCOMPARE(ShellFixture::scalar(count, {tile}).toInt(), 0);
    QCOMPARE(testsupport::RowWithText(tiles, QStringLiteral("Code"), tile), -1);
    d.reject();
  });
  shell::frmMain::Instance()->Execute(command, caption);
  QVERIFY(shown);
}

void TestTilesInUse::groupWithChildGroupsStays() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  // A group under 豪华间, as a group tree makes one.
  QVERIFY(ShellFixture::exec("Insert Into Hotel_Group (ID, ParentID, Code, Name, OrderNo) Values (3, 2, '0201', '豪华套间', 3)"));
  testsupport::ScriptedPrompter prompter;
  bool shown = false;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* w = qobject_cast<dlgTypeSetEx*>(&d);
    if (!w) return;
    shown = true;
    // The group chosen, its 删除 clicked, the question answered 是.
    const auto deleteGroup = [&](const QString& name) {
      prompter.clear();
      prompter.answerMessage(platform::Yes);
      return ShowAndChooseGroup(*w, name) > 0 && testsupport::ClickToolKey(d, QStringLiteral("tbrGroup"), QStringLiteral("Delete"));
    };
    QVERIFY(deleteGroup(QStringLiteral("豪华间")));
    QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("不能删除此目录,请先删除该目录的子目录!")});
    QCOMPARE(ShellFixture::scalar("Select Count(*) From Hotel_Group Where ID In (2, 3)").toInt(), 2);
    QCOMPARE(ShellFixture::scalar("Select Count(*) From Hotel Where ObjID = 2").toInt(), 4);
    // The child itself goes, then its parent with its rooms.
    QVERIFY(deleteGroup(QStringLiteral("豪华套间")));
    QCOMPARE(ShellFixture::scalar("Select Count(*) From Hotel_Group Where ID = 3").toInt(), 0);
    QVERIFY(deleteGroup(QStringLiteral("豪华间")));
    QCOMPARE(ShellFixture::scalar("Select Count(*) From Hotel_Group Where ID = 2").toInt(), 0);
    QCOMPARE(ShellFixture::scalar("Select Count(*) From Hotel Where ObjID = 2").toInt(), 0);
    d.reject();
  });
  shell::frmMain::Instance()->Execute(1176, QStringLiteral("客房设置"));
  QVERIFY(shown);
}

void TestTilesInUse::newTileFollowsTheLastCode() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture fx;
  testsupport::ScriptedPrompter prompter;
  QVERIFY(OnMensCards(fx, engine, [&](QDialog& d, grid::FlexGrid& cards) {
    QCOMPARE(cards.TextMatrix(cards.Rows() - 1, cards.ColIndex(QStringLiteral("Code"))), QStringLiteral("A030"));
    // No card chosen yet.
    QVERIFY(cards.Row() < cards.FixedRows());
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrTop"), QStringLiteral("Add")));
    QCOMPARE(cards.TextMatrix(cards.Row(), cards.ColIndex(QStringLiteral("Code"))), QStringLiteral("A031"));
    // The proposed code taken as it stands.
    QVERIFY(cards.IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(ShellFixture::scalar("Select Count(*) From YL_SP Where Code = 'A031'").toInt(), 1);
    QCOMPARE(ShellFixture::scalar("Select Count(*) From YL_SP Where Code = '1'").toInt(), 0);
  }));
}

void TestTilesInUse::newRowIsWrittenWhenConfirmed_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("groupTable");
  QTest::addColumn<QString>("group");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "postgresql" : "sqlite";
    QTest::newRow(e + " room") << engine << 1176 << QStringLiteral("客房设置") << QStringLiteral("Hotel")
                               << QStringLiteral("Hotel_Group") << QStringLiteral("标准间");
    QTest::newRow(e + " hand card") << engine << 1199 << QStringLiteral("手牌设置") << QStringLiteral("YL_SP")
                                    << QStringLiteral("YL_SPGroup") << QStringLiteral("男宾");
  }
}

void TestTilesInUse::newRowIsWrittenWhenConfirmed() {
  QFETCH(int, engine);
  QFETCH(int, command);
  QFETCH(QString, caption);
  QFETCH(QString, table);
  QFETCH(QString, groupTable);
  QFETCH(QString, group);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  const auto count = [&](const QString& t) { return ShellFixture::scalar(QStringLiteral("Select Count(*) From %1").arg(t)).toInt(); };
  const auto groupNames = [&] {
    QStringList names;
    const QString sql = QStringLiteral("Select %2 From %1 Order By ID Limit 1 Offset %3").arg(groupTable);
    for (int i = 0, n = count(groupTable); i < n; ++i)
      names << ShellFixture::scalar(sql.arg(QStringLiteral("Code")).arg(i)).toString() + QLatin1Char('/') +
                   ShellFixture::scalar(sql.arg(QStringLiteral("Name")).arg(i)).toString();
    return names;
  };
  const int tiles = count(table);
  const int groups = count(groupTable);
  const QStringList typeCodes = groupNames();
  const qint64 groupId =
      ShellFixture::scalar(QStringLiteral("Select ID From %1 Where Name = ?").arg(groupTable), {group}).toLongLong();
  // Keys go to whatever has the focus, as a keyboard's do.
  const auto typeKeys = [](const QString& text) {
    for (const QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QCoreApplication::processEvents();
  };
  testsupport::ScriptedPrompter prompter;
  bool shown = false;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* w = qobject_cast<dlgTypeSetEx*>(&d);
    if (!w) return;
    shown = true;
    QVERIFY(ShowAndChooseGroup(*w, group) > 0);
    grid::FlexGrid& rows = *w->grdPage();
    const int codeCol = rows.ColIndex(QStringLiteral("Code"));
    QCOMPARE(w->GroupID(), groupId);
    const int before = rows.Rows();
    // 增加 below: a row on the screen, the keys in its code.
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrTop"), QStringLiteral("Add")));
    QCOMPARE(rows.Rows(), before + 1);
    QCOMPARE(count(table), tiles);
    QVERIFY(rows.IsEditing());
    QVERIFY(rows.isAncestorOf(QApplication::focusWidget()));
    typeKeys(QStringLiteral("X207"));
    QCOMPARE(count(table), tiles);
    // Tab confirms: the row is written with the typed code in the group.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(count(table), tiles + 1);
    QCOMPARE(ShellFixture::scalar(QStringLiteral("Select ObjID From %1 Where Code = 'X207'").arg(table)).toLongLong(), groupId);
    typeKeys(QStringLiteral("STD207"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Name From %1 Where Code = 'X207'").arg(table)).toString(),
             QStringLiteral("STD207"));
    // The types above kept their codes and names.
    QCOMPARE(groupNames(), typeCodes);
    // Escape drops a new row; so does going to another row.
    const int withOne = rows.Rows();
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrTop"), QStringLiteral("Add")));
    QCOMPARE(rows.Rows(), withOne + 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCOMPARE(rows.Rows(), withOne);
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrTop"), QStringLiteral("AddSame")));
    QCOMPARE(rows.Rows(), withOne + 1);
    QVERIFY(testsupport::ClickCell(rows, rows.FixedRows(), codeCol));
    QTRY_COMPARE(rows.Rows(), withOne);
    QCOMPARE(count(table), tiles + 1);
    // 增加 above: the new type takes the keys and is written when confirmed.
    grid::FlexGrid& types = *w->grdLeft();
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrGroup"), QStringLiteral("Add")));
    QVERIFY(types.IsEditing());
    QCOMPARE(count(groupTable), groups);
    QCOMPARE(rows.Rows(), rows.FixedRows());
    typeKeys(QStringLiteral("09"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(count(groupTable), groups + 1);
    const qint64 newType =
        ShellFixture::scalar(QStringLiteral("Select ID From %1 Where Code = '09'").arg(groupTable)).toLongLong();
    QCOMPARE(w->GroupID(), newType);
    // A row added under it belongs to it.
    QVERIFY(testsupport::ClickToolKey(d, QStringLiteral("tbrTop"), QStringLiteral("Add")));
    typeKeys(QStringLiteral("Y1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(ShellFixture::scalar(QStringLiteral("Select ObjID From %1 Where Code = 'Y1'").arg(table)).toLongLong(), newType);
    QVERIFY(prompter.messageTexts().isEmpty());
    d.reject();
  });
  shell::frmMain::Instance()->Execute(command, caption);
  QVERIFY(shown);
  QCOMPARE(count(table), tiles + 2);
}

void TestTilesInUse::rateListTypedIsOneOnFile_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("refusal");  // empty: written
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "postgresql" : "sqlite";
    QTest::newRow(e + " a list no one has") << engine << QStringLiteral("269")
                                            << QStringLiteral("计费方式[269]不存在，不能保存！");
    QTest::newRow(e + " 豪华钟点") << engine << QStringLiteral("2") << QString();
  }
}

void TestTilesInUse::rateListTypedIsOneOnFile() {
  QFETCH(int, engine);
  QFETCH(QString, typed);
  QFETCH(QString, refusal);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture fx;
  const auto stored = [] { return ShellFixture::scalar("Select RateType From YL_SP Where Code = 'A005'").toInt(); };
  testsupport::ScriptedPrompter prompter;
  QVERIFY(OnMensCards(fx, engine, [&](QDialog&, grid::FlexGrid& cards) {
    QCOMPARE(ShellFixture::scalar("Select Count(*) From YL_RateList Where ID = 269").toInt(), 0);
    QCOMPARE(ShellFixture::scalar("Select Count(*) From YL_RateList Where ID = 2").toInt(), 1);
    QCOMPARE(stored(), 0);
    const int row = testsupport::RowWithText(cards, QStringLiteral("Code"), QStringLiteral("A005"));
    const int col = cards.ColIndex(QStringLiteral("RateType"));
    QVERIFY(row > 0);
    QVERIFY(col > 0);
    prompter.clear();
    testsupport::TypeIntoCell(cards, row, col, typed);
    if (refusal.isEmpty()) {
      QVERIFY(prompter.messageTexts().isEmpty());
      QCOMPARE(stored(), typed.toInt());
    } else {
      QCOMPARE(prompter.messageTexts(), QStringList{refusal});
      QCOMPARE(stored(), 0);
      QCOMPARE(cards.TextMatrix(row, col), QStringLiteral("0"));
    }
  }));
  // Every tile names a rate list that exists, or none.
  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

TV_TEST_MAIN(TestTilesInUse)
#include "tst_tilesinuse.moc"
