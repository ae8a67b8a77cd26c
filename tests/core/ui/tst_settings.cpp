/*
 * Exercises how settings, combo histories and window places are written and read back, in the
 * registry, in an INI file or through a position store. init points mdlReg at the test's root key
 * and turns INI and database mode off, so a test that needs either turns it on itself. Where a
 * place makes a round trip, one window saves it and another with the same object name loads it,
 * because that name is the key. The mode, the store pointer and the hooks are global in mdlReg, so
 * cleanup must take them back.
 */
#include <map>

#include <QComboBox>
#include <QDialog>
#include <QWindow>
#include <QScreen>
#include <QtTest>

#include "core/Decimal.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;
namespace Registry = platform::Registry;

namespace {

// Tests read the registry directly below these keys, so the paths must agree with the names init
// gives to InitSettingPaths, spelling included.
const QString kRoot = QStringLiteral("SOFTWARE\\Orvasoft\\tvbath");
const QString kSettingKey = kRoot + QStringLiteral("\\Setting");
const QString kPostionKey = kRoot + QStringLiteral("\\Postion");

// An in-memory RegPostion table: a column that was never written holds null
// and reads as 0.
class FakePositionStore final : public PositionStore {
 public:
  // Optional fields keep "never written" apart from a written 0, which Load alone could not show.
  // The order of the fields matters, as tests fill rows from brace lists.
  struct Row {
    std::optional<qint32> State, Left, Top, Width, Height;
  };
  std::map<QString, Row> rows;
  // Makes Load and Save report failure, as a database that cannot be reached would.
  bool failing = false;
  // Counts the rows that Save creates, not its updates, so a test can tell whether a second load
  // added anything.
  int adds = 0;

  LoadStatus Load(const QString& key, WindowPlace& place) override {
    // Comes before the lookup, so a failure is never reported as Missing and the caller's place
    // stays as it was.
    if (failing) return LoadStatus::Failed;
    const auto it = rows.find(key);
    if (it == rows.end()) return LoadStatus::Missing;
    const Row& r = it->second;
    place = WindowPlace{r.State.value_or(0), r.Left.value_or(0), r.Top.value_or(0), r.Width.value_or(0),
                        r.Height.value_or(0)};
    return LoadStatus::Found;
  }
  bool Save(const QString& key, const WindowPlace& p, bool withPlace) override {
    if (failing) return false;
    // Must be asked before rows[key], which creates the row and would hide that it is new.
    if (!rows.count(key)) ++adds;
    Row& r = rows[key];
    r.State = p.State;
    // Without a place the earlier four values stay in an existing row, and stay null in a new one.
    if (withPlace) {
      r.Left = p.Left;
      r.Top = p.Top;
      r.Width = p.Width;
      r.Height = p.Height;
    }
    return true;
  }
};

// The title is the name plus " caption", so the entries in lanCalls_ show whether the hook got the
// key and the title each in its own position.
std::unique_ptr<QWidget> makeWindow(const QString& name, QRect geometry) {
  auto w = std::make_unique<QWidget>();
  w->setObjectName(name);
  w->setWindowTitle(name + QStringLiteral(" caption"));
  w->setGeometry(geometry);
  return w;
}

}  // namespace

class TestSettings : public QObject {
  Q_OBJECT
 private:
  // Made anew for each test, so Config.ini never carries over from one to the next.
  std::unique_ptr<testsupport::TempProgramFolder> folder_;
  FakePositionStore fake_;
  // One entry per call of the language hook, as key|caption.
  QStringList lanCalls_;
  int fontCalls_ = 0;

  QString configPath() const { return folder_->path() + QStringLiteral("/Config.ini"); }

 private Q_SLOTS:
  void init();
  void cleanup();

  void iniModeKeepsOneSectionNamedByTheKeyPath();
  void iniModeReadsTexts_data();
  void iniModeReadsTexts();
  void registryModeKeepsDwordsAndStrings_data();
  void registryModeKeepsDwordsAndStrings();
  void forcedRegistryBypassesTheIniFile();
  void comboHistoryEndsEveryItemWithCr();
  void firstRunDeletesSettingAndPositionKeys();

  void registryPlacesRoundTrip();
  void registryPlacesUseCallerDefaultsWhenNothingIsStored();
  void registryPlacesKeepPlaceFlag();
  void minimisedComesBackNormalMaximisedKeepsNormalPlace();
  void suffixesKeepSeparateRecords();
  void storedPlaceOffTheScreenComesOnIt_data();
  void storedPlaceOffTheScreenComesOnIt();

  void databasePlaceIsCreatedFromTheDesignedPlace();
  void databasePlaceTooSmallBecomes3000Twips();
  void databasePlaceFailureKeepsTheWindowAndAddsNothing();
  void databaseSaveOfMaximisedWindowWritesStateOnly();
  void databaseRulesOverTheRegistryStore();
  void ownedWindowOpensOverTheWindowItIsOpenedFrom_data();
  void ownedWindowOpensOverTheWindowItIsOpenedFrom();
};

void TestSettings::init() {
  folder_ = std::make_unique<testsupport::TempProgramFolder>();
  mdlReg::InitSettingPaths(kRoot, "Postion", "Setting", "WzdFile", "RecentFile");
  mdlReg::gRegUseIni = 0;
  mdlReg::gRegUseDb = 0;
  mdlReg::gRegDb = nullptr;
  fake_ = FakePositionStore();
  lanCalls_.clear();
  fontCalls_ = 0;
  // Both hooks capture this object and only record that they were called; cleanup replaces them
  // with empty ones.
  mdlReg::SetInitLanHook([this](QWidget*, const QString& key, const QString& caption) {
    lanCalls_ << key + '|' + caption;
  });
  mdlReg::SetLoadCtrlFontHook([this](QWidget*) { ++fontCalls_; });
}

void TestSettings::cleanup() {
  mdlReg::SetInitLanHook({});
  mdlReg::SetLoadCtrlFontHook({});
  // A store a test named is gone with it: a later window of the process
  // must not load its place from it.
  mdlReg::gRegUseDb = 0;
  mdlReg::gRegDb = nullptr;
  testsupport::ForgetSettingKeys();
  folder_.reset();
}

void TestSettings::iniModeKeepsOneSectionNamedByTheKeyPath() {
  mdlReg::UseIniSettings(configPath());
  mdlReg::WriteAppSetting("CardHexKey", "FFFFFFFFFFFF");
  mdlReg::WriteAppSetting("CurTab", 2);
  // The whole key path, backslashes included, is the name of the one section; both settings go
  // into it.
  QCOMPARE(platform::Profile::Sections(configPath()), QStringList{kSettingKey});
  QCOMPARE(platform::Profile::Read(configPath(), kSettingKey, "CurTab"), QStringLiteral("2"));
  // In INI mode nothing may reach the registry as well.
  QVERIFY(!Registry::KeyExists(kSettingKey));
}

void TestSettings::iniModeReadsTexts_data() {
  QTest::addColumn<QVariant>("written");  // invalid: never written
  QTest::addColumn<QVariant>("dft");
  QTest::addColumn<QString>("expected");
  QTest::newRow("never written, numeric default as text") << QVariant() << QVariant(0) << "0";
  QTest::newRow("never written, text default") << QVariant() << QVariant("abc") << "abc";
  // In Qt 6 a QVariant made from a null QString is not itself null, so this row does write an
  // empty text. Reading it gives the default, 7.
  QTest::newRow("empty text reads as the default") << QVariant(QString()) << QVariant(7) << "7";
  QTest::newRow("blanks around are removed") << QVariant("  padded  ") << QVariant(0) << "padded";
  QTest::newRow("number") << QVariant(-12) << QVariant(0) << "-12";
  QTest::newRow("boolean") << QVariant(true) << QVariant(0) << "True";
  // The raw number counts millionths: 12,500,000 stands for 12.5.
  QTest::newRow("decimal") << QVariant::fromValue(Decimal::FromRaw(12'500'000)) << QVariant(0) << "12.5";
  QTest::newRow("date") << QVariant(QDate(2026, 1, 5)) << QVariant(0) << "2026-01-05";
  QTest::newRow("chinese") << QVariant(QStringLiteral("前台")) << QVariant(0) << QStringLiteral("前台");
  // This value has a type but is null, unlike the invalid one of the first rows. Writing it must
  // leave the earlier text alone.
  QTest::newRow("null value keeps the stored text") << QVariant(QMetaType::fromType<QString>()) << QVariant(0) << "stored";
}

void TestSettings::iniModeReadsTexts() {
  QFETCH(QVariant, written);
  QFETCH(QVariant, dft);
  QFETCH(QString, expected);
  mdlReg::UseIniSettings(configPath());
  // Three cases: an invalid value is not written at all, a null one is written over "stored", and
  // the others are written to an empty file.
  if (written.isValid() && written.isNull()) mdlReg::WriteAppSetting("Value", "stored");
  if (written.isValid()) mdlReg::WriteAppSetting("Value", written);
  const QVariant v = mdlReg::ReadAppSetting("Value", dft);
  // INI mode gives text every time, even when the default passed in is a number.
  QCOMPARE(v.typeId(), int(QMetaType::QString));
  QCOMPARE(v.toString(), expected);
}

void TestSettings::registryModeKeepsDwordsAndStrings_data() {
  QTest::addColumn<QVariant>("written");
  QTest::addColumn<QVariant>("expected");
  QTest::newRow("int as dword") << QVariant(42) << QVariant(42);
  QTest::newRow("negative int") << QVariant(-7) << QVariant(-7);
  // True is kept as the number -1 here, while INI mode keeps the text True.
  QTest::newRow("true as -1") << QVariant(true) << QVariant(-1);
  QTest::newRow("byte") << QVariant::fromValue<uchar>(200) << QVariant(200);
  QTest::newRow("text") << QVariant("abc") << QVariant("abc");
  QTest::newRow("empty text") << QVariant(QString()) << QVariant(QString());
  QTest::newRow("double as text") << QVariant(1.5) << QVariant("1.5");
  // 5,000,000,000 does not fit into 32 bits, so it is kept as text instead of being cut off.
  QTest::newRow("64-bit beyond dword as text") << QVariant(qint64(5'000'000'000)) << QVariant("5000000000");
  // With nothing stored, the default comes back as the double it is, not turned into text as in
  // INI mode.
  QTest::newRow("nothing stored for an empty value") << QVariant() << QVariant(3.25);
  QTest::newRow("nothing stored for a null value") << QVariant(QMetaType::fromType<int>()) << QVariant(3.25);
}

void TestSettings::registryModeKeepsDwordsAndStrings() {
  QFETCH(QVariant, written);
  QFETCH(QVariant, expected);
  mdlReg::WriteAppSetting("Value", written);
  // No stored value is expected back as a double, so a row that wrongly fell back to this default
  // would fail on its type.
  const QVariant v = mdlReg::ReadAppSetting("Value", 3.25);
  QCOMPARE(v.typeId(), expected.typeId());
  QCOMPARE(v, expected);
  // Looks past ReadAppSetting at the registry itself, since a default alone would not show whether
  // an empty value had been stored.
  const auto stored = Registry::ReadValue(kSettingKey, "Value");
  QCOMPARE(stored.has_value(), written.isValid() && !written.isNull());
  if (stored)
    QCOMPARE(stored->type, expected.typeId() == QMetaType::Int ? Registry::Type::Dword : Registry::Type::String);
}

void TestSettings::forcedRegistryBypassesTheIniFile() {
  mdlReg::UseIniSettings(configPath());
  // The last argument forces the registry, although INI mode is on.
  mdlReg::WriteSettingValue(kPostionKey + "\\frmMain", "Kept", 5, true);
  QCOMPARE(mdlReg::ReadSettingValue(kPostionKey + "\\frmMain", "Kept", 0, true), QVariant(5));
  QVERIFY(!QFileInfo::exists(configPath()));
  // Not forced: the INI file, which does not have it.
  QCOMPARE(mdlReg::ReadSettingValue(kPostionKey + "\\frmMain", "Kept", 0, false), QVariant("0"));
}

void TestSettings::comboHistoryEndsEveryItemWithCr() {
  mdlReg::UseIniSettings(configPath());  // histories stay in the registry all the same
  QWidget window;
  window.setObjectName("dlgBackRestore");
  QComboBox combo(&window);
  combo.setObjectName("cmbPath");
  combo.addItems({"/srv/backup", QStringLiteral("/备份")});
  // The window's object name gives the subkey and the combo's object name the value, so any combo
  // named cmbPath on this window shares the history.
  mdlReg::SaveComboHistory(&window, &combo);
  const auto stored = Registry::ReadValue(kPostionKey + "\\dlgBackRestore", "cmbPath");
  QVERIFY(stored);
  QCOMPARE(stored->text, QStringLiteral("/srv/backup\r/备份\r"));

  QComboBox loaded(&window);
  loaded.setObjectName("cmbPath");
  loaded.addItem("existing");
  // Loading appends: the item already there stays first, and the two stored ones follow at 1 and
  // 2.
  mdlReg::LoadComboHistory(&window, &loaded);
  QCOMPARE(loaded.count(), 3);
  QCOMPARE(loaded.itemText(1), QStringLiteral("/srv/backup"));
  QCOMPARE(loaded.itemText(2), QStringLiteral("/备份"));

  // The last item without its CR is no item.
  Registry::WriteString(kPostionKey + "\\dlgBackRestore", "cmbPath", "a\rb\rc");
  QComboBox partial(&window);
  partial.setObjectName("cmbPath");
  mdlReg::LoadComboHistory(&window, &partial);
  QCOMPARE(partial.count(), 2);
  QCOMPARE(partial.itemText(1), QStringLiteral("b"));

  // Takes away the stored history: a new combo of the same name then loads nothing.
  mdlReg::ClearComboHistory(&window, &combo);
  QComboBox cleared(&window);
  cleared.setObjectName("cmbPath");
  mdlReg::LoadComboHistory(&window, &cleared);
  QCOMPARE(cleared.count(), 0);

  QComboBox never(&window);
  never.setObjectName("cmbNever");
  // A history that was never saved loads as no items.
  mdlReg::LoadComboHistory(&window, &never);
  QCOMPARE(never.count(), 0);
}

void TestSettings::firstRunDeletesSettingAndPositionKeys() {
  Registry::WriteDword(kSettingKey, "A", 1);
  Registry::WriteDword(kPostionKey + "\\frmMain", "State", 2);
  Registry::WriteString(kPostionKey + "\\dlgLogin", "cmbUser", "sa\r");
  // A key two levels down: deletion has to go through the whole tree, not only through the direct
  // subkeys.
  Registry::WriteDword(kPostionKey + "\\frmDocument\\deeper", "X", 1);
  // A neighbour under the same root, which must survive both deletions.
  Registry::WriteDword(kRoot + "\\WzdFile", "Kept", 1);
  mdlReg::DeleteSettingKey();
  mdlReg::DeletePositionKeys();
  QVERIFY(!Registry::KeyExists(kSettingKey));
  QVERIFY(!Registry::KeyExists(kPostionKey));
  QVERIFY(Registry::KeyExists(kRoot + "\\WzdFile"));
  // Deleting a key that is no longer there gives false.
  QVERIFY(!mdlReg::DeleteKeyTree(kPostionKey));  // nothing left to open
}

void TestSettings::registryPlacesRoundTrip() {
  auto w = makeWindow("dlgBackRestore", QRect(30, 40, 300, 200));
  mdlReg::SaveFormPosition(w.get());
  const QString key = kPostionKey + "\\dlgBackRestore";
  // At 15 twips to the pixel, 30, 40, 300 and 200 become 450, 600, 4500 and 3000. The default of
  // -1 matches none of the expected values, so a missing value would show.
  QCOMPARE(mdlReg::ReadDwordValue(key, "Left", -1), 450);
  QCOMPARE(mdlReg::ReadDwordValue(key, "Top", -1), 600);
  QCOMPARE(mdlReg::ReadDwordValue(key, "Width", -1), 4500);
  QCOMPARE(mdlReg::ReadDwordValue(key, "Height", -1), 3000);
  QCOMPARE(mdlReg::ReadDwordValue(key, "State", -1), 0);

  // Starts from another place and size, so a load that did nothing would be noticed.
  auto again = makeWindow("dlgBackRestore", QRect(0, 0, 100, 100));
  mdlReg::LoadFormPosition(again.get());
  QCOMPARE(again->pos(), QPoint(30, 40));
  QCOMPARE(again->size(), QSize(300, 200));
  QCOMPARE(lanCalls_, QStringList{"dlgBackRestore|dlgBackRestore caption"});
  QCOMPARE(fontCalls_, 0);  // control fonts belong to database mode only
}

void TestSettings::registryPlacesUseCallerDefaultsWhenNothingIsStored() {
  auto w = makeWindow("frmMain", QRect(5, 6, 100, 100));
  // The defaults are in twips, in the order left, top, width, height, followed by the state, where
  // 2 means maximised. 10000 / 15 = 666.7 gives 667 pixels and 7000 / 15 = 466.7 gives 467.
  mdlReg::LoadFormPosition(w.get(), false, 1000, 1000, 10000, 7000, 2);
  QVERIFY(w->windowState() & Qt::WindowMaximized);
  QCOMPARE(w->pos(), QPoint(67, 67));  // 1000 twips rounded to whole pixels
  QCOMPARE(w->size(), QSize(667, 467));

  // Zeros stand for "no default": the window's own values serve.
  auto plain = makeWindow("dlgOther", QRect(5, 6, 120, 80));
  mdlReg::LoadFormPosition(plain.get());
  QCOMPARE(plain->geometry(), QRect(5, 6, 120, 80));
  QVERIFY(!(plain->windowState() & Qt::WindowMaximized));
}

void TestSettings::registryPlacesKeepPlaceFlag() {
  auto w = makeWindow("dlgPick", QRect(30, 40, 300, 200));
  mdlReg::SaveFormPosition(w.get());
  auto again = makeWindow("dlgPick", QRect(7, 8, 50, 50));
  // With the flag set only the size comes from the record; the window keeps its own corner at 7,
  // 8.
  mdlReg::LoadFormPosition(again.get(), true);
  QCOMPARE(again->geometry(), QRect(7, 8, 300, 200));
}

void TestSettings::minimisedComesBackNormalMaximisedKeepsNormalPlace() {
  auto w = makeWindow("frmHotel", QRect(10, 20, 400, 300));
  mdlReg::SaveFormPosition(w.get());
  // Changed before minimising so that a save of the wrong size would show: 800 pixels would be
  // 12000 twips, but the stored width must stay at 400 x 15 = 6000.
  w->setGeometry(QRect(0, 0, 800, 600));
  w->setWindowState(Qt::WindowMinimized);
  mdlReg::SaveFormPosition(w.get());
  // State 1 is stored as it is; loading is what turns it back into a normal window.
  QCOMPARE(mdlReg::ReadDwordValue(kPostionKey + "\\frmHotel", "State", -1), 1);
  QCOMPARE(mdlReg::ReadDwordValue(kPostionKey + "\\frmHotel", "Width", -1), 6000);

  auto back = makeWindow("frmHotel", QRect(0, 0, 50, 50));
  mdlReg::LoadFormPosition(back.get());
  QCOMPARE(back->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowStates());
  QCOMPARE(back->geometry(), QRect(10, 20, 400, 300));

  // Maximising keeps the state, unlike minimising: the third window comes up maximised, while Left
  // stays at 10 x 15 = 150 for the later return to normal.
  back->setWindowState(Qt::WindowMaximized);
  mdlReg::SaveFormPosition(back.get());
  auto third = makeWindow("frmHotel", QRect(0, 0, 50, 50));
  mdlReg::LoadFormPosition(third.get());
  QVERIFY(third->windowState() & Qt::WindowMaximized);
  QCOMPARE(mdlReg::ReadDwordValue(kPostionKey + "\\frmHotel", "Left", -1), 150);
}

void TestSettings::suffixesKeepSeparateRecords() {
  auto a = makeWindow("frmDocument", QRect(10, 10, 200, 100));
  auto b = makeWindow("frmDocument", QRect(20, 20, 300, 150));
  // The suffix is added to the object name, so two windows of one name keep frmDocument1001 and
  // frmDocument1002 apart.
  mdlReg::SaveFormPositionKeyed(a.get(), "1001");
  mdlReg::SaveFormPositionKeyed(b.get(), "1002");
  mdlReg::SaveFormPositionKeyed(a.get(), QString());  // same record as the plain operation
  auto c = makeWindow("frmDocument", QRect(0, 0, 50, 50));
  mdlReg::LoadFormPositionKeyed(c.get(), "1002");
  QCOMPARE(c->geometry(), QRect(20, 20, 300, 150));
  // The plain record holds what window a saved with the empty suffix, not the place just loaded
  // under 1002.
  mdlReg::LoadFormPosition(c.get());
  QCOMPARE(c->geometry(), QRect(10, 10, 200, 100));
  QCOMPARE(lanCalls_.first(), QStringLiteral("frmDocument1002|frmDocument caption"));
}

void TestSettings::storedPlaceOffTheScreenComesOnIt_data() {
  QTest::addColumn<QRect>("stored");
  // Relative to the screen's available area; the size is the window's own.
  QTest::newRow("title bar above the top") << QRect(100, -300, 400, 300);
  QTest::newRow("just above the top") << QRect(20, -5, 400, 300);
  QTest::newRow("left of the screen") << QRect(-700, 50, 400, 300);
  QTest::newRow("beyond the lower right") << QRect(5000, 4000, 400, 300);
  QTest::newRow("larger than the screen") << QRect(-40, -60, 4000, 3000);
}

// A checkout window and the report browser opened with their title bars
// above the top of the screen: a place stored on another or larger screen
// (or one a window manager reported above the top) comes back on this one,
// title bar and left edge reachable, size kept.
void TestSettings::storedPlaceOffTheScreenComesOnIt() {
  QFETCH(QRect, stored);
  QScreen* screen = QGuiApplication::primaryScreen();
  QVERIFY(screen);
  const QRect avail = screen->availableGeometry();
  // The rows are written as if the available area began at 0, 0; a panel or a second screen may
  // move its corner.
  const QRect place = stored.translated(avail.topLeft());
  auto w = makeWindow("frmReport0", QRect(0, 0, 50, 50));
  w->setGeometry(place);
  mdlReg::SaveFormPosition(w.get());
  // Saving keeps the place as it is, off the screen or not, so the correction has to come from
  // loading. The default 1 is no multiple of 15 and cannot pass for a stored value.
  QCOMPARE(mdlReg::ReadDwordValue(kPostionKey + "\\frmReport0", "Top", 1), place.y() * 15);

  // The place is loaded once before the window is shown and once after, and both orders must bring
  // it onto the screen.
  for (bool shown : {false, true}) {
    auto again = makeWindow("frmReport0", QRect(10, 10, 50, 50));
    if (shown) {
      again->show();
      QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    }
    mdlReg::LoadFormPosition(again.get());
    if (!shown) {
      again->show();
      QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    }
    // The frame counts, not the inner area, because the title bar lies above the inner area and
    // has to be reachable.
    const QRect frame = again->frameGeometry();
    QCOMPARE(again->size(), place.size());
    QVERIFY2(frame.top() >= avail.top() && frame.left() >= avail.left(),
             qPrintable(QStringLiteral("%1,%2 in %3,%4").arg(frame.left()).arg(frame.top()).arg(avail.left()).arg(avail.top())));
    // A window that fits lies wholly on the screen; a larger one keeps its
    // title bar and left edge at the screen's corner.
    if (place.width() < avail.width() && place.height() < avail.height())
      QVERIFY2(avail.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.left()).arg(frame.top())
                                                     .arg(frame.width()).arg(frame.height())));
    else
      QCOMPARE(frame.topLeft(), avail.topLeft());
    // A place already on the screen is kept as stored.
    if (avail.contains(place)) QCOMPARE(again->pos(), place.topLeft());
  }
}

void TestSettings::databasePlaceIsCreatedFromTheDesignedPlace() {
  mdlReg::UseDatabasePositions(&fake_);
  auto w = makeWindow("dlgOrder", QRect(30, 40, 300, 200));
  w->setWindowState(Qt::WindowMaximized);
  // Places are kept by the frame's corner, which Qt knows once the window exists.
  const QPoint framePos = w->pos();
  // No row exists, so one is added under dlgOrder27 from the window itself: state 2 although the
  // default says 0, and width 300 x 15 = 4500 instead of 10000.
  mdlReg::LoadFormPositionKeyed(w.get(), "27", false, 1000, 1000, 10000, 7000, 0);  // defaults unused here
  QCOMPARE(fake_.adds, 1);
  const auto& row = fake_.rows.at("dlgOrder27");
  QCOMPARE(row.State, 2);
  QCOMPARE(row.Left, framePos.x() * 15);
  QCOMPARE(row.Width, 4500);
  // Storing the designed place must not move or resize the window or undo its maximised state.
  QCOMPARE(w->pos(), framePos);
  QCOMPARE(w->size(), QSize(300, 200));
  QVERIFY(w->windowState() & Qt::WindowMaximized);
  QCOMPARE(lanCalls_, QStringList{"dlgOrder27|dlgOrder caption"});
  // In database mode the font hook runs once per load; registryPlacesRoundTrip expects no call in
  // registry mode.
  QCOMPARE(fontCalls_, 1);

  // The second load finds the row and adds nothing.
  auto again = makeWindow("dlgOrder", QRect(0, 0, 60, 60));
  mdlReg::LoadFormPositionKeyed(again.get(), "27");
  QCOMPARE(fake_.adds, 1);
  QCOMPARE(again->pos(), framePos);
  QCOMPARE(again->size(), QSize(300, 200));
}

void TestSettings::databasePlaceTooSmallBecomes3000Twips() {
  mdlReg::UseDatabasePositions(&fake_);
  // State, left, top, width, height: 1500 and 750 twips give pixel 100, 50. Width 200 and the null
  // height, read as 0, are both raised to 3000 twips, which is 200 pixels. State 1 must come back
  // as a normal window.
  fake_.rows["dlgSmall"] = {1, 1500, 750, 200, std::nullopt};
  auto w = makeWindow("dlgSmall", QRect(0, 0, 100, 100));
  mdlReg::LoadFormPosition(w.get());
  QCOMPARE(w->geometry(), QRect(100, 50, 200, 200));
  QCOMPARE(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowStates());
  // The limit lies at 500: 499 is raised to 3000, 500 is kept. Width and height are judged
  // separately.
  QCOMPARE(mdlReg::ApplyMinimumSize({0, 0, 0, 499, 500}), (WindowPlace{0, 0, 0, 3000, 500}));
}

void TestSettings::databasePlaceFailureKeepsTheWindowAndAddsNothing() {
  mdlReg::UseDatabasePositions(&fake_);
  fake_.failing = true;
  auto w = makeWindow("dlgTiny", QRect(30, 40, 20, 300));
  // With no place to read, the window's own serves, under the same size rule: 20 pixels are 300
  // twips and become 3000, while 300 pixels are 4500 and stay.
  mdlReg::LoadFormPosition(w.get());
  QCOMPARE(fake_.adds, 0);
  QCOMPARE(w->geometry(), QRect(30, 40, 200, 300));  // 300 twips wide -> 3000
  // Both hooks run even when the store fails, so the window still gets its language and fonts.
  QCOMPARE(lanCalls_.size(), 1);
  QCOMPARE(fontCalls_, 1);
}

void TestSettings::databaseSaveOfMaximisedWindowWritesStateOnly() {
  mdlReg::UseDatabasePositions(&fake_);
  fake_.rows["frmMain"] = {0, 150, 150, 9000, 6000};
  auto w = makeWindow("frmMain", QRect(0, 0, 900, 700));
  w->setWindowState(Qt::WindowMaximized);
  mdlReg::SaveFormPosition(w.get());
  const auto& row = fake_.rows.at("frmMain");
  QCOMPARE(row.State, 2);
  // The window's own 900 pixels would be 13500 twips; 9000 shows that the stored normal width was
  // left alone.
  QCOMPARE(row.Width, 9000);
  // A window first saved while maximised gets a row with the state alone;
  // its place reads as 0 and the size rule makes it usable.
  auto other = makeWindow("dlgNew", QRect(0, 0, 900, 700));
  other->setWindowState(Qt::WindowMaximized);
  mdlReg::SaveFormPosition(other.get());
  // Read from the row and not through Load, which would give 0 for a null column.
  QVERIFY(!fake_.rows.at("dlgNew").Width.has_value());
  auto back = makeWindow("dlgNew", QRect(5, 5, 50, 50));
  mdlReg::LoadFormPosition(back.get());
  // Width and height read as 0, are raised to 3000 twips and come back as 200 pixels.
  QCOMPARE(back->size(), QSize(200, 200));
  QVERIFY(back->windowState() & Qt::WindowMaximized);
}

void TestSettings::databaseRulesOverTheRegistryStore() {
  // A local object, gone when this test returns; cleanup clears mdlReg's pointer to it before the
  // next test begins.
  RegistryPositionStore store(kPostionKey);
  mdlReg::UseDatabasePositions(&store);
  auto w = makeWindow("dlgWzdFile", QRect(30, 40, 300, 200));
  // The first load already writes the designed place, 300 x 15 = 4500 wide, as it does with the
  // fake store: the rule belongs to database mode, not to a particular store.
  mdlReg::LoadFormPosition(w.get());
  QCOMPARE(mdlReg::ReadDwordValue(kPostionKey + "\\dlgWzdFile", "Width", -1), 4500);
  w->setGeometry(QRect(60, 80, 320, 240));
  mdlReg::SaveFormPosition(w.get());
  auto again = makeWindow("dlgWzdFile", QRect(0, 0, 10, 10));
  mdlReg::LoadFormPosition(again.get());
  QCOMPARE(again->geometry(), QRect(60, 80, 320, 240));
}

void TestSettings::ownedWindowOpensOverTheWindowItIsOpenedFrom_data() {
  QTest::addColumn<bool>("inDatabase");
  QTest::newRow("places in the settings") << false;
  QTest::newRow("places in the system database") << true;
}

// Used to go wrong: a box made with the main window as its parent but opened
// from a window beside it (a bill window's 审核 and 评审) opened in the
// screen's top-left corner and, closed, left the user on the main window with
// the bill window behind it. It opens centred over the window it is opened
// from (first showing, or a place kept at that corner), stays in front of it,
// and later opens where the user left it.
void TestSettings::ownedWindowOpensOverTheWindowItIsOpenedFrom() {
  QFETCH(bool, inDatabase);
  // The other row stays in registry mode, which init has set.
  if (inDatabase) mdlReg::UseDatabasePositions(&fake_);
  QWidget main;
  main.setObjectName(QStringLiteral("frmMain"));
  main.setGeometry(0, 0, 760, 560);
  main.show();
  QWidget bill(&main, Qt::Window);
  bill.setObjectName(QStringLiteral("dlgOrder"));
  bill.setGeometry(300, 200, 400, 300);
  bill.show();
  bill.activateWindow();
  // The box is to open over the active window, so the test cannot go on until the bill window
  // really is active.
  QVERIFY(QTest::qWaitForWindowActive(&bill));
  // Allows two pixels in total, since centring an odd difference in size cannot be exact.
  const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };

  QDialog box(&main);
  box.setObjectName(QStringLiteral("dlgInput"));
  box.resize(200, 100);
  // Nothing is stored under dlgInput yet, so the box is centred over bill, although its parent is
  // main.
  mdlReg::LoadFormPosition(&box);
  QVERIFY2(near(box.frameGeometry().center(), bill.frameGeometry().center()),
           qPrintable(QStringLiteral("%1,%2").arg(box.x()).arg(box.y())));
  QWindow* owner = nullptr;
  {
    // Answers the dialog while Exec is running: it notes the owner while the box is open and then
    // closes it, without which Exec would not return.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      owner = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
      d.reject();
    });
    core::Modal::Exec(box);
  }
  // Stays null if the handler never ran or the box had no owner, so this comes before the
  // comparison.
  QVERIFY(owner);
  QCOMPARE(owner, bill.windowHandle());

  // Moved by the user and closed, it opens there again.
  box.move(40, 50);
  // Read back after the move, so the later comparison uses the position Qt reports and not the one
  // asked for.
  const QPoint left = box.pos();
  mdlReg::SaveFormPosition(&box);
  QDialog again(&main);
  again.setObjectName(QStringLiteral("dlgInput"));
  again.resize(200, 100);
  mdlReg::LoadFormPosition(&again);
  // (the offscreen screen's two-pixel frame aside)
  QVERIFY2((again.pos() - left).manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(again.x()).arg(again.y())));

  // A place kept in the corner, where such boxes used to open, is none.
  again.move(0, 0);
  // Overwrites the place kept a moment ago with the corner, so the third box is centred because
  // that corner is ignored and not because no record exists.
  mdlReg::SaveFormPosition(&again);
  QDialog third(&main);
  third.setObjectName(QStringLiteral("dlgInput"));
  third.resize(200, 100);
  mdlReg::LoadFormPosition(&third);
  QVERIFY(near(third.frameGeometry().center(), bill.frameGeometry().center()));
}

TV_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
