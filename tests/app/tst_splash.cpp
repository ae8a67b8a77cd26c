// The splash window: how the program title fits its label, and what it shows.

#include <QLabel>
#include <QtTest>

#include "app/frmSplash.h"
#include "core/Globals.h"
#include "core/mdlSoftParm.h"
#include "support/TestRegistry.h"

// Tests the splash title in two stages: first the layout rule alone, fed with invented widths so
// that no font matters, then a real window whose labels must agree with what that same rule
// returns.
class TestSplash : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void titleLayout_data();
  void titleLayout();
  void showsTitleVersionAndStatus();
};

void TestSplash::titleLayout_data() {
  QTest::addColumn<int>("titleWidth");
  QTest::addColumn<int>("corpWidth");
  QTest::addColumn<int>("nameWidth");
  QTest::addColumn<int>("size");
  QTest::addColumn<QString>("text");
  QTest::newRow("narrow keeps 24") << 2000 << 0 << 0 << 24 << "TITLE";
  QTest::newRow("wide becomes 20") << 2001 << 0 << 0 << 20 << "TITLE";
  QTest::newRow("2500 still one line") << 2500 << 0 << 0 << 20 << "TITLE";
  // At 2600 the title splits if CORP is at least as wide as NAME, and blanks stand for the
  // difference: 1800 - 1000 = 800 gives two, 900 gives three, 0 gives none. A wider NAME (1400
  // against 1000) keeps one line.
  QTest::newRow("wider: two lines") << 2600 << 1800 << 1000 << 16 << "CORP\n  NAME";
  QTest::newRow("blanks rounded") << 2600 << 1900 << 1000 << 16 << "CORP\n   NAME";
  QTest::newRow("same widths") << 2600 << 1000 << 1000 << 16 << "CORP\nNAME";
  QTest::newRow("name wider: one line") << 2600 << 1000 << 1400 << 16 << "TITLE";
}

void TestSplash::titleLayout() {
  QFETCH(int, titleWidth);
  QFETCH(int, corpWidth);
  QFETCH(int, nameWidth);
  QFETCH(int, size);
  QFETCH(QString, text);
  // Any string but TITLE and CORP measures as nameWidth, so a further text measured by the layout
  // would count as the name.
  const auto width = [&](const QString& s) {
    return s == QLatin1String("TITLE") ? titleWidth : s == QLatin1String("CORP") ? corpWidth : nameWidth;
  };
  const app::SplashTitle t = app::LayoutSplashTitle(QStringLiteral("TITLE"), QStringLiteral("CORP"), QStringLiteral("NAME"), width);
  QCOMPARE(t.fontSize, size);
  QCOMPARE(t.text, text);
}

void TestSplash::showsTitleVersionAndStatus() {
  core::mdlSoftParm::InitSoftInfo();
  app::frmSplash splash;
  // At 15 twips a pixel, 8616 / 15 = 574.4 and 5616 / 15 = 374.4, both cut to whole pixels.
  QCOMPARE(splash.size(), QSize(574, 374));  // 8616 x 5616 twips
  QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
  QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("版本：3.7.2"));
  QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(), QStringLiteral("系统正在初始化，请稍候..."));
  auto* title = splash.findChild<QLabel*>(QStringLiteral("lblTilte"));
  // Measured with the window's own font metrics, so the expected text holds whatever fonts the
  // machine has.
  const app::SplashTitle expected = app::LayoutSplashTitle(core::gAppTitle, core::gSoftCorpFolder, core::gSoftName,
                                                           [&](const QString& s) { return splash.TextWidthTwips(s); });
  QCOMPARE(title->text(), expected.text);
  QCOMPARE(title->font().pointSize(), expected.fontSize);
  QVERIFY(title->font().bold());
  QVERIFY(splash.findChild<QWidget*>(QStringLiteral("imgSplash")));
}

TV_TEST_MAIN(TestSplash)
#include "tst_splash.moc"
