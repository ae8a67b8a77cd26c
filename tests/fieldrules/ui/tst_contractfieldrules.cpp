// The contract and equipment click rules on a form of their fields, on both
// engines with the clock at 2026-03-15 10:00: a chosen plan brings its
// amounts and due date (and keeps its kind), a bank account its name or its
// account number (names with an apostrophe are names; of two accounts of
// one name the first), a category its code only when name and entry agree,
// a contract its code and custom fields, and an equipment type lists only
// its sub-types.

#include <QComboBox>
#include <QDateTimeEdit>
#include <QtTest>

#include "fieldrules/ui/ContractFieldRules.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/CtrlType.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/FakeClock.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using testsupport::V;

namespace {

struct ContractForm {
  QWidget form;
  QWidget* frame = new QWidget(&form);
  fields::ControlItems items;
  ContractForm() {
    items.SetForm(&form, frame);
    for (const char* f : {"YSMoney", "WSFMoney", "YiShouMoney", "GCLBCode", "htcode", "Custom1"}) add(fields::ctTextBox, f);
    add(fields::ctDTPicker, "YSDate");
    for (const char* f : {"SFKName", "AccountCode", "AccountName", "GCLB", "NewProjName", "EquipType", "EquipTypeX"})
      qobject_cast<QComboBox*>(add(fields::ctComboBox, f))->setEditable(true);
  }
  QWidget* add(int type, const char* field) {
    return items.AddCtrl(type, QLatin1String(field), QLatin1String(field), 0, 0, 1200, 300, 0, 0, 0, 0);
  }
  fields::ControlItem* item(const char* f) { return items.GetItem(QLatin1String(f)); }
  QString text(const char* f) { return item(f)->Text(); }
  QComboBox* combo(const char* f) { return item(f)->cmbBox; }
  // The operator chooses the entry (text, item data) of a combo.
  void choose(const char* f, const QString& text, const QVariant& data = {}) {
    QComboBox* c = combo(f);
    c->clear();
    c->addItem(text, data);
    c->setCurrentIndex(0);
    fieldrules::ui::CtrlItems_Click(items, *item(f));
  }
};

}  // namespace

class TestContractFieldRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { fieldrules::ui::RegisterContractFieldRules(); }
  void init() { clock_.set(QDateTime(QDate(2026, 3, 15), QTime(10, 0))); }
  void chosenRowsFillTheirFields_data() { testsupport::AddEngineRows(); }
  void chosenRowsFillTheirFields();
  void equipmentTypeListsItsSubTypes_data() { testsupport::AddEngineRows(); }
  void equipmentTypeListsItsSubTypes();

 private:
  testsupport::FakeClock clock_;
};

void TestContractFieldRules::chosenRowsFillTheirFields() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("HT_SFJH", {{"ID", 5}, {"HTSFType", V("2")}, {"YSMoney", V("10000")}, {"YSDate", QDateTime(QDate(2026, 4, 1), QTime())},
                               {"SFKName", "一期款"}}));
  QVERIFY(b.insert("HT_SFJH", {{"ID", 6}, {"HTSFType", V("1")}, {"YSMoney", V("500.5")}, {"WSFMoney", V("200")},
                               {"YiShouMoney", V("300.5")}, {"YSDate", QDateTime(QDate(2026, 5, 20), QTime())}}));
  QVERIFY(b.insert("Pub_Bank", {{"ID", 2}, {"Code", "B2"}, {"Name", "O'Neil行"}, {"BankAccount", "6222-2"}}));
  QVERIFY(b.insert("Pub_Bank", {{"ID", 1}, {"Code", "B'1"}, {"Name", "O'Neil行"}, {"BankAccount", "6222-1"}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ID", 901}, {"ObjID", 900}, {"Code", "GC01"}, {"Name", "土建"}}));
  QVERIFY(b.insert("Pub_TypeDetail", {{"ID", 902}, {"ObjID", 900}, {"Code", "GC02"}, {"Name", "安装"}}));
  QVERIFY(b.insert("HTB", {{"ID", 7}, {"Code", "HT007"}, {"Name", "O'Brien楼"}, {"Custom1", "甲方"}}));
  ContractForm f;

  // A plan without a stored open amount shows 0; the received amount as stored.
  f.choose("SFKName", QStringLiteral("一期款"), 5);
  QCOMPARE(f.text("YSMoney"), QStringLiteral("10000"));
  QCOMPARE(f.text("WSFMoney"), QStringLiteral("0"));
  QCOMPARE(f.text("YiShouMoney"), QString());
  QCOMPARE(f.item("YSDate")->dtp->date(), QDate(2026, 4, 1));
  QCOMPARE(f.item("SFKName")->Tag().toString(), QStringLiteral("2"));
  f.choose("SFKName", QStringLiteral("二期款"), 6);
  QCOMPARE(f.text("YSMoney"), QStringLiteral("500.5"));
  QCOMPARE(f.text("WSFMoney"), QStringLiteral("200"));
  QCOMPARE(f.text("YiShouMoney"), QStringLiteral("300.5"));
  QCOMPARE(f.item("YSDate")->dtp->date(), QDate(2026, 5, 20));
  QCOMPARE(f.item("SFKName")->Tag().toString(), QStringLiteral("1"));
  // A plan deleted meanwhile changes nothing.
  f.choose("SFKName", QStringLiteral("旧款"), 99);
  QCOMPARE(f.text("YSMoney"), QStringLiteral("500.5"));
  QCOMPARE(f.item("SFKName")->Tag().toString(), QStringLiteral("1"));

  // Two accounts of one name: the first; its account number, not its code.
  f.choose("AccountName", QStringLiteral("O'Neil行"));
  QCOMPARE(f.text("AccountCode"), QStringLiteral("6222-1"));
  f.choose("AccountCode", QStringLiteral("B2"));
  QCOMPARE(f.text("AccountName"), QStringLiteral("O'Neil行"));
  f.item("AccountName")->SetText(QStringLiteral("留"));
  f.choose("AccountCode", QStringLiteral("B9"));
  QCOMPARE(f.text("AccountName"), QStringLiteral("留"));

  f.choose("GCLB", QStringLiteral("安装"), 902);
  QCOMPARE(f.text("GCLBCode"), QStringLiteral("GC02"));
  // The name of one entry with the ID of another: nothing is found.
  f.choose("GCLB", QStringLiteral("土建"), 902);
  QCOMPARE(f.text("GCLBCode"), QStringLiteral("GC02"));

  // Any contract field of the projname list.
  f.choose("NewProjName", QStringLiteral("O'Brien楼"));
  QCOMPARE(f.text("htcode"), QStringLiteral("HT007"));
  QCOMPARE(f.text("Custom1"), QStringLiteral("甲方"));
}

void TestContractFieldRules::equipmentTypeListsItsSubTypes() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("Equip_TypeX", {{"ID", 3}, {"EquipType", "O'Neil泵"}, {"Name", "离心泵"}}));
  QVERIFY(b.insert("Equip_TypeX", {{"ID", 1}, {"EquipType", "O'Neil泵"}, {"Name", "潜水泵"}}));
  QVERIFY(b.insert("Equip_TypeX", {{"ID", 2}, {"EquipType", "锅炉"}, {"Name", "燃气锅炉"}}));
  ContractForm f;
  QComboBox* sub = f.combo("EquipTypeX");
  f.choose("EquipType", QStringLiteral("O'Neil泵"));
  QCOMPARE(sub->count(), 2);
  QCOMPARE(sub->itemText(0), QStringLiteral("潜水泵"));
  QCOMPARE(sub->itemData(1).toLongLong(), qint64(3));
  QVERIFY(f.item("EquipTypeX")->IsLoadList);
  // No type: the list stays but loads whole on its next focus.
  f.choose("EquipType", QString());
  QCOMPARE(sub->count(), 2);
  QVERIFY(!f.item("EquipTypeX")->IsLoadList);
  f.choose("EquipType", QStringLiteral("锅炉"));
  QCOMPARE(sub->count(), 1);
  QCOMPARE(sub->itemText(0), QStringLiteral("燃气锅炉"));
}

TV_TEST_MAIN(TestContractFieldRules)
#include "tst_contractfieldrules.moc"
