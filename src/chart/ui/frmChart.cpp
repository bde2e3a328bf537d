#include "chart/ui/frmChart.h"

namespace vk {

frmChart::frmChart() : FormClass("frmChart") { SetCaption("Star chart"); }

}  // namespace vk
