// Control services of every window: recent-entry lists, clearing a window,
// the clipboard commands, and splitter panes kept in RegPostion (both engines).

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

#include "fields/helpers/FieldsFixture.h"
#include "fields/ui/mdlControlHelpers.h"
#include "fields/ui/mdlControlSplitter.h"
#include "grid/ui/FlexGrid.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

using namespace fields;

// Runs the mdlControl helpers on live widgets and checks what they leave behind: widget text,
// clipboard text, pane sizes and rows in RegPostion. Qt Test runs the private slots as tests, and
// a slot ending in _data first fills the rows that its partner reads with QFETCH. The clipboard
// belongs to the whole application, so the steps of a clipboard test build on what the step before
// left there. The pane tests open their databases first, then restore a splitter from a stored row
// and read its sizes back.
class TestControlHelpers : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void recentEntries_data();
  void recentEntries();
  void clearFormEmptiesTextsOnly();
  void textBoxClipboard();
  void gridClipboard();
  // Supplies the engine column that splitterPane fetches, so the same store and load sequence runs
  // for each engine row.
  void splitterPane_data() { fieldstest::AddEngineColumn(); }
  void splitterPane();
  void storedPaneLeavesBothPanesUsable_data();
  void storedPaneLeavesBothPanesUsable();
  void storedPaneKeepsTheNeighboursLeastSize();
};

namespace {
QStringList Texts(const QComboBox& c) {
  QStringList out;
  for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
  return out;
}
// Numbered(3) gives e1, e2, e3. In the recent lists e1 stands on top and so counts as the newest.
QStringList Numbered(int n) {
  QStringList out;
  for (int i = 1; i <= n; ++i) out << QStringLiteral("e%1").arg(i);
  return out;
}
}  // namespace

void TestControlHelpers::recentEntries_data() {
  QTest::addColumn<QStringList>("held");
  QTest::addColumn<QString>("added");
  QTest::addColumn<int>("index");
  QTest::addColumn<QStringList>("after");
  // The match ignores case: the entry is found at index 1, and the list keeps both its order and
  // its first spelling.
  QTest::newRow("held in other case") << QStringList{"/a", "/Data/Backup"} << "/data/backup" << 1
                                      << QStringList{"/a", "/Data/Backup"};
  QTest::newRow("new goes first") << QStringList{"/a"} << "/b" << 0 << QStringList{"/b", "/a"};
  // Eight entries e1 to e8 are full: the new one goes on top and e8 falls off, leaving new, e1 to
  // e7.
  QTest::newRow("ninth drops the oldest") << Numbered(8) << "new" << 0
                                          << (QStringList{"new"} + Numbered(7));
  // A list that is already too long is not cut down to eight. With new at index 0, e8 sits at
  // index 8 and is the one removed; e9 to e12 stay, so twelve entries remain.
  QStringList twelve = QStringList{"new"} + Numbered(12);
  twelve.removeAt(8);
  QTest::newRow("twelve lose one") << Numbered(12) << "new" << 0 << twelve;
}

void TestControlHelpers::recentEntries() {
  QFETCH(QStringList, held);
  QFETCH(QString, added);
  QFETCH(int, index);
  QFETCH(QStringList, after);
  QComboBox combo;
  combo.addItems(held);
  // The result is the row where the entry stands after the call, so a caller can select it whether
  // it was found or inserted.
  QCOMPARE(mdlControl::AddToComboBoxList(&combo, added), index);
  QCOMPARE(Texts(combo), after);
}

void TestControlHelpers::clearFormEmptiesTextsOnly() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(8, 15, 0)));
  QWidget form;
  auto* text = new QLineEdit(QStringLiteral("abc"), &form);
  auto* memo = new QPlainTextEdit(QStringLiteral("line"), &form);
  auto* date = new QDateTimeEdit(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), &form);
  auto* combo = new QComboBox(&form);
  // setEditText needs the line edit that an editable combo owns; without this the text "kept"
  // would not be there to check.
  combo->setEditable(true);
  combo->setEditText(QStringLiteral("kept"));
  auto* check = new QCheckBox(&form);
  check->setChecked(true);
  mdlControl::ClearFormCtrls(&form);
  QVERIFY(text->text().isEmpty());
  QVERIFY(memo->toPlainText().isEmpty());
  // A date field has no empty state, so clearing moves it from 2020 to the clock's current time.
  QCOMPARE(date->dateTime(), QDateTime(QDate(2026, 5, 4), QTime(8, 15, 0)));
  QCOMPARE(combo->currentText(), QStringLiteral("kept"));
  QVERIFY(check->isChecked());
}

void TestControlHelpers::textBoxClipboard() {
  QClipboard* clip = QGuiApplication::clipboard();
  QLineEdit box(QStringLiteral("hello world"));
  box.setSelection(0, 5);
  mdlControl::EditCopy(&box);
  QCOMPARE(clip->text(), QStringLiteral("hello"));
  mdlControl::EditCut(&box);
  QCOMPARE(box.text(), QStringLiteral(" world"));
  // Selects the space that the cut left in front, so the paste replaces it and gives "bigworld",
  // not "big world".
  box.setSelection(0, 1);
  clip->setText(QStringLiteral("big"));
  mdlControl::EditPaste(&box);
  QCOMPARE(box.text(), QStringLiteral("bigworld"));

  // Locked: cut and paste do nothing (the clipboard stays); copy works.
  box.setReadOnly(true);
  box.setSelection(0, 3);
  // The clipboard gets a text unlike the selected "big", so a cut that still copied, or a paste
  // that still wrote, would show.
  clip->setText(QStringLiteral("other"));
  mdlControl::EditCut(&box);
  mdlControl::EditPaste(&box);
  QCOMPARE(clip->text(), QStringLiteral("other"));
  QCOMPARE(box.text(), QStringLiteral("bigworld"));
  mdlControl::EditCopy(&box);
  QCOMPARE(clip->text(), QStringLiteral("big"));

  // A password box never gives its text away.
  QLineEdit secret(QStringLiteral("s3cret"));
  secret.setEchoMode(QLineEdit::Password);
  secret.selectAll();
  mdlControl::EditCopy(&secret);
  mdlControl::EditCut(&secret);
  // The clipboard held "big" from the step before. Copying or cutting from the password box
  // therefore empties it and does not merely leave it alone.
  QVERIFY(clip->text().isEmpty());
  QCOMPARE(secret.text(), QStringLiteral("s3cret"));
}

void TestControlHelpers::gridClipboard() {
  QClipboard* clip = QGuiApplication::clipboard();
  grid::FlexGrid g;
  g.setCols(2);
  g.setRows(1);
  // The one row is a heading, so the grid has no data cell to act on.
  g.setFixedRows(1);
  g.setEditable(1);
  // Without data rows: cut empties the clipboard and nothing else; paste does nothing.
  clip->setText(QStringLiteral("x"));
  mdlControl::EditPaste(&g);
  QCOMPARE(g.Rows(), 1);
  mdlControl::EditCut(&g);
  QVERIFY(clip->text().isEmpty());

  // Row 0 stays the heading; rows 1 and 2 are the data rows.
  g.setRows(3);
  g.setTextMatrix(1, 1, QStringLiteral("A01"));
  g.setTextMatrix(2, 1, QStringLiteral("B02"));
  g.Select(1, 1);
  mdlControl::EditCopy(&g);
  QCOMPARE(clip->text(), QStringLiteral("A01"));
  // The cut blanks the cell but leaves its text in the clipboard, which the paste into row 2 then
  // uses to overwrite B02.
  mdlControl::EditCut(&g);
  QCOMPARE(clip->text(), QStringLiteral("A01"));
  QCOMPARE(g.TextMatrix(1, 1), QString());
  g.Select(2, 1);
  mdlControl::EditPaste(&g);
  QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("A01"));
}

void TestControlHelpers::splitterPane() {
  QFETCH(int, engine);
  FIELDS_OPEN_DBS(engine);
  QSplitter s(Qt::Horizontal);
  s.addWidget(new QWidget);
  s.addWidget(new QWidget);
  s.resize(400, 200);
  s.show();
  // Sizes are set after the splitter is shown, and the result is read back, because the splitter
  // fits the request into the room left beside its handle.
  s.setSizes({100, 300});
  const int open = s.sizes().at(0);  // the handle takes its share
  // Widths are stored in twips, 15 to a pixel: a pane of 98 pixels would be stored as 1470.
  const QString width = QString::number(open * 15);
  const QString row = QStringLiteral("frmDocumentelcMain");

  // Never stored: the pane keeps its size and counts as open.
  int state = 0;
  // state starts at 0, so the 1 afterwards comes from the call.
  QVERIFY(mdlControl::RegLoadSaveElasticPos(dbs.sys(), row, &s, mdlControl::kElasticColWidth, 0, state));
  QCOMPARE(state, 1);
  QCOMPARE(s.sizes().at(0), open);

  QVERIFY(mdlControl::RegSaveElasticPos(dbs.sys(), row, &s, mdlControl::kElasticColWidth, 0, 1));
  QCOMPARE(fieldstest::Rows(dbs.sys(), QStringLiteral("Select State, Width From RegPostion Where Name=?"), {row}),
           QStringLiteral("1|") + width);
  // A collapsed pane stores its state and keeps the last open width.
  s.setSizes({1, 399});
  // The last argument is the state to store. With 0 the pane's present width is not written, or
  // the row would lose the width to reopen with.
  QVERIFY(mdlControl::RegSaveElasticPos(dbs.sys(), row, &s, mdlControl::kElasticColWidth, 0, 0));
  QCOMPARE(fieldstest::Rows(dbs.sys(), QStringLiteral("Select State, Width From RegPostion Where Name=?"), {row}),
           QStringLiteral("0|") + width);
  // Opens the pane by hand so that the load has something to collapse.
  s.setSizes({200, 200});
  QVERIFY(mdlControl::RegLoadSaveElasticPos(dbs.sys(), row, &s, mdlControl::kElasticColWidth, 0, state));
  QCOMPARE(state, 0);
  QCOMPARE(s.sizes().at(0), 0);
  // Changes the state alone; the next load must reopen the pane from the width that survived the
  // collapsed save. Exec gives back an empty string on success.
  QCOMPARE(fieldstest::Exec(dbs.sys(), QStringLiteral("Update RegPostion Set State=1 Where Name=?"), {row}), QString());
  QVERIFY(mdlControl::RegLoadSaveElasticPos(dbs.sys(), row, &s, mdlControl::kElasticColWidth, 0, state));
  QCOMPARE(state, 1);
  QCOMPARE(s.sizes().at(0), open);

  // A pane the splitter lacks is logged, and nothing is stored.
  QVERIFY(!mdlControl::RegSaveElasticPos(dbs.sys(), QStringLiteral("other"), &s, mdlControl::kElasticColWidth, 5, 1));
  // The pane and the row both exist here, but a row height does not apply to a horizontal
  // splitter, so the load fails.
  QVERIFY(!mdlControl::RegLoadSaveElasticPos(dbs.sys(), row, &s, mdlControl::kElasticRowHeight, 0, state));
  QCOMPARE(fieldstest::Rows(dbs.sys(), QStringLiteral("Select Count(*) From RegPostion Where Name='other'")), QStringLiteral("0"));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("sRegNameRegSaveElasticPos")));
}

void TestControlHelpers::storedPaneLeavesBothPanesUsable_data() {
  QTest::addColumn<int>("storedPixels");
  QTest::addColumn<bool>("shownFirst");
  // The board's room page used to open with the group tree across the whole
  // width: its pane was stored from a larger window, or while its page was
  // hidden, and restored before the page had its width.
  QTest::newRow("wider than the splitter") << 900 << true;
  // 21 pixels is less than the 60 that the test demands for each pane, so the stored width cannot
  // be used as it is.
  QTest::newRow("nothing left for the first pane") << 21 << true;
  QTest::newRow("restored before the page shows") << 900 << false;
  // The one row whose exact width is checked: 150 fits easily and must survive the later layout.
  QTest::newRow("usual size before the page shows") << 150 << false;
  // Zero means that no row is inserted at all.
  QTest::newRow("nothing stored, page not shown yet") << 0 << false;
}

void TestControlHelpers::storedPaneLeavesBothPanesUsable() {
  QFETCH(int, storedPixels);
  QFETCH(bool, shownFirst);
  FIELDS_OPEN_DBS(0);
  const QString row = QStringLiteral("frmHotelelcProp1");
  if (storedPixels > 0)
    QCOMPARE(fieldstest::Exec(dbs.sys(), QStringLiteral("Insert Into RegPostion (Name, State, Width) Values (?, 1, ?)"),
                              {row, storedPixels * 15}),
             QString());
  // The splitter is the second page of a tab strip, as the board's room page is.
  QTabWidget tabs;
  tabs.resize(600, 300);
  tabs.addTab(new QWidget, QStringLiteral("手牌管理"));
  auto* s = new QSplitter(Qt::Horizontal);
  s->addWidget(new QWidget);
  s->addWidget(new QWidget);
  tabs.addTab(s, QStringLiteral("客房管理"));
  // Otherwise the first page stays in front, and the splitter is restored while hidden and without
  // its final width.
  if (shownFirst) tabs.setCurrentIndex(1);
  tabs.show();
  QVERIFY(QTest::qWaitForWindowExposed(&tabs));
  int state = 0;
  QVERIFY(mdlControl::RegLoadSaveElasticPos(dbs.sys(), row, s, mdlControl::kElasticColWidth, 0, state));
  QCOMPARE(state, 1);
  tabs.setCurrentIndex(1);
  // Lets the layout of the newly shown page, and anything waiting for it, finish before the sizes
  // are read.
  QCoreApplication::processEvents();
  const QList<int> sizes = s->sizes();
  QCOMPARE(sizes.size(), 2);
  QVERIFY2(sizes[0] >= 60 && sizes[1] >= 60, qPrintable(QStringLiteral("%1 | %2").arg(sizes[0]).arg(sizes[1])));
  if (storedPixels < 500 && storedPixels > 60) QCOMPARE(sizes[0], storedPixels);
}

// A bill window kept maximised and opened smaller used to lose its header:
// the lines pane's kept height left the header less than it needs.
void TestControlHelpers::storedPaneKeepsTheNeighboursLeastSize() {
  FIELDS_OPEN_DBS(0);
  const QString row = QStringLiteral("dlgOrderelcRight2105");
  // 560 pixels are stored as 8400 twips, more than the whole 500 pixel splitter offers.
  QCOMPARE(fieldstest::Exec(dbs.sys(), QStringLiteral("Insert Into RegPostion (Name, State, Height) Values (?, 1, ?)"),
                            {row, 560 * 15}),
           QString());
  QSplitter s(Qt::Vertical);
  auto* header = new QWidget;
  header->setMinimumHeight(150);
  s.addWidget(header);
  s.addWidget(new QWidget);
  s.resize(400, 500);
  s.show();
  QVERIFY(QTest::qWaitForWindowExposed(&s));
  int state = 0;
  // Pane 1 is restored, so the neighbour to protect is pane 0: with its 150 pixels kept, fewer
  // than 350 remain for the lines.
  QVERIFY(mdlControl::RegLoadSaveElasticPos(dbs.sys(), row, &s, mdlControl::kElasticRowHeight, 1, state));
  QVERIFY2(s.sizes().at(0) >= 150, qPrintable(QString::number(s.sizes().at(0))));
  QVERIFY(s.sizes().at(1) > 0);
}

TV_TEST_MAIN(TestControlHelpers)
#include "tst_controlhelpers.moc"
