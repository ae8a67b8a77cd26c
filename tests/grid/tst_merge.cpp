// Merged cells: the multi-row header and merged data cells.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "grid/FlexMerge.h"
#include "support/TestRegistry.h"

using namespace grid;

Q_DECLARE_METATYPE(grid::CellSpan)

namespace {

// A layout as the layout routine leaves it: two header rows, every layout
// column carrying its caption in both rows, columns and header rows merging,
// merge mode "header cells only".
void LayOut(FlexGridModel& m, const QStringList& row0, const QStringList& row1) {
  m.setRows(0);
  m.setCols(int(row0.size()) + 1);
  m.setRows(2);
  m.setFixedRows(2);
  for (int c = 1; c < m.Cols(); ++c) {
    m.setTextMatrix(0, c, row0[c - 1]);
    m.setTextMatrix(1, c, row1[c - 1]);
    m.setMergeCol(c, true);
  }
  m.setMergeRow(0, true);
  m.setMergeRow(1, true);
  m.setMergeCells(MergeFixedOnly);
}

QString Describe(const QVector<CellSpan>& spans) {
  QStringList out;
  for (const CellSpan& s : spans) out << QStringLiteral("%1,%2 %3x%4").arg(s.row).arg(s.col).arg(s.rows).arg(s.cols);
  return out.join(QLatin1String("; "));
}

}  // namespace

class TestMerge : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void headerSpans_data();
  void headerSpans();
  void headerNeedsMergeFlags();
  void hiddenColumnsDoNotBreakACaption();
  void dataSpansRestrictedByColumns();
  void dataSpansOnlyInDataModes();
};

void TestMerge::headerSpans_data() {
  QTest::addColumn<QStringList>("row0");
  QTest::addColumn<QStringList>("row1");
  QTest::addColumn<QString>("spans");
  // Code and Name stand in both rows: tall cells. 金额 covers two columns
  // whose second row says 现金 / 刷卡.
  QTest::newRow("tall and wide") << QStringList{"编码", "名称", "金额", "金额"}
                                 << QStringList{"编码", "名称", "现金", "刷卡"}
                                 << "0,1 2x1; 0,2 2x1; 0,3 1x2";
  QTest::newRow("wide and tall block") << QStringList{"备注", "备注", "数量"} << QStringList{"备注", "备注", "数量"}
                                       << "0,1 2x2; 0,3 2x1";
  QTest::newRow("differing extents stay apart") << QStringList{"A", "A", "A"} << QStringList{"A", "B", "C"}
                                                << "0,1 1x3";
  QTest::newRow("empty captions never merge") << QStringList{"", "", "X"} << QStringList{"", "", "Y"} << "";
  QTest::newRow("single header caption") << QStringList{"审核\r建议", "数量"} << QStringList{"审核\r建议", "单价"}
                                         << "0,1 2x1";
}

void TestMerge::headerSpans() {
  QFETCH(QStringList, row0);
  QFETCH(QStringList, row1);
  QFETCH(QString, spans);
  FlexGridModel m;
  LayOut(m, row0, row1);
  QCOMPARE(Describe(HeaderSpans(m, 1)), spans);
}

void TestMerge::headerNeedsMergeFlags() {
  FlexGridModel m;
  LayOut(m, {"编码", "金额", "金额"}, {"编码", "现金", "刷卡"});
  m.setMergeRow(0, false);
  QCOMPARE(Describe(HeaderSpans(m, 1)), QString("0,1 2x1"));
  m.setMergeCol(1, false);
  QCOMPARE(Describe(HeaderSpans(m, 1)), QString());
  m.setMergeRow(0, true);
  m.setMergeCells(MergeNever);
  QCOMPARE(Describe(HeaderSpans(m, 1)), QString());
}

void TestMerge::hiddenColumnsDoNotBreakACaption() {
  FlexGridModel m;
  LayOut(m, {"金额", "隐藏", "金额"}, {"现金", "隐藏", "刷卡"});
  m.setColHidden(2, true);
  // The caption spans from column 1 to column 3; the hidden column lies inside.
  QCOMPARE(Describe(HeaderSpans(m, 1)), QString("0,1 1x3"));
}

void TestMerge::dataSpansRestrictedByColumns() {
  FlexGridModel m;
  m.setCols(4);
  m.setRows(7);
  const char* group[] = {"", "A", "A", "A", "B", "B", "小计："};
  const char* sub[] = {"", "x", "x", "y", "y", "y", ""};
  for (int r = 1; r < 7; ++r) {
    m.setTextMatrix(r, 1, group[r]);
    m.setTextMatrix(r, 2, sub[r]);
    m.setTextMatrix(r, 3, QString::number(r));
  }
  for (int c = 1; c < 4; ++c) m.setMergeCol(c, true);
  m.setMergeCells(MergeRestrictColumns);
  // Column 2's "y" run across rows 3-5 splits where column 1 changes from A to B.
  QCOMPARE(Describe(DataSpans(m)), QString("1,1 3x1; 4,1 2x1; 1,2 2x1; 4,2 2x1"));
  m.setMergeCells(MergeFree);
  QCOMPARE(Describe(DataSpans(m)), QString("1,1 3x1; 4,1 2x1; 1,2 2x1; 3,2 3x1"));
  // A hidden row inside a run: the span still covers it.
  m.setRowHidden(2, true);
  m.setTextMatrix(2, 1, "other");
  QCOMPARE(Describe(DataSpans(m)).section(';', 0, 0), QString("1,1 3x1"));
}

void TestMerge::dataSpansOnlyInDataModes() {
  FlexGridModel m;
  m.setCols(3);
  m.setRows(4);
  for (int r = 1; r < 4; ++r) m.setTextMatrix(r, 1, "same");
  m.setMergeCol(1, true);
  for (int mode : {MergeNever, MergeFixedOnly}) {
    m.setMergeCells(mode);
    QVERIFY(DataSpans(m).isEmpty());
  }
  m.setMergeCells(MergeFree);
  QCOMPARE(DataSpans(m).size(), 1);
}

TV_TEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
