#pragma once
// The room module in one include: the room record, the rate lists, charging,
// the periodic upkeep, technicians, consumption lines and front-desk operations.

#include "rooms/clsHotel.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelJS.h"
#include "rooms/mdlHotelOps.h"
#include "rooms/mdlHotelRate.h"
#include "rooms/mdlHotelUpkeep.h"
#include "rooms/mdlHotelXF.h"
