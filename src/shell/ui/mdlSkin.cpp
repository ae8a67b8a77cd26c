/*
 * Finds the available skins and puts one on the whole application through Qt's style, palette,
 * style sheet and font. InitSkin reads the skin settings, fills the list through
 * EnumerateSkinDirectory and passes the matching scheme to LoadSkin; without a match it calls
 * LoadSkin with two empty texts, which removes the skin. The list, the apply options and the
 * starting style are shared module state. SetApplyOptions only stores its flags, so it takes
 * effect with the next LoadSkin.
 */
#include "shell/ui/mdlSkin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPalette>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>

#include "params/mdlSysSetting.h"
#include "platform/Paths.h"

namespace shell::mdlSkin {

namespace {
// Refilled by InitSkin for skin types 0 and 1; other types leave the former list in place.
// LastSkinList hands out a reference to it, so its contents change under a caller that keeps it.
QList<SkinEntry> gList;
QString gPlainStyle;  // the style the program started with

struct RoleName {
  QPalette::ColorRole role;
  const char* name;
};
// The names are the keys looked up in the scheme's [Palette] section, so renaming one makes
// existing scheme files lose that colour.
constexpr RoleName kRoles[] = {{QPalette::Window, "Window"},
                               {QPalette::WindowText, "WindowText"},
                               {QPalette::Base, "Base"},
                               {QPalette::AlternateBase, "AlternateBase"},
                               {QPalette::Button, "Button"},
                               {QPalette::ButtonText, "ButtonText"},
                               {QPalette::Highlight, "Highlight"},
                               {QPalette::HighlightedText, "HighlightedText"},
                               {QPalette::ToolTipBase, "ToolTipBase"},
                               {QPalette::ToolTipText, "ToolTipText"},
                               {QPalette::Text, "Text"}};

// Only the first call that finds a style records it. LoadSkin therefore calls this before it sets
// any style, or removing a skin would lead back to a skin's style.
void rememberPlainStyle() {
  if (gPlainStyle.isEmpty() && QApplication::style()) gPlainStyle = QApplication::style()->name();
}

void removeSkin() {
  rememberPlainStyle();
  qApp->setStyleSheet(QString());
  if (!gPlainStyle.isEmpty()) QApplication::setStyle(gPlainStyle);
  // The palette is taken after the style change, so that it belongs to the restored style and not
  // to the skin's.
  QApplication::setPalette(QApplication::style()->standardPalette());
}
}  // namespace

QList<SkinEntry> EnumerateSkinDirectory(const QString& folder, bool themes) {
  QList<SkinEntry> list;
  if (themes) {
    // The style key serves as both name and path, and the empty scheme file is what tells LoadSkin
    // to treat the entry as a platform theme.
    for (const QString& key : QStyleFactory::keys())
      list << SkinEntry{key, key, {SkinScheme{QStringLiteral("Default"), QStringLiteral("NormalSize"), QString()}}};
    return list;
  }
  const QDir dir(folder);
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString path = dir.filePath(sub);
    if (!QFile::exists(path + QStringLiteral("/skin.ini"))) continue;
    QSettings ini(path + QStringLiteral("/skin.ini"), QSettings::IniFormat);
    // A skin.ini without a name falls back to the folder name.
    SkinEntry e{ini.value(QStringLiteral("Skin/Name"), sub).toString(), path, {}};
    for (const QString& group : ini.childGroups()) {
      if (!group.startsWith(QLatin1String("Scheme"))) continue;
      ini.beginGroup(group);
      e.schemes << SkinScheme{ini.value(QStringLiteral("ColorScheme")).toString(),
                              ini.value(QStringLiteral("FontSize")).toString(),
                              ini.value(QStringLiteral("Ini")).toString()};
      // Closes the group again, otherwise the next one would be looked up beneath it.
      ini.endGroup();
    }
    list << e;
  }
  return list;
}

namespace {
int gApplyOptions = kApplyMetrics | kApplyFrameSkin | kApplyColors;
}  // namespace

int ApplyOptions() { return gApplyOptions; }
// Unknown bits are dropped: 9 is stored as 1.
void SetApplyOptions(int flags) { gApplyOptions = flags & (kApplyMetrics | kApplyFrameSkin | kApplyColors); }

// Each check that returns false comes before the first visible change, so a failed load leaves the
// present look in place.
bool LoadSkin(const QString& skinPath, const QString& iniFile) {
  rememberPlainStyle();
  if (skinPath.isEmpty() && iniFile.isEmpty()) {
    removeSkin();
    return true;
  }
  // A platform theme: the style alone.
  if (iniFile.isEmpty()) {
    if (!QStyleFactory::keys().contains(skinPath, Qt::CaseInsensitive)) return false;
    qApp->setStyleSheet(QString());
    QApplication::setStyle(skinPath);
    QApplication::setPalette(QApplication::style()->standardPalette());
    return true;
  }
  // Scheme files are names inside the skin folder, never paths elsewhere.
  if (iniFile.contains(QLatin1Char('/')) || iniFile.contains(QLatin1String(".."))) return false;
  const QString schemePath = skinPath + QLatin1Char('/') + iniFile;
  if (!QFile::exists(schemePath)) return false;
  QSettings skin(skinPath + QStringLiteral("/skin.ini"), QSettings::IniFormat);
  QSettings scheme(schemePath, QSettings::IniFormat);
  const QString style = skin.value(QStringLiteral("Skin/Style"), QStringLiteral("Fusion")).toString();
  // A style that is not installed is skipped without failing, and the palette below then starts
  // from the current style.
  if ((gApplyOptions & kApplyFrameSkin) && QStyleFactory::keys().contains(style, Qt::CaseInsensitive))
    QApplication::setStyle(style);
  // Starting from the style's standard palette keeps colours of an earlier skin from showing
  // through in roles that this scheme does not name.
  QPalette palette = QApplication::style()->standardPalette();
  for (const RoleName& r : kRoles) {
    // A missing or unreadable colour gives an invalid QColor, which leaves the role at its
    // standard value.
    const QColor c(scheme.value(QStringLiteral("Palette/") + QLatin1String(r.name)).toString());
    if (c.isValid()) palette.setColor(r.role, c);
  }
  if (gApplyOptions & kApplyColors) QApplication::setPalette(palette);
  QString sheet;
  const QString sheetName = scheme.value(QStringLiteral("Style/StyleSheet")).toString();
  if (!sheetName.isEmpty() && !sheetName.contains(QLatin1Char('/')) && !sheetName.contains(QLatin1String(".."))) {
    QFile f(skinPath + QLatin1Char('/') + sheetName);
    if (f.open(QIODevice::ReadOnly)) sheet = QString::fromUtf8(f.readAll());
  }
  // Set even when the text is empty, so the sheet of an earlier skin goes away; the apply flags
  // have no say in this.
  qApp->setStyleSheet(sheet);
  const int points = scheme.value(QStringLiteral("Style/FontPointSize")).toInt();
  if (points > 0 && (gApplyOptions & kApplyMetrics)) {
    QFont font = QApplication::font();
    font.setPointSize(points);
    QApplication::setFont(font);
  }
  return true;
}

const QList<SkinEntry>& LastSkinList() { return gList; }

void InitSkin(QWidget* /*form*/) {
  // The skin applies to the whole program at once, so the form is not needed.
  if (params::gSkinType == 0) {
    gList = EnumerateSkinDirectory(platform::ProgramFolder() + QStringLiteral("/Skin"), false);
  } else if (params::gSkinType == 1) {
    gList = EnumerateSkinDirectory(QString(), true);
  } else {
    // Any other number is turned into 2 in the setting itself, so later readers see the plain
    // type.
    params::gSkinType = 2;
    LoadSkin(QString(), QString());
    return;
  }
  // LoadSkin stands to the left of the || so that it runs for each matching scheme; one success is
  // enough to keep the skin from being removed below.
  bool matched = false;
  // The setting is a position in the name-sorted list, so adding or removing a skin folder can
  // make the same number mean another skin.
  if (params::gSkinFile >= 0 && params::gSkinFile < gList.size()) {
    const SkinEntry& entry = gList.at(params::gSkinFile);
    // Every matching scheme loads; the last one stays.
    for (const SkinScheme& s : entry.schemes)
      if (s.colorScheme == params::gSkinColor && s.fontSize == params::gSkinFontSize)
        matched = LoadSkin(entry.path, s.iniFile) || matched;
  }
  if (!matched) LoadSkin(QString(), QString());
}

}  // namespace shell::mdlSkin
