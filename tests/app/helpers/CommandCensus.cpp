#include "app/helpers/CommandCensus.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/helpers/CensusLists.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "grid/ui/FlexGrid.h"
#include "platform/PromptService.h"
#include "shell/CommandPagePlaces.h"
#include "shell/CommandTable.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "support/FakeShell.h"

namespace censustest {

namespace {
constexpr char kNotAvailable[] = "暂不可用";

QString plainCaption(QString text) {
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

int idOf(const QAction& a) {
  const QVariant p = a.property("cmdId");
  if (p.isValid() && p.toInt() != 0) return p.toInt();
  bool ok = false;
  const int d = a.data().toInt(&ok);
  return ok ? d : 0;  // the list windows' own commands -2, -3 … are negative
}

QWidget* windowKindOf(QWidget* w) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub->widget() ? sub->widget() : w;
  return w;
}

QString nameOf(QWidget* w) {
  w = windowKindOf(w);
  if (!w) return QStringLiteral("?");
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}
}  // namespace

QString Hit::window() const {
  QString w = surface.section(QLatin1Char('/'), 0, 0);
  const int bracket = w.indexOf(QLatin1Char('['));
  return bracket < 0 ? w : w.left(bracket);
}

QString Hit::name() const {
  return window() + QLatin1Char('|') + (id != 0 ? QString::number(id) : key.isEmpty() ? caption : key);
}

bool ListedAt(const QList<Listed>& list, const QString& place, QString* reason) {
  for (const Listed& l : list)
    if (l.name == place || (l.name.endsWith(QLatin1String("|*")) && place.startsWith(l.name.chopped(1))) ||
        (l.name.startsWith(QLatin1String("*|")) && place.endsWith(l.name.mid(1)))) {
      if (reason) *reason = l.reason;
      return true;
    }
  return false;
}

QString Hit::place() const { return surface + QLatin1Char('|') + (id != 0 ? QString::number(id) : key); }

QString Hit::describe() const {
  static const char* outcomes[] = {"window", "asked", "shell", "silent", "disabled", "NOT AVAILABLE", "HUNG", "THREW", "not fired"};
  return QStringLiteral("%1 [%2] %3 %4: %5")
      .arg(surface, id != 0 ? QString::number(id) : key, caption, QString::fromLatin1(outcomes[outcome]), detail)
      .trimmed();
}

// What one firing saw.
struct Census::Context {
  QStringList opened;  // signatures of the windows this firing opened
  QStringList shown;   // their names, taken before their walk (a command of theirs may close them)
  QStringList messages;
  QStringList modals;
  QStringList shell;
  QStringList hung;
  QString notAvailable;
  QElapsedTimer started;
};

// The services a walk answers with: questions get their cancelling answer
// (or, while windows are being closed, the answer that lets them close
// without saving), programs and pages are only noted.
struct CensusServices final : platform::PromptService {
  Census* census = nullptr;
  std::function<void(const QString&)> onMessage;
  bool closing = false;
  testsupport::FakeShell shell;
  QTimer poll;
  QSet<QWidget*> modalShown;

  CensusServices() { previous_ = &platform::PromptService::instance(); platform::PromptService::setInstance(this); }
  ~CensusServices() override { platform::PromptService::setInstance(nullptr); }

  platform::Answer message(const platform::MessageRequest& r) override {
    if (onMessage) onMessage(r.text);
    using B = platform::Buttons;
    if (census->answerYes) {
      // Every question taken at its word: the command goes as far as the
      // user's rights let it.
      switch (r.buttons) {
        case B::Ok:
        case B::OkCancel: return platform::Ok;
        case B::YesNo:
        case B::YesNoCancel: return platform::Yes;
        case B::RetryCancel: return platform::Cancel;
        case B::AbortRetryIgnore: return platform::Ignore;
      }
    }
    switch (r.buttons) {
      case B::Ok: return platform::Ok;
      case B::OkCancel: return closing ? platform::Ok : platform::Cancel;
      case B::YesNo: return platform::No;
      case B::YesNoCancel: return closing ? platform::No : platform::Cancel;
      case B::RetryCancel: return platform::Cancel;
      case B::AbortRetryIgnore: return platform::Abort;
    }
    return platform::Cancel;
  }
  std::optional<QString> input(const platform::InputRequest& r) override {
    if (onMessage) onMessage(QStringLiteral("[输入] ") + r.prompt);
    if (census->answerYes) return r.defaultText;
    return std::nullopt;
  }
  QStringList files(const platform::FileRequest& r) override {
    if (onMessage) onMessage(QStringLiteral("[文件] ") + r.title);
    return {};
  }
  QString folder(const QString& title, const QString&) override {
    if (onMessage) onMessage(QStringLiteral("[文件夹] ") + title);
    return {};
  }
  std::optional<QColor> color(const QColor&, const QString& title) override {
    if (onMessage) onMessage(QStringLiteral("[颜色] ") + title);
    return std::nullopt;
  }

 private:
  platform::PromptService* previous_ = nullptr;
};

Census::Census(int maxDepth) : maxDepth_(maxDepth), services_(std::make_unique<CensusServices>()) {
  services_->census = this;
  services_->onMessage = [this](const QString& text) {
    if (stack_.isEmpty()) return;
    Context* c = stack_.last();
    c->messages << text;
    if (text.contains(QString::fromUtf8(kNotAvailable)) && c->notAvailable.isEmpty()) c->notAvailable = text;
  };
  core::Modal::SetHandler([this](QDialog& d) { onModal(d); });
  services_->poll.setInterval(15);
  QObject::connect(&services_->poll, &QTimer::timeout, [this] { pollPopups(); });
  services_->poll.start();
}

Census::~Census() {
  services_->poll.stop();
  core::Modal::SetHandler({});
}

QSet<int> Census::ids() const {
  QSet<int> out;
  for (const Hit& h : hits_)
    if (h.id != 0) out << h.id;
  return out;
}

QString Census::signature(QWidget& w) const {
  QWidget* k = windowKindOf(&w);
  return QString::fromLatin1(k->metaObject()->className()) + QLatin1Char('/') + k->objectName() + QLatin1Char('/') +
         plainCaption(k->windowTitle());
}

void Census::settle() {
  // A short event loop of its own, as a modal window runs one: objects that
  // the command deleted later go only when their own loop level allows it,
  // never under a menu still handling its click.
  QEventLoop loop;
  QTimer::singleShot(25, &loop, &QEventLoop::quit);
  loop.exec();
}

void Census::pollPopups() {
  if (QWidget* p = QApplication::activePopupWidget()) {
    auto* menu = qobject_cast<QMenu*>(p);
    if (menu && popupHandler_) {
      const auto handler = std::move(popupHandler_);
      popupHandler_ = nullptr;
      handler(*menu);
      return;
    }
    // A drop-down a button opened by itself: its entries are walked where
    // the button's menu is, so it only closes here.
    p->close();
    return;
  }
  // A window shown modally behind the back of the modal service would wait
  // for a user forever: noted and closed.
  if (stack_.isEmpty()) return;
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || services_->modalShown.contains(modal)) return;
  if (stack_.last()->started.elapsed() < 3000) return;
  stack_.last()->hung << nameOf(modal);
  if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
  else modal->close();
}

void Census::onModal(QWidget& dialog) {
  services_->modalShown.insert(&dialog);
  if (!stack_.isEmpty()) {
    stack_.last()->modals << nameOf(&dialog);
    stack_.last()->opened << signature(dialog);
  }
  if (walksAt(depth_)) WalkWindow(dialog, nameOf(&dialog));
  services_->modalShown.remove(&dialog);
}

void Census::Fire(const QString& surface, int id, const QString& key, const QString& caption,
                  const std::function<void()>& fire) {
  if (qEnvironmentVariableIsSet("TV_CENSUS_DEBUG"))
    qInfo().noquote() << "census fire" << surface << id << key << caption;
  const QString place = Hit{surface, id, key}.place();
  if (const QString reason = notFired ? notFired(place) : QString(); !reason.isEmpty()) {
    noteUnfired(surface, id, key, caption, Hit::NotFired, reason);
    return;
  }
  Context context;
  context.started.start();
  QString thrown;
  QList<QPointer<QWidget>> opened = runOnce(fire, context, thrown);
  const QStringList windows = context.modals + context.shown;
  closeNewWindows(opened, true);
  // The windows it opened and a command of theirs closed before they were
  // walked to the end: opened again the same way for the rest.
  for (int round = 0; round < 8 && thrown.isEmpty(); ++round) {
    int reached = 0;
    bool rest = false;
    for (const QString& sig : context.opened) {
      const WalkState& st = walks_[sig];
      reached += st.next;
      if (!st.done) rest = true;
    }
    if (!rest || depth_ >= maxDepth_) break;
    Context again;
    again.started.start();
    QString thrownAgain;
    closeNewWindows(runOnce(fire, again, thrownAgain), false);
    int after = 0;
    for (const QString& sig : context.opened) after += walks_[sig].next;
    if (after == reached) break;  // no further entry reached
  }

  Hit hit;
  hit.surface = surface;
  hit.id = id;
  hit.key = key;
  hit.caption = plainCaption(caption);
  if (!thrown.isEmpty()) {
    hit.outcome = Hit::Threw;
    hit.detail = thrown;
  } else if (!context.notAvailable.isEmpty()) {
    hit.outcome = Hit::NotAvailable;
    hit.detail = context.notAvailable;
  } else if (!context.hung.isEmpty()) {
    hit.outcome = Hit::Hung;
    hit.detail = QStringLiteral("shown modally without the modal service: ") + context.hung.join(QLatin1Char(','));
  } else if (!windows.isEmpty()) {
    hit.outcome = Hit::Window;
    hit.detail = windows.join(QLatin1Char(','));
  } else if (!context.messages.isEmpty()) {
    hit.outcome = Hit::Asked;
    hit.detail = context.messages.first().left(60);
  } else if (!services_->shell.opened.isEmpty() || !services_->shell.started.isEmpty()) {
    hit.outcome = Hit::Shell;
  }
  services_->shell.opened.clear();
  services_->shell.started.clear();
  hits_ << hit;
  if (afterFire) afterFire(hit);
}

QList<QPointer<QWidget>> Census::runOnce(const std::function<void()>& fire, Context& context, QString& thrown) {
  auto* main = shell::frmMain::Instance();
  QList<QWidget*> before;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) before << w;
  const QList<QMdiSubWindow*> subsBefore = main ? main->Workspace()->subWindowList() : QList<QMdiSubWindow*>();
  stack_.append(&context);
  try {
    fire();
    settle();
  } catch (const std::exception& e) {
    // A command that throws would end the program; noted, and the walk goes on.
    thrown = QString::fromLocal8Bit(e.what());
  }
  // What it opened and left open.
  QList<QPointer<QWidget>> opened;
  if (main)
    for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
      if (!subsBefore.contains(sub) && sub->isVisible()) opened << sub;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu*>(w) && w != main) opened << w;
  for (const QPointer<QWidget>& w : opened) {
    if (!w) continue;
    context.opened << signature(*w);
    context.shown << nameOf(w);
    if (walksAt(depth_)) WalkWindow(*windowKindOf(w), nameOf(w));
  }
  stack_.removeLast();
  return opened;
}

void Census::closeNewWindows(const QList<QPointer<QWidget>>& windows, bool keepOne) {
  services_->closing = true;
  for (const QPointer<QWidget>& w : windows) {
    if (!w) continue;
    // One MDI window of each kind stays, so that the main window's commands
    // are tried again with it active.
    if (keepOne && qobject_cast<QMdiSubWindow*>(w.data())) {
      const QString kind = QString::fromLatin1(windowKindOf(w)->metaObject()->className());
      if (!keptKinds_.contains(kind)) {
        keptKinds_ << kind;
        kept_ << w;
        continue;
      }
    }
    w->close();
    settle();
    if (w && w->isVisible()) w->hide();
  }
  services_->closing = false;
  settle();
}

void Census::noteUnfired(const QString& surface, int id, const QString& key, const QString& caption,
                         Hit::Outcome outcome, const QString& detail) {
  Hit h;
  h.surface = surface;
  h.id = id;
  h.key = key;
  h.caption = plainCaption(caption);
  h.outcome = outcome;
  h.detail = detail;
  hits_ << h;
}

void Census::fireAction(QAction* action, const QString& surface) {
  const int id = idOf(*action);
  const QString key = action->objectName();
  if (!action->isEnabled()) {
    noteUnfired(surface, id, key, action->text(), Hit::Disabled);
    return;
  }
  QPointer<QAction> a(action);
  Fire(surface, id, key, action->text(), [a] {
    if (a) a->trigger();
  });
}

namespace {
// The places a user right-clicks: grids, trees, lists and tab bars, on their
// first item.
struct Target {
  QPointer<QWidget> widget;
  QPoint pos;
  QString name;
};

// Widgets found at one moment, each held so that one the walk's own steps
// delete is seen gone: making a cell or node current runs the window's
// handlers, which may rebuild a pane (its grids and trees deleted) or let a
// window closed earlier be deleted at last.
template <class W>
QList<QPointer<W>> heldChildren(QWidget& window) {
  QList<QPointer<W>> held;
  for (W* w : window.findChildren<W*>()) held << w;
  return held;
}

QList<Target> popupTargets(QWidget& window) {
  QList<Target> targets;
  for (const QPointer<grid::FlexGrid>& g : heldChildren<grid::FlexGrid>(window)) {
    if (!g || !g->isVisible()) continue;
    const int row = g->Rows() > g->FixedRows() ? g->FixedRows() : -1;
    const int col = g->Cols() > g->FixedCols() ? g->FixedCols() : -1;
    QPoint pos(10, 10);
    if (row >= 0 && col >= 0) {
      g->setCurrentCell(row, col);
      if (!g) continue;
      pos = g->view()->visualRect(g->model()->IndexOf(row, col)).center();
    }
    targets.append({g->view()->viewport(), pos, g->objectName()});
  }
  for (const QPointer<QTreeWidget>& t : heldChildren<QTreeWidget>(window)) {
    if (!t || !t->isVisible()) continue;
    QPoint pos(10, 10);
    if (t->topLevelItemCount() > 0) {
      t->setCurrentItem(t->topLevelItem(0));
      if (!t || t->topLevelItemCount() == 0) continue;
      pos = t->visualItemRect(t->topLevelItem(0)).center();
    }
    targets.append({t->viewport(), pos, t->objectName()});
  }
  for (QListWidget* l : window.findChildren<QListWidget*>()) {
    if (!l->isVisible()) continue;
    QPoint pos(10, 10);
    if (l->count() > 0) pos = l->visualItemRect(l->item(0)).center();
    targets.append({l->viewport(), pos, l->objectName()});
  }
  for (QTabBar* t : window.findChildren<QTabBar*>()) {
    if (!t->isVisible() || t->count() == 0) continue;
    targets.append({t, t->tabRect(0).center(), t->parentWidget() ? t->parentWidget()->objectName() : t->objectName()});
  }
  return targets;
}

// A pop-up menu's entry, as the path of positions down its sub-menus, so
// that it is found again in the menu the next right click builds afresh.
struct MenuEntry {
  QList<int> path;
  int id = 0;
  QString key;
  QString caption;
  bool enabled = true;
};

void readMenu(QMenu& m, const QList<int>& path, QList<MenuEntry>& out) {
  const QList<QAction*> actions = m.actions();
  for (int i = 0; i < actions.size(); ++i) {
    QAction* a = actions[i];
    if (a->isSeparator() || !a->isVisible()) continue;
    QList<int> p = path;
    p << i;
    if (a->menu()) {
      readMenu(*a->menu(), p, out);
      continue;
    }
    out.append({p, idOf(*a), a->objectName(), a->text(), a->isEnabled() && m.isEnabled()});
  }
}

// The push and tool buttons a user sees on the window itself: not those of
// its toolbars (fired as their actions), of tab bars, edits, spin and combo
// boxes and calendars (parts of those), nor of windows of their own inside
// it. The buttons that end a dialog (确定, 取消 …) come last, so that one
// pass presses as many as it can before the window goes.
QList<QPointer<QAbstractButton>> pressableButtons(QWidget& window) {
  static const QStringList ending{QStringLiteral("确定"), QStringLiteral("确认"), QStringLiteral("取消"),
                                  QStringLiteral("关闭"), QStringLiteral("退出"), QStringLiteral("返回"),
                                  QStringLiteral("OK"),   QStringLiteral("Cancel"), QStringLiteral("Close")};
  QList<QPointer<QAbstractButton>> first, last;
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
    if (!b->isVisible()) continue;
    bool own = true;
    for (QWidget* p = b->parentWidget(); p && p != &window && own; p = p->parentWidget())
      own = !p->isWindow() && !qobject_cast<QToolBar*>(p) && !qobject_cast<QTabBar*>(p) && !qobject_cast<QMenuBar*>(p) &&
            !qobject_cast<QLineEdit*>(p) && !qobject_cast<QAbstractSpinBox*>(p) && !qobject_cast<QComboBox*>(p) &&
            !qobject_cast<QCalendarWidget*>(p) && !qobject_cast<QMdiArea*>(p);
    if (!own) continue;
    QString text = plainCaption(b->text());
    text = text.section(QLatin1Char('('), 0, 0).trimmed();
    (ending.contains(text, Qt::CaseInsensitive) ? last : first) << b;
  }
  return first + last;
}

// Down the sub-menus as a user moves the mouse, then a click.
void clickEntry(QMenu& top, const QList<int>& path) {
  QMenu* m = &top;
  for (int level = 0; level + 1 < path.size(); ++level) {
    QAction* sub = m->actions().value(path[level]);
    if (!sub || !sub->menu()) return;
    m->setActiveAction(sub);
    QCoreApplication::processEvents();
    m = sub->menu();
  }
  QAction* a = m->actions().value(path.last());
  if (!a) return;
  if (m->isVisible()) QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
  else a->trigger();
  for (QWidget* p = QApplication::activePopupWidget(); p; p = QApplication::activePopupWidget()) p->close();
}
}  // namespace

bool Census::runWalk(QWidget& window, const QString& surface, WalkState& state) {
  // Below the depth limit a window only has its buttons pressed.
  const bool onlyButtons = depth_ > maxDepth_;
  QPointer<QWidget> guard(&window);
  auto open = [&guard] { return guard && guard->isVisible(); };
  int index = 0;
  // Each entry is fired once over all passes; false ends the pass when the
  // window has gone.
  auto step = [&](const std::function<void()>& fireIt) {
    if (index++ < state.next) return true;
    if (!open()) return false;
    fireIt();
    state.next = index;
    return true;
  };

  // Toolbars and the menu bar: the actions as they stand now, each looked up
  // again before it is fired, since a command may rebuild a bar.
  QList<QPair<QPointer<QAction>, QString>> todo;
  std::function<void(QMenu*, const QString&)> addMenu = [&](QMenu* m, const QString& where) {
    for (QAction* a : m->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      if (a->menu()) addMenu(a->menu(), where + QLatin1Char('/') + plainCaption(a->text()));
      else todo.append({a, where});
    }
  };
  for (QToolBar* bar : onlyButtons ? QList<QToolBar*>() : window.findChildren<QToolBar*>()) {
    if (!bar->isVisibleTo(&window) && !bar->isVisible()) continue;
    const QString where =
        surface + QLatin1Char('/') + (bar->objectName().isEmpty() ? QStringLiteral("工具栏") : bar->objectName());
    for (QAction* a : bar->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      // A keyed button shows the shared picture of its key.
      auto* own = a->objectName().isEmpty() ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
      const QString key = own ? own->objectName() : a->objectName();
      if (!core::mdlSystem::ToolbarIcon(key).isNull()) {
        picturedWindows_ << window.objectName();
        const bool shown = !(own ? own->icon() : a->icon()).isNull() &&
                           bar->toolButtonStyle() != Qt::ToolButtonTextOnly &&
                           (!own || own->toolButtonStyle() != Qt::ToolButtonTextOnly);
        if (!shown) pictureless_ << window.objectName() + QLatin1Char('/') + bar->objectName() + QLatin1Char('|') + key;
      }
      todo.append({a, where});
      if (a->menu()) addMenu(a->menu(), where + QLatin1Char('/') + plainCaption(a->text()));
    }
  }
  if (auto* bar = onlyButtons ? nullptr : window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
    for (QAction* a : bar->actions())
      if (a->menu() && a->isVisible()) addMenu(a->menu(), surface + QLatin1Char('/') + plainCaption(a->text()));
  for (const auto& [a, where] : todo)
    if (!step([&, a = a, where = where] {
          if (a) fireAction(a, where);
        }))
      return false;

  // The icons of a command page, clicked one by one, before its pop-up:
  // "设置拖动" there turns clicks into drags for the rest of the walk.
  for (const char* name : {"lstNav", "lstRelFunc", "lstRpt"}) {
    // A command fired above may have closed the window, deleted at once.
    if (!guard) return false;
    auto* list = onlyButtons ? nullptr : window.findChild<QListWidget*>(QString::fromLatin1(name));
    if (!list || !list->isVisible()) continue;
    QPointer<QListWidget> l(list);
    const int count = list->count();
    for (int i = 0; i < count; ++i) {
      if (!l || !l->item(i)) return false;
      // Page icons carry their key ("1203K"), report entries their report number.
      const bool reports = QLatin1String(name) == QLatin1String("lstRpt");
      const QString key = l->item(i)->data(reports ? Qt::UserRole + 1 : Qt::UserRole).toString();
      const QString text = l->item(i)->text();
      const int id = reports ? 0 : shell::CommandIdOfKey(key);
      const bool going = step([&] {
        Fire(surface + QLatin1Char('/') + QString::fromLatin1(name), id, key, text, [l, i] {
          if (!l || !l->item(i)) return;
          QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(l->item(i)).center());
        });
      });
      if (!going) return false;
    }
  }
  // Pop-up menus.
  if (!guard) return false;
  const QList<Target> targets = onlyButtons ? QList<Target>() : popupTargets(window);
  // Opens the target's menu the way a user does and hands it to `use`.
  auto openMenu = [this](const Target& t, const std::function<void(QMenu&)>& use) -> bool {
    if (!t.widget) return false;
    bool seen = false;
    popupHandler_ = [&seen, use](QMenu& m) {
      seen = true;
      use(m);
    };
    // A menu shown with exec() is met by the poll inside its own loop; one
    // shown with popup() stands open when the event returns and is used
    // here, outside any loop of the walk's own, as a user's click reaches it.
    auto take = [this] {
      if (popupHandler_ && !QApplication::activePopupWidget()) settle();
      if (popupHandler_ && QApplication::activePopupWidget()) pollPopups();
    };
    QTest::mousePress(t.widget, Qt::RightButton, Qt::NoModifier, t.pos);
    take();
    if (!seen && t.widget) {
      QTest::mouseRelease(t.widget, Qt::RightButton, Qt::NoModifier, t.pos);
      take();
    }
    if (!seen && t.widget) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, t.pos, t.widget->mapToGlobal(t.pos));
      QApplication::sendEvent(t.widget, &event);
      take();
    }
    popupHandler_ = nullptr;
    return seen;
  };
  // A target an earlier entry took away with its own window (a list inside
  // the walked one, closed by its 关闭) is hidden: no user right-clicks it,
  // and a box opened from it would sit over a window being deleted.
  auto reachable = [](const Target& t) { return t.widget && t.widget->isVisible(); };
  for (const Target& t : targets) {
    QList<MenuEntry> entries;
    if (!open()) return false;
    if (!reachable(t)) continue;
    const bool shown = openMenu(t, [&](QMenu& m) {
      readMenu(m, {}, entries);
      m.close();
    });
    if (qEnvironmentVariableIsSet("TV_CENSUS_DEBUG"))
      qInfo().noquote() << "census target" << surface << t.name << (shown ? "menu" : "no menu") << entries.size();
    const QString where =
        surface + QLatin1Char('/') + (t.name.isEmpty() ? QStringLiteral("?") : t.name) + QStringLiteral(" 菜单");
    for (const MenuEntry& e : entries) {
      const bool going = step([&] {
        if (!reachable(t)) return;
        if (!e.enabled) {
          noteUnfired(where, e.id, e.key, e.caption, Hit::Disabled);
          return;
        }
        Fire(where, e.id, e.key, e.caption, [&, e, t] { openMenu(t, [&](QMenu& top) { clickEntry(top, e.path); }); });
      });
      if (!going) return false;
    }
  }

  // The window's own buttons, pressed as a user clicks them.
  if (pressButtons) {
    if (!guard) return false;
    const QString where = surface + QStringLiteral("/按钮");
    for (const QPointer<QAbstractButton>& b : pressableButtons(window)) {
      const bool going = step([&] {
        if (!b || !b->isVisible()) return;
        const QString key = b->objectName().isEmpty() ? plainCaption(b->text()) : b->objectName();
        if (!b->isEnabled()) {
          noteUnfired(where, 0, key, b->text(), Hit::Disabled);
          return;
        }
        Fire(where, 0, key, b->text(), [b] {
          if (b && b->isVisible() && b->isEnabled()) QTest::mouseClick(b.data(), Qt::LeftButton);
        });
      });
      if (!going) return false;
    }
  }

  return true;
}

bool Census::walksAt(int depth) const { return depth < maxDepth_ || (pressButtons && depth == maxDepth_); }

void Census::WalkWindow(QWidget& window, const QString& surface) {
  // A window met at the depth limit only has its buttons pressed: that walk
  // is kept apart from the whole one it gets where it is met higher up.
  const QString kind = signature(window) + (depth_ >= maxDepth_ ? QStringLiteral("#按钮") : QString());
  WalkState& state = walks_[kind];  // a map: the reference outlives walks of other kinds
  if (state.done) return;
  ++depth_;
  if (runWalk(window, surface, state)) state.done = true;
  --depth_;
}

void Census::WalkMain(shell::frmMain& main, const QString& surface) {
  WalkState state;
  runWalk(main, surface, state);
  QPointer<shell::frmMain> guard(&main);
  for (const auto& k : shell::CommandTable::KeyBindings()) {
    if (!guard) return;
    Fire(surface + QStringLiteral("/功能键"), k.id, QKeySequence(k.key).toString(), k.caption, [guard, k] {
      if (guard) QTest::keyClick(guard.data(), Qt::Key(k.key));
    });
  }
  // The command library the toolbar's customisation offers: a command no
  // bar carries is put on the toolbar and clicked there, once.
  for (const auto& category : shell::CommandTable::Library())
    for (const auto& item : category.items) {
      if (!guard) return;
      if (!guard->ServesCommand(item.id) || ids().contains(item.id)) continue;
      Fire(surface + QStringLiteral("/自定义工具栏/") + category.name, item.id, QString(), item.caption,
           [guard, item] {
             if (!guard) return;
             QAction* button = guard->AddToolBarCommand(item.id, item.caption);
             button->trigger();
             if (guard) guard->RemoveToolBarCommand(button);
           });
    }
}

QList<int> Census::WalkProgram(shell::frmMain& main, QWidget& board) {
  WalkWindow(board, QStringLiteral("frmHotel"));
  WalkMain(main, QStringLiteral("主窗口"));

  // The function tree: every node that is a command. Firing the ones no
  // surface carried checks their rights and windows; it places nothing.
  const QSet<int> met = ids();
  QList<int> treeCommands;
  QList<QPair<int, QString>> nodes;
  if (!core::gDbAdo) return treeCommands;  // a command closed the set
  if (auto rs = core::gDbAdo->OpenRecordset(QStringLiteral("Select Code, Name From Sys_Roles Order By ID"))) {
    for (; !rs->Eof(); rs->MoveNext()) {
      const int id = rs->Text(QStringLiteral("Code")).toInt();
      if (id <= 0 || RightsNotCommands().contains(id)) continue;
      treeCommands << id;
      if (!met.contains(id)) nodes.append({id, rs->Text(QStringLiteral("Name"))});
    }
  }
  QPointer<shell::frmMain> guard(&main);
  for (const auto& [id, name] : nodes)
    Fire(QStringLiteral("功能树"), id, QString(), name, [guard, id = id, name = name] {
      if (guard) guard->Execute(id, name);
    });
  // The command pages' icons that no opened page showed.
  QList<QPair<int, QString>> icons;
  if (auto rs = core::gDbSys->OpenRecordset(QStringLiteral("Select CurPage, Key, Name From ListViewPos Order By CurPage, No"))) {
    const QSet<int> now = ids();
    for (; !rs->Eof(); rs->MoveNext()) {
      const int id = shell::CommandIdOfKey(rs->Text(QStringLiteral("Key")));
      if (id > 0 && !now.contains(id)) icons.append({id, rs->Text(QStringLiteral("Name"))});
    }
  }
  for (const auto& [id, name] : icons)
    Fire(QStringLiteral("命令页"), id, QString(), name, [id = id] { shell::mdlNav::WinCmdMsg(id, {}, {}); });

  // The main window's commands pass on to the active list window: again with
  // each kind of window active.
  for (const QPointer<QWidget>& w : KeptWindows()) {
    auto* sub = qobject_cast<QMdiSubWindow*>(w.data());
    if (!guard || !sub || !sub->widget()) continue;
    guard->Workspace()->setActiveSubWindow(sub);
    WalkMain(*guard, QStringLiteral("主窗口[%1]").arg(sub->widget()->objectName()));
  }
  return treeCommands;
}

}  // namespace censustest
