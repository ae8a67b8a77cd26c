#pragma once
// Words a front-desk bill stores as text and code compares: the stay word
// (RZState; RZ = staying, 入住), the settlement word (JSState; JS = settlement,
// 结算, in this place) and the payment mode (SKMode; SK = receipt, 收款). Each
// enumerator stands for exactly one stored word; Word() gives it, the *Of
// functions read it back (nullopt for any other text).

#include <optional>

#include <QString>

namespace params {

enum class StayWord { Staying, Left };  // 正在消费, 已经离店
// Empty while the bill is open and unsettled; the checkout's choices and
// "已结账" once it is settled.
enum class SettleWord { Open, Cancelled, Free, OnAccount, Settled };  // "", 退单, 免费, 挂账, 已结账
enum class PayMode { Cash, StoredValueCard, Free };  // 现金, 储值卡扣除, 免费

QString Word(StayWord w);
QString Word(SettleWord w);
QString Word(PayMode m);
std::optional<StayWord> StayWordOf(const QString& text);
std::optional<SettleWord> SettleWordOf(const QString& text);
std::optional<PayMode> PayModeOf(const QString& text);

}  // namespace params
