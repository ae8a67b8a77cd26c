// Lists of combo boxes: the fillers, the list a form's combo loads on its
// first focus, and the employee / vendor look-up on Enter, on both engines.

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

#include "core/mdlReg.h"
#include "fields/helpers/FieldsFixture.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "fields/ui/mdlControlCombo.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/PopGridForm.h"
#include "params/ParamGlobals.h"
#include "support/TestRegistry.h"

using namespace fields;

// Each test has a _data partner that adds the engine column, so Qt Test runs its body once for
// SQLite and once for PostgreSQL, and each run opens fresh databases.
class TestComboLists : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void fillersAppendAndRemember_data() { fieldstest::AddEngineColumn(); }
  void fillersAppendAndRemember();
  void firstFocusLoadsOnceAndKeepsText_data() { fieldstest::AddEngineColumn(); }
  void firstFocusLoadsOnceAndKeepsText();
  void pickListsTakeTheFirstFiftyByCode_data() { fieldstest::AddEngineColumn(); }
  void pickListsTakeTheFirstFiftyByCode();
  void discountTypesFollowCardType_data() { fieldstest::AddEngineColumn(); }
  void discountTypesFollowCardType();
  void enterLooksUpEmployee_data() { fieldstest::AddEngineColumn(); }
  void enterLooksUpEmployee();
  void enterOnVendorNameFillsBankFields_data() { fieldstest::AddEngineColumn(); }
  void enterOnVendorNameFillsBankFields();

  // Qt Test calls this after every run. The pop-up hooks below capture local variables of their
  // test by reference, so a hook left in place would reach into a stack frame that is gone.
  void cleanup() { grid::SetPopGridShow({}); }
};

namespace {

QStringList Texts(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// The row IDs stored behind the entries; an entry without data reads as 0.
QList<qint64> Data(const QComboBox* c) {
  QList<qint64> out;
  for (int i = 0; i < c->count(); ++i) out << c->itemData(i).toLongLong();
  return out;
}

struct ComboForm {
  QWidget form;
  ControlItems items;
  // Stacks the controls 400 units apart, combos first and text boxes below them. The field name is
  // the only handle the tests need, as item() finds a control by it.
  explicit ComboForm(const QStringList& combos, const QStringList& boxes = {}) {
    form.setObjectName(QStringLiteral("frmTest"));
    items.SetForm(&form, nullptr);
    int top = 0;
    for (const QString& c : combos) items.AddCtrl(ctComboBox, c, QString(), 0, top += 400, 2000, 300, 0, 0, 0, 0);
    for (const QString& b : boxes) items.AddCtrl(ctTextBox, b, QString(), 0, top += 400, 2000, 300, 0, 0, 0, 0);
  }
  // The name is matched without regard to case: a box added as "PwdEx" is also found as "pwdex".
  ControlItem* item(const QString& f) const { return items.GetItem(f); }
};

// Counts the Tab key strokes a control receives.
class TabCounter : public QObject {
 public:
  int tabs = 0;
  // Returns false so that the key still reaches the combo; the filter counts without changing what
  // the control does.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab) ++tabs;
    return false;
  }
};

}  // namespace

void TestComboLists::fillersAppendAndRemember() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  // Inserted as 丙, 甲, 乙, so a list that merely followed the order of insertion would fail the
  // comparison below.
  QCOMPARE(fieldstest::Exec(dbs.ado(), {"Insert Into T_List (ID, Name, OrderNo) Values (9, '丙', 3)",
                                        "Insert Into T_List (ID, Name, OrderNo) Values (5, '甲', 1)",
                                        "Insert Into T_List (ID, Name, OrderNo) Values (7, '乙', 2)"}),
           QString());
  QWidget form;
  form.setObjectName(QStringLiteral("frmPick"));
  auto* combo = new QComboBox(&form);
  combo->setObjectName(QStringLiteral("cmbList"));

  // Without remembering nothing is chosen; the row's ID is the item data.
  QString key;
  // With remembering off, the key passed in stays empty and no entry is selected, even though the
  // list has been filled.
  QVERIFY(mdlControl::LoadComboListByTable(combo, &dbs.ado(), QStringLiteral("T_List"), QStringLiteral("Name"), key, false));
  QCOMPARE(Texts(combo), QStringList({"甲", "乙", "丙"}));
  QCOMPARE(Data(combo), QList<qint64>({5, 7, 9}));
  QCOMPARE(combo->currentIndex(), -1);
  QVERIFY(key.isEmpty());

  // A second fill appends; a remembered index past the end chooses the last.
  core::mdlReg::WriteAppSetting(QStringLiteral("frmPickcmbList"), 7);
  // The bound 6 lets through the IDs 7 and 9, so the list grows from 3 to 5 entries and the stored
  // index 7 is cut to 4. The empty key comes back as the form's object name followed by the
  // combo's.
  QVERIFY(mdlControl::LoadComboListBySql(combo, &dbs.ado(), QStringLiteral("Select * From T_List Where ID>? Order By OrderNo"),
                                         QStringLiteral("1"), key, true, {6}));
  QCOMPARE(Texts(combo), QStringList({"甲", "乙", "丙", "乙", "丙"}));  // the text field by position (0-based)
  QCOMPARE(key, QStringLiteral("frmPickcmbList"));
  QCOMPARE(combo->currentIndex(), 4);

  // A negative remembered index chooses the first.
  QString own = QStringLiteral("MyKey");
  core::mdlReg::WriteAppSetting(own, -3);
  // A key that is already filled is used as it stands, not replaced by the form and combo names.
  // Three more rows bring the list from 5 to 8, and the stored -3 becomes 0.
  QVERIFY(mdlControl::LoadComboListByTable(combo, &dbs.ado(), QStringLiteral("T_List"), QStringLiteral("Name"), own, true));
  QCOMPARE(combo->currentIndex(), 0);
  QCOMPARE(combo->count(), 8);

  // No rows: the list and the choice stay as they were.
  combo->setCurrentIndex(2);
  // Remembering is on and the key has a stored index, yet the selection stays at 2: without rows
  // the stored index is not applied.
  QVERIFY(mdlControl::LoadComboListBySql(combo, &dbs.ado(), QStringLiteral("Select * From T_List Where 1=0"),
                                         QStringLiteral("Name"), key, true));
  QCOMPARE(combo->count(), 8);
  QCOMPARE(combo->currentIndex(), 2);

  // A failing query is logged and reported.
  QVERIFY(!mdlControl::LoadComboListBySql(combo, &dbs.ado(), QStringLiteral("Select * From NoSuchTable"),
                                          QStringLiteral("Name"), key, false));
  // The log entry names the function, the text field and the statement, so a failing list can be
  // traced to its query.
  QVERIFY(dbs.errorLog().contains(QStringLiteral("LoadComboListBySql(Name|Select * From NoSuchTable)")));
}

void TestComboLists::pickListsTakeTheFirstFiftyByCode() {
  // "Top 50" without an order took whichever 50 rows the engine gave first.
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  QStringList rows;
  // Stored in the reverse order of their codes.
  for (int i = 60; i >= 1; --i) {
    // Two digits make the text order of the codes match their number order; unpadded, E10 would
    // sort before E2.
    const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
    // The ID runs against the code: E60 gets ID 1 and E01 gets ID 60. A list sorted by ID or by
    // insertion would therefore start at 员工60, and only sorting by code gives 01 to 50.
    rows << QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (%1, 'E%2', '员工%2')").arg(61 - i).arg(n)
         << QStringLiteral("Insert Into Pub_Vender (ID, Code, Name) Values (%1, 'V%2', '供应商%2')").arg(61 - i).arg(n)
         << QStringLiteral("Insert Into Pub_Customer (ID, Code, Name) Values (%1, 'C%2', '客户%2')").arg(61 - i).arg(n);
  }
  QCOMPARE(fieldstest::Exec(dbs.ado(), rows), QString());
  ComboForm f({"empman", "vender", "customer"});
  // Three fields that read three different tables. Only the first entry spells out std::tuple; the
  // others take their type from it.
  for (const auto& [field, first, last] : {std::tuple{"empman", "员工01", "员工50"}, {"vender", "供应商01", "供应商50"},
                                           {"customer", "客户01", "客户50"}}) {
    ControlItem* item = f.item(QString::fromLatin1(field));
    mdlControl::CtrlItems_GotFocus(f.items, item, 0);
    const QStringList listed = Texts(item->cmbBox);
    QCOMPARE(listed.size(), 50);
    QCOMPARE(listed.first(), QString::fromUtf8(first));
    QCOMPARE(listed.last(), QString::fromUtf8(last));
  }
}

void TestComboLists::firstFocusLoadsOnceAndKeepsText() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  QStringList employees;
  // Ten more rows than the list may hold, so the limit of 50 shows in the count.
  for (int i = 1; i <= 60; ++i)
    employees << QStringLiteral("Insert Into RS_Employee (ID, Code, Name) Values (%1, 'E%1', '员工%1')").arg(i);
  QCOMPARE(fieldstest::Exec(dbs.ado(), employees), QString());
  QCOMPARE(fieldstest::Exec(dbs.ado(), {"Insert Into Member (ID, Code, Name) Values (1, 'M1', '会员甲')",
                                        "Insert Into Pub_Customer (ID, Code, Name) Values (1, 'C1', '客户甲')",
                                        "Insert Into Pub_Customer (ID, Code, Name) Values (2, 'C2', '客户乙')"}),
           QString());
  ComboForm f({"lrman", "customer", "j_corpname", "corpcity"});

  // The staff list: at most 50 rows; the text typed before the focus wins.
  ControlItem* staff = f.item(QStringLiteral("lrman"));
  // This name belongs to no employee, so the text can only survive if the filler puts it back or
  // leaves it alone.
  staff->SetText(QStringLiteral("外来人"));
  mdlControl::CtrlItems_GotFocus(f.items, staff, 0);
  QVERIFY(staff->IsLoadList);
  QCOMPARE(staff->cmbBox->count(), 50);
  QCOMPARE(staff->Text(), QStringLiteral("外来人"));
  // A second focus does nothing, not even to the text.
  staff->SetText(QStringLiteral("员工3"));
  // With the table emptied, a second load could not bring back 50 entries, so the unchanged count
  // shows that no new list was read.
  QCOMPARE(fieldstest::Exec(dbs.ado(), {"Delete From RS_Employee"}), QString());
  mdlControl::CtrlItems_GotFocus(f.items, staff, 0);
  QCOMPARE(staff->cmbBox->count(), 50);
  QCOMPARE(staff->Text(), QStringLiteral("员工3"));

  // Customers come from Member when members serve as customers.
  ControlItem* customer = f.item(QStringLiteral("customer"));
  mdlControl::CtrlItems_GotFocus(f.items, customer, 0);
  // Both customers are listed but none is selected, since the combo held no text before the focus.
  QCOMPARE(Texts(customer->cmbBox), QStringList({"客户甲", "客户乙"}));
  QCOMPARE(customer->cmbBox->currentIndex(), -1);
  // The switch is read when a list loads. A second field is used because the first one is already
  // loaded and would ignore the change; the fixture sets the value back when it closes.
  params::gMemberAsCustomer = 1;
  ControlItem* other = f.item(QStringLiteral("j_corpname"));
  mdlControl::CtrlItems_GotFocus(f.items, other, 0);
  QCOMPARE(Texts(other->cmbBox), QStringList({"会员甲"}));

  // A city gets no list on focus.
  ControlItem* city = f.item(QStringLiteral("corpcity"));
  mdlControl::CtrlItems_GotFocus(f.items, city, 0);
  QCOMPARE(city->cmbBox->count(), 0);
  QVERIFY(!city->IsLoadList);
}

// The card type decides both the list and what may be edited: 折扣卡 leaves the discount types empty
// and disabled along with both password boxes, 储值卡 lists the rows of YHType 1 and 2, and 计次卡 those
// of YHType 3.
void TestComboLists::discountTypesFollowCardType() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  // The table is emptied first because the lists below are compared in full, and a row from the
  // template would upset them.
  QCOMPARE(fieldstest::Exec(dbs.ado(), {"Delete From Mem_YHType",
                                        "Insert Into Mem_YHType (ID, Name, YHType, OrderNo) Values (1, '九折', 1, 2)",
                                        "Insert Into Mem_YHType (ID, Name, YHType, OrderNo) Values (2, '十次卡', 3, 1)",
                                        "Insert Into Mem_YHType (ID, Name, YHType, OrderNo) Values (3, '八折', 2, 1)"}),
           QString());
  ComboForm f({"memcardtype", "yhtype"}, {"pwd", "PwdEx"});
  ControlItem* card = f.item(QStringLiteral("memcardtype"));
  ControlItem* types = f.item(QStringLiteral("yhtype"));
  for (const char* t : {"折扣卡", "储值卡", "计次卡"}) AppendComboItem(card->cmbBox, QString::fromUtf8(t));

  card->SetText(QStringLiteral("折扣卡"));
  // A leftover entry: the count of 0 after the focus shows that the old list is removed, not just
  // left without additions.
  AppendComboItem(types->cmbBox, QStringLiteral("旧的"));
  mdlControl::CtrlItems_GotFocus(f.items, types, 0);
  QCOMPARE(types->cmbBox->count(), 0);
  QVERIFY(!types->Enabled());
  QVERIFY(!f.item(QStringLiteral("pwd"))->Enabled());
  QVERIFY(!f.item(QStringLiteral("pwdex"))->Enabled());

  // Loaded again on every focus, by the card type chosen then.
  card->SetText(QStringLiteral("储值卡"));
  mdlControl::CtrlItems_GotFocus(f.items, types, 0);
  // Sorted by OrderNo, not by ID: 八折 has ID 3 but order 1, so it comes before 九折 with ID 1 and
  // order 2.
  QCOMPARE(Texts(types->cmbBox), QStringList({"八折", "九折"}));
  QVERIFY(types->Enabled());
  QVERIFY(f.item(QStringLiteral("pwd"))->Enabled());
  card->SetText(QStringLiteral("计次卡"));
  mdlControl::CtrlItems_GotFocus(f.items, types, 0);
  QCOMPARE(Texts(types->cmbBox), QStringList({"十次卡"}));
}

void TestComboLists::enterLooksUpEmployee() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  QCOMPARE(fieldstest::Exec(dbs.ado(), {"Insert Into RS_Employee (ID, Code, Name, SName) Values (1, 'E01', '张三', 'zs')",
                                        "Insert Into RS_Employee (ID, Code, Name, SName) Values (2, 'E02', 'O''Neil', 'on')"}),
           QString());
  ComboForm f({"empman", "lrman"});
  ControlItem* emp = f.item(QStringLiteral("empman"));
  TabCounter tabs;
  emp->cmbBox->installEventFilter(&tabs);
  int shown = 0;
  QString listed;
  // Stands in for the user at the pop-up: it notes the codes on offer, selects the first row below
  // the fixed header rows and returns 1 to accept it. A return of 2, as in the vendor test,
  // cancels.
  grid::SetPopGridShow([&](grid::PopGridForm& form) {
    ++shown;
    grid::FlexGrid& g = *form.grdPage();
    for (int r = g.FixedRows(); r < g.Rows(); ++r) listed += g.TextMatrix(r, g.ColIndex(QStringLiteral("Code"))) + QLatin1Char(';');
    g.setRow(g.FixedRows());
    return 1;
  });

  // An existing code: no pop-up, no extra Tab.
  emp->SetText(QStringLiteral("E01"));
  // 13 is the Enter key. The code matches an employee exactly, so the text stays as typed and is
  // not replaced by the name.
  mdlControl::CtrlItems_KeyPress(f.items, emp, 13);
  // Delivers whatever the key press has queued, so that a posted Tab would be counted before the
  // check on tabs.
  QCoreApplication::sendPostedEvents();
  QCOMPARE(shown, 0);
  QCOMPARE(tabs.tabs, 0);
  QCOMPARE(emp->Text(), QStringLiteral("E01"));

  // A part of a name with an apostrophe: the pop-up offers the match, the
  // choice gives its name.
  emp->SetText(QStringLiteral("'Ne"));
  // 'Ne is part of O'Neil only, so one row is offered. The apostrophe has to get through the
  // search as data, or the query would break at it.
  mdlControl::CtrlItems_KeyPress(f.items, emp, 13);
  QCoreApplication::sendPostedEvents();
  QCOMPARE(shown, 1);
  QCOMPARE(listed, QStringLiteral("E02;"));
  QCOMPARE(emp->Text(), QStringLiteral("O'Neil"));
  QCOMPARE(tabs.tabs, 0);

  // Other keys and fields that only share the list do nothing.
  f.item(QStringLiteral("lrman"))->SetText(QStringLiteral("nobody"));
  // lrman is a staff field too and "nobody" matches no one, yet Enter opens no pop-up there. The
  // next call sends 9, the Tab key, to the field that does look up.
  mdlControl::CtrlItems_KeyPress(f.items, f.item(QStringLiteral("lrman")), 13);
  mdlControl::CtrlItems_KeyPress(f.items, emp, 9);
  QCOMPARE(shown, 1);
}

// Mended: a vendor found by its name used to be looked up again with the
// name as its code, so its bank fields were never filled.
void TestComboLists::enterOnVendorNameFillsBankFields() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  QCOMPARE(fieldstest::Exec(dbs.ado(), {"Insert Into Pub_Vender (ID, Code, Name, CorpBankName, CorpBankNumber) "
                                        "Values (1, 'V01', '供应商甲', '工商银行', '6222')"}),
           QString());
  // One vendor fills three boxes: the account number goes to SKCode, and the bank name to both
  // SKBankName and CusText1.
  ComboForm f({"vender"}, {"SKCode", "SKBankName", "CusText1"});
  int shown = 0;
  grid::SetPopGridShow([&](grid::PopGridForm&) {
    ++shown;
    return 2;
  });
  ControlItem* vendor = f.item(QStringLiteral("vender"));
  vendor->SetText(QStringLiteral("供应商甲"));
  // The typed text is the vendor's full name and not its code V01. It is found directly, so the
  // pop-up must not appear.
  mdlControl::CtrlItems_KeyPress(f.items, vendor, 13);
  QCOMPARE(shown, 0);
  QCOMPARE(f.item(QStringLiteral("SKCode"))->Text(), QStringLiteral("6222"));
  QCOMPARE(f.item(QStringLiteral("SKBankName"))->Text(), QStringLiteral("工商银行"));
  QCOMPARE(f.item(QStringLiteral("CusText1"))->Text(), QStringLiteral("工商银行"));

  // No such vendor and the pop-up cancelled: nothing changes.
  f.item(QStringLiteral("SKCode"))->SetText(QStringLiteral("keep"));
  // Only the beginning of the name, so there is no exact match and the search goes to the pop-up,
  // which the hook cancels with 2.
  vendor->SetText(QStringLiteral("供应"));
  mdlControl::CtrlItems_KeyPress(f.items, vendor, 13);
  QCOMPARE(shown, 1);
  QCOMPARE(vendor->Text(), QStringLiteral("供应"));
  QCOMPARE(f.item(QStringLiteral("SKCode"))->Text(), QStringLiteral("keep"));
}

TV_TEST_MAIN(TestComboLists)
#include "tst_combolists.moc"
