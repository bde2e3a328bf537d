#include "chart/ui/frmChartPan.h"

namespace vk {

frmChartPan::frmChartPan() : FormClass("frmChartPan") { SetCaption("Chart"); }

}  // namespace vk
