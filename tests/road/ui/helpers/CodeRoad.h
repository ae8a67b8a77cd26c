#pragma once
// The demo bath house as the code-road tests drive it: the program started
// on an engine, figures read from the open set, a purchase receipt and a
// re-code through the list windows, the catalogue on a goods, and the
// receivables list.

#include <QString>
#include <QVariantList>

namespace billwindow::ui {
class dlgOrder;
}
namespace catalogue::ui {
class frmGoods;
}
namespace doclist {
class frmDocument;
}
namespace finder {
class dlgFindOrder;
}
namespace shelltest {
class ShellFixture;
}
namespace testsupport {
class ScriptedPrompter;
}

namespace coderoad {

extern const QString kSaved;

double number(const QString& sql, const QVariantList& params = {});
QString text(const QString& sql, const QVariantList& params = {});
int count(const QString& sql, const QVariantList& params = {});

// The demo bath house on the engine, Admin logged in, the main window sized.
bool program(shelltest::ShellFixture& f, int engine);

// A goods line typed into the bill window's input row: the code, Enter, the
// quantity, Enter. The price the row offered.
QString typeLine(billwindow::ui::dlgOrder& w, const QString& code, const QString& amount);

// 供应商管理's tab 采购入库单 › 增加 on the vendor: a receipt of `amount` of
// `goods` into 吧台, saved with F9 (`price`, when given, the price the row
// must offer). Its code; empty when a step failed.
QString receipt(doclist::frmDocument& vendors, const QString& vendor, const QString& amount,
                testsupport::ScriptedPrompter& prompter, const QString& goods = QStringLiteral("0510"),
                const QString& price = QStringLiteral("4"));

// 重新编码 from the list's record menu on its current row: 选定行, the
// prefix and the length, numbered from 1. False when the options window did
// not confirm.
bool recode(doclist::frmDocument& list, const QString& prefix, const QString& length);

// The bar's stock of a goods as the stock ledger reads it.
double barStock(const QString& code);

// 工具 › 物资管理 › 供应商管理 on the vendor of that code.
doclist::frmDocument* vendorList(const QString& code);

// The catalogue (商品管理's command page, its icon 商品资料) on the goods of
// that code, by a click on its row.
catalogue::ui::frmGoods* catalogueOn(const QString& code);

// A sales delivery of `total` to the customer, as a saved one leaves the
// books (without lines: the receivables list reads headers).
bool delivery(const QString& customerCode, const QString& customer, const QString& code, int total);

// The order finder on the screen; nullptr when none shows.
finder::dlgFindOrder* finder();

}  // namespace coderoad
