/*
 * Fills the font combos by appending to what the box already holds, then selects a default.
 */
#include "params/ui/FontLists.h"

#include <QComboBox>
#include <QFontDatabase>

namespace params::mdlSystem {

void LoadFontNameList(QComboBox* box) {
  if (!box) return;
  box->addItems(QFontDatabase::families());
  // A fixed list without this family keeps its selection; an editable box shows the name
  // regardless.
  box->setCurrentText(QStringLiteral("宋体"));
}

void LoadFontSizeList(QComboBox* box) {
  if (!box) return;
  // Chinese size names with their quarter points (26.25 and 21.75 are exact).
  static const struct {
    const char* text;
    int quarters;
  } named[] = {{"初号", 168}, {"小初", 144}, {"一号", 105}, {"小一", 96}, {"二号", 87}, {"小二", 72}, {"三号", 63},
               {"小三", 60},  {"四号", 57},  {"小四", 48},  {"五号", 42}, {"小五", 36}, {"六号", 30}, {"小六", 27}};
  // Data values repeat: "小五" and "9" both carry 36, so a search by data finds "小五" first.
  for (const auto& n : named) box->addItem(QString::fromUtf8(n.text), n.quarters);
  box->addItem(QStringLiteral("8"), 32);
  box->addItem(QStringLiteral("9"), 36);
  for (int p = 10; p <= 36; p += 2) box->addItem(QString::number(p), p * 4);
  box->setCurrentIndex(11);
}

}  // namespace params::mdlSystem
