#pragma once
// The main window: loaded during start-up while the splash window still shows,
// shown after it, and alive until the program ends. So far it carries the
// program title, its saved place, the workspace for the module windows and a
// status bar with the support line and the progress display; menus, toolbars
// and command routing come with the main-window work.

#include <QMainWindow>

#include "core/Progress.h"

class QLabel;
class QMdiArea;
class QProgressBar;

namespace shell {

class frmMain final : public QMainWindow, public core::Progress::Sink {
  Q_OBJECT
 public:
  // Loads the one main window (its load handler runs once) and returns it.
  static frmMain* Load();
  // The loaded main window, or null.
  static frmMain* Instance();
  // Saves its place and releases it (the program's end).
  static void Unload();

  ~frmMain() override;

  QMdiArea* Workspace() const { return mdi_; }

  // Status panel 1 shows the caption and the bar the value 0..100.
  void SetProgressOn(const QString& caption, const QString& text) override;
  void SetProgressValue(int value) override;
  void SetProgressOff() override;

  // "技术支持电话：" + mobile, and " QQ:" + QQ when there is one.
  static QString SupportText();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  frmMain();
  void MDIFormLoad();

  QMdiArea* mdi_ = nullptr;
  QLabel* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  QProgressBar* progress_ = nullptr;
  bool placeSaved_ = false;
};

}  // namespace shell
