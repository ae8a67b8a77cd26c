/*
 * Translates between enum values and the Chinese words that stand for them. One constant table per
 * enum serves both directions, so a word is changed in a single place and both conversions follow.
 */
#include "params/SettleWords.h"

#include <array>
#include <utility>

namespace params {

namespace {

// A value missing from the table yields a null QString, so a new enum value needs an entry here.
template <class E, size_t N>
QString wordIn(const std::array<std::pair<E, const char16_t*>, N>& words, E e) {
  for (const auto& [key, word] : words)
    if (key == e) return QString::fromUtf16(word);
  return {};
}

// The comparison is exact, without trimming, and unknown text gives nullopt.
template <class E, size_t N>
std::optional<E> keyIn(const std::array<std::pair<E, const char16_t*>, N>& words, const QString& text) {
  for (const auto& [key, word] : words)
    if (text == QString::fromUtf16(word)) return key;
  return std::nullopt;
}

constexpr std::array<std::pair<StayWord, const char16_t*>, 2> kStay{{
    {StayWord::Staying, u"正在消费"}, {StayWord::Left, u"已经离店"}}};
constexpr std::array<std::pair<SettleWord, const char16_t*>, 5> kSettle{{
    {SettleWord::Open, u""}, {SettleWord::Cancelled, u"退单"}, {SettleWord::Free, u"免费"},
    {SettleWord::OnAccount, u"挂账"}, {SettleWord::Settled, u"已结账"}}};
// The word 免费 also occurs in kSettle, so the same text becomes a PayMode or a SettleWord depending
// on the function called.
constexpr std::array<std::pair<PayMode, const char16_t*>, 3> kPay{{
    {PayMode::Cash, u"现金"}, {PayMode::StoredValueCard, u"储值卡扣除"}, {PayMode::Free, u"免费"}}};

}  // namespace

QString Word(StayWord w) { return wordIn(kStay, w); }
QString Word(SettleWord w) { return wordIn(kSettle, w); }
QString Word(PayMode m) { return wordIn(kPay, m); }
std::optional<StayWord> StayWordOf(const QString& text) { return keyIn(kStay, text); }
std::optional<SettleWord> SettleWordOf(const QString& text) { return keyIn(kSettle, text); }
std::optional<PayMode> PayModeOf(const QString& text) { return keyIn(kPay, text); }

}  // namespace params
