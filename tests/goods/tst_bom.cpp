// Bills of material: the cycle check with its path message, the expansion of
// bill lines into components, and the component lines of a header goods; on
// both engines.

#include <QtTest>

#include "goods/LineTable.h"
#include "goods/helpers/GoodsTestDb.h"
#include "goods/mdlMtlBom.h"
#include "support/RowWriter.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using namespace goods;

namespace {
using testsupport::D;

// One static counter supplies both ID and OrderNo, so BOM rows are numbered in the order of the
// calls, across all tests of the run. The amount comes as text, so 0.5 is turned into a decimal
// without passing through a double.
bool addBom(goodstest::AccountSet& a, const QString& parent, const QString& child, const char* amount = "1",
            const QString& remark = {}) {
  static int id = 0;
  return a.insert("SC_BOM", {{"ID", ++id}, {"ParentCode", parent}, {"Code", child},
                             {"Amount", QVariant::fromValue(D(amount))}, {"Remark", remark}, {"OrderNo", id}});
}

MtlPtr billLine(const char* code, const char* amount) {
  auto m = std::make_shared<clsMtl>();
  m->Code = QLatin1String(code);
  m->SetAmount(D(amount));
  return m;
}

// Starts below the fixed rows and lists each line as code=amount, so one comparison checks order,
// codes and amounts together. Every row from there on must hold a line, since the pointer is used
// unchecked.
QStringList gridLines(LineTable& g) {
  QStringList out;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    const MtlPtr m = g.RowMtl(r);
    out << m->Code + '=' + m->Amount().toString();
  }
  return out;
}
}  // namespace

// Each test builds its own account set on the row's engine and stores the BOM rows before calling
// mdlMtl. Those routines get a grid and goods but no database argument, so they depend on the set
// that open installed.
class TestBom : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cycleCheck_data();
  void cycleCheck();
  void expansion_data() { testsupport::AddEngineRows(); }
  void expansion();
  void headerGoodsLines_data() { testsupport::AddEngineRows(); }
  void headerGoodsLines();
};

// Each of the 7 cases runs once per engine, giving 14 rows. The expected records are paths: with
// C>D and D>C stored, giving P the component C leads from C to D and back to C, and the record
// reads P->C->C, leaving out D. The code AB with X>B stored must pass, so codes have to be
// compared whole and not by their ending.
void TestBom::cycleCheck_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("code");            // the goods whose BOM is saved
  QTest::addColumn<QStringList>("stored");      // "parent>child"
  QTest::addColumn<QStringList>("components");  // the new BOM of P
  QTest::addColumn<QString>("records");         // "" when valid
  struct Row { const char* name; const char* code; QStringList stored, components; const char* records; };
  const Row rows[] = {
      {"component holds the goods", "P", {"C>P"}, {"C"}, "\nP->P"},
      {"cycle below the component", "P", {"C>D", "D>C"}, {"C"}, "\nP->C->C"},
      {"two components lead back", "P", {"C>P", "E>P"}, {"C", "E"}, "\nP->P\nP->P"},
      {"shared component without cycle", "P", {"C>X", "E>X", "X>Y"}, {"C", "E"}, ""},
      {"one code ends another", "AB", {"X>B"}, {"X"}, ""},
      {"empty grid", "P", {"C>P"}, {}, ""},
      // The goods among its own components used to pass when it had no stored BOM.
      {"bomContainingItselfIsRefused", "P", {}, {"C", "P"}, "\nP->P"},
  };
  for (int e : {0, 1})
    for (const Row& r : rows)
      QTest::newRow(qPrintable(testsupport::EngineName(e) + '/' + r.name))
          << e << QString::fromLatin1(r.code) << r.stored << r.components << QString::fromLatin1(r.records);
}

void TestBom::cycleCheck() {
  QFETCH(int, engine);
  QFETCH(QString, code);
  QFETCH(QStringList, stored);
  QFETCH(QStringList, components);
  QFETCH(QString, records);
  if (engine == 1) TV_REQUIRE_PG();
  goodstest::AccountSet a;
  QVERIFY2(a.open(engine), qPrintable(a.error()));
  // The text before the first > is the parent and the rest the child: C>P stores P as a component
  // of C.
  for (const QString& s : stored) QVERIFY(addBom(a, s.section('>', 0, 0), s.section('>', 1)));
  LineTable g({"Code", "Amount"});
  // Row 0 is the header and column 0 the row number, so components start at row 1, column 1.
  g.setRows(1 + int(components.size()));
  for (int i = 0; i < components.size(); ++i) g.setTextMatrix(i + 1, 1, components[i]);
  testsupport::ScriptedPrompter prompter;
  const goods::Outcome checked = mdlMtl::IsValidBOM(g, code);
  QCOMPARE(checked.ok, records.isEmpty());
  QCOMPARE(checked.reason, records.isEmpty() ? QString() : QStringLiteral("该物料清单存在循环引用问题！") + records);
  QVERIFY(prompter.asked().isEmpty());
}

void TestBom::expansion() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  goodstest::AccountSet a;
  QVERIFY2(a.open(engine), qPrintable(a.error()));
  QVERIFY(a.addGoods("X", "配件X", {{"CostPrice", 4}, {"BarCode", "690X"}}));
  QVERIFY(a.addGoods("Y", "配件Y", {{"CostPrice", QVariant::fromValue(D("1.5"))}}));
  QVERIFY(addBom(a, "A", "X", "3", "1"));
  QVERIFY(addBom(a, "A", "Y", "1", "2"));
  QVERIFY(addBom(a, "A", "GONE", "1"));  // no goods row: not returned

  LineTable g({"Code", "Amount", "BarCode"});
  g.setRows(4);
  const MtlPtr lines[] = {billLine("A", "2"), billLine("B", "1"), billLine("N", "5")};
  for (int i = 0; i < 3; ++i) g.setRowMtl(i + 1, lines[i]);
  // Nothing has a BOM: unchanged, even with a row selected.
  LineTable plain({"Code", "Amount"});
  plain.setRows(2);
  plain.setRowMtl(1, billLine("B", "1"));
  plain.setIsSelected(1, true);
  mdlMtl::ProcBacthEdit(plain);
  QCOMPARE(gridLines(plain), QStringList{"B=1"});

  g.setIsSelected(3, true);  // selected without a BOM: removed too
  mdlMtl::ProcBacthEdit(g);
  // Only B, neither selected nor with a BOM, stays and moves up to row 1. A had the amount 2, so
  // its components follow as X with 3 * 2 = 6 and Y with 1 * 2 = 2.
  QCOMPARE(gridLines(g), (QStringList{"B=1", "X=6", "Y=2"}));
  const MtlPtr x = g.RowMtl(2);
  // BarCode takes the remark of the BOM row, not the goods' own bar code 690X.
  QCOMPARE(x->BarCode, QStringLiteral("1"));
  QCOMPARE(x->OriginPrice(), Decimal(4));
  QCOMPARE(x->name, QStringLiteral("配件X"));
  QVERIFY(x->ID > 0);
  QCOMPARE(g.TextMatrix(3, g.ColIndex("BarCode")), QStringLiteral("2"));
  QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("3"));
}

void TestBom::headerGoodsLines() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  goodstest::AccountSet a;
  QVERIFY2(a.open(engine), qPrintable(a.error()));
  QVERIFY(a.addGoods("X", "配件X", {{"CostPrice", 4}}));
  QVERIFY(a.addGoods("Y", "配件Y", {{"CostPrice", 2}}));
  QVERIFY(addBom(a, "H", "X", "2"));
  QVERIFY(addBom(a, "H", "Y", "0.5"));
  LineTable g({"Code", "Amount", "OriginPrice"});
  g.setRows(3);
  g.setRowMtl(1, billLine("OLD", "1"));
  g.setRowMtl(2, billLine("OLD2", "1"));

  clsMtl none;
  none.Code = QStringLiteral("NOBOM");
  none.SetAmount(Decimal(5));
  mdlMtl::InsertBomLines(g, none);
  // A header goods without a BOM leaves the existing lines alone.
  QCOMPARE(gridLines(g), (QStringList{"OLD=1", "OLD2=1"}));

  clsMtl header;
  header.Code = QStringLiteral("H");
  header.SetAmount(Decimal(5));
  mdlMtl::InsertBomLines(g, header);
  // The old lines are replaced, and each component amount is multiplied by the header's 5: 2 * 5 =
  // 10 and 0.5 * 5 = 2.5.
  QCOMPARE(gridLines(g), (QStringList{"X=10", "Y=2.5"}));
  // The new lines get negative IDs counting down from -1, unlike the expanded lines above, where
  // the ID is positive.
  QCOMPARE(g.RowMtl(1)->ID, -1);
  QCOMPARE(g.RowMtl(2)->ID, -2);
  QCOMPARE(g.RowMtl(1)->OriginPrice(), Decimal(4));
  QCOMPARE(g.RowMtl(2)->OriginPrice(), Decimal(2));
  QCOMPARE(g.TextMatrix(2, g.ColIndex("OriginPrice")), QStringLiteral("2"));
}

TV_TEST_GUILESS_MAIN(TestBom)
#include "tst_bom.moc"
