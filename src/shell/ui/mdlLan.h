#pragma once
// Captions in a second language, kept in the language database (gDbLan,
// tables FrmList / FrmDetail). The collect pass (LanDebug and LanKind 1) adds
// a row for every caption that has none; the apply pass (LanMul and LanKind
// 1) shows each row's Title in place of the designed caption.
//
// Kinds of objects and their caption keys:
//  - a window: itself (object name, title) and its labels, check boxes, push
//    buttons and group boxes (object name, text);
//  - a grid (grid::FlexGrid): column keys, header text;
//  - a tree (QTreeWidget): every item, keyed by the text in Qt::UserRole of column 0;
//  - a toolbar (QToolBar): actions with an object name (the button key) and
//    the entries of their drop-down menus (button key + entry object name);
//  - a list (QListWidget): items keyed by the text in Qt::UserRole;
//  - a tab widget (QTabWidget): tabs keyed by the tab data + "K" when above 0,
//    else the index + "K".

#include <QHash>
#include <QString>

class QObject;
class QWidget;

namespace shell::mdlReg {

enum LanMode { Collect = 0, Apply = -1 };

// The entry point, installed as core::mdlReg::InitLan.
void InitLan(QWidget* target, const QString& code, const QString& name);
void SerialLan(QWidget* target, const QString& code, const QString& name, int mode);
void SerialLanCtrl(QWidget* target, int objId, int mode);
void SetLanCtrlCaption(int objId, const QString& key, const QString& caption, const QString& title);
QHash<QString, QString> GetLanTitles(int objId);

}  // namespace shell::mdlReg
