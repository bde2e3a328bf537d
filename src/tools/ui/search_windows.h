// The windows of empire-wide search and automation: the object finder, the
// automation window and the task window.
#pragma once

#include "tools/ui/frmAuto.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/frmTask.h"
