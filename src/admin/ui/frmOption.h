#pragma once
// The appearance window: the skin (the program's skins, the platform's
// themes, or none) with its colour scheme, the skin's apply flags, the
// command-bar look and the control font class. A look shows at once; the
// skin at Apply; the font class in windows opened after Apply.

#include <QDialog>
#include <QList>
#include <QPointer>

#include "shell/ui/mdlSkin.h"

class QMainWindow;

namespace admin::ui {

class frmOption : public QDialog {
  Q_OBJECT
 public:
  explicit frmOption(QMainWindow* main, QWidget* parent = nullptr);

  // The open window or a new one, modeless.
  static frmOption* Show(QMainWindow* main);
  static frmOption* Current();

  // Sets the command-bar look 0..4 on the main window; others do nothing.
  void ApplyTheme(int index);
  // Loads the chosen skin and scheme (or removes the skin), then the look.
  void ApplySkinEx();
  // Applies and stores every choice.
  void SaveSysSetting();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void fillSkins(int source);
  void skinChosen();
  void flagToggled();

  QPointer<QMainWindow> main_;
  QList<shell::mdlSkin::SkinEntry> descriptions_;
};

}  // namespace admin::ui
