// The catalogue's pop-up menus: the items of each menu, the rights their
// commands need, goods with a repeated code or name (both engines), and the
// tree's switches.

#include <QtTest>

#include "catalogue/GoodsMenus.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Checks the catalogue's menu definitions and commands as plain data. Captions flattens a menu
// into strings, in menu order, with a leading bar on an item that opens a new group, so that one
// list comparison covers wording, order and grouping. The methods ending in _data supply rows, and
// the test method of the same name reads them back by column name, so names and types must agree
// on both sides. The repeated-value test goes further and runs the built statement against a
// database.
QStringList Captions(catalogue::MenuKind kind) {
  QStringList out;
  for (const catalogue::GoodsMenuItem& i : catalogue::MenuItems(kind))
    out << (i.newGroup ? QStringLiteral("|") : QString()) + i.caption;
  return out;
}

}  // namespace

class TestGoodsMenus : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void menuItems_data();
  void menuItems();
  void commandRights_data();
  void commandRights();
  void repeatedValues_data();
  void repeatedValues();
  void switchesToggle();
};

void TestGoodsMenus::menuItems_data() {
  // The kind travels as an int, which needs no meta-type registration, and menuItems casts it back
  // to the enum.
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("captions");
  // The bar on the third caption says that this item has newGroup set; moving the separator to
  // another item fails the row just as a changed caption does.
  QTest::newRow("picker") << int(catalogue::MenuKind::Picker) << QStringList{"插入商品", "替换商品", "|显示隐藏列"};
  QTest::newRow("prices") << int(catalogue::MenuKind::Prices)
                          << QStringList{"增加价格", "删除", "显示隐藏列", "设置为当前缺省价格"};
  QTest::newRow("bom") << int(catalogue::MenuKind::Bom) << QStringList{"增加", "删除", "显示隐藏列", "|按编码重新排序"};
  QTest::newRow("stock") << int(catalogue::MenuKind::Stock) << QStringList{"重算并刷新库存", "显示隐藏列"};
  QTest::newRow("tree") << int(catalogue::MenuKind::Tree)
                        << QStringList{"增加分组", "增加子分组", "修改分组名称", "删除分组", "|上移", "下移",
                                       "|查看权限设置", "|显示编码", "|显示所有"};
  QTest::newRow("list") << int(catalogue::MenuKind::List)
                        << QStringList{"增加货品", "修改货品", "删除货品", "|批量修改", "|显示隐藏列", "自定义排列顺序",
                                       "|生成拼音码", "|查找编码相同", "|查找名称相同", "|同步名称型号规格",
                                       "同步单位", "|按照当前排序生产新序号"};
}

void TestGoodsMenus::menuItems() {
  QFETCH(int, kind);
  QFETCH(QStringList, captions);
  QCOMPARE(Captions(catalogue::MenuKind(kind)), captions);
}

void TestGoodsMenus::commandRights_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<int>("oper");  // 0: no right of the window
  using namespace catalogue::cmd;
  QTest::newRow("add goods") << kAddGoods << 2;
  QTest::newRow("batch edit") << kBatchEdit << 3;
  QTest::newRow("default price") << kDefaultPrice << 3;
  QTest::newRow("pinyin") << kPinyin << 3;
  QTest::newRow("bom by code") << kBomByCode << 3;
  QTest::newRow("renumber") << kRenumber << 3;
  QTest::newRow("delete goods") << kDelGoods << 4;
  // Expecting 0 means that the command needs no right of this window, so CommandRight should come
  // back empty for it.
  QTest::newRow("column settings") << kColumns << 0;
  QTest::newRow("same code") << kSameCode << 0;
}

void TestGoodsMenus::commandRights() {
  QFETCH(int, id);
  QFETCH(int, oper);
  const auto right = catalogue::CommandRight(id);
  // An absent right is folded into 0 so that one int column serves both cases; a right whose own
  // value was 0 would look the same here.
  QCOMPARE(right ? int(*right) : 0, oper);
}

void TestGoodsMenus::repeatedValues_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("column");
  QTest::addColumn<QStringList>("codes");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    // Codes are unique in an account set: none is listed.
    QTest::newRow("code" + e) << engine << "Code" << QStringList{};
    // Goods 0501 and 0601 share the name 矿泉水, so both codes are expected, not just the later one;
    // 0502 and 0701 have names of their own and stay out.
    QTest::newRow("name" + e) << engine << "Name" << QStringList{"0501", "0601"};
  }
}

void TestGoodsMenus::repeatedValues() {
  FINDER_OPEN(b);
  QFETCH(QString, column);
  QFETCH(QStringList, codes);
  using cataloguetest::Goods;
  QVERIFY(Goods(b, 1, "0501", "矿泉水", 0) && Goods(b, 2, "0502", "冰水", 0) && Goods(b, 3, "0601", "矿泉水", 0) &&
          Goods(b, 4, "0701", "可乐", 0));
  const auto sql = catalogue::RepeatedValueStatement(column);
  QVERIFY(sql);
  QStringList found;
  // The statement's text and parameters belong together and must be passed as a pair.
  const core::RecordsetPtr rs = b.db().OpenRecordset(sql->text, sql->params);
  QVERIFY2(rs, qPrintable(b.db().LastError()));
  for (; !rs->Eof(); rs->MoveNext()) found << rs->Text("Code");
  // The order of the rows is not part of this check, so the codes are sorted before they are
  // compared.
  found.sort();
  QCOMPARE(found, codes);
  // A column name cannot be bound as a parameter, so text that is more than a column name has to
  // yield no statement at all.
  QVERIFY(!catalogue::RepeatedValueStatement("Code) Or (1=1").has_value());
}

// With 1 giving 0, the last check holds if the first press on 7 gives 1: 7, 1, 0.
void TestGoodsMenus::switchesToggle() {
  QCOMPARE(catalogue::ToggledFlag(1), 0);
  QCOMPARE(catalogue::ToggledFlag(0), 1);
  // A stored value other than 0 or 1 comes back to 0 after two presses.
  QCOMPARE(catalogue::ToggledFlag(catalogue::ToggledFlag(7)), 0);
}

TV_TEST_GUILESS_MAIN(TestGoodsMenus)
#include "tst_goodsmenus.moc"
