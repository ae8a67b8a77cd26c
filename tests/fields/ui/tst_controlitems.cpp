// The run-time control set and its wrappers: names, lookups, remark boxes,
// enabling, locking, scrolling, the per-kind Text / Value rules and the
// events passed on to the window.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "fields/ui/ControlItems.h"
#include "fields/ui/ControlWidgets.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

using namespace fields;

// Builds controls at run time through ControlItems and checks both sides of each: the Qt widget on
// the form and the ControlItem that wraps it. Most tests start from a Form, add controls by type
// and field name, then act through the wrapper and look at the widget, or act on the widget and
// look at the wrapper or the signals. Places go in as twips, and the time comes from a fake clock
// that the whole class shares. Qt Test runs the private slots, with the _data slots supplying
// their rows.
class TestControlItems : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void namesFollowFrameAndKind_data();
  void namesFollowFrameAndKind();
  void lookupsByFieldAndKey();
  void enableByFieldList_data();
  void enableByFieldList();
  void remarkBoxesRunOut();
  void clearRemovesControlsAndKeepsRemarkCount();
  void moveStepScrollsByRows();
  void lockAllLeavesRemarkPictureUpDown();
  void checkBoxText_data();
  void checkBoxText();
  void tickedBoxReadsOne();
  void datePickerText_data();
  void datePickerText();
  void comboKeyPressByStyle_data();
  void comboKeyPressByStyle();
  void enabledSetsBackColour();
  void valuesByKind();
  void labelWrapperIsInert();
  void unknownTypeAndTakenNameCreateNothing();
  void placesAreTwips();
  void textBoxEvents();
  void closedFormLeavesItsFocusedFieldAlone();
  void upDownEvents();

 private:
  // A member, so it is in place before any test adds a date picker. Pickers start at this time,
  // and texts that are no date read back as it.
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
};

namespace {

// A form with an optional frame and a control set bound to them. Members are destroyed in reverse
// order, so items goes before the widgets it wraps; closedFormLeavesItsFocusedFieldAlone covers
// the opposite order.
struct Form {
  QWidget form;
  QWidget* frame = nullptr;
  ControlItems items;
  explicit Form(const QString& frameName = {}) {
    form.setObjectName(QStringLiteral("frmTest"));
    form.resize(800, 600);
    if (!frameName.isEmpty()) {
      frame = new QWidget(&form);
      // The frame's object name becomes part of the names of the controls placed in it, so it is
      // set before controls are added.
      frame->setObjectName(frameName);
      frame->resize(780, 580);
    }
    // Without a frame name the frame pointer is null, and controls then become children of the
    // form itself.
    items.SetForm(&form, frame);
  }
  // Adds a control at one fixed place, 120 twips or 8 pixels from each edge, 100 by 20 pixels in
  // size. Controls may overlap, since the tests using it do not look at the layout. isMul 1 asks
  // for a remark box, and cmbStyle 1 makes a combo that can be chosen from but not typed in.
  QWidget* add(int type, const QString& code, int isMul = 0, int cmbStyle = 0) {
    return items.AddCtrl(type, code, code + QStringLiteral("标题"), 120, 120, 1500, 300, isMul, 0, 0, cmbStyle);
  }
};

}  // namespace

void TestControlItems::namesFollowFrameAndKind_data() {
  QTest::addColumn<QString>("frame");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("className");
  // Kinds that hold a field's value carry the bare field name; the others get a prefix, which lets
  // a label, a box and a button share one field.
  QTest::newRow("text") << "" << int(ctTextBox) << "Code" << "QLineEdit";
  QTest::newRow("label") << "" << int(ctLabel) << "lblCode" << "QLabel";
  QTest::newRow("combo") << "" << int(ctComboBox) << "Code" << "QComboBox";
  QTest::newRow("picker") << "" << int(ctDTPicker) << "Code" << "QDateTimeEdit";
  QTest::newRow("check") << "" << int(ctCheckBox) << "Code" << "QCheckBox";
  QTest::newRow("button") << "" << int(ctCommandButton) << "cmdCode" << "QPushButton";
  QTest::newRow("picture") << "" << int(ctPictureBox) << "picCode" << "QLabel";
  QTest::newRow("updown") << "" << int(ctUpDown) << "updCode" << "fields::UpDown";
  // The frame name goes between prefix and field: lbl, frameLine and Code give lblframeLineCode.
  QTest::newRow("frame text") << "frameLine" << int(ctTextBox) << "frameLineCode" << "QLineEdit";
  QTest::newRow("frame label") << "frameLine" << int(ctLabel) << "lblframeLineCode" << "QLabel";
  QTest::newRow("frame button") << "frameLine" << int(ctCommandButton) << "cmdframeLineCode" << "QPushButton";
  QTest::newRow("frame picture") << "frameLine" << int(ctPictureBox) << "picframeLineCode" << "QLabel";
}

void TestControlItems::namesFollowFrameAndKind() {
  QFETCH(QString, frame);
  QFETCH(int, type);
  QFETCH(QString, name);
  QFETCH(QString, className);
  Form f(frame);
  QWidget* w = f.add(type, QStringLiteral("Code"));
  QVERIFY(w);
  QCOMPARE(w->objectName(), name);
  QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
  QCOMPARE(w->parentWidget(), frame.isEmpty() ? &f.form : f.frame);
  // The form is not shown here, so isVisible would be false for any child. isVisibleTo asks
  // whether the control would appear along with its form.
  QVERIFY(w->isVisibleTo(&f.form));
  // Labels have a lookup of their own, and both lookups find Code from the lower-case "code".
  ControlItem* item = type == ctLabel ? f.items.GetLableItem(QStringLiteral("code")) : f.items.GetItem(QStringLiteral("code"));
  QVERIFY(item);
  QCOMPARE(item->ControlType, type);
  QCOMPARE(item->FieldName, QStringLiteral("Code"));
  // The key is the widget's full name, prefix and frame included, while FieldName stays bare.
  QCOMPARE(item->Key, name);
}

void TestControlItems::lookupsByFieldAndKey() {
  Form plain;
  plain.add(ctLabel, QStringLiteral("Code"));
  QWidget* box = plain.add(ctTextBox, QStringLiteral("Code"));
  plain.add(ctCommandButton, QStringLiteral("Code"));
  // The box and the button both belong to the field Code; the lookup by field gives the box.
  QCOMPARE(plain.items.GetItem(QStringLiteral("CODE"))->mCtrl.data(), box);
  QCOMPARE(plain.items.GetLableItem(QStringLiteral("code"))->ControlType, int(ctLabel));
  QCOMPARE(plain.items.GetItemCtrl(QStringLiteral("Code")), box);
  QCOMPARE(plain.items.Count(), 2);  // the box and the button; labels apart
  QVERIFY(plain.items.IsExist(QStringLiteral("Code")));
  // IsExist minds the case of the key, unlike GetItem and the lookup by key in Item.
  QVERIFY(!plain.items.IsExist(QStringLiteral("code")));
  QCOMPARE(plain.items.Item(QStringLiteral("cmdcode"))->ControlType, int(ctCommandButton));
  // Positions count from 1, so 2 is the last of two items and 3 gives null.
  QCOMPARE(plain.items.Item(2)->ControlType, int(ctCommandButton));
  QVERIFY(!plain.items.Item(3));
  QVERIFY(!plain.items.GetItem(QStringLiteral("Missing")));
  // A position outside the set is refused with false and changes nothing.
  QVERIFY(!plain.items.Remove(7));
  // Takes the item out of the set and also deletes its widget from the form, as the search below
  // shows.
  QVERIFY(plain.items.RemoveCtrl(QStringLiteral("cmdCode")));
  QCOMPARE(plain.items.Count(), 1);
  QVERIFY(!plain.form.findChild<QPushButton*>(QStringLiteral("cmdCode")));

  Form framed(QStringLiteral("frameLine"));
  framed.add(ctTextBox, QStringLiteral("Code"));
  // Inside a frame the key is frameLineCode, so the bare field name is no key, though GetItem
  // still finds the control by field.
  QVERIFY(!framed.items.IsExist(QStringLiteral("Code")));
  QVERIFY(framed.items.IsExist(QStringLiteral("frameLineCode")));
  QVERIFY(framed.items.GetItem(QStringLiteral("code")));
}

void TestControlItems::enableByFieldList_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<bool>("codeEnabled");
  QTest::addColumn<bool>("nameEnabled");
  // A name counts when a bar follows it. "Code|Name" therefore disables Code alone, and
  // "Code|Name|" disables both.
  QTest::newRow("last piece unused") << "Code|Name" << false << true;
  QTest::newRow("both") << "Code|Name|" << false << false;
  QTest::newRow("empty") << "" << true << true;
}

void TestControlItems::enableByFieldList() {
  QFETCH(QString, list);
  QFETCH(bool, codeEnabled);
  QFETCH(bool, nameEnabled);
  Form f;
  f.add(ctTextBox, QStringLiteral("Code"));
  f.add(ctComboBox, QStringLiteral("Name"));
  f.items.EnalbleByField(list, false);
  QCOMPARE(f.items.GetItem(QStringLiteral("Code"))->Enabled(), codeEnabled);
  QCOMPARE(f.items.GetItem(QStringLiteral("Name"))->Enabled(), nameEnabled);
  // Disabling single fields, even all of them, does not change the state of the set as a whole;
  // EnalbleAll does.
  QVERIFY(f.items.Enalble());
  f.items.EnalbleAll(false);
  QVERIFY(!f.items.Enalble());
  QVERIFY(!f.items.GetItem(QStringLiteral("Code"))->Enabled());
}

void TestControlItems::remarkBoxesRunOut() {
  Form f;
  // Remark fields do not create widgets. They take over boxes made beforehand on the form, here
  // txtRemark0 to txtRemark2.
  ControlItems::CreateRemarkBoxes(&f.form, 3);
  // Shown on purpose, so that the hiding by SetRemarkTextBox can be seen.
  f.form.findChild<QPlainTextEdit*>(QStringLiteral("txtRemark0"))->show();
  f.items.SetRemarkTextBox(&f.form, 3);
  QVERIFY(f.form.findChild<QPlainTextEdit*>(QStringLiteral("txtRemark0"))->isHidden());
  // Each field with isMul 1 takes the next free box, in order: Remark gets txtRemark0, Memos
  // txtRemark1 and Notes txtRemark2.
  for (const char* code : {"Remark", "Memos", "Notes"}) QVERIFY(f.add(ctTextBox, QString::fromLatin1(code), 1));
  QCOMPARE(f.items.RemarkCount(), 3);
  // With the three boxes used up the call gives null, and neither the count nor the set changes.
  QVERIFY(!f.add(ctTextBox, QStringLiteral("Extra"), 1));
  QCOMPARE(f.items.RemarkCount(), 3);
  QVERIFY(!f.items.GetItem(QStringLiteral("Extra")));

  ControlItem* remark = f.items.GetItem(QStringLiteral("Memos"));
  QCOMPARE(remark->Key, QStringLiteral("Memos"));
  // The box keeps its own object name, so the key Memos and the widget name differ here, unlike
  // for other controls.
  QCOMPARE(remark->mCtrl->objectName(), QStringLiteral("txtRemark1"));
  QVERIFY(!remark->mCtrl->isHidden());
  remark->SetText(QStringLiteral("第一行\n第二行"));
  QCOMPARE(remark->Text(), QStringLiteral("第一行\n第二行"));
  remark->SetEnabled(false);
  QVERIFY(!remark->Enabled());
  // A remark item passes on text, but Tag and Value stay invalid even after a text was set.
  QVERIFY(!remark->Tag().isValid());
  QVERIFY(!remark->Value().isValid());
  // Boxes are numbered from 0, and a number beyond them gives null.
  QCOMPARE(f.items.txtRemark(2)->objectName(), QStringLiteral("txtRemark2"));
  QVERIFY(!f.items.txtRemark(11));
}

void TestControlItems::clearRemovesControlsAndKeepsRemarkCount() {
  Form f;
  ControlItems::CreateRemarkBoxes(&f.form, 3);
  f.items.SetRemarkTextBox(&f.form, 3);
  f.add(ctLabel, QStringLiteral("Code"));
  f.add(ctTextBox, QStringLiteral("Code"));
  f.add(ctTextBox, QStringLiteral("Remark"), 1);
  // Given a value so that the test can tell that Clear keeps it.
  f.items.RowHeight = 300;
  f.items.Clear();
  QCOMPARE(f.items.Count(), 0);
  QVERIFY(!f.form.findChild<QLineEdit*>(QStringLiteral("Code")));
  QVERIFY(!f.form.findChild<QLabel*>(QStringLiteral("lblCode")));
  QVERIFY(f.form.findChild<QPlainTextEdit*>(QStringLiteral("txtRemark0")));  // the form's own box stays
  // The count is not reset, although the remark item itself is gone from the set.
  QCOMPARE(f.items.RemarkCount(), 1);
  QCOMPARE(f.items.RowHeight, 300);
  // Works because Clear deleted the old widget; a control still named Code on the form would make
  // AddCtrl refuse.
  QVERIFY(f.add(ctTextBox, QStringLiteral("Code")));
  QCOMPARE(f.items.Count(), 1);
}

void TestControlItems::moveStepScrollsByRows() {
  Form f;
  // The label sits 50 twips lower than its box. 1250 is no whole number of pixels, which makes it
  // a test of rounding.
  QWidget* label = f.items.AddCtrl(ctLabel, QStringLiteral("Code"), QStringLiteral("编码"), 120, 1250, 1000, 300, 0, 0, 0, 0);
  QWidget* box = f.items.AddCtrl(ctTextBox, QStringLiteral("Code"), QString(), 1020, 1200, 2100, 300, 0, 0, 0, 0);
  f.items.RowHeight = 300;
  // Moves by steps times RowHeight, so RowHeight must be set first: -2 times 300 takes the box
  // from 1200 to 600.
  f.items.MoveStep(-2);
  QCOMPARE(TwipsRect(box), QRect(1020, 600, 2100, 300));
  // Exactly 650, so places are kept in twips. Worked back from the pixel position, 83 times 15 is
  // 1245, and the label would land on 645 and drift with each scroll.
  QCOMPARE(TwipsRect(label), QRect(120, 650, 1000, 300));
  // The same place in pixels: 1020, 600, 2100 and 300 twips divided by 15.
  QCOMPARE(box->geometry(), QRect(68, 40, 140, 20));
  f.items.MoveStep(1);
  QCOMPARE(TwipsRect(box).y(), 900);
}

void TestControlItems::lockAllLeavesRemarkPictureUpDown() {
  Form f;
  ControlItems::CreateRemarkBoxes(&f.form, 1);
  f.items.SetRemarkTextBox(&f.form, 1);
  auto* text = qobject_cast<QLineEdit*>(f.add(ctTextBox, QStringLiteral("Code")));
  auto* combo = qobject_cast<QComboBox*>(f.add(ctComboBox, QStringLiteral("Name")));
  QWidget* picker = f.add(ctDTPicker, QStringLiteral("BillDate"));
  QWidget* check = f.add(ctCheckBox, QStringLiteral("IsOK"));
  QWidget* button = f.add(ctCommandButton, QStringLiteral("Code"));
  auto* remark = qobject_cast<QPlainTextEdit*>(f.add(ctTextBox, QStringLiteral("Remark"), 1));
  QWidget* picture = f.add(ctPictureBox, QStringLiteral("Photo"));
  QWidget* updown = f.add(ctUpDown, QStringLiteral("Qty"));

  f.items.LockAll(true);
  // A locked text box stays enabled, so its text can still be selected and copied.
  QVERIFY(text->isReadOnly() && text->isEnabled());
  // A combo has no read-only state of its own; the lock goes to its line edit.
  QVERIFY(combo->lineEdit()->isReadOnly() && combo->isEnabled());
  // These kinds are locked by disabling them.
  QVERIFY(!picker->isEnabled() && !check->isEnabled() && !button->isEnabled());
  QVERIFY(!remark->isReadOnly() && remark->isEnabled());
  QVERIFY(picture->isEnabled() && updown->isEnabled());
  // Locking leaves the background as it was; the grey belongs to SetEnabled(false). The set also
  // still counts as enabled.
  QVERIFY(!HasButtonFaceColour(text));
  QVERIFY(f.items.Enalble());
  // A locked combo takes no typed text.
  combo->setFocus();
  QTest::keyClicks(combo, QStringLiteral("ab"));
  QCOMPARE(combo->currentText(), QString());

  f.items.LockAll(false);
  QVERIFY(!text->isReadOnly() && !combo->lineEdit()->isReadOnly());
  QVERIFY(picker->isEnabled() && check->isEnabled() && button->isEnabled());
}

void TestControlItems::checkBoxText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("read");
  QTest::newRow("1") << "1" << "1";
  QTest::newRow("empty") << "" << "0";
  // Halves go to the even neighbour: 2.5 becomes 2, and 1.5 becomes 2 as well. Text that is no
  // number counts as 0.
  QTest::newRow("2.5 to even") << "2.5" << "2";
  QTest::newRow("1.5 to even") << "1.5" << "2";
  QTest::newRow("letters") << "abc" << "0";
}

void TestControlItems::checkBoxText() {
  QFETCH(QString, text);
  QFETCH(QString, read);
  Form f;
  f.add(ctCheckBox, QStringLiteral("IsOK"));
  ControlItem* item = f.items.GetItem(QStringLiteral("IsOK"));
  // Starts from ticked, so that a result of 0 proves the text was applied.
  item->SetValue(1);
  item->SetText(text);
  QCOMPARE(item->Text(), read);
  // 3 is outside the states 0, 1 and 2: the call returns false and the box keeps its state.
  QVERIFY(!item->SetValue(3));
  QCOMPARE(item->Text(), read);
}

// A box the user ticks reads 1, the value the forms store and the field
// rules test (外修, 从主设备表移除); it read 2, Qt's number for the ticked
// state, so a ticked box counted as not ticked, and a stored 1 showed grey.
void TestControlItems::tickedBoxReadsOne() {
  Form f;
  QCheckBox* box = qobject_cast<QCheckBox*>(f.add(ctCheckBox, QStringLiteral("IsOK")));
  ControlItem* item = f.items.GetItem(QStringLiteral("IsOK"));
  f.form.show();
  // Clicks near the left edge, where the tick square is. The middle of a wide box can lie beyond
  // its caption, where a click does nothing.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
  QVERIFY(box->isChecked());
  QCOMPARE(item->Text(), QStringLiteral("1"));
  QCOMPARE(item->Value().toInt(), 1);
  // A second click goes straight back to 0; the grey state is not part of the user's round.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
  QCOMPARE(item->Text(), QStringLiteral("0"));
  // A stored 1 shows ticked, a stored 2 grey.
  QVERIFY(item->SetValue(1));
  QCOMPARE(box->checkState(), Qt::Checked);
  // The numbers are crossed against Qt's: 2 here is PartiallyChecked, which Qt numbers 1, and 1
  // here is Checked, which Qt numbers 2.
  QVERIFY(item->SetValue(2));
  QCOMPARE(box->checkState(), Qt::PartiallyChecked);
  QCOMPARE(item->Text(), QStringLiteral("2"));
}

void TestControlItems::datePickerText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("read");
  QTest::newRow("date and time") << "2024-05-06 13:45:10" << "2024-05-06 13:45:10";
  // A date at midnight reads back without a time part.
  QTest::newRow("date") << "1900-01-01" << "1900-01-01";
  QTest::newRow("slashes") << "2024/5/6" << "2024-05-06";
  // A day that does not exist is not moved into March; it is treated like any text that is no
  // date.
  QTest::newRow("no such day") << "2024-02-30" << "2026-03-10 09:30:00";
  QTest::newRow("empty") << "" << "2026-03-10 09:30:00";
  QTest::newRow("words") << "tomorrow" << "2026-03-10 09:30:00";
}

void TestControlItems::datePickerText() {
  QFETCH(QString, text);
  QFETCH(QString, read);
  Form f;
  // Passes 1 where Form::add passes 0. The picker in valuesByKind, added with that 0, starts at
  // midnight instead of at the current time.
  f.items.AddCtrl(ctDTPicker, QStringLiteral("BillTime"), QString(), 120, 120, 2000, 300, 0, 1, 0, 0);
  ControlItem* item = f.items.GetItem(QStringLiteral("BillTime"));
  QCOMPARE(item->Text(), QStringLiteral("2026-03-10 09:30:00"));  // a date-and-time picker starts at now
  item->SetText(text);
  QCOMPARE(item->Text(), read);
  // The value is a full date and time even where the text shows a date alone.
  QCOMPARE(item->Value().typeId(), int(QMetaType::QDateTime));
}

void TestControlItems::comboKeyPressByStyle_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<bool>("discard");
  QTest::addColumn<int>("seen");
  QTest::addColumn<QString>("text");
  // A choose-only combo still raises KeyPress, but with 0 in place of the character, and no text
  // arrives.
  QTest::newRow("choose only") << 1 << false << 0 << "";
  QTest::newRow("typing") << 0 << false << int('a') << "a";
  QTest::newRow("listener discards") << 0 << true << int('a') << "";
}

void TestControlItems::comboKeyPressByStyle() {
  QFETCH(int, style);
  QFETCH(bool, discard);
  QFETCH(int, seen);
  QFETCH(QString, text);
  Form f;
  auto* combo = qobject_cast<QComboBox*>(f.add(ctComboBox, QStringLiteral("Name"), 0, style));
  // -1 tells "no signal came" apart from the 0 that a choose-only combo sends.
  int got = -1;
  // keyAscii is a reference: what the listener leaves in it decides what the combo receives, and 0
  // drops the key.
  connect(&f.items, &ControlItems::KeyPress, this, [&](ControlItem* item, int& keyAscii) {
    QCOMPARE(item->FieldName, QStringLiteral("Name"));
    got = keyAscii;
    if (discard) keyAscii = 0;
  });
  QTest::keyClick(combo, Qt::Key_A);
  QCOMPARE(got, seen);
  QCOMPARE(combo->currentText(), text);
}

void TestControlItems::enabledSetsBackColour() {
  Form f;
  auto* box = qobject_cast<QLineEdit*>(f.add(ctTextBox, QStringLiteral("Code")));
  ControlItem* item = f.items.GetItem(QStringLiteral("Code"));
  // The colours to expect come from the application's palette, so the test holds under any style.
  const QPalette app = QApplication::palette(box);
  item->SetEnabled(false);
  QVERIFY(!box->isEnabled());
  // A disabled box takes the button colour as its background, giving it the look of the form
  // around it.
  QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Base), app.color(QPalette::Active, QPalette::Button));
  // Hiding and showing must not bring the normal background back while the box is disabled.
  item->SetVisible(false);
  item->SetVisible(true);
  QVERIFY(HasButtonFaceColour(box));
  item->SetEnabled(true);
  QCOMPARE(box->palette().color(QPalette::Active, QPalette::Base), app.color(QPalette::Active, QPalette::Base));
  QVERIFY(!HasButtonFaceColour(box));
}

void TestControlItems::valuesByKind() {
  Form f;
  f.add(ctComboBox, QStringLiteral("Name"));
  f.add(ctCheckBox, QStringLiteral("IsOK"));
  f.add(ctDTPicker, QStringLiteral("BillDate"));
  f.add(ctTextBox, QStringLiteral("Code"));
  f.items.GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("甲"));
  // Value of a combo does not follow its text: after SetText it is still an empty string. Callers
  // that want the text must use Text.
  QCOMPARE(f.items.GetItem(QStringLiteral("Name"))->Value(), QVariant(QString()));
  // A short, so code that compares variant types must not expect an int.
  QCOMPARE(f.items.GetItem(QStringLiteral("IsOK"))->Value().typeId(), int(QMetaType::Short));
  // A picker for dates alone starts at today's midnight, not at 09:30.
  QCOMPARE(f.items.GetItem(QStringLiteral("BillDate"))->Value(), QVariant(QDate(2026, 3, 10).startOfDay()));
  ControlItem* code = f.items.GetItem(QStringLiteral("Code"));
  code->SetValue(12);
  QCOMPARE(code->Text(), QStringLiteral("12"));
  code->SetTag(QStringLiteral("Amount"));
  QCOMPARE(code->Tag(), QVariant(QStringLiteral("Amount")));
}

void TestControlItems::labelWrapperIsInert() {
  Form f;
  auto* label = qobject_cast<QLabel*>(f.add(ctLabel, QStringLiteral("Code")));
  ControlItem* item = f.items.GetLableItem(QStringLiteral("Code"));
  QCOMPARE(item->Text(), QString());
  // The wrapper reports false although the label widget is enabled, so Enabled says nothing about
  // a label.
  QVERIFY(!item->Enabled());
  item->SetText(QStringLiteral("x"));
  item->SetEnabled(false);
  // The caption from AddCtrl is still there: SetText and SetEnabled on a label item have no
  // effect.
  QCOMPARE(label->text(), QStringLiteral("Code标题"));
  QVERIFY(label->isEnabled());
}

void TestControlItems::unknownTypeAndTakenNameCreateNothing() {
  Form f;
  // Counted beforehand, so that a widget created and then left behind for the unknown type 7 would
  // be noticed.
  const int children = f.form.findChildren<QWidget*>().size();
  QVERIFY(!f.add(7, QStringLiteral("Code")));
  QCOMPARE(f.form.findChildren<QWidget*>().size(), children);
  QVERIFY(f.add(ctTextBox, QStringLiteral("Code")));
  QVERIFY(!f.add(ctComboBox, QStringLiteral("Code")));  // the name is taken on the form
  QCOMPARE(f.items.Count(), 1);
  // Add wraps a widget that exists already, and it too refuses a name that the set holds.
  QVERIFY(!f.items.Add(f.form.findChild<QLineEdit*>(QStringLiteral("Code")), ctTextBox, QStringLiteral("Code"), 0, 0, 0, 0));
}

void TestControlItems::placesAreTwips() {
  Form f;
  QWidget* box = f.items.AddCtrl(ctTextBox, QStringLiteral("Code"), QString(), 1500, 300, 1500, 300, 0, 0, 0, 0);
  QCOMPARE(box->geometry(), QRect(100, 20, 100, 20));
  // 3000 twips give the width of 200 pixels, but the 300 given as height is not applied to a
  // combo.
  QWidget* combo = f.items.AddCtrl(ctComboBox, QStringLiteral("Name"), QString(), 1500, 750, 3000, 300, 0, 0, 0, 0);
  QCOMPARE(combo->geometry().topLeft(), QPoint(100, 50));
  QCOMPARE(combo->width(), 200);
  QCOMPARE(combo->height(), combo->sizeHint().height());  // a combo keeps its own height
}

void TestControlItems::closedFormLeavesItsFocusedFieldAlone() {
  // A bill window shown inside the main window, closed with the cursor in one
  // of its fields: the field is torn down before its control set, and Qt
  // takes the focus away from it half-destroyed. That is no leaving of the
  // field: nothing validates it.
  QWidget mainWindow;
  mainWindow.resize(600, 400);
  // Declared apart from the form so that it outlives it: deleting the form destroys the field
  // while the set still listens to it.
  ControlItems items;
  auto* form = new QWidget(&mainWindow);
  form->setObjectName(QStringLiteral("frmClosing"));
  form->resize(400, 300);
  items.SetForm(form, nullptr);
  auto* box = qobject_cast<QLineEdit*>(
      items.AddCtrl(ctTextBox, QStringLiteral("Remark"), QStringLiteral("备注"), 120, 120, 1500, 300, 0, 0, 0, 0));
  QVERIFY(box);
  mainWindow.show();
  mainWindow.activateWindow();
  // A widget has the focus only in an active window, so the test waits for that first; otherwise
  // nothing would be taken away later.
  QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
  box->setFocus(Qt::OtherFocusReason);
  QTRY_VERIFY(box->hasFocus());
  QStringList seen;
  // Connected after the focus is set, so that just the signals raised by the deletion are
  // recorded.
  connect(&items, &ControlItems::Validate, this, [&](ControlItem*, bool&) { seen << QStringLiteral("Validate"); });
  connect(&items, &ControlItems::LostFocus, this, [&](ControlItem*) { seen << QStringLiteral("LostFocus"); });
  delete form;
  QCOMPARE(seen, QStringList());
}

void TestControlItems::textBoxEvents() {
  Form f;
  auto* box = qobject_cast<QLineEdit*>(f.add(ctTextBox, QStringLiteral("Code")));
  QStringList seen;
  // The listener reads the text through the item, which shows that Change comes after the text has
  // changed.
  connect(&f.items, &ControlItems::Change, this, [&](ControlItem* i) { seen << QStringLiteral("Change:") + i->Text(); });
  connect(&f.items, &ControlItems::KeyDown, this, [&](ControlItem*, int& code, int& shift) {
    seen << QStringLiteral("KeyDown:%1/%2").arg(code).arg(shift);
  });
  connect(&f.items, &ControlItems::KeyPress, this, [&](ControlItem*, int& ascii) {
    seen << QStringLiteral("KeyPress:%1").arg(ascii);
    if (ascii == 'x') ascii = 'y';  // the listener replaces a character
  });
  connect(&f.items, &ControlItems::KeyUp, this, [&](ControlItem*, int& code, int&) { seen << QStringLiteral("KeyUp:%1").arg(code); });
  // Qt Test sends the Shift key itself first and last, which explains KeyDown:16 and KeyUp:16
  // around the letter.
  QTest::keyClick(box, 'B', Qt::ShiftModifier);
  QTest::keyClick(box, Qt::Key_X);
  // Return raises KeyPress with 13 but changes no text, so no Change follows it.
  QTest::keyClick(box, Qt::Key_Return);
  QCOMPARE(box->text(), QStringLiteral("By"));
  // The order for a letter is KeyDown, KeyPress, Change, KeyUp. KeyDown carries the key code, 88
  // for X, and KeyPress the character, 120 for x. The replaced character shows in the text alone,
  // as "By".
  QCOMPARE(seen, QStringList({"KeyDown:16/1", "KeyDown:66/1", "KeyPress:66", "Change:B", "KeyUp:66", "KeyUp:16", "KeyDown:88/0", "KeyPress:120",
                              "Change:By", "KeyUp:88", "KeyDown:13/0", "KeyPress:13", "KeyUp:13"}));
}

void TestControlItems::upDownEvents() {
  Form f;
  auto* updown = qobject_cast<UpDown*>(f.add(ctUpDown, QStringLiteral("Qty")));
  QCOMPARE(updown->maximum(), 10000);
  QStringList seen;
  connect(&f.items, &ControlItems::UpClick, this, [&](ControlItem*) { seen << QStringLiteral("Up"); });
  connect(&f.items, &ControlItems::DownClick, this, [&](ControlItem*) { seen << QStringLiteral("Down"); });
  connect(&f.items, &ControlItems::Change, this, [&](ControlItem*) { seen << QStringLiteral("Change"); });
  updown->upButton()->click();
  updown->downButton()->click();
  // Change comes before UpClick or DownClick, so a click listener finds the new number already in
  // place.
  QCOMPARE(seen, QStringList({"Change", "Up", "Change", "Down"}));
}

TV_TEST_MAIN(TestControlItems)
#include "tst_controlitems.moc"
