// Window places of the settings store: the registry rules (caller defaults,
// keep-place flag) and the database rules (designed place as default, new
// record when missing, 500/3000 twip minimum, control fonts); and the
// histories of combo boxes.

#include "core/ui/mdlRegPlaces.h"

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "core/mdlReg.h"
#include "core/ui/WindowOwner.h"

namespace core {

namespace mdlReg {

namespace {
InitLanHook& initLanHook() {
  static InitLanHook hook;
  return hook;
}
LoadCtrlFontHook& loadCtrlFontHook() {
  static LoadCtrlFontHook hook;
  return hook;
}

qint32 toPixels(qint32 twips) { return qRound(twips / double(kTwipsPerPixel)); }

// Until the window manager has framed a window, where Qt puts it depends on
// how and when it was created; once it is framed, its place is looked at again.
// The frame can arrive without any event of the window's own (a window placed
// at the top of the screen keeps its inside there and gets its title bar above
// it), so after the window shows it is looked at for a while as well.
class OnScreenWhenFramed final : public QObject {
 public:
  static constexpr const char* kName = "onScreenWhenFramed";
  explicit OnScreenWhenFramed(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QLatin1String(kName));
    window->installEventFilter(this);
    timer_.setInterval(40);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      if (!check() && ++ticks_ >= kTicks) finish();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (watched == window_ && (t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize) && !check() &&
        t == QEvent::Show && !timer_.isActive())
      timer_.start();
    return false;
  }

 private:
  // About two seconds: a window manager frames a window long before that.
  static constexpr int kTicks = 50;
  // True once the window was framed and looked at.
  bool check() {
    if (!window_->isVisible() || window_->frameGeometry() == window_->geometry()) return false;
    if (!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
      KeepOnScreen(window_);
    finish();
    return true;
  }
  void finish() {
    timer_.stop();
    window_->removeEventFilter(this);
    deleteLater();
  }

  QWidget* window_;
  QTimer timer_;
  int ticks_ = 0;
};

void keepOnScreenWhenFramed(QWidget* window) {
  if (window->isWindow() && !window->findChild<QObject*>(QLatin1String(OnScreenWhenFramed::kName),
                                                        Qt::FindDirectChildrenOnly))
    new OnScreenWhenFramed(window);
}

// A window closed while minimised comes back normal.
void setState(QWidget* window, qint32 state) {
  Qt::WindowStates s = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  if (state == 2) s |= Qt::WindowMaximized;
  window->setWindowState(s);
}

// A window that belongs to another and has no place of its own yet opens
// centred over the window it is opened from: shown for the first time
// without a designed place (it would have stood in the corner of the
// screen), or kept at that corner, where such windows opened before and were
// stored.
bool centredOverOpener(QWidget* window, bool ownPlace, const WindowPlace& place) {
  if (ownPlace && (place.Left != 0 || place.Top != 0)) return false;
  if (place.State != 0) return false;
  QWidget* opener = ui::OpeningWindow(window);
  if (!opener) return false;
  ui::CentreOver(window, opener);
  return true;
}

void loadRegistryPlace(QWidget* window, const QString& suffix, bool keepPlace, const WindowPlace& callerDefaults) {
  const WindowPlace current = GetWindowPlace(window);
  const bool designed = window->testAttribute(Qt::WA_Moved);
  WindowPlace place;
  place.State = callerDefaults.State != 0 ? callerDefaults.State : current.State;
  place.Left = callerDefaults.Left != 0 ? callerDefaults.Left : current.Left;
  place.Top = callerDefaults.Top != 0 ? callerDefaults.Top : current.Top;
  place.Width = callerDefaults.Width != 0 ? callerDefaults.Width : current.Width;
  place.Height = callerDefaults.Height != 0 ? callerDefaults.Height : current.Height;

  const QString key = WindowKey(window, suffix);
  const bool found = RegistryPositionStore(gRegPostionKey).Load(key, place) == PositionStore::LoadStatus::Found;
  if (keepPlace) {
    place.Left = current.Left;
    place.Top = current.Top;
  }
  SetWindowPlace(window, place);
  // The caller's own default place is a place of its own.
  centredOverOpener(window, found || designed || callerDefaults.Left != 0 || callerDefaults.Top != 0, place);
  InitLan(window, key, window->windowTitle());
}

void loadPlace(QWidget* window, const QString& suffix, bool keepPlace, const WindowPlace& callerDefaults) {
  if (!window) return;
  if (gRegUseDb == 1) {
    LoadFormPositionFromDb(window, suffix);
    return;
  }
  loadRegistryPlace(window, suffix, keepPlace, callerDefaults);
}

void savePlace(QWidget* window, const QString& suffix) {
  if (!window) return;
  if (gRegUseDb == 1) {
    SaveFormPositionToDb(window, suffix);
    return;
  }
  const WindowPlace place = GetWindowPlace(window);
  // A minimised or maximised window keeps the place it last had while normal.
  RegistryPositionStore(gRegPostionKey).Save(WindowKey(window, suffix), place, place.State == 0);
}
}  // namespace

QString WindowKey(const QWidget* window, const QString& suffix) {
  QString name = window->objectName();
  if (name.isEmpty()) {
    name = QString::fromLatin1(window->metaObject()->className());
    name = name.mid(name.lastIndexOf(':') + 1);
  }
  return name + suffix;
}

WindowPlace GetWindowPlace(const QWidget* window) {
  WindowPlace p;
  const Qt::WindowStates s = window->windowState();
  p.State = (s & Qt::WindowMinimized) ? 1 : (s & Qt::WindowMaximized) ? 2 : 0;
  p.Left = window->x() * kTwipsPerPixel;
  p.Top = window->y() * kTwipsPerPixel;
  p.Width = window->width() * kTwipsPerPixel;
  p.Height = window->height() * kTwipsPerPixel;
  return p;
}

void SetWindowPlace(QWidget* window, const WindowPlace& place) {
  // The window is made normal before it takes the kept place and size, and
  // only then given its kept state: sized while still maximised, a window
  // kept normal came back to its size from before it was maximised, and a
  // maximised main-window frame shrank to the kept size under its maximised
  // state.
  setState(window, 0);
  window->move(toPixels(place.Left), toPixels(place.Top));
  window->resize(toPixels(place.Width), toPixels(place.Height));
  // A place stored on a larger or another screen must not put the title
  // bar out of reach.
  KeepOnScreen(window);
  if (!window->isVisible()) keepOnScreenWhenFramed(window);
  setState(window, place.State == 1 ? 0 : place.State);
}

void KeepOnScreen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  // The frame is known once the window manager framed the window; before,
  // a title bar and thin borders are assumed.
  const QRect inner = window->geometry();
  const QRect outer = window->frameGeometry();
  QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom());
  const bool frameKnown = !frame.isNull();
  if (!frameKnown) {
    const int border = 4;
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + border;
    frame = QMargins(border, title, border, border);
  }
  // Qt places a window that is created but not framed yet by its inside once
  // it is moved (the window manager then puts the title bar above that
  // place); any other window by its frame.
  const bool byInside = window->testAttribute(Qt::WA_WState_Created) && !frameKnown;
  const QPoint centre = window->pos() + QPoint(window->width() / 2, window->height() / 2);
  QScreen* screen = QGuiApplication::screenAt(centre);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  // A window larger than the screen keeps its size with its title bar and
  // left edge on it.
  const int frameW = window->width() + frame.left() + frame.right();
  const int frameH = window->height() + frame.top() + frame.bottom();
  // The stored place is the frame's; a window placed by its inside gets it
  // below its title bar.
  const int fx = qBound(avail.left(), window->x(), qMax(avail.left(), avail.left() + avail.width() - frameW));
  const int fy = qBound(avail.top(), window->y(), qMax(avail.top(), avail.top() + avail.height() - frameH));
  const QPoint target = byInside ? QPoint(fx + frame.left(), fy + frame.top()) : QPoint(fx, fy);
  if (target != window->pos()) window->move(target);
}

WindowPlace ApplyMinimumSize(WindowPlace place) {
  if (place.Width < 500) place.Width = 3000;
  if (place.Height < 500) place.Height = 3000;
  return place;
}

void LoadFormPosition(QWidget* window, bool keepPlace, qint32 dftLeft, qint32 dftTop, qint32 dftWidth,
                      qint32 dftHeight, qint32 dftState) {
  loadPlace(window, {}, keepPlace, WindowPlace{dftState, dftLeft, dftTop, dftWidth, dftHeight});
}

void LoadFormPositionKeyed(QWidget* window, const QString& suffix, bool keepPlace, qint32 dftLeft, qint32 dftTop,
                           qint32 dftWidth, qint32 dftHeight, qint32 dftState) {
  loadPlace(window, suffix, keepPlace, WindowPlace{dftState, dftLeft, dftTop, dftWidth, dftHeight});
}

void SaveFormPosition(QWidget* window) { savePlace(window, {}); }
void SaveFormPositionKeyed(QWidget* window, const QString& suffix) { savePlace(window, suffix); }

void LoadFormPositionFromDb(QWidget* window, const QString& suffix) {
  if (!window) return;
  WindowPlace place = GetWindowPlace(window);
  const bool designed = window->testAttribute(Qt::WA_Moved);
  const QString key = WindowKey(window, suffix);
  const PositionStore::LoadStatus status = gRegDb ? gRegDb->Load(key, place) : PositionStore::LoadStatus::Failed;
  SetWindowPlace(window, ApplyMinimumSize(place));
  const bool centred = centredOverOpener(window, designed || status == PositionStore::LoadStatus::Found, place);
  // A window shown for the first time keeps its designed place (over the
  // window it was opened from) and gets a record.
  if (gRegDb && status == PositionStore::LoadStatus::Missing) {
    WindowPlace kept = place;
    if (centred) {
      const WindowPlace now = GetWindowPlace(window);
      kept.Left = now.Left;
      kept.Top = now.Top;
    }
    gRegDb->Save(key, kept, true);
  }
  InitLan(window, key, window->windowTitle());
  LoadCtrlFont(window);
}

void SaveFormPositionToDb(QWidget* window, const QString& suffix) {
  if (!window || !gRegDb) return;
  const WindowPlace place = GetWindowPlace(window);
  gRegDb->Save(WindowKey(window, suffix), place, place.State == 0);
}

void SetInitLanHook(InitLanHook hook) { initLanHook() = std::move(hook); }
void SetLoadCtrlFontHook(LoadCtrlFontHook hook) { loadCtrlFontHook() = std::move(hook); }

void InitLan(QWidget* window, const QString& key, const QString& caption) {
  if (initLanHook()) initLanHook()(window, key, caption);
}

void LoadCtrlFont(QWidget* window) {
  if (loadCtrlFontHook()) loadCtrlFontHook()(window);
}

namespace {
QString historyKey(const QWidget* window) { return gRegPostionKey + '\\' + WindowKey(window); }
}  // namespace

void SaveComboHistory(const QWidget* window, const QComboBox* combo) {
  QString text;
  for (int i = 0; i < combo->count(); ++i) text += combo->itemText(i) + '\r';
  WriteSettingValue(historyKey(window), combo->objectName(), text, true);
}

void LoadComboHistory(const QWidget* window, QComboBox* combo) {
  const QString text = SettingText(ReadSettingValue(historyKey(window), combo->objectName(), 0, true));
  // Text after the last CR is no complete item.
  qsizetype from = 0;
  for (qsizetype cr = text.indexOf('\r'); cr >= 0; cr = text.indexOf('\r', from)) {
    combo->addItem(text.mid(from, cr - from));
    from = cr + 1;
  }
}

void ClearComboHistory(const QWidget* window, const QComboBox* combo) {
  WriteSettingValue(historyKey(window), combo->objectName(), QString(), true);
}

}  // namespace mdlReg

}  // namespace core
