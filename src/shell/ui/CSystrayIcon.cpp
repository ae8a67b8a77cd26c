/*
 * Keeps the wanted icon, tip and message number in the object and passes them to a replaceable
 * backend. A call that changes the tray goes through the backend first, and the shown state flips
 * only after it succeeds; a refusal raises NIError with the backend's number. Values set while the
 * icon is hidden are kept and go out with the next ShowIcon.
 */
#include "shell/ui/CSystrayIcon.h"

#include <QSystemTrayIcon>

namespace shell {

namespace {
// The desktop's notification area through Qt.
class QtTray final : public TrayBackend {
 public:
  bool add(const QIcon& icon, const QString& tip) override {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return fail();
    tray_ = std::make_unique<QSystemTrayIcon>(icon);
    tray_->setToolTip(tip);
    tray_->show();
    return true;
  }
  bool remove() override {
    if (!tray_) return fail();
    tray_.reset();
    return true;
  }
  // A change flagged kMessage alone touches nothing here and still counts as success while the
  // icon exists.
  bool modify(int flags, const QIcon& icon, const QString& tip) override {
    if (!tray_) return fail();
    if (flags & CSystrayIcon::kIcon) tray_->setIcon(icon);
    if (flags & CSystrayIcon::kTip) tray_->setToolTip(tip);
    return true;
  }
  int error() const override { return error_; }

 private:
  bool fail() {
    error_ = 1;
    return false;
  }
  std::unique_ptr<QSystemTrayIcon> tray_;
  int error_ = 0;
};
}  // namespace

CSystrayIcon::CSystrayIcon(std::unique_ptr<TrayBackend> backend, QObject* parent)
    : QObject(parent), backend_(backend ? std::move(backend) : std::make_unique<QtTray>()) {}

CSystrayIcon::~CSystrayIcon() { HideIcon(); }

int CSystrayIcon::Initialize(QObject* window, const QIcon& icon, const QString& tip, int callbackMessage) {
  window_ = window;
  icon_ = icon;
  // Cuts the tip to 63 characters, as SetTipText does; a tip of 70 loses its last 7.
  tip_ = tip.left(kTipLength);
  callbackMessage_ = callbackMessage;
  flags_ = kAll;
  updateOnChange_ = true;
  return 0;
}

bool CSystrayIcon::ShowIcon() {
  if (shown_) return false;
  if (!backend_->add(icon_, tip_)) {
    emit NIError(backend_->error());
    return false;
  }
  shown_ = true;
  return true;
}

bool CSystrayIcon::HideIcon() {
  if (!shown_) return false;
  if (!backend_->remove()) {
    emit NIError(backend_->error());
    return false;
  }
  shown_ = false;
  return true;
}

bool CSystrayIcon::Update() {
  if (!shown_) return false;
  if (!backend_->modify(flags_, icon_, tip_)) {
    emit NIError(backend_->error());
    return false;
  }
  return true;
}

// Narrows the flags to one part for a single Update, then restores kAll so that a later direct
// Update passes all three parts again. With updating on change switched off, the new value is only
// stored.
void CSystrayIcon::singleFieldUpdate(int flag) {
  if (!updateOnChange_) return;
  flags_ = flag;
  Update();
  flags_ = kAll;
}

void CSystrayIcon::SetIconHandle(const QIcon& icon) {
  icon_ = icon;
  singleFieldUpdate(kIcon);
}

void CSystrayIcon::SetTipText(const QString& tip) {
  tip_ = tip.left(kTipLength);
  singleFieldUpdate(kTip);
}

void CSystrayIcon::SetCallbackMessage(int message) {
  callbackMessage_ = message;
  singleFieldUpdate(kMessage);
}

void CSystrayIcon::SetVisible(bool visible) {
  if (visible) ShowIcon();
  else HideIcon();
}

}  // namespace shell
