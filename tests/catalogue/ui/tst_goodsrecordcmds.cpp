// The catalogue's record commands on the program's road: 增加 and 类似 of the
// toolbar and the pop-up menu open the record editor on the goods entry form
// in the selected group, and the saved goods shows in the list; editing a
// goods already on bills asks first, needs the audit right, and carries the
// new name into the bill lines. The program shows the editor modally; the
// tests open the same editor window in its place, fill it and press OK.

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QtTest>

#include "catalogue/GoodsMenus.h"
#include "catalogue/GoodsRecords.h"
#include "catalogue/ui/frmGoods.h"
#include "catalogue/ui/helpers/GoodsEditorStandIn.h"
#include "catalogue/ui/helpers/GoodsWindowRows.h"
#include "grid/ui/FlexGrid.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

using cataloguewin::EditorStandIn;

void TriggerTop(catalogue::ui::frmGoods& w, const QString& caption) {
  auto* bar = w.findChild<QToolBar*>(QStringLiteral("tbrTop(0)"));
  QVERIFY(bar);
  for (QAction* a : bar->actions())
    if (a->text() == caption) {
      a->trigger();
      return;
    }
  QFAIL(qPrintable(QStringLiteral("no toolbar button ") + caption));
}

int RowOfCode(catalogue::ui::frmGoods& w, const QString& code) {
  const QStringList codes = cataloguewin::ListedCodes(w);
  const int i = codes.indexOf(code);
  return i < 0 ? -1 : i + w.List()->FixedRows();
}

}  // namespace

class TestGoodsRecordCommands : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void addAndCopyShowTheSavedGoods();
  void addRefusedWithoutTheAddRight();
  void editOfUsedGoodsAsksAndCarries();
  void editOfUsedGoodsNeedsTheAuditRight();

 private:
  catalogue::ui::frmGoods* openDrinks();
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
};

void TestGoodsRecordCommands::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From Pub_CJB")));
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Delete From Pub_CJGroup")));
  QVERIFY(cataloguewin::GroupRow(3, 0, "饮料") && cataloguewin::GroupRow(7, 0, "食品"));
  QVERIFY(cataloguewin::GoodsRow(1, "0101", "矿泉水", 3, 5) && cataloguewin::GoodsRow(2, "0201", "饼干", 7, 8));
}

void TestGoodsRecordCommands::cleanup() {
  cataloguewin::CloseCatalogues();
  f_.reset();
  clock_.reset();
}

catalogue::ui::frmGoods* TestGoodsRecordCommands::openDrinks() {
  catalogue::ui::frmGoods* w = cataloguewin::OpenFromPage();
  if (w) w->ClickGroup(QStringLiteral("3K"));
  return w;
}

void TestGoodsRecordCommands::addAndCopyShowTheSavedGoods() {
  testsupport::ScriptedPrompter prompter;
  QString code = QStringLiteral("0102");
  EditorStandIn editor([&](recordeditor::ui::dlgInputEx& d) {
    EditorStandIn::Set(d, "Code", code);
    if (code == QLatin1String("0102")) {
      EditorStandIn::Set(d, "Name", QStringLiteral("O'Brien 苏打水"));
      EditorStandIn::Set(d, "SalePrice", QStringLiteral("4.5"));
    }
  });
  editor.shot = true;
  catalogue::ui::frmGoods* w = openDrinks();
  QVERIFY(w);
  QCOMPARE(cataloguewin::ListedCodes(*w), QStringList{"0101"});

  TriggerTop(*w, QStringLiteral("增加"));
  QCOMPARE(editor.calls.size(), 1);
  QCOMPARE(editor.calls[0].type, 4);
  QCOMPARE(editor.calls[0].mode, 2);
  QCOMPARE(editor.calls[0].group, 3);
  QCOMPARE(editor.calls[0].code, QString());
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  // Saved in the selected group by the logged-in user, and listed.
  QCOMPARE(shelltest::ShellFixture::scalar("Select GroupID From Pub_CJB Where Code = '0102'").toInt(), 3);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_CJB Where Code = '0102'").toString(),
           QStringLiteral("O'Brien 苏打水"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select SalePrice From Pub_CJB Where Code = '0102'").toDouble(), 4.5);
  QCOMPARE(shelltest::ShellFixture::scalar("Select BillMan From Pub_CJB Where Code = '0102'").toString(),
           QStringLiteral("Admin"));
  const QVariant kind = shelltest::ShellFixture::scalar("Select MtlType From Pub_CJB Where Code = '0102'");
  QVERIFY2(!kind.isNull() && kind.toInt() == 0, qPrintable(kind.toString()));
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0101", "0102"}));

  // 类似 of the new goods: the form opens on its values; a new code makes a
  // second record, the first stays.
  const int row = RowOfCode(*w, QStringLiteral("0102"));
  QVERIFY(row > 0);
  w->List()->setRow(row);
  code = QStringLiteral("0103");
  TriggerTop(*w, QStringLiteral("类似"));
  QCOMPARE(editor.calls.size(), 2);
  QCOMPARE(editor.calls[1].mode, 8);
  QCOMPARE(editor.calls[1].name, QStringLiteral("O'Brien 苏打水"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_CJB Where Code = '0103'").toString(),
           QStringLiteral("O'Brien 苏打水"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From Pub_CJB").toInt(), 4);
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0101", "0102", "0103"}));

  // The pop-up command adds too; a code that exists is refused by the save
  // and nothing is added.
  code = QStringLiteral("0101");
  w->ProcPopupCmd(catalogue::cmd::kAddGoods, catalogue::MenuKind::List);
  QCOMPARE(editor.calls.size(), 3);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From Pub_CJB").toInt(), 4);
  QCOMPARE(cataloguewin::ListedCodes(*w), (QStringList{"0101", "0102", "0103"}));
}

void TestGoodsRecordCommands::addRefusedWithoutTheAddRight() {
  testsupport::ScriptedPrompter prompter;
  EditorStandIn editor([](recordeditor::ui::dlgInputEx& d) { EditorStandIn::Set(d, "Code", QStringLiteral("0109")); });
  catalogue::ui::frmGoods* w = openDrinks();
  QVERIFY(w);
  cataloguewin::DenyOper(1245, 2);
  TriggerTop(*w, QStringLiteral("增加"));
  TriggerTop(*w, QStringLiteral("类似"));
  w->ProcPopupCmd(catalogue::cmd::kAddGoods, catalogue::MenuKind::List);
  QVERIFY(editor.calls.isEmpty());
  QCOMPARE(prompter.asked().size(), 3);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From Pub_CJB").toInt(), 2);
}

void TestGoodsRecordCommands::editOfUsedGoodsAsksAndCarries() {
  QVERIFY(shelltest::ShellFixture::exec(
      "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName) Values (1, 'RK-1', '0101', '矿泉水')"));
  testsupport::ScriptedPrompter prompter;
  EditorStandIn editor([](recordeditor::ui::dlgInputEx& d) {
    EditorStandIn::Set(d, "Name", QStringLiteral("矿泉水大瓶"));
  });
  catalogue::ui::frmGoods* w = openDrinks();
  QVERIFY(w);
  w->List()->setRow(RowOfCode(*w, QStringLiteral("0101")));
  // Cancelled at the question: no editor.
  prompter.answerMessage(platform::Cancel);
  w->ProcEditMtl();
  QVERIFY(editor.calls.isEmpty());
  QCOMPARE(prompter.lastMessage(), platform::MessageText(catalogue::UsedGoodsQuestion()));

  prompter.answerMessage(platform::Ok);
  w->ProcPopupCmd(catalogue::cmd::kEditGoods, catalogue::MenuKind::List);
  QCOMPARE(editor.calls.size(), 1);
  QCOMPARE(editor.calls[0].mode, 3);
  QCOMPARE(editor.calls[0].record, 1);
  QCOMPARE(editor.calls[0].name, QStringLiteral("矿泉水"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_CJB Where ID = 1").toString(),
           QStringLiteral("矿泉水大瓶"));
  // The bill line follows the goods; the list shows the new name.
  QCOMPARE(shelltest::ShellFixture::scalar("Select CLName From JXC_IOCKCJB Where ID = 1").toString(),
           QStringLiteral("矿泉水大瓶"));
  grid::FlexGrid* g = w->List();
  QCOMPARE(g->TextMatrix(RowOfCode(*w, QStringLiteral("0101")), g->ColIndex(QStringLiteral("Name"))),
           QStringLiteral("矿泉水大瓶"));
}

void TestGoodsRecordCommands::editOfUsedGoodsNeedsTheAuditRight() {
  QVERIFY(shelltest::ShellFixture::exec(
      "Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName) Values (1, 'RK-1', '0101', '矿泉水')"));
  testsupport::ScriptedPrompter prompter;
  EditorStandIn editor([](recordeditor::ui::dlgInputEx& d) { EditorStandIn::Set(d, "Name", QStringLiteral("改")); });
  catalogue::ui::frmGoods* w = openDrinks();
  QVERIFY(w);
  cataloguewin::DenyOper(1245, 5);
  w->List()->setRow(RowOfCode(*w, QStringLiteral("0101")));
  prompter.answerMessage(platform::Ok);
  w->ProcEditMtl();
  QVERIFY(editor.calls.isEmpty());
  QCOMPARE(prompter.lastMessage(), platform::MessageText(catalogue::AuditRightNeeded()));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_CJB Where ID = 1").toString(), QStringLiteral("矿泉水"));
  // The front desk's goods button opens the catalogue without a rights id:
  // the goods command's rights hold all the same.
  cataloguewin::CloseCatalogues();
  w = catalogue::ui::ShowGoodsWindow(0);
  QVERIFY(w);
  QCOMPARE(w->MsgID(), 0);
  w->ClickGroup(QStringLiteral("3K"));
  w->List()->setRow(RowOfCode(*w, QStringLiteral("0101")));
  prompter.answerMessage(platform::Ok);
  w->ProcEditMtl();
  QVERIFY(editor.calls.isEmpty());
  QCOMPARE(prompter.lastMessage(), platform::MessageText(catalogue::AuditRightNeeded()));

  // Once no bill names it, a double-click opens the editor without a question.
  QVERIFY(shelltest::ShellFixture::exec("Delete From JXC_IOCKCJB"));
  prompter.clear();
  emit w->List()->DblClick();
  QCOMPARE(editor.calls.size(), 1);
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_CJB Where ID = 1").toString(), QStringLiteral("改"));
}

TV_TEST_MAIN(TestGoodsRecordCommands)
#include "tst_goodsrecordcmds.moc"
