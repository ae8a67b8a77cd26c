// The accounting voucher (记账凭证) as the shipped edition offers it, on the
// single-user set and on a network set of the PostgreSQL server: the
// 采购管理 page opens a new voucher numbered in its month; each line's
// subject is picked from the chart of accounts with the cell's button and
// its memo from the memo list; a voucher whose debit and credit differ is
// refused with 借贷不平衡, and once they balance it is saved with its lines.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <QtTest>

#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "core/Decimal.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "platform/Paths.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using bwtest::ClickToolbarAction;
using bwtest::ShownBillWindow;
using shelltest::ShellFixture;

namespace {

int Col(dlgOrder& w, const char* key) { return w.LineGrid()->model()->ColIndex(QLatin1String(key)); }

QString Cell(dlgOrder& w, int row, const char* key) { return w.LineGrid()->TextMatrix(row, Col(w, key)); }

// The subject picker answered: the node of that name chosen in the tree of
// the chart of accounts, then 选择.
testsupport::DialogScript::Answer PickSubject(const QString& name) {
  return [name](QDialog& d) {
    auto& set = static_cast<dictionaries::ui::dlgTypeSet&>(d);
    QCOMPARE(set.Key(), QStringLiteral("191K"));
    QCOMPARE(set.GetGridShowTree(), 1);
    dictionaries::IndexTree& tree = set.treeRight()->tree();
    dictionaries::Node* found = nullptr;
    for (dictionaries::Node* n : tree.AllNodes())
      if (dictionaries::IndexTree::Text(n) == name) found = n;
    QVERIFY2(found, qPrintable(name));
    tree.SetSelectedItem(found);
    set.WinCmdMsg(7);
  };
}

// The memo list answered: the row of that text chosen, then 选择.
testsupport::DialogScript::Answer PickMemo(const QString& memo) {
  return [memo](QDialog& d) {
    auto& set = static_cast<dictionaries::ui::dlgTypeSet&>(d);
    QCOMPARE(set.Key(), QStringLiteral("193K"));
    grid::FlexGrid& g = *set.grdPage();
    const int row = g.FindRow(memo, g.ColIndex(QStringLiteral("Name")));
    QVERIFY2(row > 0, qPrintable(memo));
    g.setRow(row);
    set.ToolCommand(QStringLiteral("Select"));
  };
}

// A picking cell of the voucher lines: a double click starts its editing,
// which shows the cell's button; then the button is clicked.
bool PickWithButton(grid::FlexGrid& g, int row, int col) {
  if (!testsupport::OpenCellEditor(g, row, col, testsupport::OpenEditor::DoubleClick)) return false;
  if (g.IsEditing()) g.FinishEditing(true);
  return testsupport::ClickCellButton(g, row, col);
}

// 商品管理 → 采购管理 → 记账凭证: the new voucher's window (null when none showed).
dlgOrder* OpenNewVoucher() {
  shell::frmMain::Instance()->Execute(1175, QStringLiteral("商品管理"));
  QApplication::processEvents();
  if (!testsupport::ClickPageIcon(QStringLiteral("1614K"))) return nullptr;
  return ShownBillWindow();
}

// Two new lines (Insert twice), 1405 and 2202 typed into their 科目编码.
bool TypeTwoAccounts(dlgOrder& w) {
  grid::FlexGrid& g = *w.LineGrid();
  testsupport::PressGridKey(g, Qt::Key_Insert);
  testsupport::PressGridKey(g, Qt::Key_Insert);
  const int first = g.FixedRows();
  using testsupport::OpenEditor;
  return testsupport::TypeIntoCell(g, first, Col(w, "SubCode"), QStringLiteral("1405"), OpenEditor::Typing) &&
         testsupport::TypeIntoCell(g, first + 1, Col(w, "SubCode"), QStringLiteral("2202"), OpenEditor::Typing);
}

}  // namespace

class TestVoucherRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void voucherIsSavedOnlyBalanced_data() { testsupport::AddEngineRows(); }
  void voucherIsSavedOnlyBalanced();
  void typedAccountCodesKeepTheirNames_data() { testsupport::AddEngineRows(); }
  void typedAccountCodesKeepTheirNames();
  void saveTakesTheAmountStillBeingTyped_data() { testsupport::AddEngineRows(); }
  void saveTakesTheAmountStillBeingTyped();
};

void TestVoucherRoad::voucherIsSavedOnlyBalanced() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QPointer<dlgOrder> w = OpenNewVoucher();
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(w->editor().OrderType(), 5101);
  QCOMPARE(w->Header()->GetItem(QStringLiteral("certno"))->Text(), QStringLiteral("1"));
  const QString code = w->CodeBox()->text();
  QVERIFY(code.startsWith(QStringLiteral("JZPZ")));

  // Two lines: cash in from the bath's takings.
  grid::FlexGrid& g = *w->LineGrid();
  testsupport::PressGridKey(g, Qt::Key_Insert);
  testsupport::PressGridKey(g, Qt::Key_Insert);
  const int first = g.FixedRows(), second = first + 1;
  QCOMPARE(g.Rows(), second + 1);
  {
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgTypeSet"), PickSubject(QStringLiteral("库存现金")));
    script.on(QStringLiteral("dlgTypeSet"), PickMemo(QStringLiteral("营业收入存入银行")));
    script.on(QStringLiteral("dlgTypeSet"), PickSubject(QStringLiteral("主营业务收入")));
    QVERIFY(PickWithButton(g, first, Col(*w, "SubCode")));
    QVERIFY(PickWithButton(g, first, Col(*w, "CertMemo")));
    QVERIFY(PickWithButton(g, second, Col(*w, "SubName")));
    QCOMPARE(script.met(), (QStringList{"dlgTypeSet", "dlgTypeSet", "dlgTypeSet"}));
  }
  QCOMPARE(Cell(*w, first, "SubCode"), QStringLiteral("1001"));
  QCOMPARE(Cell(*w, first, "SubName"), QStringLiteral("库存现金"));
  QCOMPARE(Cell(*w, first, "CertMemo"), QStringLiteral("营业收入存入银行"));
  QCOMPARE(Cell(*w, second, "SubCode"), QStringLiteral("6001"));
  QCOMPARE(Cell(*w, second, "SubName"), QStringLiteral("主营业务收入"));
  QVERIFY(testsupport::TypeIntoCell(g, first, Col(*w, "DebitMoney"), QStringLiteral("1200")));
  QVERIFY(testsupport::TypeIntoCell(g, second, Col(*w, "CreditMoney"), QStringLiteral("1100")));

  // Unbalanced: refused, nothing stored. (F9 in the window, back from the pickers.)
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.data()));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From CW_Cert Where Code=?"), {code}).toInt(), 0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From CW_CertDetail Where BillCode=?"), {code}).toInt(),
           0);

  // Balanced: saved with its two lines.
  QVERIFY(testsupport::TypeIntoCell(g, second, Col(*w, "CreditMoney"), QStringLiteral("1200")));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select CertNo From CW_Cert Where Code=?"), {code}).toInt(), 1);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select OrderType From CW_Cert Where Code=?"), {code}).toInt(), 5101);
  QStringList stored;
  for (const char* sub : {"1001", "6001"})
    stored << ShellFixture::scalar(QStringLiteral("Select SubName From CW_CertDetail Where BillCode=? And SubCode=?"),
                                   {code, QString::fromLatin1(sub)})
                  .toString();
  QCOMPARE(stored, (QStringList{QStringLiteral("库存现金"), QStringLiteral("主营业务收入")}));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Sum(DebitMoney) From CW_CertDetail Where BillCode=?"), {code})
               .toDouble(),
           1200.0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Sum(CreditMoney) From CW_CertDetail Where BillCode=?"), {code})
               .toDouble(),
           1200.0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select CertMemo From CW_CertDetail Where BillCode=? And SubCode='1001'"),
                                {code})
               .toString(),
           QStringLiteral("营业收入存入银行"));

  // 增加 then 前项: the stored voucher comes back with its lines, and saving
  // it again keeps them. (It used to show none, and its next save wrote none.)
  QVERIFY(ClickToolbarAction(*w, QStringLiteral("Add")));
  QCOMPARE(g.Rows(), g.FixedRows());
  QVERIFY(ClickToolbarAction(*w, QStringLiteral("Pre")));
  QCOMPARE(w->CodeBox()->text(), code);
  QCOMPARE(g.Rows(), second + 1);
  QCOMPARE(Cell(*w, first, "SubName"), QStringLiteral("库存现金"));
  QCOMPARE(Cell(*w, first, "CertMemo"), QStringLiteral("营业收入存入银行"));
  QCOMPARE(Cell(*w, second, "SubCode"), QStringLiteral("6001"));
  QCOMPARE(core::Decimal::LeadingNumber(Cell(*w, second, "CreditMoney")).toString(), QStringLiteral("1200"));
  QVERIFY(testsupport::TypeIntoCell(g, second, Col(*w, "CertMemo"), QStringLiteral("营业收入")));
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.data()));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From CW_CertDetail Where BillCode=?"), {code}).toInt(),
           2);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Sum(CreditMoney) From CW_CertDetail Where BillCode=?"), {code})
               .toDouble(),
           1200.0);
  w->editor().SetChanged(false);
  w->close();
}

// 1405 and 2202 typed into 科目编码 left 科目名称 empty on the screen and in
// CW_CertDetail.SubName, and opening a stored voucher logged "no such
// table: CW_CertFJ". The money cells take typing after a single click.
void TestVoucherRoad::typedAccountCodesKeepTheirNames() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QPointer<dlgOrder> w = OpenNewVoucher();
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  const QString code = w->CodeBox()->text();
  grid::FlexGrid& g = *w->LineGrid();
  QVERIFY(TypeTwoAccounts(*w));
  const int first = g.FixedRows(), second = first + 1;
  using testsupport::OpenEditor;
  QCOMPARE(Cell(*w, first, "SubName"), QStringLiteral("库存商品"));
  QCOMPARE(Cell(*w, second, "SubName"), QStringLiteral("应付账款"));
  // A code the chart does not hold names no account.
  QVERIFY(testsupport::TypeIntoCell(g, second, Col(*w, "SubCode"), QStringLiteral("9999"), OpenEditor::Typing));
  QCOMPARE(Cell(*w, second, "SubName"), QString());
  QVERIFY(testsupport::TypeIntoCell(g, second, Col(*w, "SubCode"), QStringLiteral("2202"), OpenEditor::Typing));
  QVERIFY(testsupport::TypeIntoCell(g, first, Col(*w, "DebitMoney"), QStringLiteral("144"), OpenEditor::Typing));
  QVERIFY(testsupport::TypeIntoCell(g, second, Col(*w, "CreditMoney"), QStringLiteral("144"), OpenEditor::Typing));
  QCOMPARE(core::Decimal::LeadingNumber(Cell(*w, first, "DebitMoney")).toString(), QStringLiteral("144"));
  QCOMPARE(core::Decimal::LeadingNumber(Cell(*w, second, "CreditMoney")).toString(), QStringLiteral("144"));
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.data()));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QStringList stored;
  for (const char* sub : {"1405", "2202"})
    stored << ShellFixture::scalar(QStringLiteral("Select SubName From CW_CertDetail Where BillCode=? And SubCode=?"),
                                   {code, QString::fromLatin1(sub)})
                  .toString();
  QCOMPARE(stored, (QStringList{QStringLiteral("库存商品"), QStringLiteral("应付账款")}));
  // The stored voucher opened again: its names, and its attachments read without a fault.
  QVERIFY(ClickToolbarAction(*w, QStringLiteral("Add")));
  QVERIFY(ClickToolbarAction(*w, QStringLiteral("Pre")));
  QCOMPARE(w->CodeBox()->text(), code);
  QCOMPARE(Cell(*w, first, "SubName"), QStringLiteral("库存商品"));
  QFile log(platform::ProgramFolder() + QStringLiteral("/Log/ErrorOper.log"));
  const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  QVERIFY2(!logged.contains(QStringLiteral("CW_CertFJ")), qPrintable(logged));
  w->editor().SetChanged(false);
  w->close();
}

// 144 typed into 贷方金额 and 保存 clicked with the cell still open: the
// save checked the lines without it, said 借贷不平衡 and the cell took the
// amount only afterwards. The save takes what the open cell holds.
void TestVoucherRoad::saveTakesTheAmountStillBeingTyped() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QPointer<dlgOrder> w = OpenNewVoucher();
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  const QString code = w->CodeBox()->text();
  grid::FlexGrid& g = *w->LineGrid();
  QVERIFY(TypeTwoAccounts(*w));
  const int first = g.FixedRows(), second = first + 1;
  QVERIFY(testsupport::TypeIntoCell(g, first, Col(*w, "DebitMoney"), QStringLiteral("144"),
                                    testsupport::OpenEditor::Typing));
  // The credit typed, no Enter: the cell is still open when 保存 is clicked.
  QVERIFY(testsupport::ClickCell(g, second, Col(*w, "CreditMoney")));
  QTest::keyClicks(g.view(), QStringLiteral("1"));
  QWidget* editor = testsupport::CurrentEditor(g);
  QVERIFY(editor);
  QTest::keyClicks(editor->focusProxy() ? editor->focusProxy() : editor, QStringLiteral("44"));
  QVERIFY(g.IsEditing());
  QVERIFY(ClickToolbarAction(*w, QStringLiteral("Save")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QVERIFY(!prompter.messageTexts().contains(QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！")));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Sum(CreditMoney) From CW_CertDetail Where BillCode=?"), {code})
               .toDouble(),
           144.0);
  w->close();
}

TV_TEST_MAIN(TestVoucherRoad)
#include "tst_voucherroad.moc"
