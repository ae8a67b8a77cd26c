/*
 * Runs the life of the single main window: creation, status bar and progress display, the search
 * for and closing of other windows, the minute timers and the shut-down. Load constructs the
 * window and then has MDIFormLoad restore its place, build the bars and start the clock. On the
 * way out closeEvent asks and runs unloadSequence, while forcedLogOff ends the program without
 * asking; Unload finally deletes the window. The flags unLoadMe_, endedAtOnce_ and placeSaved_
 * tell these steps what has already been decided or saved, and mbLogin_ keeps the session check
 * idle while nobody is logged in.
 */
#include "shell/ui/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

#include "bills/mdlJxcLog.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/PositionStore.h"
#include "core/ProgramEnd.h"
#include "core/card/mdlICCard.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "params/LoginLog.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "params/ui/SessionWindows.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "shell/BusyGuard.h"
#include "shell/mdlShellServices.h"
#include "shell/ui/AppearanceHooks.h"
#include "shell/ui/ModuleHooks.h"
#include "shell/ui/mdlSkin.h"

namespace shell {

namespace {
// Set by Load and reset by the destructor, so it never points at a deleted window.
frmMain* gInstance = nullptr;
constexpr int kMainTwips = core::mdlReg::kTwipsPerPixel;
constexpr int kMinute = 60000;
}  // namespace

frmMain* frmMain::Load() {
  if (!gInstance) {
    InstallAppearanceHooks();
    // The pointer is set before MDIFormLoad runs, so code called during loading already finds the
    // window through Instance().
    gInstance = new frmMain;
    gInstance->MDIFormLoad();
  }
  return gInstance;
}

frmMain* frmMain::Instance() { return gInstance; }

void frmMain::Unload() {
  if (!gInstance) return;
  frmMain* w = gInstance;
  // A program that ended at once keeps the place it had before.
  if (!w->placeSaved_ && !w->endedAtOnce_ && !core::ProgramEnded()) core::mdlReg::SaveFormPosition(w);
  // The destructor resets gInstance, after which Load would build a new window.
  delete w;
}

bool OpenAccountSet(int softID) {
  frmMain* w = frmMain::Instance();
  // OpenFile may write the running software number back into its argument; here that changes only
  // the local copy.
  return w && w->OpenFile(softID);
}

frmMain::frmMain() {
  setObjectName(QStringLiteral("frmMain"));
  // Closing only hides the window. It has to outlive the close because Unload still reads its
  // flags and deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiWorkspace"));
  setCentralWidget(mdi_);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });
  buildStatusBar();

  // The timers are only set up here; MDIFormLoad starts timDog_ and clock_ once the window is
  // complete.
  timDog_ = new QTimer(this);
  timDog_->setObjectName(QStringLiteral("timDog"));
  timDog_->setInterval(kMinute);
  connect(timDog_, &QTimer::timeout, this, &frmMain::timDog_Timer);
  timDogRetry_ = new QTimer(this);
  // Single shot: a check put off by a running operation comes back after one second instead of
  // waiting for the next minute tick.
  timDogRetry_->setSingleShot(true);
  timDogRetry_->setInterval(1000);
  connect(timDogRetry_, &QTimer::timeout, this, &frmMain::timDog_Timer);
  timUpdate_ = new QTimer(this);
  timUpdate_->setObjectName(QStringLiteral("timUpdate"));
  timUpdate_->setInterval(kMinute);
  connect(timUpdate_, &QTimer::timeout, this, &frmMain::timUpdate_Timer);
  clock_ = new QTimer(this);
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, &frmMain::refreshClock);
}

frmMain::~frmMain() {
  // Child windows closing on the way out must not reach a window half gone.
  disconnect(mdi_, nullptr, this, nullptr);
  // Progress must not keep calling a destroyed window. A sink that someone else has installed
  // since then stays.
  if (core::Progress::CurrentSink() == this) core::Progress::SetSink(nullptr);
  if (gInstance == this) gInstance = nullptr;
}

namespace {

// A status panel that gives way when the bar is narrow: its text is drawn
// shortened with "…" rather than over the panels beside it.
class YieldingPanel final : public QLabel {
 public:
  explicit YieldingPanel(QWidget* parent) : QLabel(parent) {}
  // A minimum width of 0 lets the layout squeeze the panel; the height stays that of a normal
  // label.
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = contentsRect();
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
  }
};

}  // namespace

namespace {

// True when the settings keep a place of the window (the system database's
// table, or the registry before it is open).
bool PlaceKept(const QWidget* window) {
  core::WindowPlace probe;
  const QString key = core::mdlReg::WindowKey(window);
  // The database store counts only when it is switched on and present; otherwise the registry is
  // asked. Any status other than Found, a failed read included, means that no place is kept.
  if (core::mdlReg::gRegUseDb == 1 && core::mdlReg::gRegDb)
    return core::mdlReg::gRegDb->Load(key, probe) == core::PositionStore::LoadStatus::Found;
  return core::RegistryPositionStore(core::mdlReg::gRegPostionKey).Load(key, probe) ==
         core::PositionStore::LoadStatus::Found;
}

}  // namespace

void frmMain::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("sbStatusBar"));
  // Names count from 1 and the array from 0: panels_[1] is StatusPanel2, the one that yields.
  for (int i = 0; i < 7; ++i) {
    panels_[i] = i == 1 ? new YieldingPanel(this) : new QLabel(this);
    panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
  }
  // The progress bar lies over panel 2 while an operation runs.
  panel2Stack_ = new QStackedWidget(this);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  panel2Stack_->addWidget(panels_[1]);
  panel2Stack_->addWidget(progress_);
  progress_->setVisible(false);
  // The stretch of 1 gives panel 1 the spare width. Panels 3 to 7 are permanent widgets, which sit
  // at the right and are not covered by temporary messages.
  bar->addWidget(panels_[0], 1);
  bar->addWidget(panel2Stack_);
  for (int i = 2; i < 7; ++i) bar->addPermanentWidget(panels_[i]);
}

void frmMain::MDIFormLoad() {
  mdlSkin::InitSkin(this);
  setWindowTitle(core::gAppTitle);
  // The designed place, which the saved one replaces.
  move(1000 / kMainTwips, 1000 / kMainTwips);
  resize(10000 / kMainTwips, 7000 / kMainTwips);
  const bool placeKept = PlaceKept(this);
  // The same designed place again, but in twips: move and resize above take pixels.
  core::mdlReg::LoadFormPosition(this, false, 1000, 1000, 10000, 7000, 2);
  // The first start fills the screen; later starts come back as left.
  if (!placeKept) setWindowState(windowState() | Qt::WindowMaximized);
  // The bars must exist before InitMenuTheme and InitToolBarTherme, which remove and add entries
  // on them.
  buildCommandBars();
  bindKeys();
  panels_[0]->setText(QStringLiteral("F5结账"));
  InitMenuTheme();
  InitToolBarTherme(params::gShowIconSize);
  const QString support = SupportText();
  panels_[1]->setText(support);
  panels_[1]->setToolTip(support);
  showStatusLogin();
  refreshClock();
  clock_->start();
  timDog_->start();
  // From here on core::Progress reports to this window, so the panels and the bar have to be
  // ready.
  core::Progress::SetSink(this);
  UpdateCommands();
}

QString frmMain::SupportText() {
  QString s = QStringLiteral("技术支持电话：") + core::gSupportMobile;
  if (!core::gSupportQQ.isEmpty()) s += QStringLiteral(" QQ:") + core::gSupportQQ;
  return s;
}

// The workspace wraps the widget in a sub-window that owns it and is deleted on closing, so a
// caller's pointer to either is good only while the window is open. Null gives null.
QMdiSubWindow* frmMain::ShowMdiChild(QWidget* window) {
  if (!window) return nullptr;
  QMdiSubWindow* sub = mdi_->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  sub->show();
  return sub;
}

void frmMain::refreshClock() {
  const QDateTime now = platform::Now();
  panels_[5]->setText(now.date().toString(QStringLiteral("yyyy-MM-dd")));
  panels_[6]->setText(now.time().toString(QStringLiteral("HH:mm")));
}

// ---- progress service ------------------------------------------------------

void frmMain::SetProgressOn(const QString& text) {
  panels_[0]->setText(text);
  statusBar()->setVisible(true);
  progress_->setValue(0);
  panel2Stack_->setCurrentWidget(progress_);
  // The bar was hidden explicitly when it was built, so making it the current page is not enough
  // to show it.
  progress_->setVisible(true);
  // Paints the bar before the caller's work blocks the event loop. Waiting input and timers run
  // here too, so callers must expect other handlers to run inside this call.
  QApplication::processEvents();
}

void frmMain::SetProgressOn(const QString& caption, const QString& /*text*/) { SetProgressOn(caption); }

void frmMain::SetProgressValue(int value) {
  if (value < 0) return;  // the bar refuses it and stays as it is
  progress_->setValue(qMin(value, 100));
}

// From 95 a step of 10 gives 105 and shows 100. From 5 a step of -10 gives -5, which
// SetProgressValue ignores, so the bar stays at 5.
void frmMain::SetProgressStep(int step) { SetProgressValue(qMin(progress_->value() + step, 100)); }

int frmMain::GetProgressValue() const { return progress_->value(); }

void frmMain::SetProgressOff(const QString& /*text*/) {
  // Panel 1 is emptied; the text it showed before SetProgressOn is not restored.
  panels_[0]->clear();
  progress_->setVisible(false);
  panel2Stack_->setCurrentWidget(panels_[1]);
}

void frmMain::SetProgressOff() { SetProgressOff(QString()); }

// ---- window lookups ----------------------------------------------------------

DocumentWindow* frmMain::GetActiveDoc() const {
  // currentSubWindow still names the last active child when the focus is outside the workspace,
  // for instance in a dialog; activeSubWindow would give null then.
  QMdiSubWindow* sub = mdi_->currentSubWindow();
  QWidget* w = sub ? sub->widget() : nullptr;
  if (!w || w->objectName() != QLatin1String("frmDocument")) return nullptr;
  return dynamic_cast<DocumentWindow*>(w);
}

// Each window is tested for both matches before the next one is looked at, so an older window
// matching by message id wins over a newer one matching by software number.
DocumentWindow* frmMain::GetActiveDocEx(int softID, int msgID, int authState, const QString& wParam) const {
  int compared = msgID;
  if (msgID == 1550) {
    const int gridType = wParam.trimmed().toInt();
    // A grid type of 7 is compared as 10007. Text that is no number, or 0, leaves 1550 itself to
    // be compared.
    if (gridType > 0) compared = gridType + 10000;
  }
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    QWidget* w = sub->widget();
    if (!w || w->objectName() != QLatin1String("frmDocument")) continue;
    auto* doc = dynamic_cast<DocumentWindow*>(w);
    if (!doc) continue;
    if (doc->SoftID() == softID) return doc;
    if (msgID != 0 && doc->GetMsgID() == compared && doc->GetAuthState() == authState) return doc;
  }
  return nullptr;
}

QWidget* frmMain::GetActiveFormByName(const QString& name) const {
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (sub->widget() && sub->widget()->objectName() == name) return sub->widget();
  // Top-level windows are searched whether visible or hidden.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && !w->inherits("QMenu") && w->objectName() == name) return w;
  return nullptr;
}

// Asks the windows to close and leaves paneTree open. Among the top-level windows, those without
// an object name are left alone too; child windows of the workspace are closed even without a
// name.
void frmMain::UnloadAllFroms() {
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (!sub->widget() || sub->widget()->objectName() != QLatin1String("paneTree")) sub->close();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == this || w->inherits("QMenu") || w->objectName().isEmpty()) continue;
    if (w->objectName() == QLatin1String("frmMain") || w->objectName() == QLatin1String("paneTree")) continue;
    w->close();
  }
}

void frmMain::CloseAccountWindows() {
  for (QMdiSubWindow* sub : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (!sub->widget() || sub->widget()->objectName() != QLatin1String("paneTree"))
      params::ui::CloseSessionWindow(sub->widget() ? sub->widget() : sub);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == this || !w->isVisible() || w->inherits("QMenu") || w->isModal() || w->windowModality() != Qt::NonModal)
      continue;
    if (w->objectName() == QLatin1String("paneTree")) continue;
    params::ui::CloseSessionWindow(w);
  }
  // Turns timDog_Timer into a no-op until someone has logged in again.
  mbLogin_ = false;
}

void frmMain::UnloadDlg(const QString& name) {
  if (name != QLatin1String("dlgOrder")) return;
  if (QWidget* w = GetActiveFormByName(name)) {
    w->close();
    // Closing alone may only hide the window; this makes sure it is also released.
    w->deleteLater();
  }
}

// ---- account set ---------------------------------------------------------------

void frmMain::showStatusLogin() { panels_[4]->setText(QStringLiteral("当前用户：") + params::gUserName); }

// ---- timers ----------------------------------------------------------------------

bool frmMain::UpdateTimerActive() const { return timUpdate_->isActive(); }

// The timer's interval is one minute, so updateTicks_ counts minutes since it began to run.
void frmMain::timUpdate_Timer() {
  ++updateTicks_;
  const int n = updateTicks_;
  const bool first = params::gShowRemind == 1 && n == 1;
  // With gRemindMinutes at 5 the reminder comes at ticks 5, 10, 15 and so on. The test against 0
  // must stand before the remainder, which would otherwise divide by zero. Tick 1 belongs to
  // gShowRemind alone.
  const bool periodic = params::gShowRemindMinutesFlag == 1 && params::gRemindMinutes != 0 && n > 1 &&
                        n % params::gRemindMinutes == 0;
  if ((first || periodic) && Hooks().showRemind) Hooks().showRemind();
  if (n == 3) {
    // The home page opens at most once a day: ShowDate holds the last day.
    const QString shown =
        core::mdlReg::ReadAppSetting(QStringLiteral("ShowDate"), QStringLiteral("2010-10-01")).toString().trimmed();
    const QDate day = QDate::fromString(shown.left(10), QStringLiteral("yyyy-MM-dd"));
    const QDate today = platform::Today();
    // A stored date that can't be read counts as another day, so the page opens and a valid date
    // replaces it.
    if (!day.isValid() || day != today) {
      mdlSystem::GoWebURL(core::gHomeURL);
      core::mdlReg::WriteAppSetting(QStringLiteral("ShowDate"), today.toString(QStringLiteral("yyyy-MM-dd")));
    }
  }
}

void frmMain::timDog_Timer() {
  if (!mbLogin_ || core::gDBType == 0 || core::ProgramEnded()) return;
  // Never end the program in the middle of a save or over an open dialog:
  // look again shortly, once the operation is over.
  if (BusyGuard::Active() || QApplication::activeModalWidget()) {
    timDogRetry_->start();
    return;
  }
  // True means the session may go on; false ends the program at once.
  if (params::mdlSystem::OnlineCheckTick()) return;
  forcedLogOff();
}

// Ends the program without going through closeEvent's question or unloadSequence, so neither the
// window's place nor the toolbar layout is saved. The flags are set first because closing the
// windows can lead back into code that reads them. The window is only hidden; Unload deletes it.
void frmMain::forcedLogOff() {
  // The login record is already marked ended; no question, no logout row.
  endedAtOnce_ = true;
  unLoadMe_ = 1;
  timDog_->stop();
  timUpdate_->stop();
  core::EndProgram(0);
  UnloadAllFroms();
  hide();
}

// ---- shut-down ---------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* event) {
  if (endedAtOnce_ || core::ProgramEnded()) {
    event->accept();
    return;
  }
  if (unLoadMe_ != 1) {
    if (platform::MsgBox(QStringLiteral("确定要退出系统吗？"), platform::Buttons::OkCancel, platform::Icon::Question) !=
        platform::Ok) {
      event->ignore();
      return;
    }
    if (core::gDbAdo) {
      params::mdlSystem::UpdateLoginLog(params::gUserName, 0);
      bills::mdlJxc::AddLogInfoEx(QStringLiteral("LoginOut"), QStringLiteral("退出登陆"), QStringLiteral("退出"), 0);
    }
    // Must be set before unloadSequence closes the child windows, since the front-desk board
    // closes only when it is 1.
    unLoadMe_ = 1;
  }
  unloadSequence();
  event->accept();
}

void frmMain::unloadSequence() {
  // The timers stop first, so no reminder or session check starts while the windows are closing.
  timDog_->stop();
  timUpdate_->stop();
  UnloadAllFroms();
  core::mdlReg::SaveFormPosition(this);
  // Tells Unload not to write the place a second time.
  placeSaved_ = true;
  SaveToolBarLayout();
  if (core::mdlICCard::HasCardReader()) core::mdlICCard::CloseCardReader();
}

}  // namespace shell
