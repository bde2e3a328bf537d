// The starbase's building windows: the ship build order, torpedo and
// fighter building, and loading ammunition.
#pragma once

#include "starbases/ui/frmLoadTorp.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmMakeTorp.h"
