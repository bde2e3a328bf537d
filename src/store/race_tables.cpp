/*
 * Keeps one program-wide set of race tables, built on first call, shared by reference.
 */
#include "store/race_tables.h"

namespace vk {

RaceTables& CurrentRaceTables() {
    static RaceTables tables;
    return tables;
}

}  // namespace vk
