// Stored cell texts, display formats, drop-down lists and colour numbers.

#include <QtTest>

#include "core/Decimal.h"
#include "grid/CellFormat.h"
#include "grid/CellText.h"
#include "grid/ColorCode.h"
#include "grid/ComboList.h"
#include "grid/GridTypes.h"
#include "support/TestRegistry.h"

using namespace grid;

// Qt Test runs a slot once for each row its _data partner adds, fetching the columns by name. A
// column renamed in one of the two must be renamed in the other.
class TestCellText : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cellTextOfValues_data();
  void cellTextOfValues();
  void textNumber_data();
  void textNumber();
  void textBool();
  void formats_data();
  void formats();
  void dateFormatSpellings_data();
  void dateFormatSpellings();
  void comboLists_data();
  void comboLists();
  void comboStoredFor();
  void colorCodes();
};

void TestCellText::cellTextOfValues_data() {
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("null") << QVariant() << "";
  QTest::newRow("int") << QVariant(1200) << "1200";
  // The sum is really 0.30000000000000004. Cut to 15 significant digits it reads "0.3", the same
  // limit that ends the 1/3 row after fifteen threes.
  QTest::newRow("double tenth") << QVariant(0.1 + 0.2) << "0.3";
  QTest::newRow("double whole") << QVariant(1200.0) << "1200";
  QTest::newRow("negative") << QVariant(-3.25) << "-3.25";
  QTest::newRow("15 digits") << QVariant(1.0 / 3.0) << "0.333333333333333";
  QTest::newRow("huge") << QVariant(1e20) << "1E+20";
  QTest::newRow("bool") << QVariant(true) << "True";
  QTest::newRow("date") << QVariant(QDate(2026, 3, 5)) << "2026-03-05";
  // A time of exactly 00:00 is dropped, so a midnight value reads like a plain date; the next row
  // keeps its time.
  QTest::newRow("midnight") << QVariant(QDateTime(QDate(2026, 3, 5), QTime(0, 0))) << "2026-03-05";
  QTest::newRow("date time") << QVariant(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 5))) << "2026-03-05 09:30:05";
  // The trailing zero of "12.50" must not survive the trip through the variant.
  QTest::newRow("decimal") << core::Decimal::Parse("12.50")->toVariant() << "12.5";
  QTest::newRow("text") << QVariant(QStringLiteral("汗蒸")) << "汗蒸";
}

void TestCellText::cellTextOfValues() {
  QFETCH(QVariant, value);
  QFETCH(QString, text);
  QCOMPARE(CellTextOf(value), text);
}

// Two readings of one text: `number` is what the leading part yields, 0 when there is none, while
// `whole` says whether the entire text parses.
void TestCellText::textNumber_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("number");
  QTest::addColumn<bool>("whole");  // the whole text is a number
  QTest::newRow("plain") << "1200" << 1200.0 << true;
  QTest::newRow("blanks") << "  -1.5 " << -1.5 << true;
  QTest::newRow("leading") << "12abc" << 12.0 << false;
  // The exponent belongs to the leading number: 1.5e2 gives 150 and reading stops at the x.
  QTest::newRow("exponent") << "1.5e2x" << 150.0 << false;
  // A comma is not taken as a grouping sign, so "1,200" reads as 1 and not 1200. Text formatted
  // for display therefore can't be read back as a number.
  QTest::newRow("grouped stops at comma") << "1,200" << 1.0 << false;
  QTest::newRow("no number") << "abc" << 0.0 << false;
  QTest::newRow("empty") << "" << 0.0 << false;
  QTest::newRow("point only") << "." << 0.0 << false;
  QTest::newRow("bare fraction") << ".5" << 0.5 << true;
}

void TestCellText::textNumber() {
  QFETCH(QString, text);
  QFETCH(double, number);
  QFETCH(bool, whole);
  // QCOMPARE allows a tiny relative difference between doubles, but an expected 0 is met only by
  // an exact 0.
  QCOMPARE(TextNumber(text), number);
  QCOMPARE(ParseNumber(text).has_value(), whole);
}

void TestCellText::textBool() {
  QCOMPARE(TextBool("True"), std::optional<bool>(true));
  QCOMPARE(TextBool("false"), std::optional<bool>(false));
  QCOMPARE(TextBool("-1"), std::optional<bool>(true));
  QCOMPARE(TextBool("0"), std::optional<bool>(false));
  // Unrecognised and empty texts give no value at all, which callers must tell apart from a
  // definite false.
  QVERIFY(!TextBool("yes").has_value());
  QVERIFY(!TextBool("").has_value());
}

// The type decides how the format is applied: rows with 5 use number formats, those with 7 date
// formats, and the row with 11 ignores its format. Text that doesn't fit the type comes back
// unchanged.
void TestCellText::formats_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("shown");
  QTest::newRow("grouped") << "1200" << 5 << "#,##0" << "1,200";
  QTest::newRow("grouped million") << "1234567.891" << 5 << "#,##0.00" << "1,234,567.89";
  QTest::newRow("two decimals") << "3.14159" << 5 << "0.00" << "3.14";
  QTest::newRow("pads decimals") << "3" << 5 << "0.00" << "3.00";
  QTest::newRow("optional decimals") << "3.5" << 5 << "0.##" << "3.5";
  QTest::newRow("optional none") << "3" << 5 << "0.##" << "3";
  // Halves round away from zero. Rounding half to even would give 2.34 here and 2 in the next row.
  QTest::newRow("half away from zero") << "2.345" << 5 << "0.00" << "2.35";
  QTest::newRow("half whole") << "2.5" << 5 << "0" << "3";
  QTest::newRow("negative") << "-1200" << 5 << "#,##0" << "-1,200";
  // The second section formats the value without its sign, so the parentheses replace the minus
  // instead of joining it; a third section serves zero.
  QTest::newRow("negative section") << "-1200" << 5 << "#,##0;(#,##0)" << "(1,200)";
  QTest::newRow("zero section") << "0" << 5 << "#,##0;(#,##0);-" << "-";
  // The percent sign multiplies by 100 before the decimals are applied: 0.256 becomes 25.6.
  QTest::newRow("percent") << "0.256" << 5 << "0.0%" << "25.6%";
  QTest::newRow("prefix") << "12" << 5 << "\"¥\"#,##0.00" << "¥12.00";
  QTest::newRow("named standard") << "1200" << 5 << "Standard" << "1,200.00";
  QTest::newRow("named fixed") << "1200" << 5 << "Fixed" << "1200.00";
  // Rounding leaves nothing but zeros, so the minus sign goes as well; "-0.00" would be wrong.
  QTest::newRow("tiny negative shows zero") << "-0.001" << 5 << "0.00" << "0.00";
  QTest::newRow("text stays") << "abc" << 5 << "#,##0" << "abc";
  QTest::newRow("empty stays") << "" << 5 << "#,##0" << "";
  QTest::newRow("date iso") << "2026-03-05 14:30:00" << 7 << "yyyy-MM-dd" << "2026-03-05";
  // In one format, "mm" after the year is the month and "nn" the minutes.
  QTest::newRow("date classic") << "2026-03-05 14:30:00" << 7 << "yyyy-mm-dd hh:nn" << "2026-03-05 14:30";
  QTest::newRow("date long") << "2026-03-05" << 7 << "Long Date" << "2026年3月5日";
  QTest::newRow("not a date") << "soon" << 7 << "yyyy-MM-dd" << "soon";
  QTest::newRow("boolean never formatted") << "True" << 11 << "Yes/No" << "True";
}

void TestCellText::formats() {
  QFETCH(QString, text);
  QFETCH(int, type);
  QFETCH(QString, format);
  QFETCH(QString, shown);
  QCOMPARE(FormatCellText(text, type, format), shown);
}

// In these formats "mm" is ambiguous: it means months unless it follows hours or precedes seconds.
// Qt separates the two by letter case, MM for months and mm for minutes, and the literal
// characters between fields come out quoted.
void TestCellText::dateFormatSpellings_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("qt");
  QTest::newRow("iso") << "yyyy-MM-dd" << "yyyy'-'MM'-'dd";
  QTest::newRow("classic lower") << "yyyy-mm-dd" << "yyyy'-'MM'-'dd";
  QTest::newRow("minutes after hours") << "hh:mm" << "HH':'mm";
  QTest::newRow("nn minutes") << "hh:nn:ss" << "HH':'mm':'ss";
  QTest::newRow("minutes before seconds") << "m:ss" << "m':'ss";
  // With AM/PM the hour stays a small h, Qt's twelve-hour form; without it, "hh" turns into the
  // 24-hour HH.
  QTest::newRow("twelve hour") << "h:nn AM/PM" << "h':'mm' 'AP";
}

void TestCellText::dateFormatSpellings() {
  QFETCH(QString, format);
  QFETCH(QString, qt);
  QVERIFY(IsDateFormat(format));
  QCOMPARE(DateFormatToQt(format), qt);
}

// Items are split at bars, and "#code;text" stores the code but shows the text; a plain item is
// both. A leading bar permits typing and a trailing bar adds no item.
void TestCellText::comboLists_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<bool>("empty");
  QTest::addColumn<bool>("typing");
  QTest::addColumn<bool>("button");
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<QStringList>("texts");
  QTest::newRow("codes") << "#1;已审核|#0;未审核" << false << false << false << QStringList{"1", "0"}
                         << QStringList{"已审核", "未审核"};
  QTest::newRow("plain") << "男|女" << false << false << false << QStringList{"男", "女"} << QStringList{"男", "女"};
  QTest::newRow("typing") << "|男|女" << false << true << false << QStringList{"男", "女"} << QStringList{"男", "女"};
  QTest::newRow("trailing bar") << "#0;临时工|#1;正式员工|" << false << false << false << QStringList{"0", "1"}
                                << QStringList{"临时工", "正式员工"};
  // The first bar is the typing mark, so the second one closes a real empty item that the user can
  // pick.
  QTest::newRow("empty first item") << "||a|b" << false << true << false << QStringList{"", "a", "b"}
                                    << QStringList{"", "a", "b"};
  // Leading blanks are part of the item and must not be trimmed.
  QTest::newRow("edit item") << "|男|女|      编辑...|" << false << true << false
                             << QStringList{"男", "女", "      编辑..."} << QStringList{"男", "女", "      编辑..."};
  QTest::newRow("negative code") << "#1;收款|#-1;付款" << false << false << false << QStringList{"1", "-1"}
                                 << QStringList{"收款", "付款"};
  // No items, yet typing is still allowed: isEmpty and acceptsTyping are independent.
  QTest::newRow("bar only") << "|" << true << true << false << QStringList{} << QStringList{};
  QTest::newRow("none") << "" << true << false << false << QStringList{} << QStringList{};
  // A button list has no items either, but it does not count as empty.
  QTest::newRow("button") << "..." << false << false << true << QStringList{} << QStringList{};
}

void TestCellText::comboLists() {
  QFETCH(QString, list);
  QFETCH(bool, empty);
  QFETCH(bool, typing);
  QFETCH(bool, button);
  QFETCH(QStringList, stored);
  QFETCH(QStringList, texts);
  const ComboList c = ComboList::Parse(list);
  QCOMPARE(c.isEmpty(), empty);
  QCOMPARE(c.acceptsTyping(), typing);
  QCOMPARE(c.isButton(), button);
  QStringList gotStored, gotTexts;
  for (const auto& it : c.items()) {
    gotStored << it.stored;
    gotTexts << it.text;
  }
  QCOMPARE(gotStored, stored);
  QCOMPARE(gotTexts, texts);
}

void TestCellText::comboStoredFor() {
  const ComboList codes = ComboList::Parse("#1;已审核|#0;未审核");
  QCOMPARE(codes.textFor("1"), QString("已审核"));
  QCOMPARE(codes.textFor("1.0"), QString("已审核"));  // numbers match as numbers
  QCOMPARE(codes.textFor("7"), QString("7"));         // unknown code shows itself
  QCOMPARE(codes.storedFor("未审核"), std::optional<QString>("0"));
  QVERIFY(!codes.storedFor("其它").has_value());       // closed list refuses typed text
  const ComboList open = ComboList::Parse("|#1;收款|#2;付款");
  // The leading bar opens the list, so text that matches no item is stored as typed.
  QCOMPARE(open.storedFor("其它"), std::optional<QString>("其它"));
  const ComboList plain = ComboList::Parse("男|女");
  QCOMPARE(plain.textFor("男"), QString("男"));
  QCOMPARE(plain.storedFor("女"), std::optional<QString>("女"));
}

void TestCellText::colorCodes() {
  QCOMPARE(ColorCodeOf(QColor(255, 0, 0)), 255u);
  // Red sits in the lowest byte and green in the next: 255 * 256 = 65280. This is the reverse of
  // the usual RRGGBB order.
  QCOMPARE(ColorCodeOf(QColor(0, 255, 0)), 65280u);
  QCOMPARE(ColorFromCode(65280u, QPalette()), QColor(0, 255, 0));
  bool ok = false;
  // The high bit marks a system colour, looked up in the palette instead of read as red, green and
  // blue. The code doesn't fit a signed 32-bit int, so it has to stay unsigned.
  QCOMPARE(ColorCodeFromVariant(QVariant(0x80000018u), &ok), 0x80000018u);
  QVERIFY(ok);
  QPalette pal;
  pal.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
  QCOMPARE(ColorFromCode(0x80000018u, pal), QColor(1, 2, 3));
  // `ok` is still true from the call above, so this also proves that a failure writes it.
  ColorCodeFromVariant(QVariant(QStringLiteral("red")), &ok);
  QVERIFY(!ok);
}

TV_TEST_GUILESS_MAIN(TestCellText)
#include "tst_celltext.moc"
