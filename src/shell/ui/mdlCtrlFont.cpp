#include "shell/ui/mdlCtrlFont.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>

#include "grid/ui/FlexGrid.h"
#include "params/mdlSysSetting.h"

namespace shell::mdlReg {

namespace {
void setSize(QWidget* w, int size) {
  QFont f = w->font();
  f.setPointSize(size);
  w->setFont(f);
}

bool isCaptioned(const QWidget* w) {
  return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
         qobject_cast<const QPushButton*>(w) || qobject_cast<const QGroupBox*>(w) ||
         qobject_cast<const QRadioButton*>(w);
}

// Grids, trees, lists, tab widgets and menu bars take the size as a whole.
bool isSizedAsWhole(const QWidget* w) {
  return qobject_cast<const grid::FlexGrid*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QTabWidget*>(w) || qobject_cast<const QMenuBar*>(w);
}
// Parts of a grid, list or tab widget follow their owner; controls of a window
// nested in this one, and the status bar's panels, are not the window's controls.
bool followsOwner(const QWidget* w, const QWidget* target) {
  if (w->isWindow()) return true;
  for (const QWidget* p = w->parentWidget(); p && p != target; p = p->parentWidget())
    if (isSizedAsWhole(p) || p->isWindow() || p->inherits("QMdiSubWindow") || p->inherits("QStatusBar")) return true;
  return false;
}
// A menu is a window of its own: it takes the application's font for its
// class when it is made (a platform theme may set that apart from the
// application font, and a later change of the application font does not
// reach it), never its parent's. So each menu is given the font as it opens,
// before it measures its items.
class MenuFontKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish)
      if (auto* menu = qobject_cast<QMenu*>(watched)) {
        pin(menu);
        connect(menu, &QMenu::aboutToShow, this, &MenuFontKeeper::pinSender, Qt::UniqueConnection);
      }
    return false;
  }

 private:
  static void pin(QMenu* menu) {
    const QFont font = MenuFont();
    if (menu->font() != font) menu->setFont(font);
  }
  void pinSender() {
    if (auto* menu = qobject_cast<QMenu*>(sender())) pin(menu);
  }
};

QPointer<MenuFontKeeper> gMenuFontKeeper;
}  // namespace

QFont MenuFont() {
  QFont font = QApplication::font();
  if (const int size = CtrlFontSize(); size > 0) font.setPointSize(size);
  // Every property is the menu's own, so nothing is taken from elsewhere.
  font.setResolveMask(QFont::AllPropertiesResolved);
  return font;
}

void KeepMenusOnAppFont() {
  if (gMenuFontKeeper || !qApp) return;
  gMenuFontKeeper = new MenuFontKeeper(qApp);
  qApp->installEventFilter(gMenuFontKeeper);
}

int CtrlFontSize() {
  if (params::gSysFontSize == QLatin1String("MiddleSize")) return 11;
  if (params::gSysFontSize == QLatin1String("LargeSize")) return 13;
  return 0;
}

void LoadCtrlFont(QWidget* target) {
  const int size = CtrlFontSize();
  if (!target || size <= 0) return;
  if (isSizedAsWhole(target)) {
    setSize(target, size);
    return;
  }
  if (qobject_cast<QToolBar*>(target)) return;
  // A window: its own font stays. Qt hands a parent's font to its children,
  // so the fonts of the other controls are noted first and put back after.
  const QList<QWidget*> controls = target->findChildren<QWidget*>();
  QHash<QWidget*, QFont> kept;
  for (QWidget* w : controls)
    if (!followsOwner(w, target) && !isCaptioned(w) && !isSizedAsWhole(w)) kept.insert(w, w->font());
  for (QWidget* w : controls) {
    if (followsOwner(w, target)) continue;
    if (isCaptioned(w) || isSizedAsWhole(w)) setSize(w, size);
  }
  // Put back as an explicit size, or the control would go on inheriting.
  for (auto it = kept.constBegin(); it != kept.constEnd(); ++it) {
    QFont f = it.value();
    f.setPointSizeF(it.value().pointSizeF());
    it.key()->setFont(f);
  }
}

}  // namespace shell::mdlReg
