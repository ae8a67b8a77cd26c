/*
 * Chooses a drop-down list for each data column from its lower-cased key and hands it to the grid.
 * InitGridComboList starts from the built-in list, lets a dictionary of the same code replace it,
 * then adjusts the separators. Loaded dictionary texts stay in the shared gComboDict entries, so
 * later grids reuse them.
 */
#include "grid/mdlGridExCombo.h"

#include <QHash>

#include "grid/FlexGridModel.h"
#include "params/ValueDicts.h"
#include "params/mdlSystemLists.h"

namespace grid::mdlGridEx {

namespace {

// Keys must be lower case here, because columns are looked up by their lower-cased key.
const QHash<QString, QString>& FixedLists() {
  static const QHash<QString, QString> lists{
      {"sex", "男|女"},
      {"checkflag", "#1;已审核|#0;未审核"},
      {"useflag", "可用|不可用"},
      {"zzstate", "#1;离职|#0;在职"},
      {"ygstyle", "#0;临时工|#1;正式员工|#2;离休|#3;退休|"},
      {"htsftype", "#1;收款|#-1;付款"},
      {"htsftypeex", "收款|付款"},
      {"state", "|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用"},
      {"jhtype", "#0;固定时间循环|#1;按运转时间循环|#2;单次计划"},
      {"jhstate",
       "#0;结束|#1;有效|#2;已过期计划|#3;今日计划|#4;明日计划|#5;30日内计划|#6;更长时间计划|#7;超过运转小时"},
  };
  return lists;
}

// The dictionary's list text, built on first use and kept for the run.
QString DictionaryList(const QString& code) {
  params::clsCalcParm* entry = params::mdlSystem::gComboDict.Item(code);
  if (!entry) return {};
  // The text "null" marks an entry whose list has not been loaded; the loaded text overwrites it.
  if (entry->Func == QLatin1String("null"))
    entry->Func = params::mdlSystem::GetTypeNameList(code, entry->name, entry->Key);
  return entry->Func;
}

}  // namespace

void InitGridComboList(FlexGridModel& g, int /*gridType*/, bool addEditItem) {
  for (int c = g.FixedCols(); c < g.Cols(); ++c) {
    QString key = g.ColKey(c).toLower();
    if (key == QLatin1String("clcode") || key == QLatin1String("customer") || key == QLatin1String("vender")) continue;
    if (key == QLatin1String("mtltype")) {
      g.setColComboList(c, QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类"));
      continue;
    }
    // These keys borrow another code's list, so the key is swapped before both lookups.
    if (key == QLatin1String("olddepartment") || key == QLatin1String("newdepartment")) key = QStringLiteral("department");
    else if (key == QLatin1String("idclass")) key = QStringLiteral("certtype");
    QString list = FixedLists().value(key);
    // An existing dictionary wins even when its list is empty; the column is then skipped below.
    if (params::mdlSystem::gComboDict.Exists(key)) list = DictionaryList(key);
    if (list.isEmpty()) continue;
    if (!list.startsWith(QLatin1Char('|'))) list.prepend(QLatin1Char('|'));
    // A lone separator holds no entries, so it is cleared before the edit item is added.
    if (list == QLatin1String("|")) list.clear();
    if (addEditItem) list += QStringLiteral("|      编辑...|");
    g.setColComboList(c, list);
  }
}

}  // namespace grid::mdlGridEx
