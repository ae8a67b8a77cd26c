// The member fields' click rules on the member entry form as shipped: the
// card kind locks or reloads the discount types and the passwords, a grade
// brings its rate (an empty rate used to give 0, everything free).

#include <QComboBox>
#include <QtTest>

#include "core/DbGlobals.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlCombo.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Builds form 3001 from the field definitions in the system database, then sets a field's text,
// clicks it and reads what the rule did to the others. The tests therefore depend on the field
// names of that definition, and each checks ok before it touches an item. Each data row opens a
// database and builds a form of its own. The rules are registered once, before the first click.
struct MemberForm {
  QWidget form;
  QWidget* frame = new QWidget(&form);
  fields::ControlItems items;
  explicit MemberForm(core::DbTool& sys) {
    fields::ControlItems::CreateRemarkBoxes(&form, 3);
    items.SetForm(&form, frame);
    // Uses the same form and count as CreateRemarkBoxes, which has to run first so that the boxes
    // exist.
    items.SetRemarkTextBox(&form, 3);
    ok = fields::mdlControl::InitControlsOfType(items, sys, 3001);
  }
  fields::ControlItem* item(const char* f) { return items.GetItem(QString::fromLatin1(f)); }
  void click(const char* f) { fieldrules::ui::CtrlItems_Click(items, *item(f)); }
  // Declared after the constructor but initialised before its body runs, so this false does not
  // overwrite the result of InitControlsOfType.
  bool ok = false;
};

}  // namespace

class TestMemberRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { fieldrules::ui::RegisterMemberFieldRules(); }
  void cardKinds_data();
  void cardKinds();
  void gradeRates_data();
  void gradeRates();
};

void TestMemberRules::cardKinds_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<bool>("unlocked");
  QTest::addColumn<QStringList>("types");
  for (int engine : {0, 1}) {
    // The prefix keeps row names apart between the engines and shows in a failure which one it
    // was.
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    // A discount card leaves the type list empty, not just locked; the other two kinds each bring
    // their own types.
    QTest::newRow(e + "discount card") << engine << "折扣卡" << false << QStringList{};
    QTest::newRow(e + "stored-value card") << engine << "储值卡" << true << QStringList{"储值九五折", "储值九折"};
    QTest::newRow(e + "count card") << engine << "计次卡" << true << QStringList{"计次卡十次", "计次卡二十次"};
  }
}

void TestMemberRules::cardKinds() {
  QFETCH(QString, kind);
  QFETCH(bool, unlocked);
  QFETCH(QStringList, types);
  EDITOR_OPEN(b);
  MemberForm f(b.sys());
  QVERIFY(f.ok);
  // Start from the other state, so the rule has something to change.
  f.item("MemCardType")->SetText(unlocked ? QStringLiteral("折扣卡") : QStringLiteral("储值卡"));
  f.click("MemCardType");
  f.item("MemCardType")->SetText(kind);
  f.click("MemCardType");
  QComboBox* yh = f.item("YHType")->cmbBox;
  QStringList listed;
  for (int i = 0; i < yh->count(); ++i) listed << yh->itemText(i);
  // Compares the whole list in order, so entries left over from the kind clicked before would fail
  // here.
  QCOMPARE(listed, types);
  QCOMPARE(f.item("YHType")->Enabled(), unlocked);
  QCOMPARE(f.item("Pwd")->Enabled(), unlocked);
  QCOMPARE(f.item("PwdEx")->Enabled(), unlocked);
  if (unlocked) {
    // The chosen type's rate is kept for the save.
    QVERIFY(yh->currentIndex() >= 0);
    QVERIFY(!f.item("YHType")->Tag().toString().isEmpty());
  }
}

void TestMemberRules::gradeRates_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("agio");  // "-" = the grade is gone
  QTest::addColumn<QString>("rate");
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "rate") << engine << "0.85" << "0.85";
    QTest::newRow(e + "empty rate is no discount") << engine << "" << "1";
    QTest::newRow(e + "grade gone") << engine << "-" << "1";
  }
}

void TestMemberRules::gradeRates() {
  QFETCH(QString, agio);
  QFETCH(QString, rate);
  EDITOR_OPEN(b);
  // For "-" the grade is first stored with rate 1, since it has to exist until it has been chosen.
  QVERIFY(b.setGrades({{"普通会员", "0", "1"}, {"钻石会员", "100", agio == "-" ? "1" : agio}}));
  MemberForm f(b.sys());
  QVERIFY(f.ok);
  fields::ControlItem* grade = f.item("MemGrade");
  // Focus loads the grades into the combo, so it has to come before findText.
  fields::mdlControl::CtrlItems_GotFocus(f.items, grade, 3001);
  const int index = grade->cmbBox->findText(QStringLiteral("钻石会员"));
  QVERIFY(index >= 0);
  grade->cmbBox->setCurrentIndex(index);
  // Deleted after it was chosen: the box still shows a grade whose row is gone. Deleted earlier,
  // it could not be selected at all.
  if (agio == "-") QVERIFY(b.exec("Delete From Mem_Grade Where Name='钻石会员'"));
  // No row expects 0, so the rate read below must have been written by the click.
  f.item("YHAgio")->SetText(QStringLiteral("0"));
  f.click("MemGrade");
  QCOMPARE(f.item("YHAgio")->Text(), rate);
  // The rate is kept in the grade's tag too, and has to agree with the visible field, also when it
  // fell back to 1.
  QCOMPARE(grade->Tag().toString(), rate);
}

TV_TEST_MAIN(TestMemberRules)
#include "tst_memberrules.moc"
