// The entry-form type of a list's groups, end to end on both engines: the
// group tree pop-up's entry opens the designer in its group mode over the
// member list, a derived type is made and chosen there, and the group
// table's rows the command means (the group, its subtree, or every group
// from the root) get it; cancelling writes nothing, and a user without the
// administrator's rights gets the message and no designer.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include "app/InstallServices.h"
#include "core/Globals.h"
#include "core/ui/ModalDialog.h"
#include "designer/ui/dlgDBStyle.h"
#include "doclist/GroupEntryType.h"
#include "doclist/ListConfig.h"
#include "doclist/ListMenus.h"
#include "doclist/helpers/DocListDb.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Mem_Group: 12 贵宾 with its child 15 金卡, and 7 普通 beside it.
bool AddEntryGroups(doclisttest::ListDb& b) {
  const QList<QVariantList> rows{{12, 0, "12", "贵宾", 1}, {15, 12, "1201", "金卡", 1}, {7, 0, "07", "普通", 2}};
  for (const QVariantList& r : rows)
    if (!b.insert(QStringLiteral("Mem_Group"),
                  {{"ID", r[0]}, {"ParentID", r[1]}, {"Code", r[2]}, {"Name", r[3]}, {"OrderNo", r[4]}}))
      return false;
  return true;
}

// Ids of the groups holding that entry-form type, in ID order.
QList<qint64> GroupsOfType(doclisttest::ListDb& b, int type) {
  QList<qint64> ids;
  const core::RecordsetPtr rs =
      b.db().OpenRecordset(QStringLiteral("Select ID From Mem_Group Where GridType=? Order By ID"), {type});
  for (; rs && !rs->Eof(); rs->MoveNext()) ids << rs->Field(QStringLiteral("ID")).toLongLong();
  return ids;
}

}  // namespace

class TestGroupEntryForm : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    app::InstallAccounts();
    app::InstallDesigner();
  }
  void cleanup() { params::mdlSystem::ClearUserPermissions(); }
  void cleanupTestCase() { b_.reset(); }
  void chosenTypeWrittenIntoTheGroups_data();
  void chosenTypeWrittenIntoTheGroups();

 private:
  testsupport::TempProgramFolder folder_;
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 5, 4), QTime(10, 0))};
  std::unique_ptr<doclisttest::ListDb> b_;
  int engine_ = -1;
};

void TestGroupEntryForm::chosenTypeWrittenIntoTheGroups_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("command");
  QTest::addColumn<qint64>("group");      // the tree's current group; 0 the root
  QTest::addColumn<bool>("confirm");      // OK in the designer, else closed
  QTest::addColumn<bool>("mayAdminister");
  QTest::addColumn<QList<qint64>>("typed");  // groups with the chosen type afterwards
  QTest::addColumn<bool>("shown");            // the designer opened
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "the group only") << engine << 1903 << qint64(15) << true << true << QList<qint64>{15} << true;
    QTest::newRow(e + "the group and its sub-groups")
        << engine << 1904 << qint64(12) << true << true << QList<qint64>{12, 15} << true;
    QTest::newRow(e + "every group from the root")
        << engine << 1904 << qint64(0) << true << true << QList<qint64>{7, 12, 15} << true;
    QTest::newRow(e + "the root alone is no group") << engine << 1903 << qint64(0) << true << true << QList<qint64>{}
                                                    << true;
    QTest::newRow(e + "cancelled") << engine << 1903 << qint64(12) << false << true << QList<qint64>{} << true;
    QTest::newRow(e + "no administrator") << engine << 1904 << qint64(12) << true << false << QList<qint64>{} << false;
  }
}

void TestGroupEntryForm::chosenTypeWrittenIntoTheGroups() {
  QFETCH(int, command);
  QFETCH(qint64, group);
  QFETCH(bool, confirm);
  QFETCH(bool, mayAdminister);
  QFETCH(QList<qint64>, typed);
  QFETCH(bool, shown);
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // One account set per engine for the class; each row starts from the same groups.
  if (!b_ || engine_ != engine) {
    b_.reset();
    b_ = std::make_unique<doclisttest::ListDb>();
    QVERIFY2(b_->open(engine), qPrintable(b_->error()));
    QVERIFY(AddEntryGroups(*b_));
    engine_ = engine;
  }
  doclisttest::ListDb& b = *b_;
  // The group's present type is offered first.
  QVERIFY(b.db().Execute(QStringLiteral("Update Mem_Group Set GridType=(Case When ID=15 Then 3001 Else 0 End)")));
  // The shipped Admin (2) administers; without operation 1 of 1249 it does not.
  params::gUserName = QStringLiteral("Admin");
  params::gLoginID = 2;
  QVERIFY(b.db().Execute(QStringLiteral("Update Sys_Permission Set PermString=? Where UserID=2 And "
                                        "RoleID In (Select ID From Sys_Roles Where Code='1249')"),
                         {mayAdminister ? QStringLiteral("AAAAAAAXAAXXXXX") : QStringLiteral("XAAAAAAAAAXXXXX")}));
  params::mdlSystem::InitUserPermAll();
  QCOMPARE(params::mdlSystem::IsOperDenied(1249, 1), !mayAdminister);

  params::AccountSession::Parts parts;
  parts.user.name = params::gUserName;
  parts.user.loginID = 2;
  parts.softID = 3;
  auto session = std::make_shared<params::AccountSession>(b.dbPtr(), parts);
  doclist::ListConfig c;
  doclist::Init(c, &b.sys(), 3, 3, false);
  QCOMPARE(c.tableGroup, QStringLiteral("Mem_Group"));
  doclist::frmDocument w(session, c);
  w.SelectGroup(group);
  QCOMPARE(w.CurrentGroupId(), group);

  int met = 0, chosen = 0;
  testsupport::ScriptedPrompter prompter;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* style = qobject_cast<designer::ui::dlgDBStyle*>(&d);
      QVERIFY(style);
      ++met;
      const QString name = group == 12 ? QStringLiteral("贵宾") : group == 15 ? QStringLiteral("金卡") : QString();
      if (!name.isEmpty())
        QVERIFY2(style->findChild<QLabel*>(QStringLiteral("lblMsg"))->text().contains(name),
                 qPrintable(style->findChild<QLabel*>(QStringLiteral("lblMsg"))->text()));
      if (group == 15) QCOMPARE(style->GetSelObj(), 3001);
      // A type of its own for the group: derived from the list's type, chosen.
      grid::FlexGrid* page = style->PageGrid();
      style->CmdBars_Execute(6);
      style->SelectType(page->Row());
      chosen = style->GetSelObj();
      QVERIFY(chosen > 3001);
      if (confirm) style->tbrToolBar_ButtonClick(QStringLiteral("OK"));
    });
    // The entry of the group tree's pop-up.
    std::unique_ptr<QMenu> menu(w.BuildPopupMenu(doclist::ListMenuKind::Group));
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
      if (a->data().toInt() == command) entry = a;
    QVERIFY(entry && entry->isVisible());
    QCOMPARE(entry->text(), command == 1903 ? QStringLiteral("设置分组录入格式") : QStringLiteral("设置分组及下级录入格式"));
    entry->trigger();
    QCoreApplication::sendPostedEvents();
  }
  QVERIFY2(met == (shown ? 1 : 0), qPrintable(prompter.messageTexts().join('|')));
  if (!shown) {
    QCOMPARE(prompter.messageTexts(), QStringList{params::mdlSystem::OperDeniedMessage()});
  } else {
    QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
    QCOMPARE(GroupsOfType(b, chosen), typed);
  }
  // Groups outside the command keep what they had.
  if (!typed.contains(15)) QCOMPARE(doclist::GroupEntryType(b.db(), QStringLiteral("Mem_Group"), 15), 3001);
  if (!typed.contains(7)) QCOMPARE(doclist::GroupEntryType(b.db(), QStringLiteral("Mem_Group"), 7), 0);
  w.close();
}

TV_TEST_MAIN(TestGroupEntryForm)
#include "tst_groupentryform.moc"
