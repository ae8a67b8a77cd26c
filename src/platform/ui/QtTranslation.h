#pragma once
// Qt's own texts (the standard buttons, the file, colour and print dialogs)
// in the program's language: the Chinese translation of the system's Qt.

namespace platform {

// Loads and installs the translation once; false when it could not be
// loaded (the standard texts then stay English).
bool InstallQtTranslation();
// Whether the translation is installed.
bool QtTranslationInstalled();

}  // namespace platform
