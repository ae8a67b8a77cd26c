// The record pickers on the program's road: a launcher opens the modal
// document list configured as it asks, and the picked row reaches the asking
// window through its SetControlText.

#include <QAction>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "fields/PickerTarget.h"
#include "grid/ui/FlexGrid.h"
#include "records/ListPickers.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

// QtTest keeps column values as QVariant, so a ListPick column needs this declaration. It has to
// stand outside any namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(records::ListPick)

namespace {

// Stands in for the asking window: a widget to open the list from and a target for the picked row
// in one object.
class RecordField : public QWidget, public fields::PickerTarget {
 public:
  // One entry for each row handed over, so comparing the whole list also catches a pick delivered
  // twice or not at all.
  QStringList calls;
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override {
    // Code, text and ID joined with bars, for example "V02|南方水业|2", the form used by the handed
    // column of the test data.
    calls << QStringLiteral("%1|%2|%3").arg(code, text).arg(id);
    return fields::PickAnswer::Done;
  }
};

// Returns the grid's own row number, heading rows included, as setRow needs it; -1 when no data
// row has the code.
int PickerRowOf(const grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

}  // namespace

class TestListPickerOpener : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // QtTest calls init and cleanup around each data row, so the inserts with fixed IDs 1 and 2
  // start from a new fixture each time. cleanup also runs after a failed check.
  void init() { f_ = std::make_unique<shelltest::ShellFixture>(); }
  void cleanup() { f_.reset(); }
  void launcherPicksIntoTheCaller_data();
  void launcherPicksIntoTheCaller();

 private:
  std::unique_ptr<shelltest::ShellFixture> f_;
};

// The values of a row must follow the order and types of these columns. rows is the count expected
// after the search, handed the text the caller should record, and closes whether the pick itself
// ends the dialog.
void TestListPickerOpener::launcherPicksIntoTheCaller_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<records::ListPick>("pick");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("title");
  QTest::addColumn<int>("rows");
  QTest::addColumn<QString>("handed");
  QTest::addColumn<bool>("closes");
  QTest::newRow("vendor, caption given") << 0 << records::PickVender(0, QStringLiteral("选择供应商")) << "Pub_Vender"
                                         << "V02" << "选择供应商" << 2 << "V02|南方水业|2" << true;
  // Differs from the row above in two ways: the empty caption leaves the list's own title, and the
  // first argument 1 keeps the dialog open after a pick.
  QTest::newRow("vendor, several picks") << 0 << records::PickVender(1, {}) << "Pub_Vender" << "V01" << "供应商管理"
                                         << 2 << "V01|北方浴具|1" << false;
  // A launcher's condition stands alone, without a leading "and": the
  // asset pickers' once made the list's statement fail ("1=1 ID <>5 And …").
  for (int engine : {0, 1}) {
    const QByteArray on = engine == 1 ? " (pg)" : " (sqlite)";
    // The condition is set on the finished ListPick, in a lambda called on the spot. It excludes
    // V01, so one of the two vendors remains.
    QTest::newRow("vendor, condition of the launcher" + on)
        << engine << [] {
             records::ListPick p = records::PickVender(0, {});
             p.sqlCond = QStringLiteral("Code <> 'V01'");
             return p;
           }()
        << "Pub_Vender" << "V02" << "供应商管理" << 1 << "V02|南方水业|2" << true;
    // ID <>1 drops ZC1 and leaves ZC2. The inserts do not set IsMain, and the bracket accepts both
    // 0 and Null. Without a condition, the last data row expects both assets.
    QTest::newRow("assets other than the record, condition of the launcher" + on)
        << engine << records::PickEquipment(0, QStringLiteral(" ID <>1 And (IsMain=0 Or IsMain Is Null) "))
        << "EquipMent" << "ZC2" << "设备管理" << 1 << "ZC2|热水器|2" << true;
  }
  // Two users are expected: Admin, whose ID is 2, and 李四, added by the test with ID 3.
  QTest::newRow("users, record-type row") << 0 << records::PickUsers(0, 0) << "Sys_Users" << "Admin" << "用户" << 2
                                          << "Admin|Admin|2" << true;
  QTest::newRow("users with their departments") << 0 << records::PickUsers(1, 0) << "Sys_Users" << "Admin" << "用户"
                                                << 2 << "Admin|Admin|2" << true;
  // The user tree picker once listed only the users at the top of a tree
  // the users' table is not.
  QTest::newRow("user tree, every user") << 0 << records::PickUsersEx(1) << "Sys_Users" << "李四" << "用户" << 2
                                         << "李四|李四|3" << true;
  QTest::newRow("projects, list 4139") << 0 << records::PickFromList4139() << "HT_XMB" << "XM2" << "工程项目" << 2
                                      << "XM2|东区改造|2" << true;
  QTest::newRow("assets of the register") << 0 << records::PickEquipment(0, {}) << "EquipMent" << "ZC2" << "设备管理"
                                          << 2 << "ZC2|热水器|2" << true;
}

void TestListPickerOpener::launcherPicksIntoTheCaller() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QFETCH(records::ListPick, pick);
  QFETCH(QString, table);
  QFETCH(QString, code);
  QFETCH(QString, title);
  QFETCH(int, rows);
  QFETCH(QString, handed);
  QFETCH(bool, closes);
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // Inserted for each data row, even where another table is picked from. The codes and IDs here
  // are the ones the expected texts are built on.
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, GroupID, TotalJE) "
                     "Values (1, 'V01', '北方浴具', 0, 0), (2, 'V02', '南方水业', 0, 0)")));
  if (table == QLatin1String("Sys_Users")) QVERIFY(shelltest::ShellFixture::addUser(3, QStringLiteral("李四"), {}));
  if (table == QLatin1String("EquipMent"))
    QVERIFY(shelltest::ShellFixture::exec(
        QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (1, 'ZC1', '空调'), (2, 'ZC2', '热水器')")));
  if (table == QLatin1String("HT_XMB")) {
    // The projects' table comes with the contract module; its least form here.
    QVERIFY(shelltest::ShellFixture::exec(QStringLiteral(
        "Create Table If Not Exists HT_XMB (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(100))")));
    QVERIFY(shelltest::ShellFixture::exec(
        QStringLiteral("Insert Into HT_XMB (ID, Code, Name) Values (1, 'XM1', '西区新建'), (2, 'XM2', '东区改造')")));
  }
  testsupport::ScriptedPrompter prompter;
  RecordField caller;
  int shown = 0;
  bool stayedOpen = false;
  {
    // Runs while OpenListPicker has the dialog open. A failed check inside returns from the lambda
    // alone, so the counts and texts are compared again outside.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      ++shown;
      auto* list = d.findChild<doclist::frmDocument*>();
      QVERIFY(list);
      QCOMPARE(list->GetTableName(), table);
      QCOMPARE(d.windowTitle(), title);
      // No group kept: the rows show once 查询 runs.
      if (QAction* find = list->TopToolbar(2)->findChild<QAction*>(QStringLiteral("Find"))) find->trigger();
      grid::FlexGrid* g = list->GetActiveGrid();
      QCOMPARE(g->Rows() - g->FixedRows(), rows);
      const int row = PickerRowOf(*g, code);
      QVERIFY(row >= 0);
      // The row has to be made current first, because ProcSelInsert is not told which row to take.
      g->setRow(row);
      list->ProcSelInsert(0);
      // Read before reject(), which sets the result to 0 itself. A pick that accepted the dialog
      // has already made it nonzero, so 0 here means the list is still waiting for another pick.
      stayedOpen = d.result() == 0;
      d.reject();
    });
    // The caller is passed twice, once as the window and once as the target that receives the
    // pick.
    records::OpenListPicker(&caller, caller, pick);
  }
  // Checked first, so that a refused statement or other message shows its text rather than just a
  // wrong count.
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(shown, 1);
  QCOMPARE(caller.calls, QStringList{handed});
  QCOMPARE(stayedOpen, !closes);
}

TV_TEST_MAIN(TestListPickerOpener)
#include "tst_listpickeropener.moc"
