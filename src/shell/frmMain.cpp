/*
 * Builds the one main window and manages its lifetime. Load creates it on the first call and
 * returns the same object afterwards; closing it merely hides it, so the pointer stays valid until
 * Unload deletes it. Once loaded, the window is set as the sink of core::Progress and shows
 * progress in its status bar.
 */
#include "shell/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QStatusBar>

#include "core/Globals.h"
#include "core/mdlReg.h"

namespace shell {

namespace {
frmMain* gInstance = nullptr;
constexpr int kTwips = core::mdlReg::kTwipsPerPixel;
}  // namespace

frmMain* frmMain::Load() {
  if (!gInstance) {
    // Set before MDIFormLoad runs, so that Instance already finds the window during loading.
    gInstance = new frmMain;
    gInstance->MDIFormLoad();
  }
  return gInstance;
}

frmMain* frmMain::Instance() { return gInstance; }

void frmMain::Unload() {
  if (!gInstance) return;
  frmMain* w = gInstance;
  // closeEvent has saved the place already if the window was closed.
  if (!w->placeSaved_) core::mdlReg::SaveFormPosition(w);
  delete w;
}

frmMain::frmMain() {
  setObjectName(QStringLiteral("frmMain"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiWorkspace"));
  setCentralWidget(mdi_);

  panel1_ = new QLabel(this);
  panel1_->setObjectName(QStringLiteral("StatusPanel1"));
  panel2_ = new QLabel(this);
  panel2_->setObjectName(QStringLiteral("StatusPanel2"));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  progress_->setRange(0, 100);
  progress_->setVisible(false);
  statusBar()->addWidget(panel1_);
  statusBar()->addWidget(progress_);
  statusBar()->addWidget(panel2_);
}

frmMain::~frmMain() {
  // Another sink may have been set since, and that one must stay.
  if (core::Progress::CurrentSink() == this) core::Progress::SetSink(nullptr);
  if (gInstance == this) gInstance = nullptr;
}

void frmMain::MDIFormLoad() {
  setWindowTitle(core::gAppTitle);
  // The designed place, which the saved one replaces.
  move(1000 / kTwips, 1000 / kTwips);
  resize(10000 / kTwips, 7000 / kTwips);
  core::mdlReg::LoadFormPosition(this, false, 1000, 1000, 10000, 7000, 2);
  const QString support = SupportText();
  panel2_->setText(support);
  // Reserves 150 twips for each character, so 20 characters get 3000 twips, converted to pixels.
  panel2_->setMinimumWidth(150 * int(support.size()) / kTwips);
  core::Progress::SetSink(this);
}

QString frmMain::SupportText() {
  QString s = QStringLiteral("技术支持电话：") + core::gSupportMobile;
  if (!core::gSupportQQ.isEmpty()) s += QStringLiteral(" QQ:") + core::gSupportQQ;
  return s;
}

void frmMain::SetProgressOn(const QString& caption, const QString&) {
  panel1_->setText(caption);
  progress_->setValue(0);
  progress_->setVisible(true);
  QApplication::processEvents();
}

// QProgressBar ignores values outside its range, so 130 is cut to 100 rather than lost.
void frmMain::SetProgressValue(int value) { progress_->setValue(qMin(value, 100)); }

void frmMain::SetProgressOff() {
  panel1_->clear();
  progress_->setVisible(false);
}

void frmMain::closeEvent(QCloseEvent* event) {
  core::mdlReg::SaveFormPosition(this);
  placeSaved_ = true;
  event->accept();
}

}  // namespace shell
