// The star chart's control panel.
#pragma once

#include "platform/form.h"

namespace vk {

class frmChartPan : public platform::FormClass<frmChartPan> {
public:
    frmChartPan();
};

}  // namespace vk
