// The catalogue as goods picker: where each pick goes, the list price of a
// double-click, the caller's renumbering after "插入商品", a caller that is
// gone, and the refusals of a component.

#include <QtTest>

#include <memory>

#include "catalogue/GoodsPicker.h"
#include "support/TestRegistry.h"

using fields::PickAnswer;

namespace {

// A caller that records what reached it.
class RecordingCaller : public fields::PickerTarget {
 public:
  QStringList calls;
  // Grows in step with calls, so lines[i] is the goods that arrived with calls[i].
  QList<goods::clsMtl> lines;
  // A count and not a flag, so a test can tell one renumbering after a whole selection from one
  // for each line.
  int renumbered = 0;
  PickAnswer SetMtl(goods::clsMtl& line) override { return take("SetMtl", line); }
  PickAnswer InsertMtl(const goods::clsMtl& line, bool) override { return take("InsertMtl", line); }
  void RefreshLineNumbers() override { ++renumbered; }

 protected:
  // Stores a copy of the line, so later checks see the prices as they were at the call. The answer
  // is Done every time, which is what lets PickSelection count the line as taken.
  PickAnswer take(const char* what, const goods::clsMtl& line) {
    calls << QLatin1String(what);
    lines << line;
    return PickAnswer::Done;
  }
};

// A catalogue window as the caller (its bill of material).
class RecordingCatalogue : public catalogue::BomPickerTarget {
 public:
  QStringList calls;
  // Recorded as well, so that a pick sent down the ordinary route shows up as a wrong name in
  // calls.
  PickAnswer InsertMtl(const goods::clsMtl&, bool) override {
    calls << QStringLiteral("InsertMtl");
    return PickAnswer::Done;
  }
  PickAnswer InsertMtlBom(const goods::clsMtl&) override {
    calls << QStringLiteral("InsertMtlBom");
    return PickAnswer::Done;
  }
};

// The sale price 5 and the origin price 3 differ, so a test can tell which of them reached the
// caller as OriginPrice.
goods::clsMtl Water() {
  goods::clsMtl line;
  line.Code = QStringLiteral("0101");
  line.name = QStringLiteral("矿泉水");
  line.SalePrice = core::Decimal(5);
  line.SetOriginPrice(core::Decimal(3));
  return line;
}

}  // namespace

class TestGoodsPicker : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void routes_data();
  void routes();
  void doubleClickHandsSalePriceAsListPrice();
  void selectionKeepsPricesAndRenumbersOnce();
  void goneCallerTakesNothing();
  void componentRefusals_data();
  void componentRefusals();
};

void TestGoodsPicker::routes_data() {
  QTest::addColumn<bool>("catalogueCaller");
  QTest::addColumn<bool>("textBox");
  QTest::addColumn<QString>("doubleClick");
  QTest::addColumn<QString>("insert");
  QTest::newRow("bill window") << false << false << "InsertMtl" << "InsertMtl";
  // The text box changes the double-click alone: it sets the goods through SetMtl, while inserting
  // a selection still goes through InsertMtl.
  QTest::newRow("text box") << false << true << "SetMtl" << "InsertMtl";
  // A catalogue as caller gets components for its bill of material, so both ways of picking end in
  // InsertMtlBom.
  QTest::newRow("catalogue") << true << false << "InsertMtlBom" << "InsertMtlBom";
}

void TestGoodsPicker::routes() {
  QFETCH(bool, catalogueCaller);
  QFETCH(bool, textBox);
  QFETCH(QString, doubleClick);
  QFETCH(QString, insert);
  RecordingCaller bill;
  RecordingCatalogue cat;
  // The cast gives both branches of the conditional a common type; the two recorder classes are
  // unrelated pointers otherwise.
  fields::PickerTarget* caller = catalogueCaller ? static_cast<fields::PickerTarget*>(&cat) : &bill;
  // Has to be a reference: the calls are recorded after this line, and a copy would stay empty.
  const QStringList& calls = catalogueCaller ? cat.calls : bill.calls;
  QCOMPARE(catalogue::PickOne(caller->Ref(), Water(), textBox), PickAnswer::Done);
  QCOMPARE(calls, QStringList{doubleClick});
  QCOMPARE(catalogue::PickSelection(caller->Ref(), {Water()}), 1);
  // The same caller served both picks, so the list holds the double-click first and the insert
  // after it. The outer parentheses keep the macro from splitting the braces at the comma.
  QCOMPARE(calls, (QStringList{doubleClick, insert}));
}

// Water has origin price 3 and sale price 5; after a double-click the caller must find 5 as the
// origin price, and a single pick leaves the line numbers alone.
void TestGoodsPicker::doubleClickHandsSalePriceAsListPrice() {
  RecordingCaller bill;
  catalogue::PickOne(bill.Ref(), Water(), false);
  QCOMPARE(bill.lines.size(), 1);
  QCOMPARE(bill.lines[0].OriginPrice().toString(), QStringLiteral("5"));
  QCOMPARE(bill.renumbered, 0);
}

void TestGoodsPicker::selectionKeepsPricesAndRenumbersOnce() {
  RecordingCaller bill;
  // Three distinct codes make the order visible: the third recorded line must be 0103.
  goods::clsMtl a = Water(), b = Water(), c = Water();
  b.Code = QStringLiteral("0102");
  c.Code = QStringLiteral("0103");
  QCOMPARE(catalogue::PickSelection(bill.Ref(), {a, b, c}), 3);
  QCOMPARE(bill.calls, (QStringList{"InsertMtl", "InsertMtl", "InsertMtl"}));
  QCOMPARE(bill.lines[2].Code, QStringLiteral("0103"));
  // Unlike the double-click, a selection leaves the origin price at 3.
  QCOMPARE(bill.lines[0].OriginPrice().toString(), QStringLiteral("3"));
  QCOMPARE(bill.renumbered, 1);
  // Nothing selected: nothing handed over, the lines still renumbered.
  QCOMPARE(catalogue::PickSelection(bill.Ref(), {}), 0);
  // One renumbering from the selection of three plus one from the empty selection.
  QCOMPARE(bill.renumbered, 2);
}

void TestGoodsPicker::goneCallerTakesNothing() {
  fields::PickerTargetRef ref;
  {
    // The caller dies at the end of this block while ref lives on, so the picker has to notice
    // through ref that its target is gone.
    auto bill = std::make_unique<RecordingCaller>();
    ref = bill->Ref();
  }
  QCOMPARE(catalogue::PickOne(ref, Water(), false), PickAnswer::NotHandled);
  QCOMPARE(catalogue::PickSelection(ref, {Water()}), 0);
  // A caller without a bill of material takes no component.
  RecordingCaller bill;
  goods::clsMtl line = Water();
  // RecordingCaller derives from PickerTarget directly and not from BomPickerTarget, so it has no
  // InsertMtlBom to receive the line.
  QCOMPARE(catalogue::HandBack(bill.Ref(), line, catalogue::PickRoute::InsertMtlBom), PickAnswer::NotHandled);
}

void TestGoodsPicker::componentRefusals_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("refusal");
  QTest::newRow("own goods") << "0501" << "编码【0501】 跟主编码相同，请重新选择!";
  QTest::newRow("listed already, other case") << "ab1" << "编码【ab1】 已经存在！请重新选择!";
  // An empty refusal means that the code may be added.
  QTest::newRow("new component") << "0601" << "";
}

void TestGoodsPicker::componentRefusals() {
  QFETCH(QString, code);
  QFETCH(QString, refusal);
  // The arguments are the codes already listed, the code of the goods itself and the code to add.
  // For "ab1" the listed "AB1" matches without regard to case, and the message quotes the code as
  // it was typed.
  QCOMPARE(catalogue::ComponentRefusal({"AB1", "0701"}, "0501", code), refusal);
}

TV_TEST_GUILESS_MAIN(TestGoodsPicker)
#include "tst_goodspicker.moc"
