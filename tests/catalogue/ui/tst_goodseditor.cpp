// The goods entry form on both engines: the catalogue's 增加 and 修改货品
// save through the record editor on the window's database, the new goods in
// the selected group with a next-id ID, and the list shows what was saved.

#include <QtTest>

#include "catalogue/GoodsMenus.h"
#include "catalogue/ui/frmGoods.h"
#include "catalogue/ui/helpers/GoodsEditorStandIn.h"
#include "catalogue/ui/helpers/GoodsWindowRows.h"
#include "finder/helpers/FinderDb.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

// Runs its one test once per engine row; each run lays its own group and goods and installs its
// own session source and editor opener.
class TestGoodsEditor : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void addAndEditOnTheWindowsDatabase_data() { testsupport::AddEngineRows(); }
  void addAndEditOnTheWindowsDatabase();
};

// Adds a goods and then renames it through the same window, checking after each save the opener's
// log, the stored row and the list.
void TestGoodsEditor::addAndEditOnTheWindowsDatabase() {
  FINDER_OPEN(b);
  params::mdlSystem::ClearUserPermissions();
  QVERIFY(b.insert("Pub_CJGroup", {{"ID", 3}, {"ParentID", 0}, {"Code", "03"}, {"Name", "饮料"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("Pub_CJB", {{"ID", 1}, {"Code", "0101"}, {"Name", "矿泉水"}, {"GroupID", 3}, {"SalePrice", 5}}));
  params::AccountSession::Parts parts;
  // This name is expected back in BillMan of the saved goods.
  parts.user.name = QStringLiteral("张三");
  auto session = std::make_shared<params::AccountSession>(b.dbPtr(), parts);
  catalogue::ui::SetGoodsSessionSource([session] { return session; });
  testsupport::ScriptedPrompter prompter;
  QString name = QStringLiteral("O'Brien 苏打水");
  cataloguewin::EditorStandIn editor([&](recordeditor::ui::dlgInputEx& d) {
    // Only an empty code is filled: the added goods becomes 0102, while the later edit keeps the
    // code it loaded.
    if (cataloguewin::EditorStandIn::Text(d, "Code").isEmpty())
      cataloguewin::EditorStandIn::Set(d, "Code", QStringLiteral("0102"));
    cataloguewin::EditorStandIn::Set(d, "Name", name);
    cataloguewin::EditorStandIn::Set(d, "SalePrice", QStringLiteral("4.5"));
  });
  {
    // The inner scope destroys the window before the session source is cleared below.
    catalogue::ui::frmGoods w(b.db());
    w.Init(0);
    w.LoadWindow();
    w.ClickGroup(QStringLiteral("3K"));
    w.ProcAddMtl(false);
    QCOMPARE(editor.calls.size(), 1);
    // The opener was handed the group clicked as 3K, not the root.
    QCOMPARE(editor.calls[0].group, 3);
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    QCOMPARE(cataloguewin::ListedCodes(w), (QStringList{"0101", "0102"}));
    const qint64 id = b.scalar("Select ID From Pub_CJB Where Code = '0102'").toLongLong();
    // ID 1 belongs to the goods laid above, so the new one must be higher.
    QVERIFY(id > 1);
    QCOMPARE(b.scalar("Select GroupID From Pub_CJB Where ID = ?", {id}).toInt(), 3);
    QCOMPARE(b.scalar("Select BillMan From Pub_CJB Where ID = ?", {id}).toString(), QStringLiteral("张三"));
    QCOMPARE(b.scalar("Select SalePrice From Pub_CJB Where ID = ?", {id}).toDouble(), 4.5);
    QVERIFY(!b.scalar("Select BillDate From Pub_CJB Where ID = ?", {id}).isNull());

    // 修改货品 of the new row: the same record, renamed.
    grid::FlexGrid* g = w.List();
    // The list holds 0101 and then 0102, so the second data row is the goods just added.
    g->setRow(g->FixedRows() + 1);
    name = QStringLiteral("苏打水");
    w.ProcPopupCmd(catalogue::cmd::kEditGoods, catalogue::MenuKind::List);
    QCOMPARE(editor.calls.size(), 2);
    // The same ID shows that the edit opened the existing record; the count of 2 below shows that
    // saving added no row.
    QCOMPARE(editor.calls[1].record, id);
    QCOMPARE(editor.calls[1].code, QStringLiteral("0102"));
    QCOMPARE(b.scalar("Select Name From Pub_CJB Where ID = ?", {id}).toString(), QStringLiteral("苏打水"));
    QCOMPARE(b.count("Select Count(*) From Pub_CJB"), 2);
    // Read from the same grid without reopening the window, so the edit itself must have refreshed
    // the list.
    QCOMPARE(g->TextMatrix(g->FixedRows() + 1, g->ColIndex(QStringLiteral("Name"))), QStringLiteral("苏打水"));
  }
  // The source's lambda shares ownership of the session; an empty function releases that share
  // before the next engine's run.
  catalogue::ui::SetGoodsSessionSource({});
}

TV_TEST_MAIN(TestGoodsEditor)
#include "tst_goodseditor.moc"
