/*
 * Finds widgets by object name, action data or caption and operates them, mostly through synthetic
 * mouse clicks, so that the program's own handlers run. DialogScript does this for modal windows:
 * its scoped handler receives each dialog, notes its name and runs the matching answer. Menu
 * helpers share one routine that schedules the choice before opening the menu, because opening it
 * blocks. Most helpers return false when the target cannot be found, so a test should check the
 * result.
 */
#include "support/ui/DialogDriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

namespace testsupport {

bool SetText(QDialog& dialog, const QString& objectName, const QString& text) {
  if (auto* e = dialog.findChild<QLineEdit*>(objectName)) {
    e->setText(text);
    return true;
  }
  // A combo box that is not editable is refused here, although Text() can still read its current
  // entry.
  if (auto* c = dialog.findChild<QComboBox*>(objectName); c && c->isEditable()) {
    c->setEditText(text);
    return true;
  }
  return false;
}

QString Text(QDialog& dialog, const QString& objectName) {
  if (auto* e = dialog.findChild<QLineEdit*>(objectName)) return e->text();
  if (auto* c = dialog.findChild<QComboBox*>(objectName)) return c->currentText();
  return {};
}

bool SetChecked(QDialog& dialog, const QString& objectName, bool checked) {
  auto* c = dialog.findChild<QCheckBox*>(objectName);
  if (!c) return false;
  // click() toggles and emits clicked(), which setChecked() would not, so it is called only when
  // the state differs. Asking for true on a box already ticked does nothing.
  if (c->isChecked() != checked) c->click();
  return true;
}

bool Click(QDialog& dialog, const QString& objectName) {
  auto* b = dialog.findChild<QAbstractButton*>(objectName);
  if (!b) return false;
  b->click();
  return true;
}

void ClickTab(QTabBar* bar, int index) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center()); }

bool ClickToolKey(QWidget& window, const QString& toolbar, const QString& key) {
  auto* bar = window.findChild<QToolBar*>(toolbar);
  if (!bar) return false;
  for (QAction* a : bar->actions())
    if (a->data().toString() == key && a->isVisible()) {
      QWidget* button = bar->widgetForAction(a);
      if (!button) return false;
      QTest::mouseClick(button, Qt::LeftButton);
      // Lets work the click posted to the event loop run before the caller looks at the outcome.
      QCoreApplication::processEvents();
      return true;
    }
  return false;
}

bool AnswerLogin(QDialog& dialog, const QString& user, const QString& password) {
  if (!SetText(dialog, QStringLiteral("cmbUserID"), user) || !SetText(dialog, QStringLiteral("txtPwd"), password) ||
      !Click(dialog, QStringLiteral("cmdOK")))
    return false;
  // Both tests count: a window closed by its close box is hidden too, but its result is Rejected.
  return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
}

// scope_ is the last member declared, so the lists exist before the handler can be called and
// outlive it on destruction. Keep that order.
DialogScript::DialogScript() : scope_([this](QDialog& d) { handle(d); }) {}
DialogScript::~DialogScript() = default;

void DialogScript::on(const QString& objectName, Answer answer) { queued_.append({objectName, std::move(answer)}); }

void DialogScript::always(const QString& objectName, Answer answer) { always_.append({objectName, std::move(answer)}); }

void DialogScript::handle(QDialog& dialog) {
  met_ << dialog.objectName();
  for (int i = 0; i < queued_.size(); ++i)
    if (queued_[i].first == dialog.objectName()) {
      // Taken out of the queue before it runs, because an answer may open another window and so
      // re-enter handle(), or queue more answers. With x and y queued and z as the standing
      // answer, four showings get x, y, z, z.
      const Answer a = queued_.takeAt(i).second;
      a(dialog);
      return;
    }
  for (const auto& [name, answer] : always_)
    if (name == dialog.objectName()) {
      answer(dialog);
      return;
    }
}

namespace {

// Runs `open`, which shows a pop-up menu, and chooses the entry of that
// caption in it with the mouse. The menu runs its own loop: the entry is
// chosen from inside it.
bool ChooseInMenuOpenedBy(QObject* context, const QString& caption, const std::function<void()>& open) {
  bool chosen = false;
  // The zero timer fires inside the menu's loop once open() has started it. If no menu came up, it
  // fires in the processEvents() below instead, while the captured locals still exist, and leaves
  // `chosen` false.
  QTimer::singleShot(0, context, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions())
      if (a->text() == caption && a->isVisible() && a->isEnabled()) {
        chosen = true;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
      }
    // Without this a menu lacking the entry would keep its loop running and open() would not
    // return.
    menu->close();
  });
  open();
  QCoreApplication::processEvents();
  return chosen;
}

}  // namespace

bool RightClickChoose(QWidget* widget, const QPoint& at, const QString& caption) {
  if (!widget) return false;
  return ChooseInMenuOpenedBy(widget, caption, [&] {
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    // The request is sent explicitly between press and release. A menu run from its handler blocks
    // here, so the release follows the choice.
    QApplication::sendEvent(widget, &request);
    QTest::mouseRelease(widget, Qt::RightButton, {}, at);
  });
}

bool ButtonMenuChoose(QToolBar* bar, const QString& key, const QString& caption) {
  QAction* action = bar ? bar->findChild<QAction*>(key) : nullptr;
  auto* button = action ? qobject_cast<QToolButton*>(bar->widgetForAction(action)) : nullptr;
  // The menu may hang on the button or on its action; a button with neither has nothing for
  // showMenu() to open.
  if (!button || !button->isVisible() || (!button->menu() && !action->menu())) return false;
  return ChooseInMenuOpenedBy(button, caption, [button] { button->showMenu(); });
}

bool ClickPageIcon(const QString& key, bool related) {
  QListWidget* list = nullptr;
  // allWidgets() also covers a page embedded in another window, which topLevelWidgets() would
  // miss.
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QStringLiteral("dlgCommand") && w->isVisible())
      list = w->findChild<QListWidget*>(related ? QStringLiteral("lstRelFunc") : QStringLiteral("lstNav"));
  if (!list) return false;
  for (int i = 0; i < list->count(); ++i)
    if (QListWidgetItem* item = list->item(i); item->data(Qt::UserRole).toString() == key) {
      // visualItemRect() is relative to the viewport, so an icon scrolled out of view would be
      // clicked outside it.
      list->scrollToItem(item);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
      QCoreApplication::processEvents();
      return true;
    }
  return false;
}

}  // namespace testsupport
