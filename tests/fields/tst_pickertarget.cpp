// The picker hand-back: every method a window does not take answers "not
// handled", a window answers the ones it takes, and a picker's reference to
// its caller turns null when the caller goes.

#include <memory>

#include <QtTest>

#include "fields/PickerTarget.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "support/TestRegistry.h"

using namespace fields;

namespace {

// A window that takes picked records and referenced bills only.
class RecordForm : public PickerTarget {
 public:
  // Keeps the arguments as "code|text|id", which lets the test check that they arrive unchanged
  // and in order.
  PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override {
    got << code + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(id);
    return PickAnswer::Done;
  }
  // An empty bill code is refused, which gives the test a way to tell "taken but refused" from
  // "not handled".
  PickAnswer InsertMtlByRelOrder(const QString& billCode, int, const QString&, qint64) override {
    return billCode.isEmpty() ? PickAnswer::Refused : PickAnswer::Done;
  }
  QStringList got;
};

// Overrides nothing, so each answer comes from the base class. That it can be created at all shows
// that PickerTarget has no pure virtual method.
class Bare : public PickerTarget {};

}  // namespace

class TestPickerTarget : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void untakenKindsAreNotHandled();
  void aWindowAnswersWhatItTakes();
  void referenceTurnsNullWithItsCaller();
};

void TestPickerTarget::untakenKindsAreNotHandled() {
  Bare t;
  goods::clsMtl line;
  grid::FlexGridModel bills;
  QCOMPARE(t.SetControlText(QStringLiteral("C1"), QStringLiteral("甲"), 1), PickAnswer::NotHandled);
  QCOMPARE(t.SetSelGroup(3, QStringLiteral("组"), QStringLiteral("Pub_CusGroup")), PickAnswer::NotHandled);
  QCOMPARE(t.SetMtl(line), PickAnswer::NotHandled);
  QCOMPARE(t.InsertMtl(line), PickAnswer::NotHandled);
  // The same call with its second argument given, which must fall through to the base answer too.
  QCOMPARE(t.InsertMtl(line, true), PickAnswer::NotHandled);
  QCOMPARE(t.InsertMtlEx(QStringLiteral("J01"), QStringLiteral("技师"), 3), PickAnswer::NotHandled);
  QCOMPARE(t.ReplaceMtl(line), PickAnswer::NotHandled);
  QCOMPARE(t.InsertRelOrderInfo(bills), PickAnswer::NotHandled);
  QCOMPARE(t.InsertMtlByRelOrder(QStringLiteral("CGDD001"), 1), PickAnswer::NotHandled);
  QCOMPARE(t.InsertFeeBySQD(QStringLiteral("SQ001"), 101), PickAnswer::NotHandled);
}

void TestPickerTarget::aWindowAnswersWhatItTakes() {
  RecordForm form;
  // The calls below go through the reference and not through the form itself, as a picker would
  // make them, so the overrides are reached by virtual dispatch.
  PickerTargetRef caller = form.Ref();
  QCOMPARE(caller->SetControlText(QStringLiteral("C1"), QStringLiteral("甲"), 7), PickAnswer::Done);
  QCOMPARE(form.got, QStringList{QStringLiteral("C1|甲|7")});
  QCOMPARE(caller->InsertMtlByRelOrder(QString(), 31), PickAnswer::Refused);
  QCOMPARE(caller->InsertMtlByRelOrder(QStringLiteral("CGRK001"), 31), PickAnswer::Done);
  // RecordForm does not override this one: taking some kinds of record leaves the base answer in
  // place for the others.
  QCOMPARE(caller->InsertFeeBySQD(QStringLiteral("SQ001"), 101), PickAnswer::NotHandled);
}

void TestPickerTarget::referenceTurnsNullWithItsCaller() {
  PickerTargetRef caller;
  QVERIFY(!caller);
  auto form = std::make_unique<RecordForm>();
  caller = form->Ref();
  // Copied while the form is alive. After the reset both must be null, so a copy has to follow the
  // window itself and not just hold the pointer it was copied with.
  const PickerTargetRef copy = caller;
  // Checked before the reset, so the null afterwards is a change and not a reference that never
  // pointed anywhere.
  QCOMPARE(caller.get(), static_cast<PickerTarget*>(form.get()));
  form.reset();
  QVERIFY(!caller);
  QVERIFY(!copy.get());
}

TV_TEST_GUILESS_MAIN(TestPickerTarget)
#include "tst_pickertarget.moc"
