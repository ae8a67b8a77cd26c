// Where an entry form's controls go: a field with a "..." button keeps the
// button inside its own column, so the next column's label stays clear.

#include <QtTest>

#include "fields/CtrlType.h"
#include "fields/FormLayout.h"
#include "support/TestRegistry.h"

using namespace fields;

namespace {

FieldCell LayoutCell(const QString& code, int col, int style, int hasButton) {
  FieldCell c;
  c.code = code;
  c.title = code;
  c.row = 1;
  c.col = col;
  c.style = style;
  c.hasButton = hasButton;
  return c;
}

// The first spec of the type with the code ("" for any code).
const ControlSpec* SpecOf(const FormPlan& plan, int type, const QString& code) {
  for (const ControlSpec& s : plan.controls)
    if (s.type == type && s.code == code) return &s;
  return nullptr;
}

}  // namespace

class TestFormLayout : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theButtonStaysInsideItsColumn_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("buttonsWidth");  // the "..." and, for a file path, 查看
    QTest::newRow("text box") << 0 << "Customer" << 350;
    QTest::newRow("combo box") << 1 << "Vender" << 350;
    QTest::newRow("date") << 2 << "JHDate" << 350;
    QTest::newRow("file path") << 0 << "FilePath" << 1050;
  }
  void theButtonStaysInsideItsColumn() {
    QFETCH(int, style);
    QFETCH(QString, code);
    QFETCH(int, buttonsWidth);
    const FormMetrics m{1000, 2000, 300, 100, 100};
    const FormPlan plan = PlanEntryForm(m, {LayoutCell(code, 2, style, 1), LayoutCell(QStringLiteral("Next"), 4, 0, 0)});
    const ControlSpec* label = SpecOf(plan, ctLabel, QStringLiteral("Next"));
    const ControlSpec* button = SpecOf(plan, ctCommandButton, code);
    QVERIFY(label && button);
    QCOMPARE(button->caption, QStringLiteral("..."));
    const ControlSpec* box = nullptr;
    for (const ControlSpec& s : plan.controls)
      if (s.code == code && s.type != ctLabel && s.type != ctCommandButton) box = &s;
    QVERIFY(box);
    // The box and its buttons fill the cell a box alone would fill.
    const ControlSpec* plain = SpecOf(plan, ctTextBox, QStringLiteral("Next"));
    QVERIFY(plain);
    QCOMPARE(box->place.left(), 1020);
    QCOMPARE(box->place.width() + buttonsWidth, plain->place.width());
    QCOMPARE(button->place.left(), box->place.left() + box->place.width());
    // Every button ends before the next column's label begins.
    for (const ControlSpec& s : plan.controls)
      if (s.type == ctCommandButton)
        QVERIFY2(s.place.left() + s.place.width() <= label->place.left(),
                 qPrintable(QStringLiteral("%1 ends at %2, the label starts at %3")
                                .arg(s.caption)
                                .arg(s.place.left() + s.place.width())
                                .arg(label->place.left())));
  }

  void aFieldWithoutButtonKeepsItsWidth() {
    const FormMetrics m{1000, 2000, 300, 100, 100};
    const FormPlan plan = PlanEntryForm(m, {LayoutCell(QStringLiteral("Code"), 2, 0, 0)});
    const ControlSpec* box = SpecOf(plan, ctTextBox, QStringLiteral("Code"));
    QVERIFY(box);
    QCOMPARE(box->place, QRect(1020, 220, 2100, 300));
    QVERIFY(!SpecOf(plan, ctCommandButton, QStringLiteral("Code")));
  }
};

TV_TEST_GUILESS_MAIN(TestFormLayout)
#include "tst_formlayout.moc"
