#include "core/ui/WindowOwner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "core/ui/mdlRegPlaces.h"

namespace core::ui {

QWidget* OpeningWindow(const QWidget* window) {
  if (!window || !window->isWindow() || !window->parentWidget()) return nullptr;
  QWidget* active = QApplication::activeWindow();
  // A pop-up menu or tip is no window a user works in; nor is the window
  // itself, nor a window it owns.
  const bool usable = active && active != window && active->isVisible() &&
                      !(active->windowType() == Qt::Popup || active->windowType() == Qt::ToolTip);
  if (usable) {
    bool ownWindow = false;
    for (const QWidget* p = active->parentWidget(); p && !ownWindow; p = p->parentWidget()) ownWindow = p == window;
    if (!ownWindow) return active;
  }
  return window->parentWidget()->window();
}

namespace {
void centreNow(QWidget* window, const QWidget* over) {
  const QRect around = over->frameGeometry();
  const QSize size = window->frameGeometry().size();
  window->move(around.center() - QPoint(size.width() / 2, size.height() / 2));
  mdlReg::KeepOnScreen(window);
}

// A window's layout may still change its size when it shows: it is centred
// again then, once.
class CentredWhenShown final : public QObject {
 public:
  static constexpr const char* kName = "centredWhenShown";
  CentredWhenShown(QWidget* window, const QWidget* over) : QObject(window), over_(over) {
    setObjectName(QLatin1String(kName));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      window->removeEventFilter(this);
      if (over_) centreNow(window, over_);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<const QWidget> over_;
};
}  // namespace

void CentreOver(QWidget* window, const QWidget* over) {
  if (!window || !over) return;
  centreNow(window, over);
  if (window->isVisible()) return;
  delete window->findChild<QObject*>(QLatin1String(CentredWhenShown::kName), Qt::FindDirectChildrenOnly);
  new CentredWhenShown(window, over);
}

namespace {
// Hands the window to its owner as it shows: its window exists by then, and
// the window system learns whom it belongs to as it maps it. (winId() before
// the showing would make the parent's other children native windows.)
class BelongsTo final : public QObject {
 public:
  static constexpr const char* kName = "belongsToOpener";
  BelongsTo(QWidget* window, QWidget* owner) : QObject(window), owner_(owner) {
    setObjectName(QLatin1String(kName));
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(watched);
      if (owner_ && window->windowHandle() && owner_->windowHandle())
        window->windowHandle()->setTransientParent(owner_->windowHandle());
    }
    return false;
  }

 private:
  QPointer<QWidget> owner_;
};
}  // namespace

void StayInFrontOf(QWidget* window, QWidget* owner) {
  if (!window || !owner || !window->isWindow() || window == owner) return;
  // Qt makes a window belong to its parent's window; nothing to change then.
  if (window->parentWidget() && window->parentWidget()->window() == owner) return;
  delete window->findChild<QObject*>(QLatin1String(BelongsTo::kName), Qt::FindDirectChildrenOnly);
  new BelongsTo(window, owner->window());
  if (window->windowHandle() && owner->window()->windowHandle())
    window->windowHandle()->setTransientParent(owner->window()->windowHandle());
}

}  // namespace core::ui
