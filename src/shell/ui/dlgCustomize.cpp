/*
 * Edits the main window's toolbar directly: each button press or check mark calls the main window
 * at once, so closing the dialog has nothing left to apply. Choosing a category refills the
 * command list with the commands the main window serves. The toolbar list mirrors ToolBarCommands
 * row for row, and the handlers use a row number as an index into a freshly fetched button list.
 * After adding, removing or moving, the whole list is therefore rebuilt with a new current row.
 */
#include "shell/ui/dlgCustomize.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/CommandIcons.h"
#include "shell/CommandTable.h"
#include "shell/ui/frmMain.h"

namespace shell {

namespace {
constexpr int kIdRole = Qt::UserRole;
// Keeps the caption with its "&" mark, which the visible row text has lost, so that the new button
// receives the full caption.
constexpr int kCaptionRole = Qt::UserRole + 1;

// Drops every "&", so "Open(&O)" is listed as "Open(O)". The caption is a copy, and the caller's
// text stays as it is.
QString plain(QString caption) { return caption.remove(QLatin1Char('&')); }
}  // namespace

dlgCustomize::dlgCustomize(frmMain& main) : QDialog(&main), main_(main) {
  setObjectName(QStringLiteral("dlgCustomize"));
  setWindowTitle(QStringLiteral("自定义"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("类别"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("命令"), this), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("工具条“标准”"), this), 0, 3);
  lstCategories = new QListWidget(this);
  lstCategories->setObjectName(QStringLiteral("lstCategories"));
  lstCommands = new QListWidget(this);
  lstCommands->setObjectName(QStringLiteral("lstCommands"));
  lstToolBar = new QListWidget(this);
  lstToolBar->setObjectName(QStringLiteral("lstToolBar"));
  grid->addWidget(lstCategories, 1, 0);
  grid->addWidget(lstCommands, 1, 1);
  grid->addWidget(lstToolBar, 1, 3);

  auto* buttons = new QVBoxLayout;
  const auto button = [this, buttons](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto default at first; turning it off keeps Enter from adding,
    // removing or moving a button by accident.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  buttons->addStretch(1);
  cmdAdd = button("cmdAdd", QStringLiteral("添加 >>"));
  cmdRemove = button("cmdRemove", QStringLiteral("<< 删除"));
  buttons->addSpacing(16);
  cmdUp = button("cmdUp", QStringLiteral("上移"));
  cmdDown = button("cmdDown", QStringLiteral("下移"));
  buttons->addStretch(1);
  grid->addLayout(buttons, 1, 2);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  cmdClose = new QPushButton(QStringLiteral("关闭"), this);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  bottom->addWidget(cmdClose);
  grid->addLayout(bottom, 2, 0, 1, 4);
  lstCategories->setMaximumWidth(140);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  // Only the categories that hold a command this edition serves.
  for (const CommandTable::Category& c : CommandTable::Library()) {
    // One served command is enough to list the category; fillCommands later leaves out the others.
    bool offered = false;
    for (const CommandTable::Item& item : c.items) offered = offered || main_.ServesCommand(item.id);
    if (offered) lstCategories->addItem(c.name);
  }
  connect(lstCategories, &QListWidget::currentRowChanged, this, [this] { fillCommands(); });
  connect(lstCommands, &QListWidget::itemDoubleClicked, this, [this] { addCommand(); });
  connect(cmdAdd, &QPushButton::clicked, this, &dlgCustomize::addCommand);
  connect(cmdRemove, &QPushButton::clicked, this, &dlgCustomize::removeButton);
  connect(cmdUp, &QPushButton::clicked, this, [this] { moveButton(-1); });
  connect(cmdDown, &QPushButton::clicked, this, [this] { moveButton(1); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(lstToolBar, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Ignores the changes fillToolBar makes itself; only a check mark set by the user may show or
    // hide a button.
    if (filling_) return;
    const QList<QAction*> buttons = main_.ToolBarCommands();
    const int row = lstToolBar->row(item);
    if (row >= 0 && row < buttons.size()) main_.SetToolBarCommandVisible(buttons[row], item->checkState() == Qt::Checked);
  });
  // Must follow the connection of currentRowChanged, because this selection is what fills the
  // command list for the first time.
  lstCategories->setCurrentRow(0);
  fillToolBar(-1);
  resize(640, 420);
}

bool dlgCustomize::SelectCommand(const QString& category, int id) {
  const QList<QListWidgetItem*> found = lstCategories->findItems(category, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  // The change of row runs fillCommands before this call returns, so the loop below already
  // searches the new category. If the id is not found, the category stays selected although the
  // result is false.
  lstCategories->setCurrentItem(found.first());
  for (int i = 0; i < lstCommands->count(); ++i)
    if (lstCommands->item(i)->data(kIdRole).toInt() == id) {
      lstCommands->setCurrentRow(i);
      return true;
    }
  return false;
}

void dlgCustomize::fillCommands() {
  lstCommands->clear();
  const QListWidgetItem* chosen = lstCategories->currentItem();
  if (!chosen) return;
  for (const CommandTable::Category& c : CommandTable::Library()) {
    if (c.name != chosen->text()) continue;
    for (const CommandTable::Item& item : c.items) {
      if (!main_.ServesCommand(item.id)) continue;
      auto* row = new QListWidgetItem(core::CommandIcon(item.id, item.caption), plain(item.caption), lstCommands);
      row->setData(kIdRole, item.id);
      row->setData(kCaptionRole, item.caption);
    }
  }
  // Selects the first command, so the add button has something to work on right away.
  if (lstCommands->count() > 0) lstCommands->setCurrentRow(0);
}

void dlgCustomize::fillToolBar(int current) {
  // Setting the flags and the check state each report a changed item. Without this guard, the
  // report from setFlags would arrive while the row still counts as unchecked and would hide its
  // button.
  filling_ = true;
  lstToolBar->clear();
  for (QAction* a : main_.ToolBarCommands()) {
    auto* row = new QListWidgetItem(a->icon(), plain(a->text()), lstToolBar);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(main_.ToolBarCommandHidden(a) ? Qt::Unchecked : Qt::Checked);
  }
  // A row outside the list, such as -1, leaves nothing selected.
  if (current >= 0 && current < lstToolBar->count()) lstToolBar->setCurrentRow(current);
  filling_ = false;
}

void dlgCustomize::addCommand() {
  const QListWidgetItem* command = lstCommands->currentItem();
  if (!command) return;
  const QList<QAction*> buttons = main_.ToolBarCommands();
  const int after = lstToolBar->currentRow();
  // The new button goes behind the selected one. With 5 buttons and row 1 selected, it goes before
  // buttons[2] and row 2 is selected afterwards. With the last row or none selected, before is
  // null and row 5, the old count, is selected as the new end.
  QAction* before = after >= 0 && after + 1 < buttons.size() ? buttons[after + 1] : nullptr;
  main_.AddToolBarCommand(command->data(kIdRole).toInt(), command->data(kCaptionRole).toString(), before);
  fillToolBar(after >= 0 && after < buttons.size() ? after + 1 : int(buttons.size()));
}

void dlgCustomize::removeButton() {
  const QList<QAction*> buttons = main_.ToolBarCommands();
  const int row = lstToolBar->currentRow();
  if (row < 0 || row >= buttons.size()) return;
  main_.RemoveToolBarCommand(buttons[row]);
  // The list was fetched before the removal, so its size is one too high and the last row left is
  // size - 2. Removing row 4 of 5 selects row 3; removing the only button gives -1 and no
  // selection.
  fillToolBar(qMin(row, int(buttons.size()) - 2));
}

void dlgCustomize::moveButton(int step) {
  const QList<QAction*> buttons = main_.ToolBarCommands();
  const int row = lstToolBar->currentRow();
  if (row < 0 || row >= buttons.size()) return;
  main_.MoveToolBarCommand(buttons[row], step);
  // Keeps the selection on the moved button and inside the list: row 0 moved up stays 0, and row 4
  // of 5 moved down stays 4.
  fillToolBar(qBound(0, row + step, int(buttons.size()) - 1));
}

}  // namespace shell
