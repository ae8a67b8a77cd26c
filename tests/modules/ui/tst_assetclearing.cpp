// 资产清理 on the asset register's pop-up, the way a user takes it on both
// engines: the asset chosen by a click, its clearing form filled in the
// record editor and saved, and the asset's copy kept in Equip_BF (one row
// per asset, the later clearing replacing the earlier); a cancelled form
// keeps nothing, a user without the list's delete right gets no form, and
// without a current asset the user is told to choose one.

#include <QtTest>

#include "core/DbGlobals.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using recordeditor::ui::dlgInputEx;
using shelltest::ShellFixture;

namespace {

QString ClearingText(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toString();
}

// The logged-in user's operation string for a right id, the rights rebuilt.
bool SetClearingRight(int msgID, const QString& permString) {
  QVariant role =
      ShellFixture::scalar(QStringLiteral("Select ID From Sys_Roles Where Code=?"), {QString::number(msgID)});
  if (role.isNull()) {
    role = 900000 + msgID;
    if (!ShellFixture::exec(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, Code, Name) Values (?, 0, ?, ?)"),
                            {role, QString::number(msgID), QStringLiteral("功能%1").arg(msgID)}))
      return false;
  }
  ShellFixture::exec(QStringLiteral("Delete From Sys_Permission Where UserID=? And RoleID=?"),
                     {params::gPermUserID, role});
  if (!ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                          {params::gPermUserID, role, permString}))
    return false;
  params::mdlSystem::InitUserPermAll();
  return true;
}

}  // namespace

class TestAssetClearing : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanupTestCase() { f_.reset(); }
  void clearedAssetCopiedOnceAfterTheFormIsSaved_data() { testsupport::AddEngineRows(); }
  void clearedAssetCopiedOnceAfterTheFormIsSaved();

 private:
  std::unique_ptr<ShellFixture> f_;
};

void TestAssetClearing::clearedAssetCopiedOnceAfterTheFormIsSaved() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  f_.reset();
  f_ = std::make_unique<ShellFixture>();
  QVERIFY(f_->start(engine) && f_->loginAs(QStringLiteral("Admin")));
  shell::frmMain::Instance()->resize(1280, 800);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(ShellFixture::exec(
      "Insert Into EquipMent (ID, Code, Name, Amount, Price, BeginDate, UseYears, UseState) "
      "Values (9201, 'A201', '空压机', 1, 800, '2019-01-01 00:00:00', 5, '完好'), "
      "(9202, 'A202', '叉车', 1, 900, '2019-01-01 00:00:00', 5, '完好')"));

  // 工具 › 物资管理 › 资产管理.
  QWidget* page = modroad::OpenPage(1826, QStringLiteral("物资管理"));
  QVERIFY(page);
  QVERIFY(modroad::ClickIcon(page, QStringLiteral("1714K")));
  doclist::frmDocument* assets = modroad::ListOf(5);
  QVERIFY2(assets, qPrintable(prompter.lastMessage()));

  // Without a current asset there is nothing to clear.
  assets->GetActiveGrid()->setRow(0);
  QVERIFY(modroad::ClickRecordMenu(*assets, QStringLiteral("资产清理")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请选定要报废的资产设备！"));
  prompter.clear();

  // The form of the clearing on the chosen asset, saved.
  modroad::EditorAnswers editors;
  editors.then([engine](dlgInputEx& e) {
    QCOMPARE(modroad::FieldText(e, "Code"), QStringLiteral("A201"));
    QVERIFY(!modroad::FieldEnabled(e, "Code"));
    QVERIFY(modroad::TypeField(e, "UseState", "已报废"));
    QVERIFY(modroad::TypeField(e, "DelDate", "2024-03-05"));
    QVERIFY(modroad::TypeField(e, "DelReason", "电机烧毁"));
    QVERIFY(modroad::Shot(e, QStringLiteral("asset-clearing-form.png"), engine));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("A201")));
  QVERIFY(modroad::ClickRecordMenu(*assets, QStringLiteral("资产清理")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(ClearingText("Select UseState From EquipMent Where ID=9201"), QStringLiteral("已报废"));
  QCOMPARE(ClearingText("Select Code || '/' || Name || '/' || UseState || '/' || DelReason From Equip_BF Where ID=9201"),
           QStringLiteral("A201/空压机/已报废/电机烧毁"));
  // The asset stays in the register.
  QCOMPARE(ShellFixture::scalar("Select Count(*) From EquipMent Where ID=9201").toInt(), 1);

  // A second clearing of the same asset replaces its copy.
  editors.then([](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "DelReason", "无法修复"));
    QVERIFY(modroad::PressOK(e));
  });
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("A201")));
  QVERIFY(modroad::ClickRecordMenu(*assets, QStringLiteral("资产清理")));
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Equip_BF Where ID=9201").toInt(), 1);
  QCOMPARE(ClearingText("Select DelReason From Equip_BF Where ID=9201"), QStringLiteral("无法修复"));

  // A cancelled form keeps no copy: the asset was not cleared.
  editors.then([](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "DelReason", "不要了"));
    e.reject();
  });
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("A202")));
  QVERIFY(modroad::ClickRecordMenu(*assets, QStringLiteral("资产清理")));
  QVERIFY(editors.allUsed());
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Equip_BF Where ID=9202").toInt(), 0);

  // Clearing needs the list's delete right: without it no form opens.
  QVERIFY(SetClearingRight(assets->GetMsgID(), QStringLiteral("AAAXAAAAAAAAAAA")));
  QVERIFY(params::mdlSystem::IsOperDenied(assets->GetMsgID(), 4));
  prompter.answerMessage(platform::Ok);
  QVERIFY(modroad::ClickRecord(*assets, QStringLiteral("A202")));
  QVERIFY(modroad::ClickRecordMenu(*assets, QStringLiteral("资产清理")));
  QCOMPARE(editors.shown(), 3);
  QCOMPARE(prompter.messageTexts().size(), 1);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Equip_BF Where ID=9202").toInt(), 0);
  QVERIFY(modroad::Shot(*shell::frmMain::Instance(), QStringLiteral("asset-clearing.png"), engine));
}

TV_TEST_MAIN(TestAssetClearing)
#include "tst_assetclearing.moc"
