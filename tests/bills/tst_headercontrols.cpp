// The bill header and the header controls of the bill window, through the
// in-memory control set, on both engines (value lists and partner lookups
// come from the account set).

#include <QtTest>

#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcLookup.h"
#include "params/ValueLists.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using billstest::Header;
using core::Decimal;

namespace {

// Returns a reference to the control inside the set. The tests hold such references while adding
// more controls, so the set must not move the ones it already has.
MemoryControl& combo(MemoryHeaderControls& set, const QString& field, const QList<MemoryCombo::Entry>& entries = {}) {
  MemoryControl& c = set.Add(field, kComboBox);
  c.combo.entries = entries;
  return c;
}

}  // namespace

class TestHeaderControls : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void listsLoadOnceAndSelect_data() { testsupport::AddEngineRows(); }
  void listsLoadOnceAndSelect();
  void checksStopTheSave_data();
  // Has rows of its own instead of the engine rows, and the test opens no account set: these
  // checks must work from the order and the controls alone.
  void checksStopTheSave();
  void editingKeepsTheMaker_data() { testsupport::AddEngineRows(); }
  void editingKeepsTheMaker();
  void partnersAndPeopleByName_data() { testsupport::AddEngineRows(); }
  void partnersAndPeopleByName();
  void numbersAndRules_data() { testsupport::AddEngineRows(); }
  void numbersAndRules();
  void gradesAndDiscountTypes_data() { testsupport::AddEngineRows(); }
  void gradesAndDiscountTypes();
};

void TestHeaderControls::listsLoadOnceAndSelect() {
  BILLS_OPEN(b);
  // Two change types with direction 1 and one with -1, so that a list filtered for direction 1
  // holds two entries and an unfiltered one three.
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 72}, {"ID", 701}, {"Name", "盘盈"}, {"InOutType", 1}, {"OrderNo", 1}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 72}, {"ID", 702}, {"Name", "报损"}, {"InOutType", -1}, {"OrderNo", 2}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 72}, {"ID", 703}, {"Name", "赠送入库"}, {"InOutType", 1}, {"OrderNo", 3}}));
  MemoryHeaderControls set;
  MemoryControl& sk = combo(set, "SKType");
  MemoryControl& ct = combo(set, "changetype");
  MemoryControl& zz = combo(set, "ZZCXtype");
  // Two controls carry the same field name in different case. The button must not catch the text
  // meant for the text box.
  set.Add("Remark", kButton);
  MemoryControl& remark = set.Add("remark", kTextBox);
  clsOrder o = Header(55, "BD1");
  o.InOutType = 1;
  o.SKType = 2;
  o.ChangeType = "赠送入库";
  o.ZZCXType = 1;
  o.Remark = "说明";
  QVERIFY(o.LoadControls(set));
  QCOMPARE(sk.combo.ListCount(), 4);
  // The value 2 selects the entry at position 2, the third of four.
  QCOMPARE(sk.combo.ListIndex(), 2);
  QCOMPARE(sk.combo.Text(), QStringLiteral("预收冲应收"));
  QVERIFY(sk.IsLoadList());
  // The change types of the bill's direction only.
  QCOMPARE(ct.combo.ListCount(), 2);
  QCOMPARE(ct.combo.ItemText(ct.combo.ListIndex()), QStringLiteral("赠送入库"));
  QCOMPARE(zz.combo.ListIndex(), 1);
  QCOMPARE(remark.text, QStringLiteral("说明"));

  // A loaded list is not reloaded; a value it lacks keeps the selection.
  sk.combo.entries.removeLast();
  o.SKType = 7;
  QVERIFY(o.LoadControls(set));
  QCOMPARE(sk.combo.ListCount(), 3);
  QCOMPARE(sk.combo.ListIndex(), 2);
  QVERIFY(o.SaveControls(&set));
  // The list has no entry for 7, so position 2 stayed selected, and saving takes the selection.
  // The 7 in the order is overwritten with 2.
  QCOMPARE(o.SKType, 2);
  QCOMPARE(o.ZZCXType, 1);
  QCOMPARE(o.ChangeType, QStringLiteral("赠送入库"));
}

void TestHeaderControls::checksStopTheSave_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("value");  // text of the control; "-" for a combo without a selection
  QTest::addColumn<int>("tkType");
  QTest::addColumn<QString>("message");  // "" when the save passes
  QTest::newRow("no receipt type") << 81 << "sktype" << "-" << 0 << "请选择收款类型";
  QTest::newRow("no payment type") << 71 << "FKType" << "-" << 0 << "请选择付款类型";
  QTest::newRow("no settlement type") << 41 << "jstype" << "-" << 0 << "请选择结算类型";
  QTest::newRow("no change type") << 55 << "changetype" << "-" << 0 << "请选择变动类型";
  QTest::newRow("no receiving account") << 81 << "inaccount" << "" << 1 << "请选择收款帐户！";
  // The same empty account as in the row above. It is refused with TKType 1 and passes with 0.
  QTest::newRow("account not needed") << 81 << "inaccount" << "" << 0 << "";
  QTest::newRow("no paying account") << 71 << "outaccount" << "" << 1 << "请选择付款帐户！";
  QTest::newRow("no customer") << 41 << "customer" << "" << 0 << "请选择客户！";
  QTest::newRow("no warehouse") << 41 << "outck" << "" << 0 << "请选择仓库！";
  // The warehouse typed here equals the OutCK the test puts on the order, so goods would move from
  // a warehouse to itself.
  QTest::newRow("transfer within one") << 57 << "inck" << "主仓库" << 0 << "调入仓库同调出仓库相同，请重新选择！";
  // The remark is only there to give the set a control. The message comes although no account
  // control is present.
  QTest::newRow("account to itself") << 62 << "remark" << "x" << 0 << "转入帐户跟转出帐户不能相同，请重新选择！";
}

void TestHeaderControls::checksStopTheSave() {
  QFETCH(int, orderType);
  QFETCH(QString, field);
  QFETCH(QString, value);
  QFETCH(int, tkType);
  QFETCH(QString, message);
  testsupport::ScriptedPrompter prompter;
  MemoryHeaderControls set;
  const bool isCombo = value == QLatin1String("-");
  // The combo has one entry but none selected, which is the state the type checks must refuse.
  MemoryControl& c = isCombo ? combo(set, field, {{"甲", 0}}) : set.Add(field, kTextBox);
  if (!isCombo) c.text = value;
  // Marked as loaded, so the entry given above stays the whole list.
  c.SetIsLoadList(true);
  // Added last, so it is read only when the checks before it let the save go on. The order's
  // Remark shows how far the save came.
  MemoryControl& after = set.Add("remark", kTextBox);
  after.text = "后面的";
  clsOrder o = Header(orderType, "B1");
  o.TKType = tkType;
  o.OutCK = "主仓库";
  const bool ok = o.SaveControls(&set);
  QCOMPARE(ok, message.isEmpty());
  if (message.isEmpty()) {
    QVERIFY(prompter.messageTexts().isEmpty());
    return;
  }
  // Comparing the whole list makes sure the save stops at the first failed check and does not pile
  // up messages.
  QCOMPARE(prompter.messageTexts(), QStringList{message});
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  if (orderType == 57 || orderType == 62) return;  // the order-type rules move no focus
  // For combo fields the focus goes to the combo inside the control, except for jstype, where it
  // is set on the control itself, as for text boxes.
  QVERIFY(isCombo && field != QLatin1String("jstype") ? c.combo.focused : c.focused);
  QCOMPARE(o.Remark, QString());  // later controls are not read
}

void TestHeaderControls::editingKeepsTheMaker() {
  // Saving the header controls made whoever edited a bill its maker.
  BILLS_OPEN(b);
  MemoryHeaderControls set;
  MemoryControl& man = set.Add("BillMan", kTextBox);
  MemoryControl& date = set.Add("billdate", kDatePicker);
  clsOrder o = Header(41, "XS1");
  o.BillMan = "李四";
  QVERIFY(o.LoadControls(set));
  QCOMPARE(man.text, QStringLiteral("李四"));
  QCOMPARE(date.date, o.BillDate);
  // Both controls now differ from the order. Saving must ignore them, because maker and date are
  // shown in the header but not taken from it.
  man.text = "王五";
  date.date = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
  QVERIFY(o.SaveControls(&set));
  QCOMPARE(o.BillMan, QStringLiteral("李四"));
  QCOMPARE(o.BillDate, QDateTime(QDate(2026, 1, 15), QTime(9, 30)));  // never read back
  clsOrder fresh = Header(41, "XS2");
  // Without a maker the save fills one in. The control still holds the changed text, so the name
  // expected below can't have come from there.
  fresh.BillMan.clear();
  QVERIFY(fresh.SaveControls(&set));
  QCOMPARE(fresh.BillMan, QStringLiteral("张三"));
}

void TestHeaderControls::partnersAndPeopleByName() {
  BILLS_OPEN(b);
  QVERIFY(b.addVender("V01", "东方饮料"));
  QVERIFY(b.addCustomer("C01", "湖畔会所"));
  // The IDs 5 and 6 match the data of the combo entries below, which is how a selected entry can
  // lead to its employee code.
  QVERIFY(b.insert("RS_Employee", {{"ID", 5}, {"Code", "E05"}, {"Name", "小王"}}));
  QVERIFY(b.insert("RS_Employee", {{"ID", 6}, {"Code", "E06"}, {"Name", "小李"}}));

  MemoryHeaderControls set;
  MemoryControl& vender = set.Add("vender", kTextBox);
  MemoryControl& emp = combo(set, "EmpMan", {{"小王", 5}, {"小李", 6}});
  vender.text = "东方饮料";
  emp.combo.SetListIndex(1);
  clsOrder o = Header(31, "RK1");
  QVERIFY(o.SaveControls(&set));
  QCOMPARE(o.CustomerCode, QStringLiteral("V01"));
  QCOMPARE(o.EmpMan, QStringLiteral("小李"));
  QCOMPARE(o.EmpCode, QStringLiteral("E06"));
  // A vendor that is not on file clears the code; a typed name finds its employee.
  vender.text = "不存在的'厂家";
  // Set directly, to give the state of a name typed by hand: text without a selected entry. The
  // code is then found by name, E05.
  emp.combo.listIndex = -1;
  emp.combo.text = "小王";
  QVERIFY(o.SaveControls(&set));
  QCOMPARE(o.CustomerCode, QString());
  QCOMPARE(o.EmpCode, QStringLiteral("E05"));

  MemoryHeaderControls cs;
  cs.Add("customer", kTextBox).text = "湖畔会所";
  clsOrder c = Header(41, "XS1");
  QVERIFY(c.SaveControls(&cs));
  QCOMPARE(c.CustomerCode, QStringLiteral("C01"));
  clsOrder picked = Header(41, "XS2");
  // The name in the control belongs to C01. A code already on the order wins over the lookup by
  // name, so M88 stays.
  picked.CustomerCode = "M88";  // set by the picker
  QVERIFY(picked.SaveControls(&cs));
  QCOMPARE(picked.CustomerCode, QStringLiteral("M88"));
}

void TestHeaderControls::numbersAndRules() {
  BILLS_OPEN(b);
  MemoryHeaderControls set;
  MemoryControl& total = set.Add("TotalPrice", kTextBox);
  MemoryControl& agio = set.Add("agio", kTextBox);
  MemoryControl& real = set.Add("realsfmoney", kTextBox);
  MemoryControl& limit = set.Add("sfktimelimit", kTextBox);
  clsOrder o = Header(41, "XS1", "99");
  o.RealSFMoney = D("12.5");
  QVERIFY(o.LoadControls(set));
  // Numbers are shown without added decimals, 99 and not 99.00.
  QCOMPARE(total.text, QStringLiteral("99"));
  QCOMPARE(real.text, QStringLiteral("12.5"));
  // Grouped thousands stay the number they show.
  total.text = "1,200";
  // Three kinds of input follow: text without a number ends as 0 here, 12.5元 gives the number it
  // starts with, and 2.5 in the whole-number limit ends as 2.
  agio.text = "abc";
  real.text = "12.5元";
  limit.text = "2.5";
  QVERIFY(o.SaveControls(&set));
  QCOMPARE(o.TotalPrice, D("1200"));
  QCOMPARE(o.Agio, Decimal());
  QCOMPARE(o.RealSFMoney, D("12.5"));
  QCOMPARE(o.SFKTimeLimit, 2);
  // Unlike Agio above, TotalPrice keeps its last value, 1200, when the text holds no number.
  total.text = "十块";
  QVERIFY(o.SaveControls(&set));
  QCOMPARE(o.TotalPrice, D("1200"));

  // Order type 55 shows and keeps its one warehouse by direction.
  MemoryHeaderControls one;
  MemoryControl& in = one.Add("InCK", kTextBox);
  clsOrder bd = Header(55, "BD1");
  // With direction -1 the InCK control stands for the outgoing warehouse. Loading shows OutCK in
  // it, and saving writes it back to OutCK while InCK stays empty.
  bd.InOutType = -1;
  bd.OutCK = "主仓库";
  bd.InCK.clear();
  QVERIFY(bd.LoadControls(one));
  QCOMPARE(in.text, QStringLiteral("主仓库"));
  QVERIFY(bd.SaveControls(&one));
  QCOMPARE(bd.OutCK, QStringLiteral("主仓库"));
  QCOMPARE(bd.InCK, QString());
  // Assembly: one warehouse for both sides; member point returns total 0.
  MemoryHeaderControls out;
  out.Add("OutCK", kTextBox).text = "吧台";
  clsOrder zz = Header(58, "ZZ1");
  QVERIFY(zz.SaveControls(&out));
  QCOMPARE(zz.InCK, QStringLiteral("吧台"));
  QCOMPARE(zz.OutCK, QStringLiteral("吧台"));
  clsOrder jf = Header(47, "JF1", "50");
  MemoryHeaderControls none;
  // The set is empty, so the total of 50 is cleared by the rule for type 47 and not by a control.
  QVERIFY(jf.SaveControls(&none));
  QCOMPARE(jf.TotalPrice, Decimal());
  // A missing control set or a missing order is refused with false.
  QVERIFY(!jf.SaveControls(nullptr));
  QVERIFY(!mdlJxc::SaveControlsToOrder(&none, nullptr));
}

void TestHeaderControls::gradesAndDiscountTypes() {
  BILLS_OPEN(b);
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 90}, {"ID", 901}, {"Name", "八折"}, {"Agio", QVariant::fromValue(D("0.8"))}}));
  MemoryHeaderControls set;
  MemoryControl& grade = combo(set, "memgrade");
  // The list is filled before the order is loaded, so the grade can be found in it and its rate,
  // 0.95, reaches both the order and the discount box.
  params::mdlSystem::LoadCmbList(grade.Combo(), "memgrade", true, 0);
  MemoryControl& yh = set.Add("YHAgio", kTextBox);
  clsOrder o = Header(41, "XS1");
  o.MemGrade = "银卡会员";
  QVERIFY(o.LoadControls(set));
  QCOMPARE(o.Agio, D("0.95"));
  QCOMPARE(yh.text, QStringLiteral("0.95"));
  // With a grade on the bill, neither the discount nor the grade can be changed by hand.
  QVERIFY(!yh.textBoxEnabled);
  QVERIFY(!grade.combo.enabled);
  // A grade the list does not hold: the number in its name.
  MemoryHeaderControls bare;
  combo(bare, "MemGrade");
  clsOrder named = Header(41, "XS2");
  // The combo has no entries, so the rate can only come from the name itself: 0.88折 gives 0.88.
  named.MemGrade = "0.88折";
  QVERIFY(named.LoadControls(bare));
  QCOMPARE(named.Agio, D("0.88"));

  MemoryHeaderControls types;
  // The second entry carries 901, the ID of the row inserted above with rate 0.8. The blank one
  // carries -1, for no discount.
  MemoryControl& t = combo(types, "agiotype", {{" ", -1}, {"八折", 901}});
  clsOrder a = Header(41, "XS3");
  a.AgioType = "原来";
  QVERIFY(a.SaveControls(&types));
  // Nothing is selected: the rate goes to 1, while the type's old name stays on the order.
  QCOMPARE(a.Agio, D("1"));
  QCOMPARE(a.AgioType, QStringLiteral("原来"));
  t.combo.SetListIndex(1);
  QVERIFY(a.SaveControls(&types));
  QCOMPARE(a.Agio, D("0.8"));
  QCOMPARE(a.AgioType, QStringLiteral("八折"));
  // Picking the blank entry is a choice, unlike having no selection: the rate returns to 1 and the
  // type is overwritten with the blank.
  t.combo.SetListIndex(0);
  QVERIFY(a.SaveControls(&types));
  QCOMPARE(a.Agio, D("1"));
  QCOMPARE(a.AgioType, QStringLiteral(" "));
}

TV_TEST_GUILESS_MAIN(TestHeaderControls)
#include "tst_headercontrols.moc"
