// Feeds arbitrary bytes to the contact, map-object and extra-object readers
// of the race load: as whole files, and placed where the announced counts
// and tags of the map-object and extra-object files lie. Whatever the bytes,
// every count stays inside its table and every clamp holds.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "store/contacts.h"
#include "store/map_objects.h"

namespace {

using namespace vk;

struct State {
    ShipTable ships{};
    ContactTable contacts;
    MapObjects objects;
    std::vector<std::uint8_t> hullMemory = std::vector<std::uint8_t>(kMaxShipId + 1, 0);
    std::int16_t highestSeen = 0;
    ContactLoadTarget target() { return {ships, contacts, hullMemory, {}, highestSeen, [] {}}; }
};

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckTables(const State& s) {
    Require(s.contacts.count >= 0 && s.contacts.count <= kMaxContacts);
    Require(s.objects.minefieldCount >= 0 && s.objects.minefieldCount <= kMaxMinefields);
    Require(s.objects.ionStormCount >= 0 && s.objects.ionStormCount <= kMaxIonStorms);
    Require(s.objects.explosionCount >= 0 && s.objects.explosionCount <= kMaxExplosions);
    Require(s.objects.ufoCount >= 0 && s.objects.ufoCount <= kMaxUfos);
    for (int m = 1; m <= kMaxMinefields; ++m) {
        const auto& f = s.objects.minefields[static_cast<std::size_t>(m)];
        Require(f.X >= 0 && f.X <= 10000 && f.Y >= 0 && f.Y <= 10000 && f.Radius >= 0 && f.Radius <= 3000);
        Require(f.Owner >= 0 && f.Owner <= 12);
    }
    for (int u = 1; u <= s.objects.ufoCount; ++u) {
        const auto& o = s.objects.ufos[static_cast<std::size_t>(u)].record;
        Require(o.Warp >= -54 && o.Warp <= 54 && o.X >= 0 && o.X <= 10000);
    }
}

vk::Bytes Place(std::size_t at, std::span<const std::uint8_t> input) {
    vk::Bytes file(at - 1, 0);
    file.insert(file.end(), input.begin(), input.end());
    return file;
}

// The map-object file with the tag of extra contacts and a count taken from
// the first byte, the rest of the input as their records.
vk::Bytes TaggedMapObjects(std::span<const std::uint8_t> input) {
    vk::Bytes file = Place(kore::kContacts, input.empty() ? input : input.subspan(1));
    PutText(file, kore::kContactTag, 4, kore::kContactTagText);
    PutInt32(file, kore::kContactCount, input.empty() ? 1 : input[0] * 2);
    return file;
}

// The extra-object file with its tag and a count of 100 to 1100 objects.
vk::Bytes TaggedExtraObjects(std::span<const std::uint8_t> input) {
    vk::Bytes file = Place(skore::kUfos, input.size() < 2 ? input : input.subspan(2));
    PutText(file, skore::kTag, 5, skore::kTagText);
    const int n = input.size() < 2 ? 101 : 100 + (input[0] | input[1] << 8) % 1001;
    PutInt16(file, skore::kCount, n);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    State s;
    auto target = s.target();
    ReadContactFile(input, target);
    ReadMapObjectFile(input, s.objects, target);
    ReadMapObjectFile(Place(kore::kContactTag, input), s.objects, target);
    ReadExtraObjectFile(input, s.objects, [] {});
    ReadExtraObjectFile(Place(skore::kTag, input), s.objects, [] {});
    ReadMapObjectFile(TaggedMapObjects(input), s.objects, target);
    ReadExtraObjectFile(TaggedExtraObjects(input), s.objects, [] {});
    CheckTables(s);
    return 0;
}
