/*
 * Turns the object names of toolbar actions and buttons into pictures. A name is first matched
 * against a fixed list of keys, then looked up among the platform style's standard pixmaps, and a
 * key without one there gets a lettered tile from CommandIcon. InitToolBarIcons runs this over a
 * whole bar and then applies the captions; SetButtonPicture does it for a single button. A null
 * icon means an unknown key, and both leave such a button's picture as it was.
 */
#include "core/ui/ToolBarIcons.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "core/ui/CommandIcons.h"

namespace core::mdlSystem {

namespace {
// Keys the platform style draws well; the others get a lettered tile.
QStyle::StandardPixmap standardFor(const QString& key, bool* found) {
  // This lookup respects case, so the key must already have the spelling used in ToolbarIconKeys.
  static const QHash<QString, QStyle::StandardPixmap> map{
      {QStringLiteral("Save"), QStyle::SP_DialogSaveButton},   {QStringLiteral("SaveAs"), QStyle::SP_DialogSaveButton},
      {QStringLiteral("Open"), QStyle::SP_DialogOpenButton},   {QStringLiteral("OK"), QStyle::SP_DialogOkButton},
      {QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton}, {QStringLiteral("Close"), QStyle::SP_DialogCloseButton},
      {QStringLiteral("Exit"), QStyle::SP_DialogCloseButton},  {QStringLiteral("Delete"), QStyle::SP_TrashIcon},
      {QStringLiteral("Del"), QStyle::SP_TrashIcon},           {QStringLiteral("Refresh"), QStyle::SP_BrowserReload},
      {QStringLiteral("First"), QStyle::SP_MediaSkipBackward}, {QStringLiteral("Pre"), QStyle::SP_MediaSeekBackward},
      {QStringLiteral("Next"), QStyle::SP_MediaSeekForward},   {QStringLiteral("Last"), QStyle::SP_MediaSkipForward},
      {QStringLiteral("Up"), QStyle::SP_ArrowUp},              {QStringLiteral("Down"), QStyle::SP_ArrowDown},
      {QStringLiteral("Top"), QStyle::SP_ArrowUp},             {QStringLiteral("Bottom"), QStyle::SP_ArrowDown},
      {QStringLiteral("Find"), QStyle::SP_FileDialogContentsView},
      {QStringLiteral("AddNew"), QStyle::SP_FileIcon},         {QStringLiteral("Add"), QStyle::SP_FileIcon},
      {QStringLiteral("Undo"), QStyle::SP_ArrowBack},          {QStringLiteral("Redo"), QStyle::SP_ArrowForward}};
  const auto it = map.constFind(key);
  *found = it != map.constEnd();
  // The value returned for a miss is only a filler; the caller goes by *found.
  return *found ? *it : QStyle::SP_CustomBase;
}
}  // namespace

// A name has to be in this list to get a picture at all. An entry in the map of standardFor alone
// has no effect, because ToolbarIcon gives up before it looks there.
const QStringList& ToolbarIconKeys() {
  static const QStringList keys{
      "Delete", "AddNew", "Card", "orderedit", "orderdel", "Del", "Save", "ChartWizard", "Refresh", "PrintPaperSet",
      "Apply", "SaveAs", "Excel", "Edit", "ReName", "First", "Pre", "Next", "Last", "Exit", "Close", "FindNext",
      "Find", "AdvSql", "FindPre", "Redo", "Audit", "Preview", "PrintPreview", "UnAudit", "Set", "SaveAdd", "Undo",
      "Top", "Bottom", "Up", "Down", "Insert", "Add", "AddSame", "AddLike", "AddUser", "DelUser", "DelNull",
      "CheckUser", "Import", "GroupAdd", "GroupAddChild", "GroupEdit", "GroupDel", "Export", "Restore", "Backup",
      "Cancel", "Open", "OK", "Design", "SearchOrder", "ReCode", "bkjz", "bkkd", "Employee", "HT", "Member"};
  return keys;
}

QIcon ToolbarIcon(const QString& name) {
  // Keys are matched as the image list matches them: without regard to case.
  QString key;
  // Keeps the list's spelling, not the caller's: "SAVEAS" becomes "SaveAs", which the map lookup
  // and the colour hash below depend on.
  for (const QString& k : ToolbarIconKeys())
    if (k.compare(name, Qt::CaseInsensitive) == 0) key = k;
  if (key.isEmpty()) return QIcon();
  bool found = false;
  const QStyle::StandardPixmap sp = standardFor(key, &found);
  if (found && QApplication::style()) return QApplication::style()->standardIcon(sp);
  // The hash only picks the colour. It may turn negative in the cast to int, which CommandIcon
  // accepts.
  return CommandIcon(int(qHash(key)), key);
}

void InitToolBarIcons(QToolBar* toolbar) {
  if (!toolbar) return;
  bool pictured = false;
  QList<QToolButton*> ownButtons;  // drop-down buttons a window placed on the bar itself
  for (QAction* a : toolbar->actions()) {
    if (a->isSeparator()) continue;
    // An action without an object name may stand for a tool button the window added as a widget;
    // the key is then the button's own name.
    auto* own = a->objectName().isEmpty() ? qobject_cast<QToolButton*>(toolbar->widgetForAction(a)) : nullptr;
    const QIcon icon = ToolbarIcon(own ? own->objectName() : a->objectName());
    if (icon.isNull()) continue;
    // A button added as a widget does not take its icon from the action, so it is set on the
    // button directly.
    if (own) {
      own->setIcon(icon);
      ownButtons << own;
    } else {
      a->setIcon(icon);
    }
    pictured = true;
  }
  // A bar built for captions alone shows each picture above its caption, at
  // the small size, so the buttons keep their width.
  const Qt::ToolButtonStyle style = toolbar->toolButtonStyle();
  // Icon-only is the default of QToolBar, so a bar whose style was never set also ends up with
  // captions under its icons. Other styles are kept.
  if (pictured && (style == Qt::ToolButtonTextOnly || style == Qt::ToolButtonIconOnly)) {
    toolbar->setIconSize(QSize(16, 16));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  }
  // The bar does not pass its icon size and style on to buttons added as widgets. They are copied
  // here, after the bar's own values are final.
  for (QToolButton* own : ownButtons) {
    own->setIconSize(toolbar->iconSize());
    own->setToolButtonStyle(toolbar->toolButtonStyle());
  }
  // Runs for bars without a single picture too, since captions do not depend on icons.
  core::mdlReg::InitLan(toolbar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
}

void SetButtonPicture(QAbstractButton* button, const QString& key) {
  if (!button) return;
  const QIcon icon = ToolbarIcon(key);
  if (icon.isNull()) return;
  button->setIcon(icon);
  button->setIconSize(QSize(16, 16));
  // A push button draws icon and text together anyway; a tool button has to be told to.
  if (auto* tool = qobject_cast<QToolButton*>(button)) tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

}  // namespace core::mdlSystem
