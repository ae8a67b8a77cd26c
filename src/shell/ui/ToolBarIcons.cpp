/*
 * Turns a button key into a picture in two steps. A key must first be in the shared key list; then
 * the style's standard picture is taken if the map names one, otherwise a tile is made by
 * CommandIcon. The toolbar pass uses the action's object name as the key, so renaming an action
 * can cost it its picture.
 */
#include "shell/ui/ToolBarIcons.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QToolBar>

#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "shell/ui/CommandIcons.h"

namespace shell::mdlSystem {

namespace {
// Keys the platform style draws well; the others get a lettered tile.
QStyle::StandardPixmap standardFor(const QString& key, bool* found) {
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
  // SP_CustomBase only fills the return value for a key without an entry; the caller must look at
  // found before using it.
  return *found ? *it : QStyle::SP_CustomBase;
}
}  // namespace

// Keys are compared with case, so "orderedit" matches and "OrderEdit" does not. A key added to the
// style map alone stays without a picture, because this list is asked first.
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

QIcon ToolbarIcon(const QString& key) {
  if (!ToolbarIconKeys().contains(key)) return QIcon();
  bool found = false;
  const QStyle::StandardPixmap sp = standardFor(key, &found);
  if (found && QApplication::style()) return QApplication::style()->standardIcon(sp);
  // "Audit" is a listed key without a standard picture, so it ends here. The hash stands in for a
  // command id, and the same key gives the same number on each call within a run.
  return CommandIcon(int(qHash(key)), key);
}

void InitToolBarIcons(QToolBar* toolbar) {
  if (!toolbar) return;
  for (QAction* a : toolbar->actions()) {
    // An action without an object name has no key to look up, so it is passed over like a
    // separator.
    if (a->isSeparator() || a->objectName().isEmpty()) continue;
    const QIcon icon = ToolbarIcon(a->objectName());
    // An unknown key gives a null icon; skipping it leaves the action the picture it already had.
    if (!icon.isNull()) a->setIcon(icon);
  }
  core::mdlReg::InitLan(toolbar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
}

}  // namespace shell::mdlSystem
