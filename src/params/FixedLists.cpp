// The value lists written into the system: states, kinds and modes whose
// values the program itself interprets.

#include <QHash>

#include "params/SettleWords.h"
#include "params/ValueLists.h"
#include "platform/Clock.h"

namespace params {

namespace {

// One list with its fill rules, used both for the entries of Table and as the buffer that Computed
// fills.
struct Fixed {
  QList<ListCombo::Item> items;
  bool selectFirst = false;
  // Only handed back through AddFixedList; the dictionary itself is not read here.
  bool thenDictionary = false;
};

// The text must be UTF-8. Lists that give no data carry 0 on every item, so there only the text
// tells the items apart.
ListCombo::Item I(const char* text, qint64 data = 0) { return {QString::fromUtf8(text), data}; }

// Built on the first call and kept for the whole run, including the texts that Word returns at
// that moment. Lookups are case-sensitive, so a code must be passed in lower case as written
// below.
const QHash<QString, Fixed>& Table() {
  static const QHash<QString, Fixed> table = [] {
    QHash<QString, Fixed> t;
    const auto add = [&t](std::initializer_list<const char*> codes, QList<ListCombo::Item> items, bool first,
                          bool dict) {
      // Each code gets its own copy of the entry. Insert replaces, so a code listed twice would
      // silently keep only the later list.
      for (const char* c : codes) t.insert(QString::fromLatin1(c), Fixed{items, first, dict});
    };
    add({"clgy"}, {I("有"), I("无")}, false, false);
    add({"authstatus"}, {I("未提交/未通过"), I("等待办理"), I("办理审结")}, false, false);
    add({"jffrom"}, {I("上级调拨", 0), I("本级自筹", 1)}, false, false);
    add({"checkflag"}, {I("未审核", 0), I("已审核", 1)}, false, false);
    // The three operations share the value 2, so the data alone cannot tell them apart.
    add({"action"}, {I("Login", 1), I("增加操作", 2), I("修改操作", 2), I("删除操作", 2)}, false, false);
    add({"jcstate"}, {I("进行中", 1), I("已完成", 2)}, false, false);
    add({"dftpricetype"}, {I("缺省售价", 0), I("价格1", 1), I("价格2", 2), I("最近客户售价", 3)}, false, false);
    add({"jsstate"}, {I("闲"), I("忙"), I("休假")}, false, false);
    add({"bytype"}, {I("一保"), I("二保")}, false, false);
    add({"yxstate"}, {I("正在运行", 0), I("结束", 1)}, false, false);
    add({"jhtype"}, {I("固定时间循环", 0), I("按运转时间循环", 1), I("单次计划", 2)}, false, false);
    add({"jhstate"},
        {I("结束", 0), I("有效", 1), I("已过期计划", 2), I("今日计划", 3), I("明日计划", 4), I("30日内计划", 5),
         I("更长时间计划", 6)},
        false, false);
    add({"fttype"}, {I("按材料金额", 0), I("按产品数量", 1), I("手动分摊", 2), I("按耗用工时", 3)}, false, false);
    add({"rzstate"}, {{Word(StayWord::Left), 0}, {Word(StayWord::Staying), 1}}, false, false);
    add({"sex"}, {I("男"), I("女")}, true, false);
    add({"mtltype"},
        {I("一般商品类", 0), I("人工服务类", 1), I("房间包房类", 2), I("菜品类(经营性)", 3), I("费用类", 7)}, true, false);
    add({"useflag"}, {I("可用"), I("不可用")}, true, false);
    add({"jstype"}, {I("往来结算", 0), I("现款结算", 1)}, true, false);
    add({"jcflag", "jctype"}, {I("奖励", 1), I("惩罚", -1), I("请假", -2)}, true, true);
    add({"jcexecflag", "execflag"}, {I("计划", 0), I("执行", 1), I("取消", -1)}, true, true);
    add({"sktype"}, {I("应收款", 0), I("预收款", 1), I("预收冲应收", 2), I("应收转预收", 3)}, true, false);
    add({"fktype"}, {I("应付款", 0), I("预付款", 1), I("预付冲应付", 2), I("应付转预付", 3)}, true, false);
    add({"zjtype", "zjmethod"}, {I("不计提折旧", 0), I("平均年限法", 1), I("年数总和法", 2), I("双倍余额法", 3)}, true,
        false);
    add({"inouttype"}, {I("入仓类", 1), I("出仓类", -1)}, true, false);
    add({"invoicetype"}, {I("收据", 0), I("普通发票", 1), I("增值税发票", 2)}, true, false);
    add({"agiotype"}, {I(" ", -1)}, true, true);
    // The numbers are 0 for "1 …" and 1 for "0 …", not the leading digits.
    add({"agioflag"}, {I("1 不启用打折", 0), I("0 启用打折", 1)}, true, true);
    add({"zzcxtype"}, {I("组装单", 0), I("拆卸单", 1)}, true, false);
    add({"tktype"}, {I("冲抵往来", 0), I("退还货款", 1)}, true, false);
    add({"htsftype"}, {I("收款", 1), I("付款", -1)}, true, true);
    add({"zciotype"}, {I("出库", -1), I("入库", 1)}, false, false);
    add({"marrystate"}, {I("未婚", 0), I("已婚", 1), I("离异", 2)}, false, false);
    add({"zzstate"}, {I("在职", 0), I("离职", 1), I("复职", 2)}, false, false);
    return t;
  }();
  return table;
}

// Both ends are included and the data is the bare number. With 0 to 24, the suffix ":00:00" and
// width 2 it gives 25 items, "00:00:00" to "24:00:00", with data 0 to 24; width 0 means no
// padding.
QList<ListCombo::Item> Counted(int from, int to, const QString& suffix = {}, int width = 0) {
  QList<ListCombo::Item> items;
  for (int n = from; n <= to; ++n) items.append({QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + suffix, n});
  return items;
}

// The lists computed on every call.
bool Computed(const QString& code, int context, Fixed& out) {
  if (code == QLatin1String("periodunit")) {
    // Context 6060 leaves out day, month and year, so the preselected first item is then 小时
    // instead of 日.
    if (context != 6060) out.items << I("日") << I("月") << I("年");
    out.items << I("小时") << I("公里");
    out.selectFirst = true;
    return true;
  }
  if (code == QLatin1String("tjyear")) {
    const int year = platform::Today().year();
    // Thirteen years, the current one first; worked out per call so that the list moves on at New
    // Year in a running program.
    out.items = Counted(year, year + 12);
    return true;
  }
  if (code == QLatin1String("tjmonth") || code == QLatin1String("lxmonth") || code == QLatin1String("gzmonth")) {
    out.items = Counted(1, 12);
    out.thenDictionary = code == QLatin1String("gzmonth");
    return true;
  }
  if (code == QLatin1String("pointtimea") || code == QLatin1String("pointtimeb") || code == QLatin1String("pointtimec")) {
    out.items = Counted(0, 24, QStringLiteral(":00:00"), 2);
    return true;
  }
  return false;
}

}  // namespace

// An unknown code returns false before the combo or the flag is touched, so the caller can try
// another source. The flag pointer may be null.
bool AddFixedList(ComboTarget& combo, const QString& code, int context, bool* thenDictionary) {
  Fixed list;
  // Computed is asked first and would win over a table entry of the same code. It writes to the
  // list only when it knows the code.
  if (!Computed(code, context, list)) {
    const auto it = Table().constFind(code);
    if (it == Table().constEnd()) return false;
    list = *it;
  }
  // The data is set at the index AddItem returns, so rows already in the combo do not shift it.
  for (const ListCombo::Item& item : list.items) combo.SetItemData(combo.AddItem(item.text), item.data);
  // Selects the first row of the combo, which is this list's first item only if the combo was
  // empty before.
  if (list.selectFirst && combo.ListCount() > 0) combo.SetListIndex(0);
  if (thenDictionary) *thenDictionary = list.thenDictionary;
  return true;
}

}  // namespace params
