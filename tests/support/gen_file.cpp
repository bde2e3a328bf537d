/*
 * Encodes a game record with only its timestamp, turn and player set, and writes it where
 * GenFilePath puts that race's file.
 */
#include "support/gen_file.h"

#include "store/gen_record.h"
#include "support/temp_dir.h"

namespace vk::test {

void WriteGenFile(const std::filesystem::path& folder, int race, const std::string& timestamp, int turn) {
    GenRecord gen;
    gen.Timestamp = timestamp;
    gen.TurnNumber = static_cast<std::int16_t>(turn);
    gen.Player = static_cast<std::int16_t>(race);
    Bytes bytes(kGenRecordSize);
    EncodeGen(gen, bytes);
    WriteFile(GenFilePath(folder, race), bytes);
}

}  // namespace vk::test
