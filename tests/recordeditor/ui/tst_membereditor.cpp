// The member editor and the top-up as the front desk uses them, on both
// engines: the shipped entry forms, the card rules, the password kept as a
// hash, the top-up's code and the member totals it brings up to date; with
// a screenshot of each window.

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include "core/PasswordHash.h"
#include "core/db/Recordset.h"
#include "doclist/MemberCard.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlCombo.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/helpers/EditorShot.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using recordeditor::ui::dlgInputEx;

namespace {

fields::ControlItem* Field(dlgInputEx& d, const char* name) { return d.Items().GetItem(QString::fromLatin1(name)); }

}  // namespace

class TestMemberEditor : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { fieldrules::ui::RegisterMemberFieldRules(); }
  void newMemberCard_data() { testsupport::AddEngineRows(); }
  void newMemberCard();
  void topUp_data() { testsupport::AddEngineRows(); }
  void topUp();
  void passwordWithBlanksWorksAtCheckout_data() { testsupport::AddEngineRows(); }
  void passwordWithBlanksWorksAtCheckout();
  void gradeWithoutRateChargesFullPrice_data() { testsupport::AddEngineRows(); }
  void gradeWithoutRateChargesFullPrice();
  void cardNumberOfAnotherMemberIsRefused_data() { testsupport::AddEngineRows(); }
  void cardNumberOfAnotherMemberIsRefused();
  void cardNumberTheBillsNameIsRefusedSayingWhy_data() { testsupport::AddEngineRows(); }
  void cardNumberTheBillsNameIsRefusedSayingWhy();
};

void TestMemberEditor::newMemberCard() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3001);
  QVERIFY(type);
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 1, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    QCOMPARE(d.windowTitle(), QStringLiteral("会员资料_增加"));
    QCOMPARE(Field(d, "BillMan")->Text(), QStringLiteral("张三"));
    QCOMPARE(Field(d, "GroupID")->Text(), QStringLiteral("普通客户"));
    QVERIFY(!Field(d, "UseFlag")->Enabled());
    Field(d, "Code")->SetText("880017");
    Field(d, "Name")->SetText("王五");
    Field(d, "MemCardType")->SetText("储值卡");
    fieldrules::ui::CtrlItems_Click(d.Items(), *Field(d, "MemCardType"));
    QVERIFY(Field(d, "Pwd")->Enabled());
    QCOMPARE(Field(d, "Pwd")->txtBox->echoMode(), QLineEdit::Password);
    Field(d, "Pwd")->SetText("7351");
    Field(d, "PwdEx")->SetText("7351");
    QVERIFY(editortest::SaveShot(d, QStringLiteral("member-editor.png")));
    QVERIFY(d.SaveData(true));
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }
  const auto m = b.db().OpenRecordset("Select * From Member Where Code='880017'");
  QVERIFY(m && !m->Eof());
  QCOMPARE(m->Text("UseFlag"), QStringLiteral("可用"));
  QCOMPARE(m->Int("GroupID"), 1);
  QCOMPARE(m->Text("MemCardType"), QStringLiteral("储值卡"));
  QCOMPARE(m->Dec("YHAgio"), testsupport::D("1"));
  QVERIFY(core::PasswordHash::Verify("7351", m->Text("Pwd")));
  const QString hash = m->Text("Pwd");

  // Modify: the boxes show nothing of the hash; left empty they keep it.
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, m->Int("ID"), nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    QCOMPARE(Field(d, "Pwd")->Text(), QString());
    QCOMPARE(Field(d, "Code")->Text(), QStringLiteral("880017"));
    Field(d, "Name")->SetText("王五二");
    QVERIFY(d.SaveData(true));
  }
  QCOMPARE(b.scalar("Select Pwd From Member Where Code='880017'").toString(), hash);
  QCOMPARE(b.scalar("Select Name From Member Where Code='880017'").toString(), QStringLiteral("王五二"));
  // The discount card locks the passwords on the shipped form too.
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 1, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    Field(d, "MemCardType")->SetText("折扣卡");
    fieldrules::ui::CtrlItems_Click(d.Items(), *Field(d, "MemCardType"));
    QVERIFY(!Field(d, "Pwd")->Enabled());
    QVERIFY(!Field(d, "YHType")->Enabled());
  }
  QVERIFY(prompter.asked().isEmpty());
}

void TestMemberEditor::topUp() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.setGrades({{"普通会员", "0", "1"}, {"金卡会员", "50", "0.88"}}));
  QVERIFY(b.insert("Member", {{"ID", 5}, {"Code", "880017"}, {"Name", "王五"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3002);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 5, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  QCOMPARE(d.windowTitle(), QStringLiteral("会员充值_增加"));
  QVERIFY(Field(d, "BillCode")->Text().startsWith("CZ"));
  Field(d, "JFValue")->SetText("500");
  Field(d, "JF")->SetText("60");
  Field(d, "SKMode")->SetText("现金");
  QVERIFY(editortest::SaveShot(d, QStringLiteral("member-topup.png")));
  QVERIFY(d.SaveData(true));
  const auto m = b.db().OpenRecordset("Select * From Member Where ID=5");
  QCOMPARE(m->Dec("TotalJE"), testsupport::D("500"));
  QCOMPARE(m->Dec("TotalJF"), testsupport::D("60"));
  QCOMPARE(m->Text("MemGrade"), QStringLiteral("金卡会员"));
  QCOMPARE(m->Dec("YHAgio"), testsupport::D("0.88"));
  QCOMPARE(b.count("Select Count(*) From Mem_Pay Where ObjID=5 And BillMan=?", {"张三"}), 1);

  // The top-up opened again and changed, then another one: each save moves
  // the totals by what it changed, a card payment he made at the desk kept.
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "KD1"}, {"Code", "A01"}, {"RelBillCode", "JZ1"},
                                  {"RZState", "已经离店"}, {"CustomerCode", "880017"}}));
  QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "KD1"}, {"Amount", QVariant::fromValue(testsupport::D("1"))},
                                  {"OriginPrice", QVariant::fromValue(testsupport::D("120"))},
                                  {"SumP", QVariant::fromValue(testsupport::D("120"))}}));
  QVERIFY(b.insert("Hotel_SFB", {{"ID", 1}, {"BillCode", "JZ1"}, {"CustomerCode", "880017"},
                                 {"TotalPrice", QVariant::fromValue(testsupport::D("120"))},
                                 {"TotalSumHK", QVariant::fromValue(testsupport::D("120"))},
                                 {"SSMoney", QVariant::fromValue(testsupport::D("120"))}, {"SKMode", "储值卡扣除"}}));
  QVERIFY(b.exec("Update Member Set TotalJE=380, TotalXF=120, TotalXFCZK=120 Where ID=5"));
  const qint64 pay = b.scalar("Select ID From Mem_Pay Where ObjID=5").toLongLong();
  struct Step {
    const char* what;
    qint64 record;  // 0: a new top-up
    const char *value, *points, *je, *jf;
  };
  const Step steps[] = {
      {"the top-up changed", pay, "300", "40", "180", "40"},
      {"another top-up", 0, "200", "20", "380", "60"},
  };
  for (const Step& step : steps) {
    dlgInputEx e(b.session(), *type, step.record ? recordeditor::kModeModify : recordeditor::kModeAdd, 5, step.record,
                 nullptr, editortest::AllRights());
    QVERIFY(e.Load());
    Field(e, "JFValue")->SetText(step.value);
    Field(e, "JF")->SetText(step.points);
    if (!step.record) Field(e, "SKMode")->SetText("现金");
    QVERIFY2(e.SaveData(true), qPrintable(prompter.lastMessage()));
    const auto t = b.db().OpenRecordset("Select * From Member Where ID=5");
    QVERIFY2(t->Dec("TotalJE") == testsupport::D(step.je) && t->Dec("TotalJF") == testsupport::D(step.jf) &&
                 t->Dec("TotalXF") == testsupport::D("120") && t->Dec("TotalXFCZK") == testsupport::D("120"),
             qPrintable(QStringLiteral("%1: %2 / %3").arg(step.what, t->Text("TotalJE"), t->Text("TotalJF"))));
    QCOMPARE(t->Text("MemGrade"), QString::fromUtf8(step.jf == QByteArray("40") ? "普通会员" : "金卡会员"));
  }
}

// The form stored the hash of the trimmed password while the checkout
// checked the password as typed: a password with a leading or trailing
// blank could never be used.
void TestMemberEditor::passwordWithBlanksWorksAtCheckout() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3001);
  QVERIFY(type);
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 1, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    Field(d, "Code")->SetText("880018");
    Field(d, "Name")->SetText("赵六");
    Field(d, "MemCardType")->SetText("储值卡");
    fieldrules::ui::CtrlItems_Click(d.Items(), *Field(d, "MemCardType"));
    Field(d, "Pwd")->SetText(" 7351 ");
    // The confirmation must match exactly as typed.
    Field(d, "PwdEx")->SetText("7351");
    QVERIFY(!d.SaveData(true));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("两次密码输入不一致！"));
    Field(d, "PwdEx")->SetText(" 7351 ");
    QVERIFY(d.SaveData(true));
  }
  const qint64 id = b.scalar("Select ID From Member Where Code='880018'").toLongLong();
  QVERIFY(id > 0);
  QCOMPARE(doclist::CheckMemberPassword(b.db(), id, QStringLiteral(" 7351 "), 0), doclist::CardPassword::Passed);
  QCOMPARE(doclist::CheckMemberPassword(b.db(), id, QStringLiteral("7351"), 0), doclist::CardPassword::Wrong);
}

// A grade without a rate gave the member the rate 1 when chosen on his form
// but 0 (everything free) when his points raised him into it after a top-up.
void TestMemberEditor::gradeWithoutRateChargesFullPrice() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  QVERIFY(b.setGrades({{"普通会员", "0", "0.95"}, {"钻石会员", "100", ""}}));
  const auto form = recordeditor::LoadRecordType(b.sys(), 3001);
  const auto topUp = recordeditor::LoadRecordType(b.sys(), 3002);
  QVERIFY(form && topUp);
  {
    dlgInputEx d(b.session(), *form, recordeditor::kModeAdd, 1, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    Field(d, "Code")->SetText("880019");
    Field(d, "Name")->SetText("钱七");
    Field(d, "MemCardType")->SetText("折扣卡");
    fields::ControlItem* grade = Field(d, "MemGrade");
    fields::mdlControl::CtrlItems_GotFocus(d.Items(), grade, 3001);
    const int index = grade->cmbBox->findText(QStringLiteral("钻石会员"));
    QVERIFY(index >= 0);
    grade->cmbBox->setCurrentIndex(index);
    fieldrules::ui::CtrlItems_Click(d.Items(), *grade);
    QCOMPARE(Field(d, "YHAgio")->Text(), QStringLiteral("1"));
    QVERIFY2(d.SaveData(true), qPrintable(prompter.lastMessage()));
  }
  const qint64 id = b.scalar("Select ID From Member Where Code='880019'").toLongLong();
  QVERIFY(id > 0);
  QCOMPARE(b.scalar("Select YHAgio From Member Where ID=?", {id}).toDouble(), 1.0);
  // The first grade, then the grade without a rate by the points of top-ups.
  for (const auto& [points, grade, agio] : {std::tuple{"50", "普通会员", 0.95}, std::tuple{"100", "钻石会员", 1.0}}) {
    dlgInputEx d(b.session(), *topUp, recordeditor::kModeAdd, id, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    Field(d, "JFValue")->SetText("100");
    Field(d, "JF")->SetText(QString::fromLatin1(points));
    Field(d, "SKMode")->SetText("现金");
    QVERIFY(d.SaveData(true));
    QCOMPARE(b.scalar("Select MemGrade From Member Where ID=?", {id}).toString(), QString::fromUtf8(grade));
    QCOMPARE(b.scalar("Select YHAgio From Member Where ID=?", {id}).toDouble(), agio);
  }
  QVERIFY(prompter.asked().isEmpty());
}

// Nothing kept two members from one card number; both were then charged by
// its payments. Adding, editing and changing the card are all refused.
void TestMemberEditor::cardNumberOfAnotherMemberIsRefused() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("Member", {{"ID", 5}, {"GroupID", 1}, {"Code", "880017"}, {"Name", "王五"}}));
  QVERIFY(b.insert("Member", {{"ID", 6}, {"GroupID", 1}, {"Code", "880018"}, {"Name", "赵六"}}));
  const QString refusal = QStringLiteral("卡号[880017]已被会员[王五]使用，不能保存！");
  for (const int typeId : {3001, 3008}) {
    const auto type = recordeditor::LoadRecordType(b.sys(), typeId);
    QVERIFY(type);
    for (const int mode : {recordeditor::kModeAdd, recordeditor::kModeModify}) {
      if (typeId == 3008 && mode == recordeditor::kModeAdd) continue;
      dlgInputEx d(b.session(), *type, mode, 1, mode == recordeditor::kModeAdd ? 0 : 6, nullptr, editortest::AllRights());
      QVERIFY(d.Load());
      if (mode == recordeditor::kModeAdd) Field(d, "Name")->SetText("孙八");
      Field(d, "MemCardType")->SetText("折扣卡");
      Field(d, "Code")->SetText("880017");
      QVERIFY(!d.SaveData(true));
      QCOMPARE(prompter.lastMessage(), refusal);
      // The member's own number is his to keep.
      Field(d, "Code")->SetText(mode == recordeditor::kModeAdd ? "880020" : "880018");
      QVERIFY(d.SaveData(true));
    }
  }
  QCOMPARE(b.count("Select Count(*) From Member Where Code='880017'"), 1);
  QCOMPARE(b.count("Select Count(*) From Member Where Code='880018'"), 1);
}

// A member given a card number (here typed with a blank after it) that the
// desk's bookings already name was refused with 更新相关数据失败 alone,
// which did not say why: the refusal names the number and its bills.
void TestMemberEditor::cardNumberTheBillsNameIsRefusedSayingWhy() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("Member", {{"ID", 6}, {"GroupID", 1}, {"Code", "880018"}, {"Name", "赵六"}}));
  QVERIFY(b.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"CustomerCode", "880019"}}));
  const QString refusal = QStringLiteral("保存失败：编码[880019]已被单据使用，不能改为该编码，没有记录被修改！");
  for (const int typeId : {3001, 3008}) {
    const auto type = recordeditor::LoadRecordType(b.sys(), typeId);
    QVERIFY(type);
    dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 1, 6, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    Field(d, "MemCardType")->SetText("折扣卡");
    Field(d, "Code")->SetText("880019 ");
    QVERIFY(!d.SaveData(true));
    QCOMPARE(prompter.lastMessage(), refusal);
  }
  QCOMPARE(b.scalar("Select Code From Member Where ID=6").toString(), QStringLiteral("880018"));
  // The booking stands for a row no record owns (left by an older version):
  // it goes before the books are checked, which name such a row as a fault.
  QVERIFY(b.db().Execute(QStringLiteral("Delete From Hotel_Order Where ID=1")));
}

TV_TEST_MAIN(TestMemberEditor)
#include "tst_membereditor.moc"
