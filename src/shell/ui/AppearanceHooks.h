#pragma once
// Puts the language captions and the control fonts of this folder into the
// window-place restore of the settings store, which every window runs while
// it loads, and keeps every pop-up menu on the application font. The main window installs them when it loads; doing it twice is harmless.

namespace shell {

void InstallAppearanceHooks();

}  // namespace shell
