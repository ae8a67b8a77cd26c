#pragma once
// The office's steps on its record lists, taken the way the lists take them:
// the list's rows loaded in its layout, some rows selected, the list's right
// asked as its command asks it, and the command's own routine run on the
// selection (重新编码 of the vendors', customers' or members' list, 重编 of
// the goods catalogue, 批量修改 with the field and value chosen in its
// prompt); the member's card changed in the entry form 会员卡换卡 and saved
// through the record editor; members copied from another account set with
// 导入主表信息. New codes are drawn now and then to clash with another
// record's, which the program must refuse.

#include <memory>
#include <optional>

#include <QString>

#include "walk/helpers/WalkDesk.h"

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace walktest {

class Draw;
class WalkOffice;

class WalkLists {
 public:
  WalkLists(params::AccountSession& session, core::DbTool& sys);
  WalkLists(WalkLists&&) noexcept;
  ~WalkLists();

  // 商品管理 › 重编 on some goods of the catalogue.
  std::optional<Pending> reCodeGoods(Draw& d, QString& text);
  // 重新编码 on some vendors or customers.
  std::optional<Pending> reCodePartner(Draw& d, QString& text);
  // 重新编码 on some members: their card numbers.
  std::optional<Pending> reCodeMember(Draw& d, QString& text);
  // 批量修改 on the selected rows of the members', vendors', customers' list
  // (with `records`, also of the technicians' and the assets' list).
  std::optional<Pending> batchEdit(Draw& d, QString& text, bool records);
  // 会员卡换卡: a member's new card number typed into the form and saved.
  std::optional<Pending> changeCard(Draw& d, QString& text);
  // 会员管理 › 高级 › 导入主表信息: members (and their top-ups) of another set.
  std::optional<Pending> copyMembers(Draw& d, QString& text);
  // 导入主表信息 on the vendors' or customers' list: partners of another set
  // who owe or are owed there.
  std::optional<Pending> copyPartners(Draw& d, QString& text);
  // 删除 of the selected rows of the vendors', customers', members' or
  // technicians' list, or of goods in the catalogue.
  std::optional<Pending> deleteRecords(Draw& d, QString& text);
  // 重新编码 on some technicians of 技师设置.
  std::optional<Pending> reCodeTechnicians(Draw& d, QString& text);
  // 商品管理 › 文件: 导出商品库 (the catalogue as it stands, kept for later),
  // or 导入商品库 of a file exported before, over the catalogue in use.
  std::optional<Pending> catalogueFile(Draw& d, QString& text);
  // 会员管理 › 会员单据 › 增加, or a vendor's 采购入库单 tab › 增加: the bill
  // the tab opens for the record, filled in and saved in its window.
  std::optional<Pending> tabBill(Draw& d, QString& text, WalkOffice& office);
  // 应付管理 (or 应收管理): some rows of the payables (receivables) marked
  // (the whole unpaid amount or a part typed) and 生成付款单 (生成收款单).
  std::optional<Pending> generateSettlements(Draw& d, QString& text, bool receivables);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace walktest
