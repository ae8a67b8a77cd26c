#pragma once
// The goods catalogue on the program's road: the open window, goods and
// group rows on the account set, the list's codes and screenshots.

#include <QString>
#include <QStringList>

class QWidget;

namespace catalogue::ui {
class frmGoods;
}

namespace cataloguewin {

// The visible catalogue window; null when none is open.
catalogue::ui::frmGoods* OpenCatalogue();
// Opens the catalogue as a user does: 商品管理 shows its command page, a
// click on the page's 商品资料 icon. The catalogue that opened; null when none.
catalogue::ui::frmGoods* OpenFromPage();
// Closes every open catalogue window.
void CloseCatalogues();
bool GroupRow(int id, int parent, const QString& name);
bool GoodsRow(int id, const QString& code, const QString& name, int group, int price);
QStringList ListedCodes(catalogue::ui::frmGoods& w);
// Saves the widget as build-ci/test-artifacts/<name>; false when it failed.
bool SaveShot(QWidget& w, const QString& name);
// Takes operation `oper` (1…15) of command `id` from every role's rights.
void DenyOper(int id, int oper);

}  // namespace cataloguewin
