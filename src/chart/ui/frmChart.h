// The star chart window.
#pragma once

#include "platform/form.h"

namespace vk {

class frmChart : public platform::FormClass<frmChart> {
public:
    frmChart();
};

}  // namespace vk
