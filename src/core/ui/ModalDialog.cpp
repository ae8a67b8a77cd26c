#include "core/ui/ModalDialog.h"

#include <cstdio>

#include <QDialog>
#include <QPointer>
#include <QEvent>
#include <QGuiApplication>

#include "core/ui/WindowOwner.h"


namespace core::Modal {

namespace {
Handler& current() {
  static Handler h;
  return h;
}

// A modal window blocks every other window of the program; minimised, it
// takes the blocked main window with it (the window manager minimises the
// group) and a desk without a task bar has no way back to either. So a
// modal window that is minimised comes straight back.
class StaysRestored final : public QObject {
 public:
  static constexpr const char* kName = "modalStaysRestored";
  explicit StaysRestored(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {
    setObjectName(QLatin1String(kName));
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::WindowStateChange && dialog_.isMinimized())
      // After the state change is through, not inside it.
      QMetaObject::invokeMethod(this, [this] {
        if (!dialog_.isMinimized()) return;
        if (QWidget* owner = dialog_.parentWidget() ? dialog_.parentWidget()->window() : nullptr)
          if (owner->isMinimized()) owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        dialog_.setWindowState(dialog_.windowState() & ~Qt::WindowMinimized);
        dialog_.show();
        dialog_.raise();
        dialog_.activateWindow();
      }, Qt::QueuedConnection);
    return false;
  }

 private:
  QDialog& dialog_;
};

void prepare(QDialog& dialog) {
  if (!dialog.findChild<QObject*>(QLatin1String(StaysRestored::kName), Qt::FindDirectChildrenOnly))
    new StaysRestored(dialog);
  // A box made with the main window as its parent but opened from a window
  // beside it (a bill window's 审核) keeps that window in front, and gives
  // the user back to it when it closes.
  ui::StayInFrontOf(&dialog, ui::OpeningWindow(&dialog));
}

bool headless() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}
}  // namespace

int Exec(QDialog& dialog) {
  prepare(dialog);
  if (const Handler h = current()) {
    dialog.setModal(true);
    dialog.show();
    // A dialog that deletes itself on close may be gone once the handler's
    // clicks closed it and its events ran.
    const QPointer<QDialog> alive(&dialog);
    int finished = QDialog::Rejected;
    const QMetaObject::Connection watch =
        QObject::connect(&dialog, &QDialog::finished, [&finished](int r) { finished = r; });
    h(dialog);
    if (!alive) return finished;
    QObject::disconnect(watch);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  }
  if (headless()) {
    const QByteArray line = QStringLiteral("Dialog[%1][%2]\n").arg(dialog.objectName(), dialog.windowTitle()).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    dialog.reject();
    return dialog.result();
  }
  return dialog.exec();
}

void SetHandler(Handler handler) { current() = std::move(handler); }

ScopedHandler::ScopedHandler(Handler handler) : previous_(current()) { current() = std::move(handler); }
ScopedHandler::~ScopedHandler() { current() = std::move(previous_); }

}  // namespace core::Modal
