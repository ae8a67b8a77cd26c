#pragma once
// Window places and combo-box histories of the settings store (see
// core/mdlReg.h for where they are kept), and the language-caption and
// control-font hooks the main window installs.

#include <functional>

#include <QString>

#include "core/PositionStore.h"

class QComboBox;
class QWidget;

namespace core::mdlReg {

// --- window places ---
// The window key is the window's object name (its class name when it has
// none) followed by the suffix.
QString WindowKey(const QWidget* window, const QString& suffix = {});
WindowPlace GetWindowPlace(const QWidget* window);
void SetWindowPlace(QWidget* window, const WindowPlace& place);
// A top-level window is moved so that its whole frame, title bar included,
// lies on the screen it is on (the primary one when it is on none); one
// larger than the screen has its title bar and left edge on it. Its
// position is taken as the frame's (as a stored place is). Child windows are
// left alone.
void KeepOnScreen(QWidget* window);
// Database mode's guard against lost windows: below 500 twips wide or high
// becomes 3000.
WindowPlace ApplyMinimumSize(WindowPlace place);

void LoadFormPosition(QWidget* window, bool keepPlace = false, qint32 dftLeft = 0, qint32 dftTop = 0,
                      qint32 dftWidth = 0, qint32 dftHeight = 0, qint32 dftState = 0);
void LoadFormPositionKeyed(QWidget* window, const QString& suffix, bool keepPlace = false, qint32 dftLeft = 0,
                           qint32 dftTop = 0, qint32 dftWidth = 0, qint32 dftHeight = 0, qint32 dftState = 0);
void SaveFormPosition(QWidget* window);
void SaveFormPositionKeyed(QWidget* window, const QString& suffix);
void LoadFormPositionFromDb(QWidget* window, const QString& suffix);
void SaveFormPositionToDb(QWidget* window, const QString& suffix);

// Language captions and control fonts belong to the main window; it installs
// them here. Until then they do nothing.
using InitLanHook = std::function<void(QWidget* window, const QString& key, const QString& caption)>;
using LoadCtrlFontHook = std::function<void(QWidget* window)>;
void SetInitLanHook(InitLanHook hook);
void SetLoadCtrlFontHook(LoadCtrlFontHook hook);
void InitLan(QWidget* window, const QString& key, const QString& caption);
void LoadCtrlFont(QWidget* window);

// --- combo-box histories (always the registry) ---
void SaveComboHistory(const QWidget* window, const QComboBox* combo);
void LoadComboHistory(const QWidget* window, QComboBox* combo);
void ClearComboHistory(const QWidget* window, const QComboBox* combo);

}  // namespace core::mdlReg
