#include "turns/unpack.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "store/commit_record.h"
#include "store/contacts.h"
#include "store/files.h"
#include "store/folder_locks.h"
#include "store/gen_record.h"
#include "store/map_objects.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "turns/staged_files.h"

namespace vk {
namespace {

// KORE<n>.DAT: the fixed part before the extra-contact count, the place of
// its second signature, the minefields that leave a fingerprint, and the size
// of the zeroed file of an older result.
constexpr std::size_t kKoreFixedSize = kore::kContactCount - 1;
constexpr std::size_t kKoreSignatureAt = 10;
constexpr int kFingerprintMinefields = 99;
constexpr std::size_t kOlderKoreSize = 10000;
// SKORE<n>.DAT.
constexpr std::size_t kSkoreHeaderSize = skore::kUfos - 1;
// CONTRL<n>.DAT: the int16 the unpacker clears.
constexpr std::size_t kChecksumMarkAt = 6001;
constexpr std::size_t kLeechPieceSize = 1000;

void GrowTo(Bytes& bytes, std::size_t size) {
    if (bytes.size() < size) bytes.resize(size, 0);
}

void PutBytes(Bytes& into, std::size_t pos, std::span<const std::uint8_t> bytes) {
    GrowTo(into, pos - 1 + bytes.size());
    std::copy(bytes.begin(), bytes.end(), into.begin() + static_cast<std::ptrdiff_t>(pos - 1));
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

bool BlankOnly(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == ' ' || b == 0; });
}

// The fingerprint the minefields leave in the first bytes of KORE<n>.DAT: the
// radius of minefield i folded into the int16 at byte position i.
void FoldFingerprint(Bytes& kore, std::span<const std::uint8_t> minefields) {
    for (int i = 1; i <= kFingerprintMinefields; ++i) {
        const std::int32_t radius = GetInt16(minefields, static_cast<std::size_t>(8 * (i - 1) + 5));
        const std::int32_t current = GetInt16(kore, static_cast<std::size_t>(i));
        PutInt16(kore, static_cast<std::size_t>(i), (current * 3 + radius + 17 * i) & 0xFFFF);
    }
}

std::string Trimmed(int value) { return std::to_string(value); }

// Builds the plan section by section, in the order the result is taken.
class Planner {
public:
    explicit Planner(const UnpackPlanInput& in)
        : in_(in), file_(in.result->file), race_(in.race) {}

    UnpackPlan run() {
        const bool done = gen() && ships() && contacts() && planets() && starbases() && messages() &&
                          shipPositions() && combat() && mapObjects() && finish();
        if (!done && !plan_.failure) refuse(damageLine());
        if (plan_.failure) plan_.files.clear();
        return std::move(plan_);
    }

private:
    std::string name(std::string_view stem, std::string_view extension = ".DAT") const {
        return RaceFileName(stem, race_, extension);
    }
    void log(const std::string& line) const {
        if (in_.log) in_.log(line);
    }
    Bytes previousFrom(const std::string& fileName, std::size_t from) const {
        return in_.previousFrom ? in_.previousFrom(fileName, from) : Bytes{};
    }
    void add(std::string fileName, std::vector<UnpackPiece> pieces, std::size_t pieceSize = 0) {
        plan_.files.push_back(UnpackFile{std::move(fileName), std::move(pieces), pieceSize});
    }
    void add(std::string fileName, Bytes bytes) {
        std::vector<UnpackPiece> pieces;
        pieces.emplace_back(std::move(bytes));
        add(std::move(fileName), std::move(pieces));
    }
    // A file written over from position 1: the new bytes, then whatever the
    // previous file held beyond them.
    void addWrittenOver(std::string fileName, UnpackPiece content) {
        const std::size_t size = std::visit([](const auto& b) { return b.size(); }, content);
        std::vector<UnpackPiece> pieces;
        pieces.push_back(std::move(content));
        pieces.emplace_back(previousFrom(fileName, size));
        add(std::move(fileName), std::move(pieces));
    }

    bool refuse(std::string line) {
        log(line);
        plan_.failure = std::move(line);
        return false;
    }
    bool damagedIn(std::initializer_list<ResultSection> sections) const {
        const auto& damage = in_.result->damage;
        return damage && std::find(sections.begin(), sections.end(), damage->section) != sections.end();
    }
    std::string damageLine() const {
        const auto& damage = in_.result->damage;
        const char* where = damage ? ResultSectionName(damage->section) : "?";
        return "ERROR! : Player " + Trimmed(race_) + "'s .RST file is damaged (" + where + ")";
    }
    bool checkDamage(std::initializer_list<ResultSection> sections) {
        return damagedIn(sections) ? refuse(damageLine()) : true;
    }
    // A result the race could not load or answer with a turn is refused
    // whole: `notice` tells the player what it holds and `line` goes to the
    // log. Nothing of it is unpacked.
    bool refuseWith(const std::string& line, const std::string& notice) {
        plan_.notice = notice + ". Nothing of it was unpacked.";
        return refuse("ERROR! : " + line);
    }
    std::string resultName() const { return RaceFileName("PLAYER", race_, ".RST"); }
    // A record whose number lies outside its table could never be checked
    // again when the race's turn is made, nor loaded; a number given twice
    // leaves one record's checksum to the other.
    bool refuseNumber(std::string_view kind, int id, std::string_view numbered) {
        const std::string held = resultName() + " holds " + std::string(kind) + " " + std::to_string(id);
        return refuseWith(held, held + "; " + std::string(numbered));
    }
    bool refuseTwice(std::string_view kind, int id) {
        const std::string held = resultName() + " holds " + std::string(kind) + " " + std::to_string(id) + " twice";
        return refuseWith(held, held);
    }
    // The records of a run, their numbers checked (1..highest, each once)
    // and their sums stored; their total, or nothing when refused.
    std::optional<std::int64_t> summedRecords(const RecordRun& run, RecordKind kind, std::size_t idAt,
                                              std::string_view kindName, int highest) {
        std::vector<bool> seen(static_cast<std::size_t>(highest) + 1, false);
        const std::string numbered =
            std::string(kindName) + "s are numbered 1 to " + std::to_string(highest);
        std::int64_t sum = 0;
        for (int i = 0; i < run.count; ++i) {
            const auto record = file_.record(run, i);
            const int id = GetInt16(record, idAt);
            if (id < 1 || id > highest) {
                refuseNumber(kindName, id, numbered);
                return std::nullopt;
            }
            if (seen[static_cast<std::size_t>(id)]) {
                refuseTwice(kindName, id);
                return std::nullopt;
            }
            seen[static_cast<std::size_t>(id)] = true;
            const std::int32_t recordSum = RecordByteSum(record);
            storeSum(kind, id, recordSum);
            sum += recordSum;
        }
        return sum;
    }

    void storeSum(RecordKind kind, int id, std::int32_t sum) {
        const auto pos = ChecksumPosition(kind, id);
        if (!pos) return;
        GrowTo(checksums_, *pos + 3);
        PutInt32(checksums_, *pos, sum);
    }

    // A record file: count, the records as they stand in the result, signature.
    std::vector<UnpackPiece> recordFile(const RecordRun& run, const Signature& signature) const {
        Bytes count(2);
        PutInt16(count, 1, run.count);
        std::vector<UnpackPiece> pieces;
        pieces.emplace_back(std::move(count));
        pieces.emplace_back(file_.bytes(run.records));
        pieces.emplace_back(Bytes(signature.begin(), signature.end()));
        return pieces;
    }
    void addPair(std::string_view stem, const RecordRun& run) {
        add(name(stem, ".DIS"), recordFile(run, dis_));
        add(name(stem, ".DAT"), recordFile(run, dat_));
    }

    bool gen();
    bool ships();
    bool contacts();
    void logContactsBeyondTheTable();
    bool planets();
    bool starbases();
    bool messages();
    bool shipPositions();
    bool combat();
    bool mapObjects();
    bool kore();
    void skore();
    bool finish();
    std::int32_t pairSum(std::string_view stem) const;

    const UnpackPlanInput& in_;
    const ResultFile& file_;
    const int race_;
    UnpackPlan plan_;
    GenRecord gen_;
    Bytes checksums_;
    Signature dat_{};
    Signature dis_{};
};

bool Planner::gen() {
    if (!checkDamage({ResultSection::Header, ResultSection::Gen})) return false;
    const ResultGen& g = file_.gen;
    gen_.Timestamp = g.timestamp;
    gen_.Scores = g.scores;
    gen_.Player = g.player;
    gen_.HalfA = g.halfA;
    gen_.HalfB = g.halfB;
    gen_.TimestampCheck = g.timestampCheck;
    plan_.turnNumber = g.turnNumber;
    if (g.player != race_) {
        // A misnamed file must not overwrite another race's data.
        return refuse("ERROR! : PLAYER" + Trimmed(race_) + ".RST is the result of player " + Trimmed(g.player));
    }
    dat_ = DatSignature(g.halfB);
    dis_ = DisSignature(g.halfB);

    checksums_ = previousFrom(name(kChecksumFileStem), 0);
    GrowTo(checksums_, kChecksumMarkAt + 1);
    PutInt16(checksums_, kChecksumMarkAt, 0);
    PumpEvents();
    return true;
}

bool Planner::ships() {
    if (!checkDamage({ResultSection::Ships})) return false;
    const RecordRun& run = file_.ships;
    log("Looking for " + SignPadded(run.count) + " ships.");
    if (run.count < 1) log("NO SHIPS FOUND");
    const auto sum = summedRecords(run, RecordKind::Ship, 1, "ship", kMaxShipId);
    if (!sum) return false;
    if (*sum != file_.gen.shipRecordsSum) {
        return refuse("ERROR! : Player " + Trimmed(race_) + "'s .RST is green around the gills...");
    }
    addPair(kShipFileStem, run);
    PumpEvents();
    return true;
}

bool Planner::contacts() {
    if (!checkDamage({ResultSection::Contacts})) return false;
    // The race load takes a contact into the ship table by its number: one
    // beyond the table would fail the load. Number 0 names no ship and is
    // passed over there.
    for (int i = 0; i < file_.contacts.count; ++i) {
        const int id = GetInt16(file_.record(file_.contacts, i), 1);
        if (id < 0 || id > kMaxShipId) {
            return refuseNumber("contact", id, "ships are numbered 1 to " + std::to_string(kMaxShipId));
        }
    }
    logContactsBeyondTheTable();
    add(name("TARGET"), recordFile(file_.contacts, dat_));
    return true;
}

// Every contact is unpacked as the host sent it; the race load keeps the
// first 500, those of the contact file and then the extra ones of the
// map-object file. The log tells how many more the result holds.
void Planner::logContactsBeyondTheTable() {
    const ResultKore* kore = file_.extended && file_.kore ? &*file_.kore : nullptr;
    const int extra = kore && kore->hasExtraContacts() ? ExtraContactsTaken(kore->extraContactCount) : 0;
    const int beyond = file_.contacts.count + extra - kMaxContacts;
    if (beyond <= 0) return;
    log(std::to_string(beyond) + (beyond == 1 ? " contact" : " contacts") + " beyond the " +
        std::to_string(kMaxContacts) + " a race keeps");
}

bool Planner::planets() {
    if (!checkDamage({ResultSection::Planets})) return false;
    const RecordRun& run = file_.planets;
    log("Looking for " + SignPadded(run.count) + " planets...");
    if (run.count < 1) log("NO PLANETS FOUND");
    const auto sum = summedRecords(run, RecordKind::Planet, 3, "planet", kMaxPlanetId);
    if (!sum) return false;
    if (*sum != file_.gen.planetRecordsSum) {
        return refuse("ERROR! : Player " + SignPadded(race_) + "'s .RST file is unsanitary...");
    }
    addPair(kPlanetFileStem, run);
    PumpEvents();
    return true;
}

bool Planner::starbases() {
    if (!checkDamage({ResultSection::Starbases})) return false;
    const RecordRun& run = file_.starbases;
    log("Looking for " + SignPadded(run.count) + " starbases...");
    if (run.count < 1) log("NO STARBASES FOUND");
    const auto sum = summedRecords(run, RecordKind::Starbase, 1, "starbase", kMaxStarbaseId);
    if (!sum) return false;
    if (*sum != file_.gen.starbaseRecordsSum) {
        return refuse("ERROR! : Player " + SignPadded(race_) + "'s .RST file has been poisoned");
    }
    addPair(kStarbaseFileStem, run);
    PumpEvents();
    return true;
}

bool Planner::messages() {
    if (!checkDamage({ResultSection::Messages})) return false;
    const auto count = static_cast<int>(file_.messages.size());
    log("Searching for message files");
    if (count > 0) log(SignPadded(count) + " found");
    std::size_t textBytes = 0;
    for (const Extent& text : file_.messages) textBytes += text.length;
    const std::size_t directorySize = 2 + rst::kMessageEntrySize * static_cast<std::size_t>(count);
    // Entries may share one text: the file that copies each could grow past
    // what the message window and the next unpack read.
    if (directorySize + textBytes > kResultFileReadLimit) {
        const std::string held = resultName() + " holds " + std::to_string(count) +
                                 " messages that make a message file of " +
                                 std::to_string(directorySize + textBytes) + " bytes";
        return refuseWith(resultName() + " holds too many message bytes",
                          held + "; " + name("MDATA") + " holds at most " + std::to_string(kResultFileReadLimit) +
                              " bytes");
    }
    Bytes content(directorySize + textBytes, 0);
    PutInt16(content, 1, count);
    std::size_t textAt = directorySize + 1;
    for (int k = 1; k <= count; ++k) {
        const auto text = file_.bytes(file_.messages[static_cast<std::size_t>(k - 1)]);
        PutInt32(content, static_cast<std::size_t>(6 * k - 3), static_cast<std::int32_t>(textAt));
        PutInt16(content, static_cast<std::size_t>(6 * k + 1), static_cast<std::int32_t>(text.size()));
        std::copy(text.begin(), text.end(), content.begin() + static_cast<std::ptrdiff_t>(textAt - 1));
        textAt += text.size();
    }
    addWrittenOver(name("MDATA"), std::move(content));
    PumpEvents();
    return true;
}

bool Planner::shipPositions() {
    if (!checkDamage({ResultSection::ShipPositions})) return false;
    const auto entries = file_.bytes(file_.shipPositions);
    Bytes content(kShipPositionFileSize, 0);
    std::copy(entries.begin(), entries.end(), content.begin());
    for (int id = 1; id <= kMaxShipId; ++id) {
        const std::size_t ownerAt = ShipPositionPosition(id) + 4;
        const int owner = GetInt16(content, ownerAt);
        if (owner < 0 || owner > 12) PutInt16(content, ownerAt, 0);
    }
    std::copy(dat_.begin(), dat_.end(), content.end() - kSignatureSize);
    addWrittenOver(name(kShipPositionFileStem), std::move(content));
    PumpEvents();
    return true;
}

bool Planner::combat() {
    if (!checkDamage({ResultSection::Combat})) return false;
    add(name("VCR"), recordFile(file_.combat, dat_));
    return true;
}

bool Planner::mapObjects() {
    if (!file_.extended) {
        // An older result has no map objects: none of the previous turn's may
        // be taken for this turn's, so both object files start empty.
        add(name("KORE"), Bytes(kOlderKoreSize, 0));
        add(name("SKORE"), Bytes{});
        return true;
    }
    plan_.subVersion = file_.subVersion;
    log("Version 3.5 RST file detected");
    if (!kore()) return false;
    if (!checkDamage({ResultSection::Skore})) return false;
    skore();
    if (file_.leech) {
        std::vector<UnpackPiece> pieces;
        pieces.emplace_back(file_.bytes(*file_.leech));
        add(name("LEECH"), std::move(pieces), kLeechPieceSize);
    }
    return true;
}

bool Planner::kore() {
    if (!checkDamage({ResultSection::Kore})) return false;
    const ResultKore& k = *file_.kore;
    Bytes kore(kKoreFixedSize, 0);
    PutBytes(kore, kore::kMinefields, file_.bytes(k.minefields));
    FoldFingerprint(kore, file_.bytes(k.minefields));
    PutBytes(kore, kore::kIonStorms, file_.bytes(k.ionStorms));
    PutBytes(kore, kore::kExplosions, file_.bytes(k.explosions));
    PutBytes(kore, kore::kUfos, file_.bytes(k.ufos));
    PutText(kore, kore::kContactTag, rst::kKoreTagSize, k.tag);
    std::size_t signatureAt = kore::kContactCount;
    if (k.hasExtraContacts()) {
        GrowTo(kore, kore::kContactCount + 3);
        PutInt32(kore, kore::kContactCount, k.extraContactCount);
        PutBytes(kore, kore::kContacts, file_.bytes(k.extraContacts));
        signatureAt = kore::kContacts + k.extraContacts.length;
    }
    PutBytes(kore, signatureAt, dat_);
    PutInt16(kore, 1, file_.gen.turnNumber);
    PutBytes(kore, kKoreSignatureAt, dat_);
    add(name("KORE"), std::move(kore));

    const auto raceNames = file_.bytes(k.raceNames);
    if (in_.raceNamesSwitch && !BlankOnly(raceNames)) addWrittenOver("RACE.NM", raceNames);
    PumpEvents();
    return true;
}

void Planner::skore() {
    Bytes skore;
    if (file_.skore) {
        const ResultSkore& s = *file_.skore;
        const std::int16_t count = std::min<std::int16_t>(s.ufoCount, rst::kMaxUfoCount);
        plan_.ufoCount = count;
        if (file_.subVersion > 0) {
            skore.assign(kSkoreHeaderSize, 0);
            PutBytes(skore, skore::kTag, AsBytes(skore::kTagText));
            PutInt16(skore, skore::kCount, count);
            PutInt16(skore, skore::kSubVersion, file_.subVersion);
            if (count > rst::kKoreUfoCount) {
                PutBytes(skore, skore::kUfos, file_.bytes(s.ufos));
            } else {
                PutBytes(skore, skore::kUfos, AsBytes("no000"));
            }
        }
    }
    add(name("SKORE"), std::move(skore));
}

std::int32_t Planner::pairSum(std::string_view stem) const {
    std::int64_t sum = 0;
    for (const UnpackFile& f : plan_.files) {
        if (f.name == name(stem, ".DIS") || f.name == name(stem, ".DAT")) sum += f.byteSum();
    }
    return static_cast<std::int32_t>(sum);
}

bool Planner::finish() {
    add(name("MESS35"), Bytes{0, 0});
    gen_.ShipFileSum = pairSum(kShipFileStem);
    gen_.PlanetFileSum = pairSum(kPlanetFileStem);
    gen_.BaseFileSum = pairSum(kStarbaseFileStem);
    gen_.NewPasswordFlag = 0;
    gen_.TurnNumber = file_.gen.turnNumber;
    Bytes genFile(kGenRecordSize);
    EncodeGen(gen_, genFile);
    add(name(kGenFileStem), std::move(genFile));
    add(name(kChecksumFileStem), std::move(checksums_));
    return !in_.result->damage.has_value();
}

// The largest file the unpacker reads back: the message file is built from a
// result, every other file is a small data file.
std::uintmax_t ReadLimitOf(std::string_view name, int race) {
    return name == RaceFileName("MDATA", race, ".DAT") ? kResultFileReadLimit : kDataFileReadLimit;
}

// CONTRL<n>.DAT with its int16 at 6001 cleared in place, the rest kept.
bool ClearChecksumMark(const fs::path& dataFolder, int race) {
    RandomAccessFile sums;
    return sums.open(ResolveFile(dataFolder, RaceFileName(kChecksumFileStem, race, ".DAT")), true) &&
           sums.writeInt16(kChecksumMarkAt, 0);
}

// Why a file that is updated in place (or created) cannot be, or an empty
// text when it can. Opening never blocks and changes nothing.
std::string UpdateProblem(const fs::path& folder, std::string_view name) {
    const fs::path path = ResolveFile(folder, name);
    if (std::string odd = OddEntryProblem(path); !odd.empty()) return odd;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return CanCreateFilesIn(folder) ? std::string{} : "cannot create " + path.string();
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot write " + path.string();
    ::close(fd);
    return {};
}

// Why a file that is replaced whole cannot be, or an empty text.
std::string ReplaceProblem(const fs::path& folder, std::string_view name) {
    const fs::path path = ResolveFile(folder, name);
    if (std::string odd = OddEntryProblem(path); !odd.empty()) return odd;
    return CanCreateFilesIn(folder) ? std::string{} : "cannot write to " + folder.string();
}

// Everything the unpack must still do after it starts replacing files: each
// file can be replaced, INIT.TMP can be written and the result deleted.
std::string CommitProblem(const UnpackRequest& request, const UnpackPlan& plan, const fs::path& resultPath) {
    for (const UnpackFile& f : plan.files) {
        if (std::string problem = ReplaceProblem(request.dataFolder, f.name); !problem.empty()) return problem;
    }
    if (std::string problem = UpdateProblem(request.dataFolder, kInitFileName); !problem.empty()) return problem;
    if (!CanCreateFilesIn(resultPath.parent_path())) return "cannot delete " + resultPath.string();
    return {};
}

UnpackOutcome Failed(UnpackStatus status, std::string reason, const UnpackLogSink& log, bool logIt) {
    if (logIt && log) log("ERROR! : " + reason);
    Beep();
    UnpackOutcome out;
    out.status = status;
    out.reason = std::move(reason);
    return out;
}

UnpackWindowHooks& WindowHooks() {
    static UnpackWindowHooks hooks;
    return hooks;
}

}  // namespace

// --- log ----------------------------------------------------------------------

void UnpackLogLines::add(std::string_view line) {
    if (++count_ > kLines) {
        std::move(lines_.begin() + 1, lines_.end(), lines_.begin());
        count_ = kLines;
    }
    std::string shown(line.size() > kWidth ? line.substr(0, kCutWidth) : line);
    lines_[static_cast<std::size_t>(count_ - 1)] = PadText(shown, kWidth);
}

std::string UnpackLogLines::text() const {
    std::string out;
    for (int i = 0; i < count_; ++i) out += lines_[static_cast<std::size_t>(i)] + "\r\n";
    return out;
}

UnpackWindowHooks SetUnpackWindowHooks(UnpackWindowHooks hooks) { return std::exchange(WindowHooks(), std::move(hooks)); }

std::string SignPadded(std::int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value); }

std::int16_t ReadRaceNamesSwitch(const fs::path& dataFolder, std::string* problem) {
    const FileRead read = ReadFileChecked(ResolveFile(dataFolder, "RN.DAT"), kDataFileReadLimit);
    if (read.unreadable() && problem) *problem = read.error;
    if (!read.bytes || read.bytes->size() < 2) return -1;
    return GetInt16(*read.bytes, 1);
}

// --- one unpack -------------------------------------------------------------------

std::vector<std::span<const std::uint8_t>> UnpackFile::spans() const {
    std::vector<std::span<const std::uint8_t>> out;
    for (const UnpackPiece& piece : pieces) {
        out.push_back(std::visit([](const auto& b) { return std::span<const std::uint8_t>(b); }, piece));
    }
    return out;
}

std::size_t UnpackFile::size() const {
    std::size_t total = 0;
    for (const auto s : spans()) total += s.size();
    return total;
}

std::int64_t UnpackFile::byteSum() const {
    std::int64_t sum = 0;
    for (const auto s : spans()) sum += ByteSum(s);
    return sum;
}

Bytes UnpackFile::joined() const {
    Bytes out;
    for (const auto s : spans()) out.insert(out.end(), s.begin(), s.end());
    return out;
}

UnpackPlan PlanUnpack(const UnpackPlanInput& input) { return Planner(input).run(); }

UnpackOutcome UnpackRace(const UnpackRequest& request, const UnpackLogSink& sink, std::optional<bool> resultSeen) {
    const UnpackLogSink log = [&sink](const std::string& line) {
        if (sink) sink(line);
    };
    const int n = request.race;
    if (n < 1 || n > kMaxRace) return Failed(UnpackStatus::WriteFailed, "race must be 1..11", log, false);
    const std::string resultName = RaceFileName("PLAYER", n, ".RST");
    // Whether the result was there when the unpack was asked for: a run that
    // waits for another and then finds it gone finds its work done.
    if (!resultSeen) resultSeen = FileExistsNoCase(request.resultFolder, resultName);
    // No other run reads or changes the two folders until this one ends.
    std::string busy;
    const auto locks = FolderLocks::Take({request.resultFolder, request.dataFolder}, busy, FolderLockWait(),
                                         [&log](const fs::path& folder) {
                                             log("Waiting for " + folder.string() + ", in use by another run");
                                         });
    if (!locks) return Failed(UnpackStatus::FolderBusy, busy, log, true);
    // What a killed run left in the game folder and the result folder is made whole first.
    MakeWholeAfterEndedRuns(request.dataFolder);
    MakeWholeAfterEndedRuns(request.resultFolder);
    // Every file's name is looked up several times: the folders are listed once.
    const FolderListingScope listings;
    log(" ");
    log("Searching for RST files");
    const fs::path resultPath = ResolveFile(request.resultFolder, resultName);
    if (!IsOddEntry(resultPath) && !FileExistsNoCase(request.resultFolder, resultName)) {
        if (*resultSeen && ReadUnpackedFlags(request.dataFolder)[static_cast<std::size_t>(n - 1)] == 1) {
            log(resultName + " was unpacked by the other run");
            UnpackOutcome done;
            done.status = UnpackStatus::UnpackedByOtherRun;
            return done;
        }
        const std::string contrlName = RaceFileName(kChecksumFileStem, n, ".DAT");
        for (const std::string_view name : {std::string_view(contrlName), std::string_view(kInitFileName)}) {
            if (std::string problem = UpdateProblem(request.dataFolder, name); !problem.empty())
                return Failed(UnpackStatus::WriteFailed, problem, log, true);
        }
        if (!ClearChecksumMark(request.dataFolder, n) || !WriteUnpackedFlag(request.dataFolder, n, 0)) {
            return Failed(UnpackStatus::WriteFailed, "cannot write to " + request.dataFolder.string(), log, true);
        }
        UnpackOutcome out;
        out.status = UnpackStatus::NoResultFile;
        out.reason = "no result file " + resultName;
        return out;
    }
    log("UNPACKING: " + (request.resultFolder / resultName).string());

    FileRead resultBytes = ReadFileChecked(resultPath, kResultFileReadLimit);
    if (!resultBytes.bytes) return Failed(UnpackStatus::Damaged, resultBytes.error, log, true);
    const ResultRead result = ParseResultFile(std::move(*resultBytes.bytes));
    std::string readProblem;
    UnpackPlanInput input;
    input.result = &result;
    input.race = n;
    input.raceNamesSwitch = request.raceNamesSwitch;
    input.previousFrom = [&](std::string_view name, std::size_t from) {
        // Only the bytes beyond `from` are read.
        FileRead previous = ReadFileChecked(ResolveFile(request.dataFolder, name), ReadLimitOf(name, n), from);
        if (!previous.bytes) {
            if (!previous.missing && readProblem.empty()) readProblem = previous.error;
            return Bytes{};
        }
        return std::move(*previous.bytes);
    };
    input.log = log;
    UnpackPlan plan = PlanUnpack(input);

    UnpackOutcome out;
    out.turnNumber = plan.turnNumber;
    if (plan.failure) {
        Beep();
        out.status = UnpackStatus::Damaged;
        out.reason = *plan.failure;
        out.notice = std::move(plan.notice);
        return out;
    }
    // Nothing is replaced unless every later step can be done as well.
    if (readProblem.empty()) readProblem = CommitProblem(request, plan, resultPath);
    if (!readProblem.empty()) {
        UnpackOutcome failed = Failed(UnpackStatus::WriteFailed, readProblem, log, true);
        failed.turnNumber = plan.turnNumber;
        return failed;
    }

    // The files go into place together; then the race's flag in INIT.TMP is
    // set and the result deleted, as steps of the same commit: there is no
    // moment when the result is gone and the race not counted as unpacked,
    // and a run ended on the way is undone or finished by the next.
    StagedFiles staged(request.dataFolder);
    staged.setSource(resultPath);
    staged.setUnpackedFlag(n);
    bool ok = true;
    for (const UnpackFile& f : plan.files) {
        ok = ok && staged.stage(f.name, f.spans(), f.pieceSize, [] { PumpEvents(); });
    }
    if (!ok || !staged.commit([&log] { log("Deleting RST file"); })) {
        UnpackOutcome failed = Failed(UnpackStatus::WriteFailed, staged.error(), log, true);
        failed.turnNumber = plan.turnNumber;
        return failed;
    }
    log(" ");
    out.status = UnpackStatus::Unpacked;
    out.subVersion = plan.subVersion;
    out.ufoCount = plan.ufoCount;
    return out;
}

// --- the program's unpacker -----------------------------------------------------

UnpackState& CurrentUnpackState() {
    static UnpackState state;
    return state;
}

void UnpackLog(const std::string& line) {
    UnpackLogLines& log = CurrentUnpackState().log;
    log.add(line);
    if (WindowHooks().showLog) WindowHooks().showLog(log.text());
}

UnpackOutcome UnpackResultFile(const fs::path& resultFolder, const fs::path& dataFolder, std::int16_t race) {
    if (WindowHooks().show) WindowHooks().show();
    UnpackState& state = CurrentUnpackState();
    UnpackRequest request{resultFolder, dataFolder, race, state.RaceNamesSwitch != 0};
    const UnpackOutcome out = UnpackRace(request, [](const std::string& line) { UnpackLog(line); });
    if (out.turnNumber) CurrentSession().currentTurnNumber = *out.turnNumber;
    if (out.subVersion) state.ResultSubVersion = *out.subVersion;
    if (out.ufoCount) state.UfoCount = *out.ufoCount;
    return out;
}

}  // namespace vk
