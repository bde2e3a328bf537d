// The starbase mission picker: seven buttons, one per starbase mission; a
// click makes it the mission of the base in the working record.
#pragma once

#include <array>
#include <optional>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmSBMission : public platform::FormClass<frmSBMission> {
    Q_OBJECT
public:
    frmSBMission();

    platform::CommandButton* cmdMission(int k) const { return cmdMission_[static_cast<std::size_t>(k)]; }
    void cmdMission_Click(int k);

    std::optional<int>* Answer = nullptr;  // where the choice goes

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    std::array<platform::CommandButton*, 7> cmdMission_{};
};

// Shows the picker modally over the starbase screen; the mission chosen
// (already stored in the working base record, which the caller writes), or
// nothing when it was closed without a choice.
std::optional<int> AskBaseMission();

}  // namespace vk
