// The combat windows: the recording player and the simulator.
#pragma once

#include "combat/ui/frmSIM.h"
#include "combat/ui/frmVCR.h"
