// The command bars of the main window: menus and the standard toolbar built
// from the command table, the run-time changes made to them, the function
// keys, the toolbar's icon size and its layout kept in SysInfo.ini.

#include <QAction>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolBar>

#include "core/Globals.h"
#include "core/mdlReg.h"
#include "params/mdlSysSetting.h"
#include "shell/CommandTable.h"
#include "core/ui/CommandIcons.h"
#include "core/ui/ModalDialog.h"
#include "shell/ui/dlgCustomize.h"
#include "shell/ui/frmMain.h"

namespace shell {

namespace {
// Holds the command id on an action. An action without this property is not treated as a command
// by the functions below.
constexpr char kId[] = "cmdId";
// Asks for a separator in front of the action; relayGroups draws it.
constexpr char kBeginGroup[] = "beginGroup";
// Marks entries that are listed afresh each time their menu opens. Searches by command id pass
// over them.
constexpr char kDynamic[] = "dynamicEntry";
// A button the user hid: it stays hidden whatever the refresh rules say.
constexpr char kUserHidden[] = "userHidden";

// 0 stands for no command, both here and in LoadToolBarLayout.
int idOf(const QAction* a) { return a->property(kId).isValid() ? a->property(kId).toInt() : 0; }

// Separators follow the begin-group flags of the controls.
void relayGroups(QWidget* bar) {
  // actions() returns a copy of the list, so entries can be taken out during the loop.
  for (QAction* a : bar->actions())
    if (a->isSeparator() && !a->property(kDynamic).toBool()) {
      bar->removeAction(a);
      a->deleteLater();
    }
  const QList<QAction*> actions = bar->actions();
  // Starting at 1 keeps a separator from standing at the head of the bar. A, B and C with B
  // flagged become A, separator, B, C; if A is flagged nothing is drawn before it.
  for (int i = 1; i < actions.size(); ++i) {
    if (!actions[i]->property(kBeginGroup).toBool()) continue;
    auto* sep = new QAction(bar);
    sep->setSeparator(true);
    bar->insertAction(actions[i], sep);
  }
}

// Hidden commands are included, so positions in this list are not always the positions seen on
// screen.
QList<QAction*> commands(QWidget* bar) {
  QList<QAction*> out;
  for (QAction* a : bar->actions())
    if (!a->isSeparator() && a->property(kId).isValid()) out << a;
  return out;
}

// Removes a single entry; a second one with the same id stays. The entry leaves the bar at once,
// while the object is deleted later from the event loop.
void deleteFirst(QWidget* bar, int id) {
  for (QAction* a : commands(bar))
    if (idOf(a) == id) {
      bar->removeAction(a);
      a->deleteLater();
      return;
    }
}

// 0, 1 and 2 give 16, 24 and 32 pixels; the result 0 marks an unknown size.
int iconPixels(int size) { return size == 0 ? 16 : size == 1 ? 24 : size == 2 ? 32 : 0; }

// The size is kept in the global and the settings; an unknown one leaves the icons as they are.
void applyIconSize(QToolBar* bar, int size) {
  params::gShowIconSize = size;
  if (const int px = iconPixels(size)) bar->setIconSize(QSize(px, px));
  core::mdlReg::WriteAppSetting(QStringLiteral("ShowIconSize"), params::gShowIconSize);
}
}  // namespace

// Builds a command and appends it to the end of the bar, which owns it. Only toolbar buttons get a
// picture. The begin-group flag is merely stored, so the caller has to run relayGroups when it has
// finished adding.
QAction* frmMain::makeCommand(QWidget* bar, int id, const QString& caption, bool beginGroup) {
  auto* a = new QAction(caption, bar);
  a->setProperty(kId, id);
  a->setProperty(kBeginGroup, beginGroup);
  a->setObjectName(QStringLiteral("cmd%1").arg(id));
  if (qobject_cast<QToolBar*>(bar)) a->setIcon(core::CommandIcon(id, caption));
  // Id and caption are read when the command is raised, not now, so a caption changed later is the
  // one Execute receives.
  connect(a, &QAction::triggered, this, [this, a] { Execute(idOf(a), a->text()); });
  bar->addAction(a);
  return a;
}

// Turns table entries into actions, calling itself for each submenu. Submenus get their separators
// here; for the outermost bar that is left to the caller.
void frmMain::addItems(QWidget* bar, const QList<CommandTable::Item>& items) {
  for (const CommandTable::Item& item : items) {
    switch (item.kind) {
      case CommandTable::Kind::Button: {
        QAction* a = makeCommand(bar, item.id, item.caption, item.beginGroup);
        if (!item.keyText.isEmpty()) a->setShortcut(QKeySequence(item.keyText));
        // The key text is shown only; the edit keys stay with the focused control.
        a->setShortcutContext(Qt::WidgetShortcut);
        break;
      }
      case CommandTable::Kind::Popup: {
        auto* menu = new QMenu(item.caption, this);
        QAction* a = menu->menuAction();
        a->setProperty(kId, item.id);
        a->setProperty(kBeginGroup, item.beginGroup);
        bar->addAction(a);
        addItems(menu, item.items);
        relayGroups(menu);
        // Refreshes the commands just before the user sees them.
        connect(menu, &QMenu::aboutToShow, this, &frmMain::UpdateCommands);
        break;
      }
      case CommandTable::Kind::ToolbarList: {
        // Nothing is added while building: the toolbar entries are fetched when the menu opens. On
        // a bar that is no menu this kind has no effect.
        auto* menu = qobject_cast<QMenu*>(bar);
        if (menu) connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillToolbarList(menu); });
        break;
      }
      case CommandTable::Kind::WindowList: {
        // A marker after which the open child windows are listed.
        auto* marker = new QAction(item.caption, bar);
        marker->setProperty(kId, item.id);
        marker->setProperty(kBeginGroup, item.beginGroup);
        // The marker stays invisible but keeps its id, so CommandActions still finds it.
        marker->setVisible(false);
        bar->addAction(marker);
        auto* menu = qobject_cast<QMenu*>(bar);
        if (menu) connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
        break;
      }
    }
  }
}

void frmMain::buildCommandBars() {
  menuBar()->setObjectName(QStringLiteral("CmdBars"));
  addItems(menuBar(), CommandTable::Menus());
  toolBar_ = addToolBar(QStringLiteral("标准"));
  toolBar_->setObjectName(QStringLiteral("tbrStandard"));
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  addItems(toolBar_, CommandTable::StandardToolBar());
  relayGroups(toolBar_);
}

// These shortcuts work anywhere in the main window, whatever has the focus. They don't compete
// with the key texts in the menus, because addItems limits those to widget context.
void frmMain::bindKeys() {
  for (const CommandTable::KeyBinding& k : CommandTable::KeyBindings()) {
    auto* s = new QShortcut(QKeySequence(k.key), this);
    s->setObjectName(QStringLiteral("key%1").arg(k.id));
    // Id and caption are copied into the handler because k refers to a list element that is gone
    // after the loop.
    const int id = k.id;
    const QString caption = k.caption;
    connect(s, &QShortcut::activated, this, [this, id, caption] { Execute(id, caption); });
  }
}

void frmMain::fillToolbarList(QMenu* menu) {
  for (QAction* a : menu->actions())
    if (a->property(kDynamic).toBool()) menu->removeAction(a);
  for (QToolBar* bar : findChildren<QToolBar*>()) {
    QAction* t = bar->toggleViewAction();
    t->setProperty(kDynamic, true);
    menu->addAction(t);
  }
}

void frmMain::fillWindowList(QMenu* menu) {
  for (QAction* a : menu->actions())
    if (a->property(kDynamic).toBool()) {
      menu->removeAction(a);
      a->deleteLater();
    }
  const QList<QMdiSubWindow*> subs = Workspace()->subWindowList(QMdiArea::CreationOrder);
  int n = 0;
  for (QMdiSubWindow* sub : subs) {
    // The title is filled in last, so a percent sign in it is not taken for a placeholder. The
    // first window reads "&1 title" and the tenth "&10 title", which has the access key 1 again.
    QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
    a->setProperty(kDynamic, true);
    a->setCheckable(true);
    a->setChecked(sub == Workspace()->currentSubWindow());
    connect(a, &QAction::triggered, this, [this, sub] { Workspace()->setActiveSubWindow(sub); });
  }
}

// Looks at the top level of the menu bar only, not into submenus.
QMenu* frmMain::menuOf(int id) const {
  for (QAction* a : menuBar()->actions())
    if (a->menu() && idOf(a) == id) return a->menu();
  return nullptr;
}

QString frmMain::MenuRoad(int id) const {
  // A caption as the user reads it: without its access key ("文件(&F)" is 文件).
  const auto shown = [](QString caption) {
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    return caption.remove(accessKey).remove(QLatin1Char('&')).trimmed();
  };
  // Searches depth first. The road grows by one caption on the way down and loses it again when
  // that branch holds no match, so on success it names exactly the path taken. It is a
  // std::function because it has to call itself.
  std::function<bool(QMenu*, QStringList&)> find = [&](QMenu* menu, QStringList& road) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible() || a->property(kDynamic).toBool()) continue;
      road << shown(a->text());
      // Only an end entry counts; a submenu carrying the id is searched but is not itself an
      // answer.
      if (a->property(kId).isValid() && idOf(a) == id && !a->menu()) return true;
      if (a->menu() && find(a->menu(), road)) return true;
      road.removeLast();
    }
    return false;
  };
  for (QAction* top : menuBar()->actions()) {
    if (!top->menu() || !top->isVisible()) continue;
    QStringList road{shown(top->text())};
    if (find(top->menu(), road)) return QStringLiteral("【") + road.join(QStringLiteral("】-【")) + QStringLiteral("】");
  }
  return {};
}

// Unlike MenuRoad this includes hidden entries and submenus that carry the id. Matches in the
// menus come before those on the toolbar.
QList<QAction*> frmMain::CommandActions(int id) const {
  QList<QAction*> out;
  std::function<void(QWidget*)> walk = [&](QWidget* bar) {
    for (QAction* a : bar->actions()) {
      if (a->isSeparator() || a->property(kDynamic).toBool()) continue;
      if (a->property(kId).isValid() && idOf(a) == id) out << a;
      if (a->menu()) walk(a->menu());
    }
  };
  walk(menuBar());
  walk(toolBar_);
  return out;
}

// Adapts the freshly built menus and is meant to run once: a second run would append the added
// entries again.
void frmMain::InitMenuTheme() {
  QMenu* oper = menuOf(1079);
  QMenu* tools = menuOf(1025);
  if (!oper) return;  // without the operations menu nothing changes
  if (tools) {
    for (int id : CommandTable::ToolsMenuRemovals()) deleteFirst(tools, id);
    for (QAction* a : commands(tools))
      if (idOf(a) == 1191) a->setText(QStringLiteral("单位资料"));
    for (int i = 1; i <= int(core::gExternExe.size()); ++i) {
      const QString entry = core::gExternExe[size_t(i - 1)];
      if (entry.isEmpty()) continue;
      const int bar = entry.indexOf(QLatin1Char('|'));
      if (bar < 0) continue;
      // The caption is the second field: "a.exe|Calc|x" gives "Calc". Entries without a bar or
      // with an empty caption are skipped.
      const QString caption = entry.mid(bar + 1).section(QLatin1Char('|'), 0, 0);
      if (caption.isEmpty()) continue;
      // The id follows the place in the list, not the number of entries shown: the third program
      // gets base + 3 even when the first two are empty.
      makeCommand(tools, CommandTable::kExternExeBase + i, caption, false);
    }
    relayGroups(tools);
  }
  makeCommand(oper, 1092, QStringLiteral("生成拼音码"), false);
  makeCommand(oper, 1031, QStringLiteral("系统日志"), false);
  relayGroups(oper);
}

// Applies the removals and additions to the table's toolbar and then, if switched on, the saved
// layout, which comes last so that it has the final word. Additions are appended on each call, so
// a mere change of size goes through SetToolBarIconSize.
void frmMain::InitToolBarTherme(int iconSize) {
  applyIconSize(toolBar_, iconSize);
  for (int id : CommandTable::ToolBarRemovals()) deleteFirst(toolBar_, id);
  for (const CommandTable::Item& item : CommandTable::ToolBarAdditions())
    makeCommand(toolBar_, item.id, item.caption, item.beginGroup);
  relayGroups(toolBar_);
  if (params::gSkinSaveToolBar.trimmed() == QLatin1String("1")) LoadToolBarLayout();
}

void frmMain::SetToolBarIconSize(int size) {
  applyIconSize(toolBar_, size);
  UpdateCommands();
}

void frmMain::SaveToolBarLayout() {
  // Separators are left out; the begin-group flag of each button is enough to draw them again.
  const QList<QAction*> buttons = commands(toolBar_);
  const QString section = QStringLiteral("ToolBar");
  core::gSysIni.WriteString(section, QStringLiteral("ToolBarCount"), QString::number(buttons.size()));
  for (int i = 0; i < buttons.size(); ++i) {
    const QAction* a = buttons[i];
    // The form is id|group_visible{caption, for example "1092|1_0{生成拼音码" for a hidden button that
    // begins a group. The caption stands last, so it may contain any of the marks itself.
    core::gSysIni.WriteString(section, QStringLiteral("ToolBar%1").arg(i + 1),
                              QStringLiteral("%1|%2_%3{%4")
                                  .arg(idOf(a))
                                  .arg(a->property(kBeginGroup).toBool() ? 1 : 0)
                                  .arg(a->isVisible() ? 1 : 0)
                                  .arg(a->text()));
  }
}

void frmMain::LoadToolBarLayout() {
  const QString section = QStringLiteral("ToolBar");
  // A missing or unreadable count gives 0 and leaves the toolbar as built. Entries numbered above
  // the count are not read.
  const int n = core::gSysIni.ReadString(section, QStringLiteral("ToolBarCount")).trimmed().toInt();
  static const QRegularExpression leading(QStringLiteral("^\\s*(-?\\d+)"));
  for (int i = 1; i <= n; ++i) {
    const QString value = core::gSysIni.ReadString(section, QStringLiteral("ToolBar%1").arg(i));
    const auto m = leading.match(value);
    const int id = m.hasMatch() ? m.captured(1).toInt() : 0;
    // An entry that does not begin with a number other than 0 is skipped.
    if (id == 0) continue;
    const int bar = value.indexOf(QLatin1Char('|'));
    const int under = value.indexOf(QLatin1Char('_'));
    const int brace = value.indexOf(QLatin1Char('{'));
    const bool group = bar >= 0 && value.mid(bar + 1, 1) == QLatin1String("1");
    // Without a flag the button shows, as a freshly added one would.
    const bool visible = under < 0 || value.mid(under + 1, 1) != QLatin1String("0");
    const QString caption = brace >= 0 ? value.mid(brace + 1) : QString();
    // Each saved button replaces the present one of its id and goes to the end, which brings about
    // the saved order. Buttons the layout doesn't name gather at the front: X Y Z with Z X saved
    // becomes Y Z X.
    deleteFirst(toolBar_, id);
    QAction* a = makeCommand(toolBar_, id, caption, group);
    SetToolBarCommandVisible(a, visible);
  }
  relayGroups(toolBar_);
}

QList<QAction*> frmMain::ToolBarCommands() const { return commands(toolBar_); }

QAction* frmMain::AddToolBarCommand(int id, const QString& caption, QAction* before) {
  QAction* a = makeCommand(toolBar_, id, caption, false);
  // makeCommand has put the button at the end. It moves only when before is really on this
  // toolbar; otherwise it stays there.
  if (before && commands(toolBar_).contains(before)) {
    toolBar_->removeAction(a);
    toolBar_->insertAction(before, a);
  }
  relayGroups(toolBar_);
  // The new button has to follow the refresh rules at once, just like the others.
  UpdateCommands();
  return a;
}

void frmMain::RemoveToolBarCommand(QAction* button) {
  // Null and actions that are not commands of this toolbar are ignored.
  if (!button || !commands(toolBar_).contains(button)) return;
  toolBar_->removeAction(button);
  button->deleteLater();
  relayGroups(toolBar_);
}

// Places count the commands, hidden ones included, and not the separators. A step past either end
// is ignored rather than shortened. The begin-group flag travels with the button, so the
// separators are laid again afterwards.
void frmMain::MoveToolBarCommand(QAction* button, int step) {
  QList<QAction*> buttons = commands(toolBar_);
  const int from = int(buttons.indexOf(button));
  const int to = from + step;
  if (from < 0 || step == 0 || to < 0 || to >= buttons.size()) return;
  toolBar_->removeAction(button);
  buttons.removeAt(from);
  // The target is counted in the list without the button. In A B C D, moving B by 1 leaves A C D
  // and inserts before D, giving A C B D; moving it by 2 gives position 3, past the end, so it is
  // appended.
  if (to >= buttons.size()) toolBar_->addAction(button);
  else toolBar_->insertAction(buttons[to], button);
  relayGroups(toolBar_);
}

void frmMain::SetToolBarCommandVisible(QAction* button, bool visible) {
  if (!button) return;
  // The user's choice is stored apart from the visible state, which the refresh rules change as
  // well.
  button->setProperty(kUserHidden, !visible);
  button->setVisible(visible);
  // Showing lifts only the user's own hiding; the refresh rules then decide whether the button may
  // appear.
  if (visible) UpdateCommands();
}

// Tells only what the user hid. A button hidden by the refresh rules alone gives false, as does
// null.
bool frmMain::ToolBarCommandHidden(const QAction* button) const {
  return button && button->property(kUserHidden).toBool();
}

void frmMain::ShowCustomize() {
  dlgCustomize dlg(*this);
  core::Modal::Exec(dlg);
}

QMenu* frmMain::createPopupMenu() {
  QMenu* menu = QMainWindow::createPopupMenu();
  // Qt returns null when it has no toolbar or dock window to list; the entries below still need a
  // menu.
  if (!menu) menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("ToolBarPopup"));
  menu->addSeparator();
  for (QAction* button : commands(toolBar_)) {
    // Without the picture, so the check mark shows whether the button does.
    QAction* entry = menu->addAction(QString(button->text()).remove(QLatin1Char('&')));
    entry->setCheckable(true);
    // Set before the connection is made, so the initial check mark does not raise toggled and
    // change the button.
    entry->setChecked(!ToolBarCommandHidden(button));
    // The button may be deleted while the menu still exists; the pointer then turns null and the
    // entry does nothing.
    QPointer<QAction> target(button);
    connect(entry, &QAction::toggled, this, [this, target](bool on) {
      if (target) SetToolBarCommandVisible(target, on);
    });
  }
  menu->addSeparator();
  QAction* customize = menu->addAction(QStringLiteral("自定义..."));
  customize->setObjectName(QStringLiteral("Customize"));
  // Queued, so the modal window opens from the event loop and not from within the menu's own
  // handling of the click.
  connect(customize, &QAction::triggered, this, &frmMain::ShowCustomize, Qt::QueuedConnection);
  return menu;
}

// Only type 0 has an entry; for any other type no menu appears.
void frmMain::ShowPopupMenu(int type) {
  QMenu popup(this);
  popup.setObjectName(QStringLiteral("Popup"));
  if (type == 0) {
    QAction* close = popup.addAction(QStringLiteral("关闭"));
    close->setProperty(kId, 3);
  }
  if (popup.actions().isEmpty()) return;
  // Dismissing the menu gives null and runs nothing. The entry has no connection of its own, so
  // this is the one place that raises its command.
  if (QAction* chosen = popup.exec(QCursor::pos())) Execute(idOf(chosen), chosen->text());
}

}  // namespace shell
