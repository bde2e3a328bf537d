/*
 * Compiles one race's orders into its turn file by comparing each current record file with the
 * received one. MakeTurnFile checks the race, takes the busy flag and the folder locks, then hands
 * over to RaceCompile::run. That reads the inputs, corrects the checksums in memory, pairs the
 * records by position and gathers record, password and message commands in one buffer. Writing
 * comes last: checksum file, turn file and the race's sum in the shared lock file. Log lines go to
 * the window and to a text that is saved when the compile ends.
 */
#include "turns/maketurn.h"

#include <optional>
#include <utility>
#include <vector>

#include "store/bytes.h"
#include "store/config.h"
#include "store/fatal.h"
#include "store/gen_record.h"
#include "store/files.h"
#include "store/folder_locks.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/spec_tables.h"
#include "store/commit_record.h"
#include "turns/message_text.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr int kProtectedId = 500;  // its sum is never checked
constexpr const char* kFixChecksumsFailure = "An error occured while correcting the checksum.\r\nPlease try again";


// Gives the folder as text ending in exactly the slash it needs: one is added only when the last
// character is not a slash, and an empty path becomes "/".
std::string FolderText(const fs::path& folder) {
    std::string text = folder.string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

// How to walk one kind of record file. idOffset counts bytes from 0 within a record, while
// GetInt16 and PutInt32 count positions from 1; a planet's id sits at offset 2 because the owning
// race fills its first word.
struct RecordLayout {
    RecordKind kind;
    const char* stem;
    std::size_t size;
    std::size_t idOffset;
    int maxCount;  // how many records a race can hold
};

constexpr RecordLayout kShipLayout{RecordKind::Ship, "SHIP", kShipRecordSize, 0, kMaxShipId};
constexpr RecordLayout kPlanetLayout{RecordKind::Planet, "PDATA", kPlanetRecordSize, 2, kMaxPlanetId};
constexpr RecordLayout kBaseLayout{RecordKind::Starbase, "BDATA", kStarbaseRecordSize, 0, kMaxStarbaseId};
// Must stay in the order of the RecordKind values, which start at 1: LayoutOf, the pair array and
// the count words all index by kind minus 1.
constexpr RecordLayout kLayouts[] = {kShipLayout, kPlanetLayout, kBaseLayout};

// Counts k from 1 and skips the two-byte count word, so record 1 starts at byte 2 and record 3 at
// 2 + 2 * size. Nothing is checked here; the caller must keep k within the records the file really
// holds.
std::span<const std::uint8_t> RecordAt(std::span<const std::uint8_t> file, const RecordLayout& layout, int k) {
    return file.subspan(2 + static_cast<std::size_t>(k - 1) * layout.size, layout.size);
}

int RecordId(std::span<const std::uint8_t> record, const RecordLayout& layout) {
    return GetInt16(record, layout.idOffset + 1);
}

const RecordLayout& LayoutOf(RecordKind kind) { return kLayouts[static_cast<int>(kind) - 1]; }

// A ship record whose id lies outside 1..999: the unpack refuses a result
// that holds one, but files unpacked by an earlier version can. The host left
// it out of its sum, so it has no checksum and takes no orders. The compile
// passes over it.
bool IsUnsummedShip(const RecordLayout& layout, std::span<const std::uint8_t> record) {
    // Only ships are passed over this way. A planet or base whose id has no place in the checksum
    // table makes FixChecksums return false and fails the check in verify.
    if (layout.kind != RecordKind::Ship) return false;
    const int id = RecordId(record, layout);
    return id < 1 || id > kMaxShipId;
}

// The current and received files of one record kind, checked against their count.
struct RecordPair {
    // Both spans are views, not copies. loadPair's own FileView for the received file is gone when
    // the records are compared, so the bytes have to live in the compile's working memory, which
    // the next compile empties.
    std::span<const std::uint8_t> current;
    std::span<const std::uint8_t> received;
    int count = 0;
};

// The game status fields the compile reads.
struct GenFields {
    std::string timestamp;
    std::int16_t checkWord = 0;
    // Empty unless the status record flags a new password as waiting; CompilePasswordCommand then
    // adds no command.
    std::optional<std::array<std::uint8_t, kTurnPasswordLength>> newPassword;
};

// Expects a file of at least kGenRecordSize bytes, which run checks before the call. The password
// bytes are copied only under the waiting flag, so an old password left in the record is not sent
// again.
GenFields ReadTurnGenFields(const Bytes& file) {
    const GenRecord gen = DecodeGen(file);
    GenFields f;
    f.timestamp = gen.Timestamp;
    f.checkWord = gen.TimestampCheck;
    if (gen.NewPasswordFlag == kNewPasswordWaiting) {
        std::array<std::uint8_t, kTurnPasswordLength> password{};
        std::copy_n(gen.NewPassword.begin(), kTurnPasswordLength, password.begin());
        f.newPassword = password;
    }
    return f;
}

// One race's compile: the log, the data files and the commands found.
class RaceCompile {
public:
    // Memory(state) empties the arena, so views from an earlier compile die here. Members are set
    // up in the order they are declared, so memory_ must stay above commands_, which takes its
    // address.
    RaceCompile(const MakeTurnRequest& request, MakeTurnState& state)
        : rq_(request), state_(state), memory_(Memory(state)), commands_(&memory_) {}

    MakeTurnOutcome run();

private:
    void TurnLog(std::string_view line);
    bool closeLog();
    MakeTurnOutcome stop(MakeTurnOutcome outcome);
    std::optional<std::string> unreadableInput() const;
    MakeTurnOutcome stopWithError(const std::string& line, MakeTurnOutcome outcome);

    std::optional<RecordPair> loadPair(const RecordLayout& layout, std::string* error);
    void verify(RecordKind kind, std::span<const std::uint8_t> record);
    void compileRecords(const RecordLayout& layout, const RecordPair& pair);
    void reserveCommands(const std::array<RecordPair, 3>& pairs);
    void CompilePasswordCommand(const GenFields& gen);
    bool CompileMessageCommands(std::string* error);
    MakeTurnOutcome CompileRace(const GenFields& gen);
    MakeTurnOutcome writeTurnFile(const GenFields& gen);

    fs::path work(std::string_view name) const { return ResolveFile(rq_.workFolder, name); }
    void readCurrentFiles();
    std::string readOutgoingMessages();
    // The state's working memory, emptied for this compile.
    static ScratchArena& Memory(MakeTurnState& state);

    // Request and state are held by reference and must outlive the compile; MakeTurnFile runs it
    // as a temporary within one statement.
    const MakeTurnRequest& rq_;
    MakeTurnState& state_;
    fs::path logPath_;
    fs::path turnPath_;
    // The log text grows in memory and reaches the disk only through closeLog, so every way out of
    // the compile has to call it.
    std::string logFile_;
    // The race's checksum table, corrected in memory by run, checked against by verify and saved
    // by writeTurnFile.
    Bytes checksums_;
    ScratchArena& memory_;
    TurnCommands commands_;
    // The current record files, read once: their sums are corrected first,
    // their records compiled later.
    std::array<FileView, 3> currentFiles_;
    // The outgoing message file, read before the records so that the command
    // buffer can be sized for everything at once.
    FileView messageFile_;
    std::vector<OutgoingMessage> messages_;
};

// Sends the same cut line to the window, to the showLog callback when one is set, and to the text
// closeLog will save, so all of them show the same wording.
void RaceCompile::TurnLog(std::string_view line) {
    const std::string kept = CutTurnLogLine(line);
    state_.window.add(kept);
    if (state_.showLog) state_.showLog(state_.window.text());
    logFile_ += kept + "\r\n";
}

bool RaceCompile::closeLog() {
    const Bytes bytes(logFile_.begin(), logFile_.end());
    return WriteFileAtomic(logPath_, bytes);
}

// Ends the log with two blank lines and saves it. A log that cannot be saved changes the outcome
// only when all else succeeded; an earlier failure keeps its own outcome, which tells the caller
// more.
MakeTurnOutcome RaceCompile::stop(MakeTurnOutcome outcome) {
    TurnLog("  ");
    TurnLog("  ");
    const bool logged = closeLog();
    return !logged && outcome == MakeTurnOutcome::Written ? MakeTurnOutcome::LogNotWritten : outcome;
}

// The first file the compile reads that stands there but is not a regular
// file, as a log line; nothing when there is none.
std::optional<std::string> RaceCompile::unreadableInput() const {
    // Ten names in all: these four, then a .DAT and a .DIS for each of the three record kinds. A
    // missing file is no problem here; the later steps decide which files they can do without.
    std::vector<std::string> names = {RaceFileName("CONTRL", rq_.race, ".DAT"),
                                      RaceFileName(kGenFileStem, rq_.race, ".DAT"),
                                      RaceFileName("MESS35", rq_.race, ".DAT"), "TEMPLOCK.DAT"};
    for (const RecordLayout& layout : kLayouts) {
        for (const char* ext : {".DAT", ".DIS"}) names.push_back(RaceFileName(layout.stem, rq_.race, ext));
    }
    for (const std::string& name : names) {
        if (const std::string odd = OddEntryProblem(work(name)); !odd.empty()) return "Error:  " + odd;
    }
    return std::nullopt;
}

// The way out for a failure with a message: the line goes to state_.problem for the caller and
// into the log, which stop then closes. Callers return its result at once, so that the log is
// closed a single time.
MakeTurnOutcome RaceCompile::stopWithError(const std::string& line, MakeTurnOutcome outcome) {
    state_.problem = line;
    TurnLog(line);
    return stop(outcome);
}

// Returns a pair with count 0 when the current file is missing, without looking for the received
// one. On any problem it returns nothing and puts the log line in *error, which must not be null.
std::optional<RecordPair> RaceCompile::loadPair(const RecordLayout& layout, std::string* error) {
    const std::string datName = RaceFileName(layout.stem, rq_.race, ".DAT");
    const std::string disName = RaceFileName(layout.stem, rq_.race, ".DIS");
    RecordPair pair;
    const FileView& currentRead = currentFiles_[static_cast<std::size_t>(layout.kind) - 1];
    if (currentRead.missing) return pair;  // a missing current file holds no records
    if (!currentRead.bytes) {
        *error = "Error:  " + currentRead.error;
        return std::nullopt;
    }
    const auto& current = currentRead.bytes;
    // Checks the count word against the file's size and the most records allowed, so that
    // compileRecords can step through 1..count without checking each time.
    const auto currentLayout = CheckRecordFileLayout(*current, layout.size, layout.maxCount, datName);
    if (!currentLayout) {
        *error = "Error:  " + datName + " is damaged!";
        return std::nullopt;
    }
    const FileView receivedRead = ReadFileChecked(work(disName), kDataFileReadLimit, memory_);
    if (!receivedRead.bytes) {
        *error = "Error:  " + (receivedRead.missing ? disName + " is missing!" : receivedRead.error);
        return std::nullopt;
    }
    const auto& received = receivedRead.bytes;
    // The received file was written with the same count.
    const auto receivedLayout = CheckRecordFileLayout(*received, layout.size, layout.maxCount, disName);
    // Records are compared by position, so the counts must agree: 12 current ships against 11
    // received ones would leave the twelfth with nothing to compare to.
    if (!receivedLayout || receivedLayout->count != currentLayout->count) {
        *error = "Error:  " + disName + " is damaged!";
        return std::nullopt;
    }
    pair.current = *current;
    pair.received = *received;
    pair.count = currentLayout->count;
    return pair;
}

// The sums come from FixChecksums over the same bytes, so a failure here points, for instance, to
// an id with no place in the table, or to two records sharing an id, where the later one's sum has
// replaced the first's.
void RaceCompile::verify(RecordKind kind, std::span<const std::uint8_t> record) {
    if (VerifyRecordChecksum(kind, record, checksums_)) return;
    TurnLog("ERROR! : FATAL DATA ERROR!");
    TurnLog("ERROR! : DATA ENCRIPT ERROR!");
    TurnLog("ERROR! : NUMBER " + SpacedNumber(static_cast<int>(kind)));
    // Saved before the fatal error is raised, because this path does not go through stop and the
    // lines above would otherwise not reach the disk.
    closeLog();
    RaiseFatal("ERROR!: DATA ENCRIPT ERROR!");
}

// Verifies each record before comparing it, and appends a command for what the comparison finds.
// Other races' planets and unsummed ships must be skipped before verify, which would end the whole
// compile over a record that gives no orders.
void RaceCompile::compileRecords(const RecordLayout& layout, const RecordPair& pair) {
    for (int k = 1; k <= pair.count; ++k) {
        // Events are handled in the middle of the compile, so the user may ask for another one
        // here; the busy flag in MakeTurnFile turns it away.
        PumpEvents();
        const auto current = RecordAt(pair.current, layout, k);
        if (layout.kind == RecordKind::Planet && GetInt16(current, 1) != rq_.race) continue;
        if (IsUnsummedShip(layout, current)) continue;
        verify(layout.kind, current);
        const auto received = RecordAt(pair.received, layout, k);
        switch (layout.kind) {
            case RecordKind::Ship: CompileShipCommands(commands_, current, received); break;
            case RecordKind::Planet: CompilePlanetCommands(commands_, current, received); break;
            case RecordKind::Starbase: CompileBaseCommands(commands_, current, received); break;
        }
    }
}

// Room for the most commands the records can give, so the bodies never move.
void RaceCompile::reserveCommands(const std::array<RecordPair, 3>& pairs) {
    // Same order as the pairs: ship, planet, base. A new record kind needs its entry here as well
    // as in kLayouts.
    const std::size_t most[] = {MaxShipCommandBytes(), MaxPlanetCommandBytes(), MaxBaseCommandBytes()};
    // Starts with the room for one password command: four bytes of code and id, then the password
    // itself.
    std::size_t bytes = 4 + kTurnPasswordLength;
    for (std::size_t i = 0; i < pairs.size(); ++i) bytes += most[i] * static_cast<std::size_t>(pairs[i].count);
    // Counts every message as if it went to every recipient, so messages_ must be filled by
    // readOutgoingMessages before this runs. The second argument below bounds the number of
    // commands: 400 bytes can hold at most 100 of four bytes or more.
    bytes += MaxMessageCommandBytes() * kMessageRecipientCount * messages_.size();
    commands_.reserve(bytes, bytes / 4);  // every command takes at least its code and id
}

void RaceCompile::CompilePasswordCommand(const GenFields& gen) {
    if (!gen.newPassword) return;
    AppendPasswordCommand(commands_, *gen.newPassword);
    TurnLog("NEW PASSWORD");
}

// Reads the race's outgoing messages; a file that cannot be read is refused
// when the messages are compiled. Returns why the file is damaged (its count
// is below 0), naming it; empty when it is not. Messages the count names
// past the end of the file are empty and send nothing.
std::string RaceCompile::readOutgoingMessages() {
    const fs::path path = work(RaceFileName("MESS35", rq_.race, ".DAT"));
    messageFile_ = ReadFileChecked(path, kDataFileReadLimit, memory_);
    // Missing and unreadable files both return no damage here; messageFile_ remembers which it
    // was, and CompileMessageCommands tells them apart.
    if (!messageFile_.bytes) return {};
    std::string damage = OutgoingCountProblem(*messageFile_.bytes, path.filename().string());
    if (damage.empty()) messages_ = ReadOutgoingMessages(*messageFile_.bytes);
    return damage;
}

// A missing message file means there is nothing to send and counts as success. One that is there
// but could not be read fails with its reason in *error.
bool RaceCompile::CompileMessageCommands(std::string* error) {
    if (!messageFile_.bytes) {
        if (!messageFile_.missing) *error = "Error:  " + messageFile_.error;
        return messageFile_.missing;
    }
    for (const OutgoingMessage& message : messages_) {
        PumpEvents();
        if (!message.live) continue;
        // Wrapped once per message, since every recipient gets the same text.
        const std::string text = WrapMessageText(message.text, kMessageWrapWidth, rq_.messageShift);
        // Recipients count from 1: their flags are stored from index 0, hence j - 1, but the
        // adjectives are indexed by j itself.
        for (int j = 1; j <= kMessageRecipientCount; ++j) {
            if (!message.recipients[static_cast<std::size_t>(j - 1)]) continue;
            PumpEvents();
            AppendMessageCommand(commands_, message.lengthField, static_cast<std::int16_t>(rq_.race),
                                 static_cast<std::int16_t>(j), text);
            TurnLog("Sending Message To: " + rq_.adjectives[static_cast<std::size_t>(j)]);
        }
    }
    return true;
}

// Writes CONTRL<n>.DAT with its corrected sums, the turn file and the
// race's sum in TEMPLOCK.DAT, each replaced whole. The lock is read and every
// target checked first, so a failure found before writing changes nothing.
MakeTurnOutcome RaceCompile::writeTurnFile(const GenFields& gen) {
    TurnLog("Compiling turn file: " + turnPath_.string());
    const TurnHeader header{static_cast<std::int16_t>(rq_.race), gen.timestamp, gen.checkWord};
    if (commands_.count() > 0) TurnLog("NC = " + SpacedNumber(static_cast<long long>(commands_.count())));
    // The whole turn file is built in memory first, because its sum has to go into the lock file
    // and nothing may be written before all targets are checked.
    TurnFileParts image(&memory_);
    BuildTurnFile(header, commands_, rq_.trailer, MakeTurnFiller(rq_.random), rq_.tail, image);
    const std::int32_t sum = image.sum;

    // The sum of each race's last turn, beside the others.
    const fs::path lockPath = work("TEMPLOCK.DAT");
    FileRead lockRead = ReadFileChecked(lockPath, kDataFileReadLimit);
    if (lockRead.unreadable()) {
        return stopWithError("Error:  " + lockRead.error, MakeTurnOutcome::UnreadableData);
    }
    Bytes lock = std::move(lockRead.bytes).value_or(Bytes{});
    // Each race has a four-byte slot, counted from position 1: race 1 starts at 1, race 3 at 9 and
    // race 11 at 41, which needs a file of 44 bytes.
    const std::size_t pos = 4 * static_cast<std::size_t>(rq_.race) - 3;
    // A missing or short lock file grows with zeros up to the end of this race's slot; a longer
    // one keeps its size, so the other races' sums survive.
    if (lock.size() < pos + 3) lock.resize(pos + 3, 0);
    PutInt32(lock, pos, sum);

    const fs::path contrlPath = work(RaceFileName("CONTRL", rq_.race, ".DAT"));
    const std::span<const std::uint8_t> contrlParts[] = {checksums_};
    const auto turnParts = image.spans();
    const std::span<const std::uint8_t> lockParts[] = {lock};
    const std::pair<const fs::path*, std::span<const std::span<const std::uint8_t>>> writes[] = {
        {&contrlPath, contrlParts}, {&turnPath_, turnParts}, {&lockPath, lockParts}};
    // All three targets are checked before the first is written, so a folder that takes no files
    // is found while the old files are still in place.
    for (const auto& [path, parts] : writes) {
        if (IsOddEntry(*path) || !CanCreateFilesIn(path->parent_path())) {
            return stopWithError("Error:  " + path->string() + " could not be written!", MakeTurnOutcome::WriteFailed);
        }
    }
    // Each file is replaced whole, but the three are separate steps: if the turn file fails here,
    // the new checksum file already stands.
    for (const auto& [path, parts] : writes) {
        if (!WriteFileAtomic(*path, parts)) {
            return stopWithError("Error:  " + path->string() + " could not be written!", MakeTurnOutcome::WriteFailed);
        }
    }
    return MakeTurnOutcome::Written;
}

// Loads all three pairs and the messages before compiling anything, so that a damaged file stops
// the race early and the command buffer can be sized once. The commands then follow in a fixed
// order: ships, planets, bases, password, messages.
MakeTurnOutcome RaceCompile::CompileRace(const GenFields& gen) {
    TurnLog(" ");
    TurnLog("Player " + SpacedNumber(rq_.race));
    TurnLog(" data files have been found...");
    static constexpr const char* kCountWords[] = {" ships", " planets", " bases"};
    std::array<RecordPair, 3> pairs;
    for (const RecordLayout& layout : kLayouts) {
        std::string error;
        auto pair = loadPair(layout, &error);
        if (!pair) return stopWithError(error, MakeTurnOutcome::DamagedData);
        pairs[static_cast<std::size_t>(layout.kind) - 1] = std::move(*pair);
    }
    if (const std::string damage = readOutgoingMessages(); !damage.empty()) {
        return stopWithError("Error:  " + damage, MakeTurnOutcome::DamagedData);
    }
    reserveCommands(pairs);
    for (const RecordLayout& layout : kLayouts) {
        const RecordPair& pair = pairs[static_cast<std::size_t>(layout.kind) - 1];
        TurnLog(SpacedNumber(pair.count) + kCountWords[static_cast<int>(layout.kind) - 1]);
        compileRecords(layout, pair);
    }
    CompilePasswordCommand(gen);
    if (std::string error; !CompileMessageCommands(&error)) {
        return stopWithError(error, MakeTurnOutcome::UnreadableData);
    }
    const MakeTurnOutcome outcome = writeTurnFile(gen);
    // writeTurnFile has already logged its failure and closed the log through stopWithError, so
    // stop must not run again here.
    if (outcome != MakeTurnOutcome::Written) return outcome;
    TurnLog(turnPath_.string());
    TurnLog("TRN file has been compiled");
    return stop(outcome);
}

// Keeps the result for each kind even when the file is missing or unreadable; loadPair judges it
// later, after the sums have been corrected.
void RaceCompile::readCurrentFiles() {
    for (const RecordLayout& layout : kLayouts) {
        currentFiles_[static_cast<std::size_t>(layout.kind) - 1] =
            ReadFileChecked(work(RaceFileName(layout.stem, rq_.race, ".DAT")), kDataFileReadLimit, memory_);
    }
}

// The arena is created on the first compile and then reused. It belongs to the state, not to the
// compile, so it outlives the RaceCompile that empties it.
ScratchArena& RaceCompile::Memory(MakeTurnState& state) {
    if (!state.memory) state.memory = std::make_unique<ScratchArena>();
    state.memory->reset();
    return *state.memory;
}

// Checks and reads the inputs in an order that matters: odd entries first, then the checksum file,
// the record files, the correction of the sums, and the status record. Only when all are in hand
// does CompileRace start.
MakeTurnOutcome RaceCompile::run() {
    turnPath_ = ResolveFile(rq_.turnFolder, RaceFileName("PLAYER", rq_.race, ".TRN"));
    logPath_ = work(RaceFileName("MT", rq_.race, ".TXT"));
    // The old log goes first, so that a compile cut short before closeLog does not leave an
    // earlier run's log looking like its own.
    RemoveFile(logPath_);
    state_.problem.clear();

    TurnLog(" Quorvane 3.5 for Windows");
    TurnLog(" Turn File Maker Version 3.50 ");
    const std::string contrlName = RaceFileName("CONTRL", rq_.race, ".DAT");
    if (const auto problem = unreadableInput()) return stopWithError(*problem, MakeTurnOutcome::UnreadableData);
    // Without the race's checksum file the folder is taken to hold no data for it. This has an
    // outcome of its own, and the log closes without the two blank lines stop adds.
    if (!FileExistsNoCase(rq_.workFolder, contrlName)) {
        state_.problem = "Error:  V3.5 Data files not found!";
        TurnLog(state_.problem);
        closeLog();
        return MakeTurnOutcome::DataFilesMissing;
    }
    TurnLog("Reading data files in:");
    TurnLog(FolderText(rq_.workFolder) + "   ");
    TurnLog("For Race Number: " + SpacedNumber(rq_.race));
    TurnLog("( " + rq_.raceFullName + " )");
    TurnLog(" Game: " + PadText(rq_.gameName, 20));

    // Scratch files of an older, interrupted compile are of no use any more.
    RemoveFile(work(RaceFileName("TEMP", rq_.race, ".TRN")));
    RemoveFile(work(RaceFileName("FAT", rq_.race, ".TRN")));

    // The sums are corrected in memory here and written with the turn file.
    FileRead contrl = ReadFileChecked(work(contrlName), kDataFileReadLimit);
    if (!contrl.bytes) return stopWithError("Error:  " + contrl.error, MakeTurnOutcome::UnreadableData);
    checksums_ = std::move(*contrl.bytes);
    readCurrentFiles();
    std::array<std::span<const std::uint8_t>, 3> current{};
    // A missing or unreadable file becomes an empty span, which FixChecksums skips; loadPair
    // reports the unreadable one later.
    for (std::size_t i = 0; i < current.size(); ++i) current[i] = currentFiles_[i].bytes.value_or(current[i]);
    // A failure is only logged and the compile goes on. If a record without a place in the table
    // is one of those compiled, verify stops there.
    if (!FixChecksums(current, checksums_)) TurnLog(kFixChecksumsFailure);

    std::string missing;
    // Both ship files must exist, even for a race without ships: loadPair alone would take a
    // missing SHIP .DAT for zero records and compile a turn without ship orders.
    if (ShipFilesMissing(rq_.workFolder, rq_.race, &missing) == 1) {
        return stopWithError("Error:  " + missing + " is missing!", MakeTurnOutcome::ShipFilesMissing);
    }
    const std::string genName = RaceFileName(kGenFileStem, rq_.race, ".DAT");
    FileRead genRead = ReadFileChecked(work(genName), kDataFileReadLimit);
    if (genRead.unreadable()) {
        return stopWithError("Error:  " + genRead.error, MakeTurnOutcome::UnreadableData);
    }
    const auto& gen = genRead.bytes;
    // The size is checked before decoding, so ReadTurnGenFields is given a full record. A short
    // file and a missing one share the outcome but not the message.
    if (!gen || gen->size() < kGenRecordSize) {
        return stopWithError("Error:  " + genName + (gen ? " is damaged!" : " is missing!"),
                             MakeTurnOutcome::DamagedData);
    }
    return CompileRace(ReadTurnGenFields(*gen));
}

}  // namespace

// The limit and the cut differ: a line of up to kTurnLogWidth characters stays whole, while a
// longer one keeps only its first 50.
std::string CutTurnLogLine(std::string_view line) {
    return std::string(line.size() > kTurnLogWidth ? line.substr(0, 50) : line);
}

// Fills the window from the top. Once it is full, the lines move up by one, the oldest drops out,
// the new one takes the last row, and count stays at kTurnLogWindowLines.
void TurnLogLines::add(std::string_view line) {
    if (++count > kTurnLogWindowLines) {
        std::move(lines.begin() + 1, lines.end(), lines.begin());
        count = kTurnLogWindowLines;
    }
    lines[static_cast<std::size_t>(count - 1)] = PadText(CutTurnLogLine(line), kTurnLogWidth);
}

// Gives one row for each slot; a slot not yet used becomes a row of blanks, so the text keeps its
// shape while the window fills.
std::string TurnLogLines::text() const {
    std::string out;
    for (const auto& line : lines) out += (line.empty() ? std::string(kTurnLogWidth, ' ') : line) + "\r\n";
    return out;
}

// The one state the program's own compiles share, created on first use. run clears its problem
// text but not its window, so a new compile's lines follow those already there.
MakeTurnState& CurrentMakeTurn() {
    static MakeTurnState state;
    return state;
}

std::string TurnLogText() { return CurrentMakeTurn().window.text(); }

// Recomputes the sum of every record held and stores it at the place its id gives, lengthening the
// table with zeros where needed. An id without a place makes the result false, but the remaining
// records are still done.
bool FixChecksums(const std::array<std::span<const std::uint8_t>, 3>& currentFiles, Bytes& checksums) {
    bool allPlaced = true;
    for (const RecordLayout& layout : kLayouts) {
        const std::span<const std::uint8_t> file = currentFiles[static_cast<std::size_t>(layout.kind) - 1];
        // Too short even for the count word, which the size calculation below subtracts first. A
        // trailing partial record is not counted: 2 + 3 * size + 1 bytes hold three records.
        if (file.size() < 2) continue;
        // The records the file holds, whatever its count word says.
        const int held = static_cast<int>((file.size() - 2) / layout.size);
        for (int k = 1; k <= held; ++k) {
            const auto record = RecordAt(file, layout, k);
            if (IsUnsummedShip(layout, record)) continue;
            const auto pos = ChecksumPosition(layout.kind, RecordId(record, layout));
            if (!pos) {
                allPlaced = false;
                continue;
            }
            // Positions count from 1 and a sum takes four bytes, so one at position 5 needs a
            // table of 8 bytes.
            if (checksums.size() < *pos + 3) checksums.resize(*pos + 3, 0);
            PutInt32(checksums, *pos, static_cast<std::int32_t>(ByteSum(record)));
        }
    }
    return allPlaced;
}

// Returns 1 at the first file not found, looking for .DAT before .DIS, so only one name is
// reported when both are missing. missingName may be null.
int ShipFilesMissing(const fs::path& workFolder, int race, std::string* missingName) {
    for (const char* ext : {".DAT", ".DIS"}) {
        const std::string name = RaceFileName("SHIP", race, ext);
        if (FileExistsNoCase(workFolder, name)) continue;
        if (missingName) *missingName = name;
        return 1;
    }
    return 0;
}

bool VerifyRecordChecksum(RecordKind kind, std::span<const std::uint8_t> record, std::span<const std::uint8_t> checksums) {
    const int id = RecordId(record, LayoutOf(kind));
    // Holds for id 500 of every record kind and comes before the table lookup, so such a record
    // passes whatever sum is stored.
    if (id == kProtectedId) return true;
    const auto pos = ChecksumPosition(kind, id);
    if (!pos) return false;  // an id outside the table cannot be vouched for
    // A table that ends before this place counts as holding 0, the same value FixChecksums fills
    // gaps with, so only a record whose bytes add up to 0 would match.
    const std::int32_t stored = *pos + 3 <= checksums.size() ? GetInt32(checksums, *pos) : 0;
    return stored == static_cast<std::int32_t>(ByteSum(record));
}

MakeTurnOutcome MakeTurnFile(const MakeTurnRequest& request, MakeTurnState& state) {
    // Both refusals come before the flag is set and its release exists; otherwise a call turned
    // away as busy would clear the flag of the compile still running.
    if (request.race < 1 || request.race > kMaxRace) return MakeTurnOutcome::InvalidRace;
    if (state.busy) return MakeTurnOutcome::Busy;
    state.busy = true;
    // Clears the flag on every way out, exceptions included. It is declared before the locks, so
    // the folders are released first and the flag falls last.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{state.busy};
    // No other run changes the data or the turn file while the race is
    // compiled; a folder another run keeps busy is not compiled from.
    const auto locks = FolderLocks::Take({request.turnFolder, request.workFolder}, state.problem);
    // state.problem stays as Take left it for the caller to read; it is cleared only once the
    // locks are held.
    if (!locks) return MakeTurnOutcome::FolderBusy;
    state.problem.clear();
    // What a killed compile left beside the turn file and the data goes first.
    MakeWholeAfterEndedRuns(request.turnFolder);
    MakeWholeAfterEndedRuns(request.workFolder);
    // The work folder's names are looked up a few dozen times: list it once.
    const FolderListingScope listings;
    return RaceCompile(request, state).run();
}

// Fills a request from the program's own settings, names and random source. In RaceName, kind 1
// gives the full name and kind 3 the adjective; the adjectives start at index 1, so the array
// needs one slot more than there are recipients.
MakeTurnRequest ProgramMakeTurnRequest(const fs::path& workFolder, const fs::path& turnFolder, int race,
                                       const MakeTurnState& state) {
    const auto name = [](int r, int kind) {
        return RaceName(static_cast<std::int16_t>(r), static_cast<std::int16_t>(kind));
    };
    MakeTurnRequest rq;
    rq.workFolder = workFolder;
    rq.turnFolder = turnFolder;
    rq.race = race;
    rq.raceFullName = name(race, 1);
    for (int j = 1; j <= kMessageRecipientCount; ++j) rq.adjectives[static_cast<std::size_t>(j)] = name(j, 3);
    rq.gameName = state.gameName;
    rq.tail = SnookerValues();
    rq.trailer = HostTurnTrailerValues();
    rq.messageShift = MessageTextShift();
    rq.random = ProgramRandomUnit;
    return rq;
}

// The program's usual way in: request and compile share the one state from CurrentMakeTurn, so its
// game name is used and TurnLogText shows the result.
MakeTurnOutcome MakeTurnFile(const fs::path& workFolder, const fs::path& turnFolder, int race) {
    MakeTurnState& state = CurrentMakeTurn();
    return MakeTurnFile(ProgramMakeTurnRequest(workFolder, turnFolder, race, state), state);
}

}  // namespace vk
