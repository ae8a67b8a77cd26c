/*
 * Builds the appearance window, previews the command-bar look on the main window and applies and
 * stores the rest on request. Choosing a source fills the skin list from a directory scan kept in
 * descriptions_, and choosing a skin fills the scheme and font boxes from that entry.
 * SaveSysSetting first applies the skin, then gathers every control into one AppearanceChoice and
 * saves it. Controls are found by object name, and list rows double as indexes into descriptions_,
 * so names and order must stay matched.
 */
#include "admin/ui/frmOption.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "admin/Appearance.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/mdlSysSetting.h"
#include "platform/Paths.h"

namespace admin::ui {

namespace {

// Becomes null by itself when the window is deleted on closing, which is how Show knows that it
// has to build a new one.
QPointer<frmOption> gCurrentInOption;

// Hands back the pointer with its own type, so a control can be created, named and assigned in one
// expression.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace

frmOption::frmOption(QMainWindow* main, QWidget* parent) : QDialog(parent), main_(main) {
  setObjectName(QStringLiteral("frmOption"));
  setWindowTitle(QStringLiteral("界面方案"));

  auto* local = named(new QRadioButton(QStringLiteral("本地皮肤"), this), "optLocalSkins");
  auto* system = named(new QRadioButton(QStringLiteral("系统皮肤"), this), "optSystemSkins");
  auto* none = named(new QRadioButton(QStringLiteral("无皮肤"), this), "optSkinType");
  none->setChecked(true);
  // The explicit groups keep the sources and the looks exclusive each among themselves, whatever
  // widget ends up as the buttons' parent.
  auto* sources = new QButtonGroup(this);
  sources->addButton(local);
  sources->addButton(system);
  sources->addButton(none);
  auto* skins = named(new QListWidget(this), "lstSkins");
  auto* scheme = named(new QComboBox(this), "cboColorScheme");
  auto* skinFont = named(new QComboBox(this), "cboFontSize");
  // Hidden but still in use: skinChosen selects its first entry, and ApplySkinEx needs that text
  // together with the scheme to find the skin's ini file.
  skinFont->hide();
  auto* font = named(new QComboBox(this), "cmbFontSize");

  auto* left = new QVBoxLayout;
  auto* src = new QHBoxLayout;
  src->addWidget(local);
  src->addWidget(system);
  src->addWidget(none);
  left->addLayout(src);
  left->addWidget(skins, 1);
  auto* schemeRow = new QHBoxLayout;
  schemeRow->addWidget(new QLabel(QStringLiteral("颜色设置:"), this));
  schemeRow->addWidget(scheme, 1);
  schemeRow->addWidget(skinFont);
  left->addLayout(schemeRow);
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(new QLabel(QStringLiteral("字体:"), this));
  fontRow->addWidget(font, 1);
  left->addLayout(fontRow);

  auto* flags = new QVBoxLayout;
  for (const auto& [name, text] : {std::pair{"chkApplyFrameSkin", "Apply Frame Skin"},
                                   std::pair{"chkApplyMetrics", "Apply Metrics"},
                                   std::pair{"chkApplyColors", "Apply Colors"}}) {
    auto* c = named(new QCheckBox(QString::fromLatin1(text), this), name);
    // Checked before the signal is connected, so building the window doesn't call flagToggled and
    // leaves the current apply options alone.
    c->setChecked(true);
    flags->addWidget(c);
    connect(c, &QCheckBox::toggled, this, [this] { flagToggled(); });
  }
  auto* flagFrame = new QGroupBox(QStringLiteral("皮肤选项"), this);
  flagFrame->setLayout(flags);
  auto* themes = new QVBoxLayout;
  auto* themeGroup = new QButtonGroup(this);
  const QStringList names = VisualThemeNames();
  for (int i = 0; i < names.size(); ++i) {
    auto* r = new QRadioButton(names[i], this);
    // The number in the name and the group id are both the look's index. SaveSysSetting looks up 0
    // to 4 without a null check, so VisualThemeNames must give at least five names.
    r->setObjectName(QStringLiteral("optCommandBarTheme%1").arg(i));
    themeGroup->addButton(r, i);
    themes->addWidget(r);
  }
  auto* themeFrame = new QGroupBox(QStringLiteral("CommandBars 外观"), this);
  themeFrame->setLayout(themes);
  auto* right = new QVBoxLayout;
  right->addWidget(flagFrame);
  right->addWidget(themeFrame);
  right->addWidget(named(new QCheckBox(QStringLiteral("允许工具栏自定义保存"), this), "chkSaveToolBar"));
  right->addStretch();

  auto* body = new QHBoxLayout;
  body->addLayout(left, 1);
  body->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = named(new QPushButton(QStringLiteral("确  定"), this), "cmdOK");
  auto* cancel = named(new QPushButton(QStringLiteral("取  消"), this), "cmdCancel");
  auto* apply = named(new QPushButton(QStringLiteral("应用(&A)"), this), "cmdApply");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(apply);
  auto* v = new QVBoxLayout(this);
  v->addLayout(body, 1);
  v->addLayout(buttons);

  // clicked fires for the user's click but not for setChecked, so restoring the stored source
  // further down doesn't fill the list a second time.
  connect(local, &QRadioButton::clicked, this, [this] { fillSkins(0); });
  connect(system, &QRadioButton::clicked, this, [this] { fillSkins(1); });
  connect(skins, &QListWidget::currentRowChanged, this, [this] { skinChosen(); });
  connect(themeGroup, &QButtonGroup::idClicked, this, [this](int id) {
    // The global changes with the click because ApplySkinEx reads it when it puts the look back
    // after loading a skin. Storing it waits for SaveSysSetting.
    params::gVisualTheme = id;
    ApplyTheme(id);
  });
  connect(apply, &QPushButton::clicked, this, [this] { SaveSysSetting(); });
  connect(ok, &QPushButton::clicked, this, [this] {
    SaveSysSetting();
    // close() rather than accept(), so the window passes through closeEvent, which saves its
    // position. Cancel takes the same way.
    close();
  });
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);

  // Loading: the stored look is shown at once, then the stored skin and font class.
  if (auto* r = findChild<QRadioButton*>(QStringLiteral("optCommandBarTheme%1").arg(params::gVisualTheme))) {
    r->setChecked(true);
    ApplyTheme(params::gVisualTheme);
  }
  core::mdlReg::LoadFormPosition(this, true);
  if (params::gSkinType == 0 || params::gSkinType == 1) {
    (params::gSkinType == 0 ? local : system)->setChecked(true);
    // Must come before the stored row is selected, since it empties and refills the list. For any
    // other skin type the "none" button stays checked and the list stays empty.
    fillSkins(params::gSkinType);
  }
  // The skin is stored as a row number, so the bounds are checked in case the directory now holds
  // fewer skins. Selecting the row triggers skinChosen, which fills the scheme boxes.
  if (params::gSkinFile >= 0 && params::gSkinFile < skins->count()) skins->setCurrentRow(params::gSkinFile);
  findChild<QCheckBox*>(QStringLiteral("chkSaveToolBar"))->setChecked(params::gSkinSaveToolBar == QLatin1String("1"));
  font->addItems(SysFontSizes());
  // A stored size that isn't in the list gives -1, which leaves the box without a selection.
  font->setCurrentIndex(font->findText(params::gSysFontSize));
}

frmOption* frmOption::Current() { return gCurrentInOption; }

frmOption* frmOption::Show(QMainWindow* main) {
  if (!gCurrentInOption) {
    gCurrentInOption = new frmOption(main, main);
    // Closing deletes the window, so a pointer obtained from Show or Current mustn't be kept past
    // that.
    gCurrentInOption->setAttribute(Qt::WA_DeleteOnClose);
  }
  gCurrentInOption->show();
  gCurrentInOption->raise();
  return gCurrentInOption;
}

void frmOption::fillSkins(int source) {
  auto* skins = findChild<QListWidget*>(QStringLiteral("lstSkins"));
  // Clearing the list would otherwise signal a row change and run skinChosen while descriptions_
  // still holds the previous source.
  const QSignalBlocker block(skins);
  skins->clear();
  findChild<QComboBox*>(QStringLiteral("cboColorScheme"))->clear();
  findChild<QComboBox*>(QStringLiteral("cboFontSize"))->clear();
  // Source 0 scans the Skin folder beside the program; source 1 passes no folder and sets the
  // second argument instead. Names are added in the same order, so list row n is descriptions_[n].
  descriptions_ = shell::mdlSkin::EnumerateSkinDirectory(
      source == 0 ? platform::ProgramFolder() + QStringLiteral("/Skin") : QString(), source == 1);
  for (const shell::mdlSkin::SkinEntry& e : descriptions_) skins->addItem(e.name);
}

void frmOption::skinChosen() {
  const int row = findChild<QListWidget*>(QStringLiteral("lstSkins"))->currentRow();
  auto* scheme = findChild<QComboBox*>(QStringLiteral("cboColorScheme"));
  auto* skinFont = findChild<QComboBox*>(QStringLiteral("cboFontSize"));
  if (row < 0 || row >= descriptions_.size()) return;
  scheme->clear();
  skinFont->clear();
  // Each list holds the distinct names in the order first met.
  for (const shell::mdlSkin::SkinScheme& s : descriptions_.at(row).schemes) {
    // Schemes Blue/Normal, Blue/Large and Silver/Normal give Blue, Silver in one box and Normal,
    // Large in the other. Names that differ only in case count as different.
    if (scheme->findText(s.colorScheme, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) scheme->addItem(s.colorScheme);
    if (skinFont->findText(s.fontSize, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) skinFont->addItem(s.fontSize);
  }
  scheme->setCurrentIndex(scheme->count() ? 0 : -1);
  skinFont->setCurrentIndex(skinFont->count() ? 0 : -1);
}

// Rebuilds the whole mask from the three boxes rather than flipping one bit, so it doesn't matter
// which box changed. The skin font box is usable only while metrics are applied, but its text can
// still be read when disabled.
void frmOption::flagToggled() {
  int flags = 0;
  if (findChild<QCheckBox*>(QStringLiteral("chkApplyFrameSkin"))->isChecked()) flags |= shell::mdlSkin::kApplyFrameSkin;
  const bool metrics = findChild<QCheckBox*>(QStringLiteral("chkApplyMetrics"))->isChecked();
  if (metrics) flags |= shell::mdlSkin::kApplyMetrics;
  if (findChild<QCheckBox*>(QStringLiteral("chkApplyColors"))->isChecked()) flags |= shell::mdlSkin::kApplyColors;
  shell::mdlSkin::SetApplyOptions(flags);
  findChild<QComboBox*>(QStringLiteral("cboFontSize"))->setEnabled(metrics);
}

void frmOption::ApplyTheme(int index) {
  // main_ turns null if the main window is destroyed first, so a late call does nothing.
  if (index < 0 || index > 4 || !main_) return;
  const QString sheet = CommandBarStyleSheet(index);
  // Reaches toolbars at any depth, but only those that exist now; one created later needs another
  // call.
  for (QToolBar* bar : main_->findChildren<QToolBar*>()) bar->setStyleSheet(sheet);
  if (QMenuBar* menu = main_->menuBar()) menu->setStyleSheet(sheet);
}

void frmOption::ApplySkinEx() {
  if (findChild<QRadioButton*>(QStringLiteral("optSkinType"))->isChecked()) {
    shell::mdlSkin::LoadSkin(QString(), QString());
    return;
  }
  const int row = findChild<QListWidget*>(QStringLiteral("lstSkins"))->currentRow();
  const QString scheme = findChild<QComboBox*>(QStringLiteral("cboColorScheme"))->currentText();
  const QString skinFont = findChild<QComboBox*>(QStringLiteral("cboFontSize"))->currentText();
  // An incomplete choice leaves the current skin as it is.
  if (row < 0 || row >= descriptions_.size() || scheme.isEmpty() || skinFont.isEmpty()) return;
  bool matched = false;
  const shell::mdlSkin::SkinEntry& e = descriptions_.at(row);
  // The two boxes are filled independently, so a pair may not exist: in a skin with only
  // Blue/Normal and Silver/Large, picking Silver while the font box holds Normal matches nothing,
  // and the skin is removed below. LoadSkin stands before the "or" so that it runs for each match,
  // and one success is enough.
  for (const shell::mdlSkin::SkinScheme& s : e.schemes)
    if (s.fontSize == skinFont && s.colorScheme == scheme) matched = shell::mdlSkin::LoadSkin(e.path, s.iniFile) || matched;
  if (!matched) shell::mdlSkin::LoadSkin(QString(), QString());
  // The look is set again after the skin so that it ends up on top.
  ApplyTheme(params::gVisualTheme);
}

void frmOption::SaveSysSetting() {
  ApplySkinEx();
  AppearanceChoice c;
  c.skinType = findChild<QRadioButton*>(QStringLiteral("optLocalSkins"))->isChecked()    ? 0
               : findChild<QRadioButton*>(QStringLiteral("optSystemSkins"))->isChecked() ? 1
                                                                                         : 2;
  // -1 when no skin is selected; the constructor ignores a negative row when it restores the
  // choice.
  c.skinFile = findChild<QListWidget*>(QStringLiteral("lstSkins"))->currentRow();
  c.skinColor = findChild<QComboBox*>(QStringLiteral("cboColorScheme"))->currentText();
  c.skinFontSize = findChild<QComboBox*>(QStringLiteral("cboFontSize"))->currentText();
  c.sysFontSize = findChild<QComboBox*>(QStringLiteral("cmbFontSize"))->currentText();
  c.frameSkin = findChild<QCheckBox*>(QStringLiteral("chkApplyFrameSkin"))->isChecked() ? 1 : 0;
  c.metrics = findChild<QCheckBox*>(QStringLiteral("chkApplyMetrics"))->isChecked() ? 1 : 0;
  c.colors = findChild<QCheckBox*>(QStringLiteral("chkApplyColors"))->isChecked() ? 1 : 0;
  c.saveToolBar = findChild<QCheckBox*>(QStringLiteral("chkSaveToolBar"))->isChecked() ? 1 : 0;
  for (int i = 0; i < 5; ++i)
    if (findChild<QRadioButton*>(QStringLiteral("optCommandBarTheme%1").arg(i))->isChecked()) c.visualTheme = i;
  SaveAppearance(c);
}

// OK, Cancel and the title bar all end here, so the position is kept even when the choices are
// not.
void frmOption::closeEvent(QCloseEvent* event) {
  core::mdlReg::SaveFormPosition(this);
  QDialog::closeEvent(event);
}

}  // namespace admin::ui
