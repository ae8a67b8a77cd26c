// The state editor: what it shows of the tile, its swatches in the board's
// colours, the open state not offered, and what confirming or cancelling
// hands back.

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "core/ui/ModalDialog.h"
#include "frontdesk/ui/dlgHotelEdit.h"
#include "support/TestRegistry.h"

namespace {

// Checks the room state editor, first as a plain dialog and then through Ask, its modal entry. The
// helpers supply a tile in a chosen state and seven distinct colours, so a swatch showing a
// neighbour's colour is noticed. For the modal runs a scripted handler picks an option and presses
// a button, and the optional result tells a confirmed state from a cancelled one.
params::StateColors editColors() {
  params::StateColors c;
  // The colours sit one place further on than the states: state 0 reads back[1], state 6 reads
  // back[7] with 0x70.
  for (int s = 0; s < 7; ++s) c.back[size_t(s + 1)] = 0x10 * (s + 1);  // red parts 16, 32, ...
  return c;
}

rooms::clsHotel editTile(int state) {
  rooms::clsHotel t;
  t.Code = QStringLiteral("101");
  t.State = state;
  return t;
}

}  // namespace

class TestHotelEdit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void showsTileAndColours();
  void confirmOrCancel_data();
  void confirmOrCancel();
};

void TestHotelEdit::showsTileAndColours() {
  frontdesk::dlgHotelEdit dlg(editTile(0), QStringLiteral("房间"), editColors());
  QCOMPARE(dlg.windowTitle(), QStringLiteral("房态更改"));
  QCOMPARE(dlg.Message(), QStringLiteral("当前房间号：101\n当前状态：可供"));
  QVERIFY(dlg.Option(0)->isChecked());
  QVERIFY(!dlg.Option(1)->isEnabled());
  for (int s = 0; s < 7; ++s) QCOMPARE(dlg.Swatch(s)->palette().color(QPalette::Window).red(), 0x10 * (s + 1));
  QCOMPARE(dlg.mRet, 2);
}

void TestHotelEdit::confirmOrCancel_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("choose");  // -1: leave the selection
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("answer");  // -1: cancelled
  QTest::newRow("choose cleaning") << 0 << 3 << "cmdOK" << 3;
  QTest::newRow("confirm unchanged") << 4 << -1 << "cmdOK" << 4;
  QTest::newRow("cancel after choosing") << 0 << 6 << "cmdCancel" << -1;
  // With no button named the handler just returns, and the unanswered dialog must count as
  // cancelled although an option was chosen.
  QTest::newRow("close box") << 0 << 2 << "" << -1;
}

void TestHotelEdit::confirmOrCancel() {
  QFETCH(int, state);
  QFETCH(int, choose);
  QFETCH(QString, button);
  QFETCH(int, answer);
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    // The cast holds because Ask is the only call here that opens a modal dialog.
    auto& dlg = static_cast<frontdesk::dlgHotelEdit&>(d);
    QVERIFY(dlg.Option(state)->isChecked());
    if (choose >= 0) dlg.Option(choose)->setChecked(true);
    if (!button.isEmpty()) dlg.findChild<QPushButton*>(button)->click();
  });
  const std::optional<int> got = frontdesk::dlgHotelEdit::Ask(editTile(state), QStringLiteral("房间"), editColors());
  QCOMPARE(got.has_value(), answer >= 0);
  if (got) QCOMPARE(*got, answer);
}

TV_TEST_MAIN(TestHotelEdit)
#include "tst_hoteledit.moc"
