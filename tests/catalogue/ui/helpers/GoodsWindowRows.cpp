/*
 * Gives the window tests their shared steps: finding, opening and closing the catalogue, laying
 * rows in the account set, and reading back what the list shows. Opening and closing both rely on
 * the same search of the visible top-level windows. The row and rights helpers write through the
 * shell fixture's database, so the fixture has to be started first.
 */
#include "catalogue/ui/helpers/GoodsWindowRows.h"

#include <QApplication>
#include <QDir>

#include "catalogue/ui/frmGoods.h"
#include "grid/ui/FlexGrid.h"
#include "params/Permissions.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ui/DialogDriver.h"

namespace cataloguewin {

catalogue::ui::frmGoods* OpenCatalogue() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<catalogue::ui::frmGoods*>(w); f && f->isVisible()) return f;
  return nullptr;
}

catalogue::ui::frmGoods* OpenFromPage() {
  shell::frmMain::Instance()->Execute(1175, QStringLiteral("商品管理"));
  // Lets pending events run so that the command page is up before its icon is clicked.
  QCoreApplication::processEvents();
  if (!testsupport::ClickPageIcon(QStringLiteral("1245K"))) return nullptr;
  return OpenCatalogue();
}

void CloseCatalogues() {
  // Searches afresh each round, so no pointer to an already closed window is used again.
  while (auto* w = OpenCatalogue()) {
    w->close();
    QCoreApplication::processEvents();
  }
}

// The id also serves as Code and OrderNo: group 3 gets code "3" and order 3.
bool GroupRow(int id, int parent, const QString& name) {
  return shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (?, ?, ?, ?, ?)"),
      {id, parent, QString::number(id), name, id});
}

bool GoodsRow(int id, const QString& code, const QString& name, int group, int price) {
  return shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, SalePrice) Values (?, ?, ?, ?, ?)"),
      {id, code, name, group, price});
}

QStringList ListedCodes(catalogue::ui::frmGoods& w) {
  grid::FlexGrid* g = w.List();
  QStringList codes;
  // Starts below the fixed header rows; a list without goods gives an empty result.
  for (int r = g->FixedRows(); r < g->Rows(); ++r) codes << g->TextMatrix(r, g->ColIndex(QStringLiteral("Code")));
  return codes;
}

bool SaveShot(QWidget& w, const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return w.grab().save(dir + QLatin1Char('/') + name);
}

void DenyOper(int id, int oper) {
  const QVariant perm = shelltest::ShellFixture::scalar(
      QStringLiteral("Select PermString From Sys_Permission Where RoleID In (Select ID From Sys_Roles Where Code = ?)"),
      {QString::number(id)});
  QString text = perm.toString();
  if (text.size() < 15) text = text.leftJustified(15, QLatin1Char('A'));
  // Operations count from 1 and characters from 0: denying 6 on an empty string gives
  // AAAAAXAAAAAAAAA. The padding above guarantees that the position exists.
  text[oper - 1] = QLatin1Char('X');
  shelltest::ShellFixture::exec(
      QStringLiteral("Update Sys_Permission Set PermString = ? Where RoleID In (Select ID From Sys_Roles Where Code = ?)"),
      {text, QString::number(id)});
  params::mdlSystem::InitUserPermAll(0);
}

}  // namespace cataloguewin
