#pragma once
// Guards of bills that other bills build on: is a bill referenced, do later
// stock bills stand behind an incoming bill while cost prices are averaged,
// and the related order type of a hand-typed related bill code.

#include <QString>

#include "bills/clsOrder.h"

namespace bills::mdlJxc {

// True when another bill references this one; `message` then names the first
// (caption ":" code), followed for goods-line references by a carriage
// return and the instruction to delete it first. False (logged) when the
// check fails.
bool IsHasYY(const clsOrder& order, QString& message);
// True when a stock bill was entered after this incoming bill (not an order)
// while GoodsPriceCalcType averages cost prices; `message` names it.
bool IsHasNextOrder(const clsOrder& order, QString& message);
// 1 gives 5; 4, 7, 51 and 2451 give 7; any other 0.
int GetDftRelOrderType(int orderType);

}  // namespace bills::mdlJxc
