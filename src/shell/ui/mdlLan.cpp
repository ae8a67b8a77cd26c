/*
 * Collects the captions of a window or control into the language database and replaces them with
 * the stored titles. InitLan checks the global switches and runs SerialLan, first to collect and
 * then to apply. SerialLan finds or creates the object's FrmList row and hands its ID to
 * SerialLanCtrl, which works on the flat list that captionsOf builds from the target. Collecting
 * passes each entry to SetLanCtrlCaption, and applying matches the titles of GetLanTitles by key.
 * Database access goes through languageDb; when that gives null, the captions stay as they are.
 */
#include "shell/ui/mdlLan.h"

#include <functional>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlFile.h"
#include "dictionaries/mdlIndex.h"
#include "grid/ui/FlexGrid.h"

namespace shell::mdlReg {

namespace {

const core::ModuleLog kMdlSystemLog(QStringLiteral("mdlSystem"));

// One caption of the walk: its key, how to read and write it, its first title.
struct Caption {
  QString key;
  QString text;
  // Holds a raw pointer to the control or item it writes to, so a Caption must not outlive the
  // target's contents.
  std::function<void(const QString&)> write;
  // Stored as the Title of a newly collected row, so it is what the apply pass shows until that
  // row is edited.
  QString title;
  bool marked = false;  // shows the object's id in debug mode
};

// The object name serves as the key in the database, so objects without one are passed over, as
// are those with the qt_ prefix that Qt gives to its internal parts.
bool named(const QObject* o) {
  const QString n = o->objectName();
  return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

// A control of the window itself, not of a window nested in it.
bool ownControl(const QWidget* w, const QWidget* window) {
  // Climbs from the parent of w up to the window; a nested window, an MDI child or a status bar on
  // the way means the control is not collected with this window.
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (p->isWindow() || p->inherits("QMdiSubWindow") || p->inherits("QStatusBar")) return false;
  return !w->isWindow();
}

QString removeAll(QString s, const QStringList& parts) {
  for (const QString& p : parts) s.remove(p);
  return s;
}

// Goes depth first with each parent before its children. The key doubles as the first title, so a
// freshly collected tree shows its keys once titles are applied.
void treeItems(QTreeWidgetItem* item, QList<Caption>& out) {
  for (int i = 0; i < item->childCount(); ++i) {
    QTreeWidgetItem* c = item->child(i);
    const QString key = c->data(0, Qt::UserRole).toString();
    out << Caption{key, c->text(0), [c](const QString& t) { c->setText(0, t); }, key, true};
    treeItems(c, out);
  }
}

QList<Caption> captionsOf(QWidget* target) {
  QList<Caption> out;
  if (auto* grid = qobject_cast<grid::FlexGrid*>(target)) {
    // The last header row: with two fixed rows h is 1, and the title goes into rows 0 and 1,
    // although only row 0 is read when collecting.
    const int h = qMax(grid->FixedRows() - 1, 0);
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
      const QString key = grid->ColKey(c);
      out << Caption{key, grid->TextMatrix(0, c),
                     [grid, c, h](const QString& t) {
                       for (int r = 0; r <= h; ++r) grid->setTextMatrix(r, c, t);
                     },
                     key};
    }
  } else if (auto* tree = qobject_cast<QTreeWidget*>(target)) {
    treeItems(tree->invisibleRootItem(), out);
  } else if (auto* bar = qobject_cast<QToolBar*>(target)) {
    for (QAction* a : bar->actions()) {
      if (a->isSeparator() || !named(a)) continue;
      // The entries of a button's menu are listed before the button itself. Putting the button
      // name in front keeps entries of the same name under different buttons apart: "btnA" and
      // "mnuX" give "btnAmnuX".
      if (QMenu* m = a->menu()) {
        for (QAction* e : m->actions()) {
          if (e->isSeparator()) continue;
          const QString key = a->objectName() + e->objectName();
          out << Caption{key, e->text(), [e](const QString& t) { e->setText(t); }, key};
        }
      }
      out << Caption{a->objectName(), a->text(), [a](const QString& t) { a->setText(t); }, a->objectName()};
    }
  } else if (auto* list = qobject_cast<QListWidget*>(target)) {
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* it = list->item(i);
      const QString key = it->data(Qt::UserRole).toString();
      // The first title joins key and text, so key "12" with text "Stock" is stored as "12|Stock".
      out << Caption{key, it->text(), [it](const QString& t) { it->setText(t); }, key + '|' + it->text(), true};
    }
  } else if (auto* tabs = qobject_cast<QTabWidget*>(target)) {
    for (int i = 0; i < tabs->count(); ++i) {
      const int data = tabs->tabBar()->tabData(i).toInt();
      // Missing tab data converts to 0 and falls back to the position. A tab with data 7 has the
      // key "7K" wherever it stands, while one without data at index 2 has "2K" and changes its
      // key when it is moved.
      const QString key = QString::number(data > 0 ? data : i) + 'K';
      out << Caption{key, tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); },
                     key + '_' + tabs->tabText(i), true};
    }
  } else {
    // A window: itself, then its captioned controls in creation order.
    const QString name = target->objectName();
    out << Caption{name, target->windowTitle(), [target](const QString& t) { target->setWindowTitle(t); },
                   QString(name).remove(QStringLiteral("frm"))};
    // The longest prefix must come first: "lblframeParentName" becomes "Name", but if "lbl" were
    // removed earlier, "frameParentName" would remain. Each part is removed wherever it occurs in
    // the name, not just at the start.
    const QStringList strip{QStringLiteral("lblframeParent"), QStringLiteral("lbl"), QStringLiteral("chk"),
                            QStringLiteral("cmd")};
    for (QWidget* w : target->findChildren<QWidget*>()) {
      if (!named(w) || !ownControl(w, target)) continue;
      const QString key = w->objectName();
      const QString title = removeAll(key, strip);
      // Controls outside these types, such as text boxes and radio buttons, add no entry and keep
      // their text.
      if (auto* l = qobject_cast<QLabel*>(w))
        out << Caption{key, l->text(), [l](const QString& t) { l->setText(t); }, title};
      else if (auto* g = qobject_cast<QGroupBox*>(w))
        out << Caption{key, g->title(), [g](const QString& t) { g->setTitle(t); }, title};
      else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w)) {
        // The cast needs no check, since QCheckBox and QPushButton both derive from
        // QAbstractButton.
        auto* b = static_cast<QAbstractButton*>(w);
        out << Caption{key, b->text(), [b](const QString& t) { b->setText(t); }, title};
      }
    }
  }
  return out;
}

// The connection stays owned by gDbLan, so callers use the pointer for the call at hand and must
// not delete it. Null covers both a missing database and one that does not open.
core::DbTool* languageDb() {
  if (!core::gDbLan) return nullptr;
  return core::gDbLan->Open() ? core::gDbLan.get() : nullptr;
}

}  // namespace

// Collecting has to come first: applying gives up on an object without a FrmList row, so in the
// other order a new object would show its titles only the next time.
void InitLan(QWidget* target, const QString& code, const QString& name) {
  if (!target) return;
  if (core::gLanDebug == 1 && core::gLanKind == 1) SerialLan(target, code, name, Collect);
  if (core::gLanMul == 1 && core::gLanKind == 1) SerialLan(target, code, name, Apply);
}

void SerialLan(QWidget* target, const QString& code, const QString& name, int mode) {
  core::DbTool* db = languageDb();
  if (!db) return;
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From FrmList Where Code=?"), {code});
  if (!rs) {
    kMdlSystemLog.Error(QStringLiteral("SerialLan"), QString(), db->LastError());
    return;
  }
  int objId = 0;
  if (rs->Eof()) {
    if (mode == Apply) return;  // never collected: the designed captions stay
    // An ID of 0 signals failure, so nothing is added and no details are written that would lack a
    // parent row.
    objId = dictionaries::mdlIndex::GetNextID(db, QStringLiteral("FrmList"), QStringLiteral("ID"));
    if (objId == 0) {
      kMdlSystemLog.Error(QStringLiteral("SerialLan"), QString(), db->LastError());
      return;
    }
    rs->AddNew();
    rs->SetField(QStringLiteral("ID"), objId);
    rs->SetField(QStringLiteral("OrderNo"), objId);
    rs->SetField(QStringLiteral("Code"), code);
    rs->SetField(QStringLiteral("Name"), name);
    if (!rs->Update()) {
      kMdlSystemLog.Error(QStringLiteral("SerialLan"), QString(),
                                   rs->LastError());
      return;
    }
  } else {
    objId = int(rs->Int(QStringLiteral("ID")));
    // The bill window's caption follows the bill kind it was opened for.
    if (mode == Collect && target->objectName() == QLatin1String("dlgOrder")) {
      rs->SetField(QStringLiteral("Name"), name);
      rs->Update();
    }
  }
  SerialLanCtrl(target, objId, mode);
}

void SerialLanCtrl(QWidget* target, int objId, int mode) {
  // The list is built afresh for each pass, so its texts and pointers match the target as it is
  // now.
  const QList<Caption> captions = captionsOf(target);
  if (mode == Collect) {
    for (const Caption& c : captions) SetLanCtrlCaption(objId, c.key, c.text, c.title);
    return;
  }
  const QHash<QString, QString> titles = GetLanTitles(objId);
  for (const Caption& c : captions) {
    const auto it = titles.constFind(c.key);
    // A caption without a stored row keeps the text it has.
    if (it == titles.constEnd()) continue;
    QString text = *it;
    // With object 12 a tab titled "Save" shows "Save[12]". Only tree items, list items and tabs
    // are marked.
    if (c.marked && core::gLanDebug == 1) text += '[' + QString::number(objId) + ']';
    c.write(text);
  }
}

// A row is identified by Code and ObjID together. If two captions of one object share a key, the
// second finds the row of the first and adds nothing.
void SetLanCtrlCaption(int objId, const QString& key, const QString& caption, const QString& title) {
  core::DbTool* db = languageDb();
  if (!db) return;
  const QString sql = QStringLiteral("Select * From FrmDetail Where Code=? And ObjID=?");
  core::RecordsetPtr rs = db->OpenRecordset(sql, {key, objId});
  if (!rs) {
    kMdlSystemLog.Error(QStringLiteral("SetLanCtrlCaption"), sql,
                                 db->LastError());
    return;
  }
  // This protects edited titles when the same window is collected again; it also means that a
  // caption changed later in the program does not reach its row.
  if (!rs->Eof()) return;  // an existing row is never changed
  const int id = dictionaries::mdlIndex::GetNextID(db, QStringLiteral("FrmDetail"), QStringLiteral("ID"));
  if (id == 0) {
    kMdlSystemLog.Error(QStringLiteral("SetLanCtrlCaption"), sql, db->LastError());
    return;
  }
  rs->AddNew();
  rs->SetField(QStringLiteral("ID"), id);
  rs->SetField(QStringLiteral("OrderNo"), id);
  rs->SetField(QStringLiteral("ObjID"), objId);
  rs->SetField(QStringLiteral("Code"), key);
  rs->SetField(QStringLiteral("Name"), caption);
  rs->SetField(QStringLiteral("Caption"), caption);
  rs->SetField(QStringLiteral("Title"), title);
  if (!rs->Update())
    kMdlSystemLog.Error(QStringLiteral("SetLanCtrlCaption"), sql,
                                 rs->LastError());
}

QHash<QString, QString> GetLanTitles(int objId) {
  QHash<QString, QString> titles;
  core::DbTool* db = languageDb();
  if (!db) return titles;
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From FrmDetail Where  ObjID=? Order By ID"), {objId});
  // A failed query looks like an object without titles, and the caller then changes no caption.
  if (!rs) return titles;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString code = rs->Text(QStringLiteral("Code"));
    // The rows come in ID order, so of several with the same Code the one with the lowest ID
    // supplies the title.
    if (!titles.contains(code)) titles.insert(code, rs->Text(QStringLiteral("Title")));
  }
  return titles;
}

}  // namespace shell::mdlReg
