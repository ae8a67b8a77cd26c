#pragma once
// The room module in one include: the room record, the rate lists, charging
// and the periodic upkeep.

#include "rooms/clsHotel.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelRate.h"
#include "rooms/mdlHotelUpkeep.h"
