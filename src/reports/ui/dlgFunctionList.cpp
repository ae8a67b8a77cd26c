/*
 * Offers a fixed list of formulas, each shown as a caption followed by the formula text, and
 * returns the one on the current line. The formula is also stored with its list item, so Formula()
 * does not have to cut it out of the caption.
 */
#include "reports/ui/dlgFunctionList.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/templates/TemplateCommands.h"
#include "reports/ui/OkCancelButtons.h"

namespace reports::ui {

dlgFunctionList::dlgFunctionList(QWidget* parent) : QDialog(parent), lstFunctions_(new QListWidget(this)) {
  setObjectName(QStringLiteral("dlgFunctionList"));
  setWindowTitle(QStringLiteral("函数列表"));
  lstFunctions_->setObjectName(QStringLiteral("lstFunctions"));
  // Each pair is the caption, then the formula with its leading "=". A new function needs only a
  // new pair, and the order here is the order on screen. Three formulas come from designcmd
  // constants, so a change to those shows up here too.
  const QList<QPair<QString, QString>> entries{
      {QStringLiteral("求和 Sum(区域)"), QStringLiteral("=Sum(A1:A0)")},
      {QStringLiteral("平均 Avg(区域)"), QStringLiteral("=Avg(A1:A0)")},
      {QStringLiteral("计数 Count(区域)"), QStringLiteral("=Count(A1:A0)")},
      {QStringLiteral("最大 Max(区域)"), QStringLiteral("=Max(A1:A0)")},
      {QStringLiteral("最小 Min(区域)"), QStringLiteral("=Min(A1:A0)")},
      {QStringLiteral("四舍五入 Round(值,位数)"), QStringLiteral("=Round(A1,2)")},
      {QStringLiteral("字段 [字段名]"), QStringLiteral("=[SumP]")},
      {QStringLiteral("分页小计 FieldPageCount"), designcmd::kPageSubtotalFormula},
      {QStringLiteral("页码 Page() / MaxPage()"), designcmd::kPageNumberFormula},
      {QStringLiteral("打印时间 Now()"), designcmd::kNowFormula},
      {QStringLiteral("日期 Today()"), QStringLiteral("=Today()")},
  };
  for (const auto& [caption, formula] : entries) {
    // Giving the list as parent both appends the item and makes the list its owner, so nothing has
    // to be deleted here.
    auto* item = new QListWidgetItem(caption + QStringLiteral("    ") + formula, lstFunctions_);
    item->setData(Qt::UserRole, formula);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lstFunctions_);
  QDialogButtonBox* buttons = OkCancelButtons(this);
  // A double click ends the dialog just as OK does.
  connect(lstFunctions_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(buttons);
}

// Goes by the current line without asking whether it is selected; when no line is current, the
// result is an empty string.
QString dlgFunctionList::Formula() const {
  const QListWidgetItem* item = lstFunctions_->currentItem();
  return item ? item->data(Qt::UserRole).toString() : QString();
}

}  // namespace reports::ui
