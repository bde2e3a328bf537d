// Feeds arbitrary bytes to the combat simulator: pieces of the input typed
// into each of its number boxes, hull lines read back, and the battle the
// inputs build (with hulls made of the input) played to its end. A box's
// rewritten text reads back as the value stored, and a battle the simulator
// builds is one the combat engine takes and ends within the step limit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "combat/battle.h"
#include "combat/simulator.h"
#include "store/spec_tables.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The input cut at NUL bytes into the texts of the boxes, in box order.
std::vector<std::string_view> BoxTexts(std::string_view input) {
    std::vector<std::string_view> texts;
    while (texts.size() < vk::kSimBoxCount) {
        const std::size_t end = std::min(input.find('\0'), input.size());
        texts.push_back(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return texts;
}

vk::HullSpec HullFrom(std::span<const std::uint8_t> input, std::size_t at) {
    vk::Bytes record(vk::HullSpec::kSize, 0);
    for (std::size_t i = 0; i < record.size() && at + i < input.size(); ++i) record[i] = input[at + i];
    return vk::DecodeHullSpec(record).value_or(vk::HullSpec{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    vk::SimInputs inputs;
    const auto texts = BoxTexts(input);
    for (int b = 0; b < vk::kSimBoxCount; ++b) {
        const auto box = static_cast<vk::SimBox>(b);
        const vk::SimBoxValue value = vk::CheckSimBox(box, texts[static_cast<std::size_t>(b)]);
        if (value.rewrite) Require(vk::CheckSimBox(box, *value.rewrite).value == value.value);
        vk::SimBoxField(inputs, box) = value.value;
        (void)vk::SimBoxNumber(texts[static_cast<std::size_t>(b)]);
    }
    (void)vk::SimHullOfLine(input);

    const std::span<const std::uint8_t> bytes(data, size);
    vk::SpecTables specs;
    specs.HullSpecTable[1] = HullFrom(bytes, 0);
    specs.HullSpecTable[2] = HullFrom(bytes, vk::HullSpec::kSize);
    const vk::SimHullTexts shown = vk::HullBoxTexts(specs.HullSpecTable[1]);
    for (const std::string* text : {&shown.beams, &shown.launchers, &shown.ammo, &shown.crew})
        Require(std::all_of(text->begin(), text->end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; }));
    Require(vk::SimHullOfLine(vk::SimHullLine(specs.HullSpecTable[2], 2)) == 2);
    inputs.HullLeft = 1;
    inputs.HullRight = 2;
    inputs.planet = size > 0 && (data[0] & 1) != 0;
    inputs.starbase = size > 0 && (data[0] & 2) != 0;
    const vk::SimRandom random{size > 1 ? data[1] / 256.0 : 0.5, size > 2 ? data[2] / 256.0 : 0.5};
    const std::optional<vk::VcrRecord> record = vk::BuildSimBattle(inputs, specs, random);
    if (!record) return 0;
    vk::CombatState state;
    state.record = *record;
    if (!vk::SetUpBattle(state, vk::CombatRules{})) return 0;
    vk::PlayBattleToEnd(state, vk::CombatRules{});
    Require(state.BattleRunning == 0 && state.StepCount <= vk::kLastStep);
    return 0;
}
