// What the user does with the rows of the member list's property tabs, on
// the real program road (F3 on the main window opens the member list with
// its tabs; the member's code and the tab are clicked): contact rows added and changed through the record
// editor (a new row belongs to the current member) and deleted with their
// detail rows; no action without a current member; the remark saved for
// the current member only, its text as typed; the record form filled from
// the member and saved back into the record and the list row; rows copied
// to the other chosen members; a bill tab opening its bill kind for the
// member under the kind's own right; the picture tab's thumbnails; files on
// a server deleted once the Find menu chose the grid.

#include <QAction>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFocusEvent>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "bills/clsOrder.h"
#include "bills/mdlJxcMember.h"
#include "bills/mdlJxcNextOrder.h"
#include "params/ScopeFilters.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "core/mdlReg.h"
#include "doclist/ListConfig.h"
#include "doclist/PropTabs.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "records/RecordEditor.h"
#include "records/ui/PictureListView.h"
#include "records/ui/dlgTree.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "core/Globals.h"
#include "core/mdlSystemSysDb.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/PgCluster.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

namespace {

// A top-up of member M1 (id 1) as the member window saves it: the row
// and the totals the program keeps from the member's rows.
bool TopUpM1(int payID, const QString& paid, int points) {
  return shelltest::ShellFixture::exec(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue, JF, SKMode) "
                                                      "Values (?, 1, ?, ?, ?, '现金')"),
                                       {payID, QStringLiteral("CZ%1").arg(payID), paid, points}) &&
         bills::mdlJxc::UpdateMemberTotal(QStringLiteral("mem_pay"), 1, QStringLiteral("M1"));
}


using shelltest::ShellFixture;

bool SysRun(const QString& sql, const QVariantList& params = {}) {
  return core::gDbSys && core::gDbSys->Execute(sql, params);
}

// The members the cases work on; the tabs, their tables and layouts ship.
bool AddRecordRows() {
  // Each with what the member form requires (卡类型), since the form saves
  // through the record editor.
  const QList<QVariantList> members = {{1, "M1", "张三", "常客"}, {2, "M2", "李四", "不吸烟"}, {3, "M3", "王五", ""}};
  for (const QVariantList& m : members)
    if (!ShellFixture::exec(
            QStringLiteral("Insert Into Member (ID, Code, Name, Remark, MemCardType) Values (?, ?, ?, ?, '储值卡')"), m))
      return false;
  return true;
}

int RecRowOfCode(const grid::FlexGrid& g, const QString& key, const QString& value) {
  const int c = g.ColIndex(key);
  for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == value) return r;
  return -1;
}

QStringList RelNames(qint64 obj) {
  QStringList out;
  const core::RecordsetPtr rs =
      core::gDbAdo->OpenRecordset(QStringLiteral("Select Name From Mem_Rel Where ObjID=? Order By ID"), {obj});
  for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Text(QStringLiteral("Name"));
  return out;
}

doclist::ListConfig RecListOf() {
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, false);
  // The members without groups: the whole list at opening.
  c.loadAll = 1;
  return c;
}

using doclisttest::ClickPropTab;
using doclisttest::MemberList;
using doclisttest::OpenMemberTab;

}  // namespace

class TestPropRecordWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();
  void contactRowsThroughTheEditor_data() { testsupport::AddEngineRows(); }
  void contactRowsThroughTheEditor();
  void noCurrentMemberNoAction_data() { testsupport::AddEngineRows(); }
  void noCurrentMemberNoAction();
  void remarkSavedForTheCurrentMember_data() { testsupport::AddEngineRows(); }
  void remarkSavedForTheCurrentMember();
  void recordFormFilledAndSaved_data() { testsupport::AddEngineRows(); }
  void recordFormFilledAndSaved();
  void recordFormTakesTheDepartmentPicked_data() { testsupport::AddEngineRows(); }
  void recordFormTakesTheDepartmentPicked();
  void rowsCopiedToTheChosenMembers_data() { testsupport::AddEngineRows(); }
  void rowsCopiedToTheChosenMembers();
  void billTabOpensItsKindForTheMember_data() { testsupport::AddEngineRows(); }
  void billTabOpensItsKindForTheMember();
  void billSavedElsewhereShowsInTheMembersRowAndTab_data() { testsupport::AddEngineRows(); }
  void billSavedElsewhereShowsInTheMembersRowAndTab();
  void pictureTabShowsThumbnails_data() { testsupport::AddEngineRows(); }
  void pictureTabShowsThumbnails();
  void serverFilesGridHadNoColumns_data() { testsupport::AddEngineRows(); }
  void serverFilesGridHadNoColumns();
  void dialogGridChoiceAsksForTheListPage_data() { testsupport::AddEngineRows(); }
  void dialogGridChoiceAsksForTheListPage();
  void propAddHandedTheDetailOfAnEarlierMember_data() { testsupport::AddEngineRows(); }
  void propAddHandedTheDetailOfAnEarlierMember();
  void sideGridRightClickOffersItsColumns_data() { testsupport::AddEngineRows(); }
  void sideGridRightClickOffersItsColumns();
  void findOpenedTheAttachmentWindow_data() { testsupport::AddEngineRows(); }
  void findOpenedTheAttachmentWindow();
  void detailTabShowsTheMemberLineByLine_data() { testsupport::AddEngineRows(); }
  void detailTabShowsTheMemberLineByLine();
  void recordMenuListsTheSameValues_data();
  void recordMenuListsTheSameValues();

 private:
  // The member list of the main window's build (an MDI child), for the
  // browse modes that build keeps apart from the floating list's.
  MemberList openModuleOn(const QString& code, const QString& tab);

  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<testsupport::ScriptedPrompter> prompter_;
  std::unique_ptr<ShellFixture> f_;
  QTemporaryDir dir_;
};

void TestPropRecordWindow::initTestCase() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  prompter_ = std::make_unique<testsupport::ScriptedPrompter>();
}

// Each case on a fresh account set of its engine, logged in, with the members.
void TestPropRecordWindow::init() {
  prompter_->clear();
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  f_ = std::make_unique<ShellFixture>();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddRecordRows());
}

void TestPropRecordWindow::cleanup() {
  records::SetRecordEditorOpener({});
  const QStringList said = prompter_->messageTexts();
  prompter_->clear();
  f_.reset();
  // Each case reads what it expected to be told; nothing else may be said.
  QVERIFY2(said.isEmpty(), qPrintable(said.join('|')));
}

void TestPropRecordWindow::cleanupTestCase() {
  f_.reset();
  prompter_.reset();
  clock_.reset();
}

MemberList TestPropRecordWindow::openModuleOn(const QString& code, const QString& tab) {
  core::mdlReg::WriteAppSetting(doclist::CurTabKeyEx(3), 0);
  MemberList w(new doclist::frmDocument(app::CurrentSession(), RecListOf()));
  grid::FlexGrid* g = w->GetActiveGrid();
  g->setRow(RecRowOfCode(*g, QStringLiteral("Code"), code));
  w->SelectPropTab(doclisttest::PropTabOf(*w, tab));
  return w;
}

void TestPropRecordWindow::contactRowsThroughTheEditor() {
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_Rel (ID, ObjID, Name) Values (7, 2, '李四的')")));
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("联系记录"));
  QVERIFY(w);
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropGrid));
  struct Call {
    int type = 0, mode = 0;
    qint64 record = 0, owner = 0;
  };
  QList<Call> calls;
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int type, int mode, qint64 record) {
    calls << Call{type, mode, record, records::CurrentLaunch().groupID};
    // The editor writes the row under the record it was given.
    if (mode == 2)
      return ShellFixture::exec(QStringLiteral("Insert Into Mem_Rel (ID, ObjID, Name) Values (10, ?, '回访')"),
                                {records::CurrentLaunch().groupID}) &&
             ShellFixture::exec(QStringLiteral("Insert Into Mem_RelD (ID, PID, Note) Values (1, 10, '细节')"));
    return ShellFixture::exec(QStringLiteral("Update Mem_Rel Set Name='回访二' Where ID=?"), {record});
  });
  w->WinCmdMsg(1124, QString(), QString());
  QCOMPARE(calls.size(), 1);
  QCOMPARE(calls[0].type, 3990);
  QCOMPARE(calls[0].mode, 2);
  QCOMPARE(calls[0].owner, 1);
  grid::FlexGrid* prop = w->PropGrid();
  const int row = RecRowOfCode(*prop, QStringLiteral("Name"), QStringLiteral("回访"));
  QVERIFY2(row > 0, "the added row shows in the tab");

  // A double click edits the row it is on.
  prop->setRow(row);
  Q_EMIT prop->DblClick();
  QCOMPARE(calls.size(), 2);
  QCOMPARE(calls[1].mode, 3);
  QCOMPARE(calls[1].record, 10);
  QCOMPARE(RelNames(1), QStringList{"回访二"});

  // Delete: the row and its detail rows go; 李四's row stays.
  const int again = RecRowOfCode(*prop, QStringLiteral("Name"), QStringLiteral("回访二"));
  QVERIFY(again > 0);
  prop->setRow(again);
  prop->setIsSelected(again, true);
  prompter_->answerMessage(platform::Yes);
  w->WinCmdMsg(1126, QString(), QString());
  prompter_->clear();
  QVERIFY(RelNames(1).isEmpty());
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Mem_RelD")).toInt(), 0);
  QCOMPARE(RelNames(2), QStringList{"李四的"});
  QCOMPARE(RecRowOfCode(*prop, QStringLiteral("Name"), QStringLiteral("回访二")), -1);
}

void TestPropRecordWindow::noCurrentMemberNoAction() {
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("联系记录"));
  QVERIFY(w);
  int opened = 0;
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int, int, qint64) {
    ++opened;
    return false;
  });
  w->GetActiveGrid()->setRow(0);
  w->WinCmdMsg(1124, QString(), QString());
  QCOMPARE(opened, 0);
  QCOMPARE(prompter_->messageTexts(), QStringList{"没有选择主表内容！"});
  prompter_->clear();
}

void TestPropRecordWindow::remarkSavedForTheCurrentMember() {
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("备注"));
  QVERIFY(w);
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropRemark));
  QCOMPARE(w->RemarkText(), QStringLiteral("常客"));
  w->findChild<QTextEdit*>(QStringLiteral("rtfProp"))->setPlainText(QStringLiteral("O'Brien 的朋友'; --"));
  w->WinCmdMsg(1125, QString(), QString());
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Remark From Member Where ID=1")).toString(),
           QStringLiteral("O'Brien 的朋友'; --"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Remark From Member Where ID=2")).toString(), QStringLiteral("不吸烟"));
  // A changed remark is also stored when the box loses the focus; an
  // unchanged one writes nothing.
  auto* rtf = w->findChild<QTextEdit*>(QStringLiteral("rtfProp"));
  rtf->setPlainText(QStringLiteral("改了"));
  rtf->document()->setModified(true);
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(rtf, &out);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Remark From Member Where ID=1")).toString(), QStringLiteral("改了"));
  QVERIFY(ShellFixture::exec(QStringLiteral("Update Member Set Remark='别处改的' Where ID=1")));
  QCoreApplication::sendEvent(rtf, &out);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Remark From Member Where ID=1")).toString(),
           QStringLiteral("别处改的"));
}

void TestPropRecordWindow::recordFormFilledAndSaved() {
  auto w = OpenMemberTab(QStringLiteral("M2"), QStringLiteral("会员资料"));
  QVERIFY(w);
  QCOMPARE(w->PropPageIndex(), 0);
  fields::ControlItems* form = w->RecordForm();
  QVERIFY2(form, "the form is built when its tab shows");
  fields::ControlItem* name = form->GetItem(QStringLiteral("Name"));
  QVERIFY(name);
  QCOMPARE(name->Text(), QStringLiteral("李四"));
  name->SetText(QStringLiteral("李四光"));
  w->WinCmdMsg(1125, QString(), QString());
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Name From Member Where ID=2")).toString(), QStringLiteral("李四光"));
  grid::FlexGrid* g = w->GetActiveGrid();
  QCOMPARE(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("Name"))), QStringLiteral("李四光"));
  // The next member fills the same form.
  g->setRow(RecRowOfCode(*g, QStringLiteral("Code"), QStringLiteral("M3")));
  QCOMPARE(w->RecordForm(), form);
  QCOMPARE(form->GetItem(QStringLiteral("Name"))->Text(), QStringLiteral("王五"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Name From Member Where ID=3")).toString(), QStringLiteral("王五"));
  w->resize(900, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(w->grab().save(dir + QStringLiteral("/doclist_recordform.png")));
}

// A form field whose button picks a department from the user groups: the
// group tree's choice comes back through the list window's picker callback
// into that field of the form, and the list row follows once it is saved.
void TestPropRecordWindow::recordFormTakesTheDepartmentPicked() {
  QVERIFY(ShellFixture::exec(QStringLiteral("Alter Table Member Add Department varchar(100)")));
  QVERIFY(ShellFixture::exec(
      QStringLiteral("Insert Into Sys_UGroup (ID, ParentID, Code, Name, OrderNo) Values (61, 0, 'D1', '前厅部', 1), "
                     "(62, 0, 'D2', '客房部', 2)")));
  QVERIFY(SysRun(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, Rows, Cols, RowHeight, "
                                "ColWidth, lblWidth, SpaceColWidth, SpaceRowHeight, StrNavIndex) "
                                "Values (3995, 0, 27, 3995, 'Member', '会员部门', 1, 4, 300, 2400, 1100, 200, 90, '7,9')")));
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull) "
      "Values (?, 3995, 3995, 1, ?, 1, 1, ?, ?, ?, 0, 0, ?, 0, 0, 0, 0, 0)");
  QVERIFY(SysRun(field, {399501, 2, QStringLiteral("姓名"), QStringLiteral("Name"), QStringLiteral("Name"), 0}));
  QVERIFY(SysRun(field, {399502, 4, QStringLiteral("部门"), QStringLiteral("Department"), QStringLiteral("Department"), 1}));
  QVERIFY(SysRun(QStringLiteral(
      "Insert Into TabPropInfo (ID, SoftID, ObjID, OrderNo, TabData, GridType, GridChild, HasToolBar, TabVisible, "
      "TabCaption, TableName, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) "
      "Values (395, 4018, 0, 19, 0, 3995, 0, 1, 1, '部门表单', '', '', '', 0, 0, 0)")));
  const int dept = params::gUseSysUGruopDept;
  params::gUseSysUGruopDept = 1;
  auto w = OpenMemberTab(QStringLiteral("M3"), QStringLiteral("部门表单"));
  QVERIFY(w);
  w->resize(900, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  fields::ControlItems* form = w->RecordForm();
  QVERIFY2(form, "the form is built when its tab shows");
  // The form's record type names the navigation lists the window offers.
  QVERIFY(core::gSysVer > 1);
  QCOMPARE(w->Config().navIndex, QStringLiteral("7,9"));
  QPushButton* button = nullptr;
  for (const auto& item : *form)
    if (item->FieldName == QLatin1String("Department") && item->cmdButton) button = item->cmdButton;
  QVERIFY(button && button->isVisible());
  int shown = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* tree = qobject_cast<records::ui::dlgTree*>(&d);
      QVERIFY(tree);
      ++shown;
      d.show();
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      dictionaries::ui::IndexTreeView* view = tree->tree();
      QStringList names;
      for (dictionaries::Node* n : view->tree().AllNodes()) {
        names << dictionaries::IndexTree::Text(n);
        if (dictionaries::IndexTree::Text(n) != QStringLiteral("客房部")) continue;
        view->scrollTo(view->IndexOf(n));
        const QRect cell = view->visualRect(view->IndexOf(n));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
      }
      QVERIFY2(dictionaries::IndexTree::Text(view->tree().SelectedItem()) == QStringLiteral("客房部"),
               qPrintable(names.join('|')));
      tree->findChild<QAction*>(QStringLiteral("Sel"))->trigger();
    });
    QTest::mouseClick(button, Qt::LeftButton);
  }
  params::gUseSysUGruopDept = dept;
  QVERIFY2(shown == 1, qPrintable(prompter_->messageTexts().join('|')));
  QCOMPARE(form->GetItem(QStringLiteral("Department"))->Text(), QStringLiteral("客房部"));
  w->WinCmdMsg(1125, QString(), QString());
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Department From Member Where ID=3")).toString(),
           QStringLiteral("客房部"));
  // The other members keep theirs.
  QVERIFY(ShellFixture::scalar(QStringLiteral("Select Department From Member Where ID=1")).toString().isEmpty());
  QVERIFY(SysRun(QStringLiteral("Delete From TabPropInfo Where ID=395")));
}

void TestPropRecordWindow::rowsCopiedToTheChosenMembers() {
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Mem_Rel")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_Rel (ID, ObjID, Name) Values (20, 1, '甲事'), (21, 1, '乙事')")));
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("联系记录"));
  QVERIFY(w);
  grid::FlexGrid* prop = w->PropGrid();
  const int first = RecRowOfCode(*prop, QStringLiteral("ID"), QStringLiteral("20"));
  QVERIFY(first > 0);
  prop->setIsSelected(first, true);
  grid::FlexGrid* g = w->GetActiveGrid();
  for (const QString& code : {QStringLiteral("M1"), QStringLiteral("M3")})
    g->setIsSelected(RecRowOfCode(*g, QStringLiteral("Code"), code), true);
  prompter_->answerMessage(platform::Ok);
  {
    // The status bar says what runs while the rows are copied.
    doclisttest::ProgressLog progress;
    w->WinCmdMsg(14, QString(), QString());
    QCOMPARE(progress.captions, QStringList{"开始拷贝属性内容"});
    // After each chosen member, the current one (skipped) included.
    QCOMPARE(progress.values, (QList<int>{0, 50}));
    QVERIFY(!progress.on);
  }
  QCOMPARE(prompter_->messageTexts(), QStringList{"拷贝成功!"});
  prompter_->clear();
  // Only the chosen row, only to the other chosen member, under a new number.
  QCOMPARE(RelNames(3), QStringList{"甲事"});
  QCOMPARE(RelNames(1), (QStringList{"甲事", "乙事"}));
  QVERIFY(RelNames(2).isEmpty());
  QVERIFY(ShellFixture::scalar(QStringLiteral("Select ID From Mem_Rel Where ObjID=3")).toInt() > 21);
}

void TestPropRecordWindow::billTabOpensItsKindForTheMember() {
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Mem_Pay Where ObjID=1")));
  QVERIFY(TopUpM1(11, QStringLiteral("120.5"), 30));
  QVERIFY(ShellFixture::exec(QStringLiteral("Update Member Set MemGrade='金卡' Where ID=1")));
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("会员单据"));
  QVERIFY(w);
  QList<bills::clsOrder> opened;
  QList<int> rights;
  bills::SetBillWindowOpener([&](const bills::clsOrder& order, int, bool modal, int msgID, bills::SeeMode) {
    QVERIFY(modal);
    opened << order;
    rights << msgID;
  });
  w->WinCmdMsg(1124, QString(), QString());
  bills::SetBillWindowOpener({});
  QCOMPARE(opened.size(), 1);
  const bills::clsOrder& o = opened.first();
  QCOMPARE(o.OrderType(), 46);
  QCOMPARE(o.OperType, 2);
  QCOMPARE(o.ObjID, 1);
  QCOMPARE(o.CustomerCode, QStringLiteral("M1"));
  QCOMPARE(o.Customer, QStringLiteral("张三"));
  QVERIFY(o.Vender.isEmpty());
  QCOMPARE(o.MemGrade, QStringLiteral("金卡"));
  QVERIFY2(o.OrderCaption.startsWith(QStringLiteral("客户：张三 等级:金卡 可用金额:120.5")), qPrintable(o.OrderCaption));
  // Never the type number taken as a right: a member bill has no bill-type
  // right of its own, so it opens under the member list's right, which a
  // user can be denied.
  QCOMPARE(params::mdlSystem::GetOrderTypeMsgID(46), 0);
  QCOMPARE(rights.first(), w->GetMsgID());
}

// A bill saved in another window (the desk, a bill window) for the member
// shown: its bill tab lists the bill and the member's row its new balance,
// without the user reloading anything.
void TestPropRecordWindow::billSavedElsewhereShowsInTheMembersRowAndTab() {
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Hotel_SFB")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Mem_Pay Where ObjID=1")));
  QVERIFY(TopUpM1(12, QStringLiteral("100"), 0));
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("会员单据"));
  QVERIFY(w);
  grid::FlexGrid* g = w->GetActiveGrid();
  const int row = RecRowOfCode(*g, QStringLiteral("Code"), QStringLiteral("M1"));
  QVERIFY(row > 0);
  const int balance = g->ColIndex(QStringLiteral("TotalJE"));
  QVERIFY(balance > 0);
  QCOMPARE(g->TextMatrix(row, balance).toDouble(), 100.0);
  grid::FlexGrid* prop = w->PropGrid();
  QCOMPARE(prop->Rows() - prop->FixedRows(), 0);
  // The top-up as the bill's save leaves it.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Hotel_SFB (ID, Code, CustomerCode, OrderType) "
                                            "Values (501, 'CZ0501', 'M1', 46)")));
  QVERIFY(TopUpM1(13, QStringLiteral("300"), 0));
  app::CurrentSession()->changes().Publish(core::ChangeKind::Bill, QStringLiteral("CZ0501"));
  QCOMPARE(g->TextMatrix(row, balance).toDouble(), 400.0);
  QCOMPARE(prop->Rows() - prop->FixedRows(), 1);
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Hotel_SFB")));
}

void TestPropRecordWindow::pictureTabShowsThumbnails() {
  const int saveMode = params::gImgSaveMode;
  params::gImgSaveMode = 0;
  records::ui::PictureListView::ClearThumbnails();
  const QStringList colours{QStringLiteral("#c0392b"), QStringLiteral("#2980b9")};
  for (int i = 0; i < colours.size(); ++i) {
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(QColor(colours[i]));
    QPainter(&img).drawEllipse(20, 10, 120, 100);
    const QString path = dir_.filePath(QStringLiteral("pic%1.png").arg(i));
    QVERIFY(img.save(path));
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_Pic (ID, ObjID, GroupID, FileName, FilePath, FileExt) "
                                              "Values (?, 1, 0, ?, ?, 'png')"),
                               {i + 1, QStringLiteral("照片%1").arg(i + 1), path}));
  }
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_Pic (ID, ObjID, GroupID, FileName, FilePath, FileExt) "
                                            "Values (3, 2, 0, '李四照片', 'x.png', 'png')")));
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("图片"));
  QVERIFY(w);
  params::gImgSaveMode = saveMode;
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropPictures));
  QListWidget* list = w->PictureList();
  QCOMPARE(list->count(), 2);
  QCOMPARE(list->item(0)->text(), QStringLiteral("照片1"));
  QVERIFY(!list->item(0)->icon().isNull());
  w->resize(900, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(w->grab().save(dir + QStringLiteral("/doclist_thumbnails.png")));
}

// Files kept on a server are shown in the attachment grid, which had no
// columns, so nothing could be deleted. The delete works on the grid page
// only: in the web browse mode it is refused; 表格式浏览 from the Find menu
// stores browse mode 2 and the selected files are deleted there. Browse
// mode 2 from that menu is the MDI list's (the floating F3 list keeps 3,
// dialogGridChoiceAsksForTheListPage), so this case builds the MDI list.
void TestPropRecordWindow::serverFilesGridHadNoColumns() {
  const int saveMode = params::gImgSaveMode;
  const QString browMode = params::gImgBrowMode;
  params::gImgSaveMode = 1;
  params::gImgBrowMode = QStringLiteral("1");
  const QList<QVariantList> files{{1, 1, "合同.pdf"}, {2, 1, "发票.jpg"}, {3, 2, "李四的.doc"}};
  for (const QVariantList& f : files)
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_File (ID, ObjID, OrderNo, FileName) Values (?, ?, 0, ?)"),
                               {f[0], f[1], f[2]}));
  auto w = openModuleOn(QStringLiteral("M1"), QStringLiteral("附件"));
  QVERIFY(w);
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropPictures));
  grid::FlexGrid* g = w->PictureGrid();
  QCOMPARE(g->Rows() - g->FixedRows(), 2);
  const auto selectAll = [g] {
    g->setRow(g->FixedRows());
    for (int r = g->FixedRows(); r < g->Rows(); ++r) g->setIsSelected(r, true);
  };
  selectAll();
  w->WinCmdMsg(1126, QString(), QString());
  QCOMPARE(prompter_->messageTexts(), QStringList{QStringLiteral("请切换预览模式为列表模式执行此操作！")});
  prompter_->clear();
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Mem_File")).toInt(), 3);

  auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuFind"));
  QVERIFY(menu);
  QAction* grid = menu->findChild<QAction*>(QStringLiteral("FindGrid"));
  QVERIFY(grid);
  QCOMPARE(grid->text(), QStringLiteral("表格式浏览"));
  grid->trigger();
  QCOMPARE(params::gImgBrowMode, QStringLiteral("2"));
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ImgBrowMode"), 0).toInt(), 2);
  g = w->PictureGrid();
  QCOMPARE(g->Rows() - g->FixedRows(), 2);
  QVERIFY(g->ColIndex(QStringLiteral("ID")) >= 0);
  QVERIFY(g->ColIndex(QStringLiteral("NoteF")) >= 0);  // the grid's own columns
  selectAll();
  QCOMPARE(g->SelectedRows(), 2);
  prompter_->answerMessage(platform::Yes);
  w->WinCmdMsg(1126, QString(), QString());
  QCOMPARE(prompter_->asked().size(), 1);  // the delete question only
  prompter_->clear();
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Mem_File Where ObjID=1")).toInt(), 0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Mem_File Where ObjID=2")).toInt(), 1);
  QCOMPARE(g->Rows() - g->FixedRows(), 0);
  params::gImgSaveMode = saveMode;
  params::gImgBrowMode = browMode;
  core::mdlReg::WriteAppSetting(QStringLiteral("ImgBrowMode"), browMode);
}

// The dialog build keeps 表格式浏览 as browse mode 3: the files show in the
// grid, but deleting there asks for 列表模式 first.
void TestPropRecordWindow::dialogGridChoiceAsksForTheListPage() {
  const int saveMode = params::gImgSaveMode;
  const QString browMode = params::gImgBrowMode;
  params::gImgSaveMode = 1;
  params::gImgBrowMode = QStringLiteral("1");
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_File (ID, ObjID, OrderNo, FileName) Values "
                                            "(31, 1, 0, '合同.pdf'), (32, 1, 0, '发票.jpg')")));
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("附件"));
  QVERIFY(w);
  auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuFind"));
  QVERIFY(menu);
  QAction* grid = menu->findChild<QAction*>(QStringLiteral("FindGrid"));
  QVERIFY(grid);
  grid->trigger();
  QCOMPARE(params::gImgBrowMode, QStringLiteral("3"));
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ImgBrowMode"), 0).toInt(), 3);
  QCOMPARE(w->PicturePageBar()->currentIndex(), 2);
  grid::FlexGrid* g = w->PictureGrid();
  QCOMPARE(g->Rows() - g->FixedRows(), 2);
  g->setRow(g->FixedRows());
  w->WinCmdMsg(1126, QString(), QString());
  QCOMPARE(prompter_->messageTexts(), QStringList{QStringLiteral("请切换预览模式为列表模式执行此操作！")});
  prompter_->clear();
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Mem_File Where ObjID=1")).toInt(), 2);
  params::gImgSaveMode = saveMode;
  params::gImgBrowMode = browMode;
  core::mdlReg::WriteAppSetting(QStringLiteral("ImgBrowMode"), browMode);
}

// The record editor of a contact row got the text of the detail boxes,
// which a grid tab leaves at the member shown last on the detail tab: a
// row added for 李四 carried 张三's details. 张三 is seen on 基本资料 first.
void TestPropRecordWindow::propAddHandedTheDetailOfAnEarlierMember() {
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("基本资料"));
  QVERIFY(w);
  QVERIFY(ClickPropTab(*w, QStringLiteral("联系记录")));
  QVERIFY(w->DetailText().contains(QStringLiteral("张三")));
  w->resize(900, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  grid::FlexGrid* g = w->GetActiveGrid();
  g->setRow(RecRowOfCode(*g, QStringLiteral("Code"), QStringLiteral("M2")));
  QString detail;
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int, int, qint64) {
    detail = records::CurrentLaunch().detailText;
    return false;
  });
  QVERIFY(doclisttest::PressToolButton(w->findChild<QToolBar*>(QStringLiteral("tbrPropEx")), QStringLiteral("Add")));
  QVERIFY2(detail.contains(QStringLiteral("李四")) && !detail.contains(QStringLiteral("张三")), qPrintable(detail));
}

// The side grid of a tab with child rows offers its column settings on a
// right click (显示隐藏列), over the side grid's own layout.
void TestPropRecordWindow::sideGridRightClickOffersItsColumns() {
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("联系记录"));
  QVERIFY(w);
  w->resize(900, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  auto* side = w->findChild<grid::FlexGrid*>(QStringLiteral("grdPropEx"));
  QVERIFY(side && side->isVisible());
  auto* view = side->findChild<QTableView*>();
  QVERIFY(view);
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->viewport()->rect().center());
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  QStringList captions;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) captions << a->text();
  QCOMPARE(captions, QStringList{"显示隐藏列"});
  int settings = 0, type = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* set = qobject_cast<grid::dlgGridSet*>(&d);
      QVERIFY(set);
      ++settings;
      type = set->CurrentGridType();
      d.reject();
    });
    QAction* columns = menu->actions().first();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(columns).center());
    QCoreApplication::processEvents();
  }
  QVERIFY(!QApplication::activePopupWidget());
  QCOMPARE(settings, 1);
  QCOMPARE(type, 3991);
  w.reset();
}

// 查看 on a file tab opened the attachment window over the record's files;
// it opens the chosen file: from the grid page in the grid browse mode,
// else the chosen thumbnail (none while the files are on a server).
void TestPropRecordWindow::findOpenedTheAttachmentWindow() {
  const int saveMode = params::gImgSaveMode;
  const QString browMode = params::gImgBrowMode, server = params::gServerHTTP;
  params::gImgSaveMode = 1;
  params::gImgBrowMode = QStringLiteral("2");
  params::gServerHTTP = QStringLiteral("http://files.example");
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Mem_File")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_File (ID, ObjID, OrderNo, FileName, FilePath, FileExt) "
                                            "Values (31, 1, 0, '合同', 'docs', 'pdf'), (32, 1, 1, '发票', 'docs', 'jpg')")));
  testsupport::FakeShell shell;
  int windows = 0;
  core::Modal::ScopedHandler answer([&](QDialog& d) {
    ++windows;
    d.reject();
  });
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("附件"));
  QVERIFY(w);
  w->resize(900, 640);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  grid::FlexGrid* files = w->PictureGrid();
  QCOMPARE(files->Rows() - files->FixedRows(), 2);
  files->setRow(RecRowOfCode(*files, QStringLiteral("FileName"), QStringLiteral("发票")));
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
  QVERIFY(doclisttest::PressToolButton(bar, QStringLiteral("Find")));
  QCOMPARE(shell.opened, QList<QUrl>{QUrl(QStringLiteral("http://files.example/docs/%E5%8F%91%E7%A5%A8.jpg"))});
  // The web page browse mode: no file is chosen in it.
  params::gImgBrowMode = QStringLiteral("1");
  QVERIFY(doclisttest::PressToolButton(bar, QStringLiteral("Find")));
  QCOMPARE(shell.opened.size(), 1);
  QCOMPARE(windows, 0);
  w.reset();
  params::gImgSaveMode = saveMode;
  params::gImgBrowMode = browMode;
  params::gServerHTTP = server;
}

// 基本资料 shows the member as text, one line per column of the list's
// layout with its caption; the layout's last column (状态) is not shown.
void TestPropRecordWindow::detailTabShowsTheMemberLineByLine() {
  QVERIFY(ShellFixture::exec(QStringLiteral("Update Member Set Phone = '13800000001', MemGrade = '金卡会员' Where ID = 1")));
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("基本资料"));
  QVERIFY(w);
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropDetail));
  auto* first = w->findChild<QPlainTextEdit*>(QStringLiteral("txtDetail"));
  auto* second = w->findChild<QPlainTextEdit*>(QStringLiteral("txtDetailEx"));
  QVERIFY(first && first->isVisible() && second);
  const QStringList lines = first->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QStringList captions;
  for (const QString& line : lines) captions << line.section(QStringLiteral(": "), 0, 0);
  QCOMPARE(captions, (QStringList{"ID", "会员卡号", "姓名", "电话", "会员等级", "储值余额", "积分"}));
  QCOMPARE(lines.mid(1, 4), (QStringList{"会员卡号: M1", "姓名: 张三", "电话: 13800000001", "会员等级: 金卡会员"}));
  QCOMPARE(second->toPlainText(), QString());
  // Another member chosen: its own lines.
  grid::FlexGrid* g = w->GetActiveGrid();
  QVERIFY(testsupport::ClickCell(*g, RecRowOfCode(*g, QStringLiteral("Code"), QStringLiteral("M2")),
                                 g->ColIndex(QStringLiteral("Code"))));
  QVERIFY(first->toPlainText().contains(QStringLiteral("姓名: 李四")));
  QVERIFY(!first->toPlainText().contains(QStringLiteral("张三")));
}

void TestPropRecordWindow::recordMenuListsTheSameValues_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QStringList>("listed");
  for (int engine : {0, 1}) {
    const char* name = engine == 0 ? "sqlite" : "pg";
    QTest::addRow("%s: 查找名称相同", name) << engine << QStringLiteral("查找名称相同") << QStringList{"M1", "M4"};
    QTest::addRow("%s: 查找编码相同", name) << engine << QStringLiteral("查找编码相同") << QStringList{};
  }
}

// The record grid's pop-up 查找名称相同 / 查找编码相同 lists only the members
// whose name / card number occurs more than once.
void TestPropRecordWindow::recordMenuListsTheSameValues() {
  QFETCH(QString, entry);
  QFETCH(QStringList, listed);
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (4, 'M4', '张三')")));
  auto w = OpenMemberTab(QStringLiteral("M2"), QStringLiteral("基本资料"));
  QVERIFY(w);
  grid::FlexGrid* g = w->GetActiveGrid();
  QCOMPARE(g->Rows() - g->FixedRows(), 4);
  const int col = g->ColIndex(QStringLiteral("Code"));
  const QRect cell = g->view()->visualRect(g->model()->IndexOf(RecRowOfCode(*g, QStringLiteral("Code"), QStringLiteral("M2")), col));
  QVERIFY(testsupport::RightClickChoose(g->view()->viewport(), cell.center(), entry));
  // The list runs a pop-up's command once the menu has finished with the click.
  QCoreApplication::processEvents();
  QStringList codes;
  for (int r = g->FixedRows(); r < g->Rows(); ++r) codes << g->TextMatrix(r, col);
  codes.sort();
  QCOMPARE(codes, listed);
}

TV_TEST_MAIN(TestPropRecordWindow)
#include "tst_proprecordwindow.moc"
