#pragma once
// Skins: the drawing style of every window. A skin is a folder under "Skin"
// in the program folder holding "skin.ini":
//
//   [Skin]    Name=Office蓝  Style=Fusion
//   [Scheme1] ColorScheme=Blue  FontSize=NormalSize  Ini=blue.ini
//
// and one INI file per scheme with a [Palette] section (Window, WindowText,
// Base, AlternateBase, Button, ButtonText, Highlight, HighlightedText,
// ToolTipBase, ToolTipText as #rrggbb), optionally [Style] StyleSheet=<file
// of the skin folder> and FontPointSize. The platform's own styles stand for
// the themes of skin type 1; they carry one scheme, "Default" / "NormalSize".

#include <QList>
#include <QString>

class QWidget;

namespace shell::mdlSkin {

struct SkinScheme {
  QString colorScheme;
  QString fontSize;
  QString iniFile;
};

struct SkinEntry {
  QString name;
  QString path;  // the skin folder (a style name for the platform's themes)
  QList<SkinScheme> schemes;
};

// Skins of a folder, sorted by name; with `themes` the platform's styles.
QList<SkinEntry> EnumerateSkinDirectory(const QString& folder, bool themes);
// What a skin changes: 1 the font metrics, 2 the style (frames), 4 the
// palette. All three unless the appearance window says otherwise.
enum ApplyFlag { kApplyMetrics = 1, kApplyFrameSkin = 2, kApplyColors = 4 };
int ApplyOptions();
void SetApplyOptions(int flags);
// Applies one scheme of a skin to the whole program, as far as the apply
// flags allow; two empty texts remove the skin.
bool LoadSkin(const QString& skinPath, const QString& iniFile);
// The last list enumerated by InitSkin.
const QList<SkinEntry>& LastSkinList();

// Applies the skin of the settings SkinType / SkinFile / SkinColor /
// SkinFontSize: no match (or type 2) leaves the program without a skin.
void InitSkin(QWidget* form);

}  // namespace shell::mdlSkin
