// Entry forms built from the layout rows of a record type (DBTblList /
// DBTblField), their required-field check, and moving values between the
// form and a record in both directions, on both engines.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "core/Decimal.h"
#include "core/PasswordHash.h"
#include "core/db/Recordset.h"
#include "fields/helpers/FieldsFixture.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlSerial.h"
#include "params/ParamGlobals.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using namespace fields;

// Builds entry forms from stored layout rows and checks where the widgets land, which flags their
// wrappers carry, which empty field blocks a save, and how values travel to and from a record. The
// usual path is to open the databases, let InitControlsOfType or InitControls fill an Editor's
// ControlItems, then call SerialAdoRs with true to load the record into the form or with false to
// write the form into the recordset. The written values reach the table at rs->Update().
class TestEntryForm : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void formFollowsLayoutRows_data() { fieldstest::AddEngineColumn(); }
  void formFollowsLayoutRows();
  void requiredFieldsInOrder_data() { fieldstest::AddEngineColumn(); }
  void requiredFieldsInOrder();
  void valuesBothWays_data() { fieldstest::AddEngineColumn(); }
  void valuesBothWays();
  void passwordKeepsStoredHashWhenLeftEmpty_data() { fieldstest::AddEngineColumn(); }
  void passwordKeepsStoredHashWhenLeftEmpty();
  void textAndDateConversions_data() { fieldstest::AddEngineColumn(); }
  void textAndDateConversions();
  void noCurrentRowChangesNothing_data() { fieldstest::AddEngineColumn(); }
  void noCurrentRowChangesNothing();
  void checkBoxOnTextWithoutTruthValueWarns_data() { fieldstest::AddEngineColumn(); }
  void checkBoxOnTextWithoutTruthValueWarns();
  void leaveDateFollowsStaffState_data();
  void leaveDateFollowsStaffState();
  void layoutWithoutSpacingColumns_data() { fieldstest::AddEngineColumn(); }
  void layoutWithoutSpacingColumns();
  void nonNumericStyleEndsBuild_data() { fieldstest::AddEngineColumn(); }
  void nonNumericStyleEndsBuild();
  void departmentComboShowsUsersDepartment();

 private:
  // Holds the time still for the whole run; formFollowsLayoutRows expects this very moment in the
  // BillTime picker.
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
};

namespace {

// A record editor's field area: the form, a frame and three reserve boxes.
struct Editor {
  // Declared before items, so it is destroyed after them: the wrappers go first, while the widgets
  // they point to still exist.
  QWidget form;
  QWidget* frame;
  ControlItems items;
  Editor() {
    form.setObjectName(QStringLiteral("dlgInputEx"));
    form.resize(900, 700);
    frame = new QWidget(&form);
    frame->resize(880, 680);
    ControlItems::CreateRemarkBoxes(&form, 3);
    items.SetForm(&form, frame);
    items.SetRemarkTextBox(&form, 3);
  }
  // Searches the whole tree below the form, so controls inside the frame are found too; a null
  // result is how tests prove that a control was not built.
  QWidget* w(const QString& name) const { return form.findChild<QWidget*>(name); }
  ControlItem* item(const QString& field) const { return items.GetItem(field); }
};

// Opens one record by its key. The recordset stays tied to the table, so a later Update() stores
// the changes made to it. An unknown id gives a valid recordset standing at Eof, not a null one,
// as noCurrentRowChangesNothing relies on.
core::RecordsetPtr Row(core::DbTool& db, int id) {
  return db.OpenRecordset(QStringLiteral("Select * From T_FormRecord Where ID = ?"), {id});
}

}  // namespace

void TestEntryForm::formFollowsLayoutRows() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  Editor e;
  QVERIFY(mdlControl::InitControlsOfType(e.items, dbs.sys(), 9001));
  QCOMPARE(e.items.RowHeight, 300);
  QCOMPARE(e.items.Rows, 11);

  // The places follow from a caption width of 1000, a column width of 2000 and gaps of 100 and 60.
  // The first box starts at 120 + 1000 - 100 = 1020 and is 2000 + 100 wide, so it ends at 3120 and
  // the next caption starts at 3220. Rows are 300 + 60 = 360 apart: 180, 540, 900. The file field
  // shares one box width among three controls: 1050 + 350 + 700 = 2100.
  const struct {
    const char* name;
    const char* cls;
    QRect twips;
  } expected[] = {
      {"lblCode", "QLabel", {120, 230, 1000, 300}},          {"Code", "QLineEdit", {1020, 180, 2100, 300}},
      {"lblName", "QLabel", {3220, 230, 1000, 300}},         {"Name", "QLineEdit", {4120, 180, 2100, 300}},
      {"Amount", "QLineEdit", {1020, 540, 2100, 300}},       {"updQty", "fields::UpDown", {6220, 540, 350, 300}},
      {"BillDate", "QDateTimeEdit", {1020, 900, 2100, 300}}, {"BillTime", "QDateTimeEdit", {4120, 900, 2100, 300}},
      {"GroupID", "QComboBox", {4120, 1260, 2100, -1}},      {"pwd", "QLineEdit", {4120, 1620, 2100, 300}},
      {"FilePath", "QLineEdit", {1020, 1980, 1050, 300}},    {"cmdFilePath", "QPushButton", {2070, 1980, 350, 300}},
      {"cmdFilePathopen", "QPushButton", {2420, 1980, 700, 300}},
      {"lblrem_ark82", "QLabel", {120, 2390, 6200, 300}},    {"txtRemark0", "QPlainTextEdit", {1020, 2700, 5200, 600}},
      {"picPhoto", "QLabel", {1020, 3360, 2100, 300}},       {"Memo2", "QLineEdit", {1020, 3720, 2100, 300}},
  };
  for (const auto& x : expected) {
    QWidget* w = e.w(QString::fromLatin1(x.name));
    QVERIFY2(w, x.name);
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), QString::fromLatin1(x.cls));
    QCOMPARE(w->parentWidget(), e.frame);
    const QRect got = TwipsRect(w);
    QCOMPARE(got.topLeft(), x.twips.topLeft());
    QCOMPARE(got.width(), x.twips.width());
    // A height of -1 in the table means that the height is not compared; the GroupID combo uses
    // it.
    if (x.twips.height() >= 0) QCOMPARE(got.height(), x.twips.height());
    QCOMPARE(w->geometry().topLeft(), QPoint(ToPixels(x.twips.x()), ToPixels(x.twips.y())));
  }

  // The star of a required field is part of the caption itself, and IsValidData later repeats it
  // in its message; Amount is optional and has none.
  QCOMPARE(qobject_cast<QLabel*>(e.w(QStringLiteral("lblCode")))->text(), QStringLiteral("编码*"));
  QCOMPARE(qobject_cast<QLabel*>(e.w(QStringLiteral("lblAmount")))->text(), QStringLiteral("金额"));
  QVERIFY(!e.w(QStringLiteral("lblIsOK")));  // a check box carries its own caption
  QCOMPARE(qobject_cast<QCheckBox*>(e.w(QStringLiteral("IsOK")))->text(), QStringLiteral("有效*"));
  QCOMPARE(qobject_cast<QLabel*>(e.w(QStringLiteral("lblrem_ark82")))->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  QCOMPARE(qobject_cast<QPushButton*>(e.w(QStringLiteral("cmdFilePath")))->text(), QStringLiteral("..."));
  QCOMPARE(qobject_cast<QPushButton*>(e.w(QStringLiteral("cmdFilePathopen")))->text(), QStringLiteral("查看"));
  QCOMPARE(qobject_cast<QDateTimeEdit*>(e.w(QStringLiteral("BillDate")))->displayFormat(), QStringLiteral("yyyy-MM-dd"));
  QCOMPARE(qobject_cast<QDateTimeEdit*>(e.w(QStringLiteral("BillTime")))->dateTime(), QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
  for (const char* secret : {"pwd", "PwdEx"})
    QCOMPARE(qobject_cast<QLineEdit*>(e.w(QString::fromLatin1(secret)))->echoMode(), QLineEdit::Password);
  auto* locked = qobject_cast<QLineEdit*>(e.w(QStringLiteral("Locked")));
  QVERIFY(!locked->isEnabled() && locked->isReadOnly() && HasButtonFaceColour(locked));

  // Flags carried into the wrappers.
  QCOMPARE(e.item(QStringLiteral("Code"))->NotNull, 1);
  QCOMPARE(e.item(QStringLiteral("GroupID"))->CmbStyle, 1);
  // The flag is set on the Amount box as well as on BillTime, so DateType alone does not tell that
  // a field holds a date.
  QCOMPARE(e.item(QStringLiteral("Amount"))->DateType, 1);
  QCOMPARE(e.item(QStringLiteral("BillTime"))->DateType, 1);
  QCOMPARE(e.item(QStringLiteral("BillDate"))->NotNull, 0);  // date pickers never block a save
  QCOMPARE(e.item(QStringLiteral("Remark"))->IsMul, 1);
  QCOMPARE(e.items.RemarkCount(), 1);
  QVERIFY(!e.item(QStringLiteral("rem_ark82")));  // a remark line has no input
  QVERIFY(e.items.GetLableItem(QStringLiteral("rem_ark82")));
}

// Fills the required fields one by one. IsValidData stops at the first empty one in layout order
// and shows one message, so the field named moves from Code to Name to GroupID.
void TestEntryForm::requiredFieldsInOrder() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  testsupport::ScriptedPrompter prompter;
  Editor e;
  QVERIFY(mdlControl::InitControlsOfType(e.items, dbs.sys(), 9001));
  auto* group = qobject_cast<QComboBox*>(e.w(QStringLiteral("GroupID")));
  AppendComboItem(group, QStringLiteral("甲组"), 10);
  // The entry was added by hand, so the list is marked as loaded here; otherwise a combo's list is
  // filled on focus.
  e.item(QStringLiteral("GroupID"))->IsLoadList = true;

  using Result = std::pair<bool, QStringList>;
  // Runs the check once and returns the verdict with the messages shown. The prompter is cleared
  // first so that the texts belong to this run alone, and an Ok is queued for the message of a
  // failing run; a passing run shows none and leaves it unused.
  const auto check = [&] {
    prompter.clear();
    prompter.answerMessage(platform::Ok);
    const bool valid = mdlControl::IsValidData(e.items);
    return Result(valid, prompter.messageTexts());
  };
  QCOMPARE(check(), Result(false, {QStringLiteral("编码*不能为空")}));
  e.item(QStringLiteral("Code"))->SetText(QStringLiteral("   "));
  QCOMPARE(check(), Result(false, {QStringLiteral("编码*不能为空")}));  // blanks are empty
  e.item(QStringLiteral("Code"))->SetText(QStringLiteral("A01"));
  QCOMPARE(check(), Result(false, {QStringLiteral("名称*不能为空")}));
  e.item(QStringLiteral("Name"))->SetEnabled(false);  // a disabled field is not asked for
  // The list has held an entry since the start, yet the field counts as empty until an entry is
  // chosen.
  QCOMPARE(check(), Result(false, {QStringLiteral("分组*不能为空")}));
  group->setCurrentIndex(0);
  QCOMPARE(check(), Result(true, {}));
}

void TestEntryForm::valuesBothWays() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  const QString oldHash = core::PasswordHash::Make(QStringLiteral("旧密码"));
  // An empty text from Exec means that the insert worked. The values are bound, which lets the
  // apostrophe in A'01 and the line break in the remark pass unchanged.
  QCOMPARE(fieldstest::Exec(dbs.ado(),
                            QStringLiteral("Insert Into T_FormRecord (ID, Code, Name, Amount, Qty, BillDate, BillTime, IsOK, "
                                           "GroupID, Department, pwd, PwdEx, FilePath, Locked, Remark, Memo2) Values "
                                           "(1, ?, ?, ?, 7, ?, ?, 1, 20, ?, ?, ?, ?, ?, ?, ?)"),
                            {QStringLiteral("A'01"), QStringLiteral("张三"), QVariant::fromValue(core::Decimal::Parse("1234.56").value()),
                             QDate(2024, 5, 6).startOfDay(), QDateTime(QDate(2024, 5, 6), QTime(13, 45, 10)),
                             QStringLiteral("前厅部"), oldHash, QStringLiteral("旧确认"), QStringLiteral("/srv/a.pdf"),
                             QStringLiteral("L1"), QStringLiteral("多行\n备注"), QStringLiteral("富文本")}),
           QString());
  Editor e;
  QVERIFY(mdlControl::InitControlsOfType(e.items, dbs.sys(), 9001));
  auto* group = qobject_cast<QComboBox*>(e.w(QStringLiteral("GroupID")));
  // Both entries must be there before loading: the record holds only the number 20, and the combo
  // shows the name that belongs to it.
  AppendComboItem(group, QStringLiteral("甲组"), 10);
  AppendComboItem(group, QStringLiteral("乙组"), 20);
  e.item(QStringLiteral("GroupID"))->IsLoadList = true;
  // Typed before loading, so the later check can tell a box that was left alone from one that was
  // filled or cleared.
  e.item(QStringLiteral("PwdEx"))->SetText(QStringLiteral("typed"));

  core::RecordsetPtr rs = Row(dbs.ado(), 1);
  QVERIFY(rs && !rs->Eof());
  QVERIFY(mdlControl::SerialAdoRs(&e.items, rs.get(), true));
  QCOMPARE(e.item(QStringLiteral("Code"))->Text(), QStringLiteral("A'01"));
  QCOMPARE(e.item(QStringLiteral("Name"))->Text(), QStringLiteral("张三"));
  QCOMPARE(e.item(QStringLiteral("Amount"))->Text(), QStringLiteral("1234.56"));
  QCOMPARE(e.item(QStringLiteral("Qty"))->Text(), QStringLiteral("7"));
  QCOMPARE(e.item(QStringLiteral("BillDate"))->Value(), QVariant(QDate(2024, 5, 6).startOfDay()));
  QCOMPARE(e.item(QStringLiteral("BillTime"))->Text(), QStringLiteral("2024-05-06 13:45:10"));
  QCOMPARE(e.item(QStringLiteral("IsOK"))->Text(), QStringLiteral("1"));
  QCOMPARE(group->currentText(), QStringLiteral("乙组"));
  QCOMPARE(e.item(QStringLiteral("Department"))->Text(), QStringLiteral("前厅部"));
  QCOMPARE(e.item(QStringLiteral("pwd"))->Text(), QString());  // the stored hash is never shown
  QCOMPARE(e.item(QStringLiteral("PwdEx"))->Text(), QStringLiteral("typed"));  // never transferred
  QCOMPARE(e.item(QStringLiteral("Remark"))->Text(), QStringLiteral("多行\n备注"));
  QCOMPARE(e.item(QStringLiteral("Memo2"))->Text(), QStringLiteral("富文本"));

  e.item(QStringLiteral("Name"))->SetText(QStringLiteral("  李四  "));
  e.item(QStringLiteral("Amount"))->SetText(QStringLiteral("0.1"));
  // The leading number counts and the rest is dropped, so 12abc is stored as 12.
  e.item(QStringLiteral("Qty"))->SetText(QStringLiteral("12abc"));
  // 1901-01-01 stands for no date in a picker and is stored as NULL.
  e.item(QStringLiteral("BillDate"))->SetText(QStringLiteral("1901-01-01"));
  e.item(QStringLiteral("BillTime"))->SetText(QStringLiteral("2025-12-31 23:59:59"));
  e.item(QStringLiteral("IsOK"))->SetText(QStringLiteral("0"));
  group->setCurrentIndex(0);
  e.item(QStringLiteral("Department"))->SetText(QStringLiteral(" 财务部 "));
  e.item(QStringLiteral("pwd"))->SetText(QStringLiteral("新密码"));
  e.item(QStringLiteral("PwdEx"))->SetText(QStringLiteral("新密码"));
  // Writing fills the recordset's fields; the table changes with the Update() that follows.
  QVERIFY(mdlControl::SerialAdoRs(&e.items, rs.get(), false));
  QVERIFY2(rs->Update(), qPrintable(rs->LastError()));

  // Opened again so that the checks read the stored row and not the values just put into the old
  // recordset.
  rs = Row(dbs.ado(), 1);
  QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("李四"));
  // Compared as decimals, since 0.1 has no exact binary floating-point form.
  QCOMPARE(rs->Dec(QStringLiteral("Amount")), core::Decimal::Parse("0.1").value());
  QCOMPARE(rs->Field(QStringLiteral("Qty")), QVariant(12));
  QVERIFY(rs->IsNull(QStringLiteral("BillDate")));
  QCOMPARE(rs->Date(QStringLiteral("BillTime")), QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
  QCOMPARE(rs->Int(QStringLiteral("IsOK")), 0);
  QCOMPARE(rs->Int(QStringLiteral("GroupID")), 10);
  QCOMPARE(rs->Text(QStringLiteral("Department")), QStringLiteral(" 财务部 "));  // a combo's text is not trimmed
  const QString stored = rs->Text(QStringLiteral("pwd"));
  QVERIFY(core::PasswordHash::IsHash(stored));
  QVERIFY(core::PasswordHash::Verify(QStringLiteral("新密码"), stored));
  // The box held 新密码 at the time of writing, yet the old value stays, so this field is skipped in
  // both directions.
  QCOMPARE(rs->Text(QStringLiteral("PwdEx")), QStringLiteral("旧确认"));
  QCOMPARE(rs->Text(QStringLiteral("Locked")), QStringLiteral("L1"));
}

// Loading leaves the password box empty, so an empty box on save has to mean unchanged. Without
// that rule, editing another field would lose the stored password.
void TestEntryForm::passwordKeepsStoredHashWhenLeftEmpty() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  const QString hash = core::PasswordHash::Make(QStringLiteral("1234"));
  QCOMPARE(fieldstest::Exec(dbs.ado(), QStringLiteral("Insert Into T_FormRecord (ID, Code, pwd) Values (2, 'B', ?)"), {hash}),
           QString());
  Editor e;
  QVERIFY(mdlControl::InitControlsOfType(e.items, dbs.sys(), 9001));
  core::RecordsetPtr rs = Row(dbs.ado(), 2);
  QVERIFY(mdlControl::SerialAdoRs(&e.items, rs.get(), true));
  // Changes another field as proof that the write took place; a row that was not written would
  // also keep its hash.
  e.item(QStringLiteral("Code"))->SetText(QStringLiteral("B2"));
  QVERIFY(mdlControl::SerialAdoRs(&e.items, rs.get(), false));
  QVERIFY(rs->Update());
  QCOMPARE(fieldstest::Rows(dbs.ado(), QStringLiteral("Select Code, pwd From T_FormRecord Where ID = 2")),
           QStringLiteral("B2|") + hash);
}

// Pairs controls with columns of other types, added by hand instead of from a layout, and checks
// what becomes of odd text.
void TestEntryForm::textAndDateConversions() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  QCOMPARE(fieldstest::Exec(dbs.ado(), {QStringLiteral("Insert Into T_FormRecord (ID, Code) Values (3, 'C')")}), QString());
  // A hand-made form: a text box on a date field and one on a text field
  // holding a date, a picker on a text field, a check box on a text field.
  QWidget form;
  ControlItems items;
  items.SetForm(&form, nullptr);
  items.AddCtrl(ctTextBox, QStringLiteral("BillDate"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctTextBox, QStringLiteral("Qty"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctDTPicker, QStringLiteral("DateText"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctCheckBox, QStringLiteral("NumText"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctTextBox, QStringLiteral("BillTime"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);

  core::RecordsetPtr rs = Row(dbs.ado(), 3);
  // None of the five fields was given in the insert, so this load shows what missing values look
  // like in the form.
  QVERIFY(mdlControl::SerialAdoRs(&items, rs.get(), true));
  QCOMPARE(items.GetItem(QStringLiteral("DateText"))->Text(), QStringLiteral("1901-01-01"));  // no date: the empty date
  QCOMPARE(items.GetItem(QStringLiteral("Qty"))->Text(), QStringLiteral("0"));
  // Text that is no date clears the column; it shows as the empty first part of the expected row.
  items.GetItem(QStringLiteral("BillDate"))->SetText(QStringLiteral("not a date"));
  items.GetItem(QStringLiteral("BillTime"))->SetText(QStringLiteral("2024-02-29 08:00:00"));
  // Leading blanks and the unit are ignored and the number is rounded to a whole one: -3.5 becomes
  // -4, where cutting would give -3.
  items.GetItem(QStringLiteral("Qty"))->SetText(QStringLiteral("  -3.5kg"));
  items.GetItem(QStringLiteral("DateText"))->SetText(QStringLiteral("2024-05-06"));
  items.GetItem(QStringLiteral("NumText"))->SetText(QStringLiteral("1"));
  QVERIFY(mdlControl::SerialAdoRs(&items, rs.get(), false));
  QVERIFY(rs->Update());
  QCOMPARE(fieldstest::Rows(dbs.ado(), QStringLiteral("Select BillDate, BillTime, Qty, DateText, NumText From T_FormRecord Where ID = 3")),
           QStringLiteral("|2024-02-29 08:00:00|-4|2024-05-06|1"));
}

// Calls SerialAdoRs with nothing to work on: a recordset without rows, no recordset and no
// controls. Each call must answer false and leave the form as it was.
void TestEntryForm::noCurrentRowChangesNothing() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  Editor e;
  QVERIFY(mdlControl::InitControlsOfType(e.items, dbs.sys(), 9001));
  e.item(QStringLiteral("Code"))->SetText(QStringLiteral("keep"));
  core::RecordsetPtr rs = Row(dbs.ado(), 99);
  QVERIFY(rs && rs->Eof());
  QVERIFY(!mdlControl::SerialAdoRs(&e.items, rs.get(), true));
  QVERIFY(!mdlControl::SerialAdoRs(&e.items, nullptr, true));
  QVERIFY(!mdlControl::SerialAdoRs(nullptr, rs.get(), false));
  QCOMPARE(e.item(QStringLiteral("Code"))->Text(), QStringLiteral("keep"));
}

// 是 is no truth value for a check box, so loading stops at that field, warns the user, logs the
// field with its value and returns false.
void TestEntryForm::checkBoxOnTextWithoutTruthValueWarns() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  QCOMPARE(fieldstest::Exec(dbs.ado(), {QStringLiteral("Insert Into T_FormRecord (ID, Name, Code) Values (4, '是', 'x')")}),
           QString());
  QWidget form;
  ControlItems items;
  items.SetForm(&form, nullptr);
  items.AddCtrl(ctTextBox, QStringLiteral("Code"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctCheckBox, QStringLiteral("Name"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctTextBox, QStringLiteral("Department"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  // The check box comes between two text boxes: the one before it is loaded, and this text shows
  // that the one after it was not reached.
  items.GetItem(QStringLiteral("Department"))->SetText(QStringLiteral("untouched"));
  core::RecordsetPtr rs = Row(dbs.ado(), 4);
  QVERIFY(!mdlControl::SerialAdoRs(&items, rs.get(), true));
  QCOMPARE(prompter.messageTexts(),
           QStringList{QStringLiteral("字段【Name】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！")});
  QCOMPARE(items.GetItem(QStringLiteral("Code"))->Text(), QStringLiteral("x"));  // fields before it stay loaded
  QCOMPARE(items.GetItem(QStringLiteral("Department"))->Text(), QStringLiteral("untouched"));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlControlSerialAdoRs(sField=Name sValue=是)")));
}

void TestEntryForm::leaveDateFollowsStaffState_data() {
  QTest::addColumn<QString>("state");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("left") << QStringLiteral("离职") << true;
  QTest::newRow("working") << QStringLiteral("在职") << false;
}

// The picker LZDate is enabled for the state 离职 and disabled for 在职. The record brings no LZDate
// column, so the change must come from the loaded ZZState value. For the yhtype combo, the
// record's YHTypeVal is kept as the combo's tag.
void TestEntryForm::leaveDateFollowsStaffState() {
  QFETCH(QString, state);
  QFETCH(bool, enabled);
  fieldstest::FieldsDbs dbs(0);
  QVERIFY(dbs.ok());
  QWidget form;
  ControlItems items;
  items.SetForm(&form, nullptr);
  items.AddCtrl(ctComboBox, QStringLiteral("ZZState"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctDTPicker, QStringLiteral("LZDate"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  items.AddCtrl(ctComboBox, QStringLiteral("yhtype"), QString(), 0, 0, 1000, 300, 0, 0, 0, 0);
  core::RecordsetPtr rs =
      dbs.ado().OpenRecordset(QStringLiteral("Select ? AS ZZState, '九折卡' AS yhtype, 0.9 AS YHTypeVal From Sys_DBInfo"), {state});
  QVERIFY(rs && !rs->Eof());
  QVERIFY(mdlControl::SerialAdoRs(&items, rs.get(), true));
  QCOMPARE(items.GetItem(QStringLiteral("ZZState"))->Text(), state);
  QCOMPARE(items.GetItem(QStringLiteral("LZDate"))->Enabled(), enabled);
  QCOMPARE(items.GetItem(QStringLiteral("yhtype"))->cmbBox->property("tag").toString(), QStringLiteral("0.9"));
}

// Selects the widths and the row height but not the gaps. InitControls must then count the gaps as
// 0: the box starts at 120 + 1000 = 1120, is 2000 wide, and the next caption starts at 3120.
void TestEntryForm::layoutWithoutSpacingColumns() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  core::RecordsetPtr rs = dbs.sys().OpenRecordset(
      QStringLiteral("SELECT DBTblField.*, DBTblList.lblWidth, DBTblList.ColWidth, DBTblList.RowHeight FROM DBTblList "
                     "INNER JOIN DBTblField ON DBTblList.ID = DBTblField.ObjID Where DBTblField.ObjID=9001 And Row=1 "
                     "Order By Row,Col"));
  QVERIFY2(rs, qPrintable(dbs.sys().LastError()));
  Editor e;
  mdlControl::InitControls(e.items, *rs);
  QVERIFY(rs->Eof());
  // Without the gaps the cells touch: the first box ends where the second caption starts.
  QCOMPARE(TwipsRect(e.w(QStringLiteral("Code"))), QRect(1120, 120, 2000, 300));
  QCOMPARE(TwipsRect(e.w(QStringLiteral("lblName"))).x(), 3120);
  QCOMPARE(e.items.Rows, 1);
}

// A style that is no number ends the build at that row. A, built before it, stays; C is not built
// although its own style is a number.
void TestEntryForm::nonNumericStyleEndsBuild() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  QCOMPARE(fieldstest::Exec(dbs.ado(), {QStringLiteral("Insert Into T_Layout (ID, Row, Col, Title, Code, Style) Values (1, 1, 2, '甲', 'A', '0')"),
                                        QStringLiteral("Insert Into T_Layout (ID, Row, Col, Title, Code, Style) Values (2, 1, 4, '乙', 'B', 'x')"),
                                        QStringLiteral("Insert Into T_Layout (ID, Row, Col, Title, Code, Style) Values (3, 2, 2, '丙', 'C', '0')")}),
           QString());
  core::RecordsetPtr rs = dbs.ado().OpenRecordset(QStringLiteral("Select * From T_Layout Order By ID"));
  Editor e;
  mdlControl::InitControls(e.items, *rs);
  QVERIFY(e.w(QStringLiteral("A")));
  QVERIFY(!e.w(QStringLiteral("B")));
  QVERIFY(!e.w(QStringLiteral("C")));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlControlInitControls() Err(0):Style is no number: 'x'")));
}

// The user's department appears in the combo when gUseDftDept is 1 and stays out when it is 0.
void TestEntryForm::departmentComboShowsUsersDepartment() {
  fieldstest::FieldsDbs dbs(0);
  QVERIFY(dbs.ok());
  params::gUserDept = QStringLiteral("洗浴部");
  // A new form for each pass, so the second result owes nothing to the first; both globals are set
  // before the form is built.
  for (int useDefault : {0, 1}) {
    params::gUseDftDept = useDefault;
    QWidget form;
    ControlItems items;
    items.SetForm(&form, nullptr);
    core::RecordsetPtr rs = dbs.sys().OpenRecordset(
        QStringLiteral("SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON DBTblList.ID = DBTblField.ObjID "
                       "Where DBTblField.ObjID=9001 And Row=5 Order By Row,Col"));
    mdlControl::InitControls(items, *rs);
    QCOMPARE(items.GetItem(QStringLiteral("Department"))->Text(), useDefault == 1 ? QStringLiteral("洗浴部") : QString());
    QCOMPARE(items.GetItem(QStringLiteral("Department"))->cmbBox->count(), 0);  // the list loads on focus
  }
}

TV_TEST_MAIN(TestEntryForm)
#include "tst_entryform.moc"
