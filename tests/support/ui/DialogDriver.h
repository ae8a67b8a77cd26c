#pragma once
// Answering the modal windows of the core services in tests: install a
// handler (core::Modal::ScopedHandler) and fill the shown window's boxes
// and press its buttons by their object names, as a user would.

#include <functional>

#include <QString>
#include <QStringList>

#include "core/ui/ModalDialog.h"

class QDialog;
class QTabBar;
class QToolBar;
class QWidget;

namespace testsupport {

// Text into a line edit, or the edit text of an editable combo box.
bool SetText(QDialog& dialog, const QString& objectName, const QString& text);
QString Text(QDialog& dialog, const QString& objectName);
bool SetChecked(QDialog& dialog, const QString& objectName, bool checked);
// Clicks a push or tool button.
bool Click(QDialog& dialog, const QString& objectName);

// A mouse click on a tab of a tab strip.
void ClickTab(QTabBar* bar, int index);
// A mouse click on the shown button of toolbar `toolbar` (by object name)
// whose action carries `key` as its data; false when there is none.
bool ClickToolKey(QWidget& window, const QString& toolbar, const QString& key);

// A right click at `at` of `widget` (as the platform reports it: the press
// and the context-menu request), then the entry of that caption chosen with
// the mouse in the pop-up menu it opened. False when no such entry was shown.
bool RightClickChoose(QWidget* widget, const QPoint& at, const QString& caption);
// Opens the drop-down menu of the toolbar button whose action is named
// `key` (as a click on its arrow does) and chooses the entry of that
// caption with the mouse. False when the button or the entry is not shown.
bool ButtonMenuChoose(QToolBar* bar, const QString& key, const QString& caption);

// Clicks the icon with that key ("1245K") on the command page the screen
// shows: its main list, or its related-function list. False when no page
// shows such an icon.
bool ClickPageIcon(const QString& key, bool related = false);

// Fills the login window and presses OK. True when it closed confirmed.
bool AnswerLogin(QDialog& dialog, const QString& user, const QString& password);

// A handler that answers windows by object name and notes every window
// met; a window without an answer is left (its close box).
class DialogScript {
 public:
  using Answer = std::function<void(QDialog&)>;
  DialogScript();
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // Answers the next showings of that window, one answer per showing, in order.
  void on(const QString& objectName, Answer answer);
  // Answers every showing of that window (after the queued ones ran out).
  void always(const QString& objectName, Answer answer);
  QStringList met() const { return met_; }

 private:
  void handle(QDialog& dialog);

  QList<QPair<QString, Answer>> queued_;
  QList<QPair<QString, Answer>> always_;
  QStringList met_;
  core::Modal::ScopedHandler scope_;
};

}  // namespace testsupport
