#include "store/files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace vk {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string TempSuffix() {
    static std::mt19937 gen{std::random_device{}()};
    return ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(gen() % 1000000);
}

}  // namespace

fs::path ResolveFile(const fs::path& folder, std::string_view name) {
    fs::path exact = folder / std::string(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (EqualNoCase(entry.path().filename().string(), name)) return entry.path();
    }
    return exact;
}

bool FileExistsNoCase(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    return fs::is_regular_file(ResolveFile(folder, name), ec);
}

std::optional<Bytes> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0);
    Bytes data(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return std::nullopt;
    return data;
}

bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data) {
    fs::path temp = path;
    temp += TempSuffix();
    {
        std::FILE* f = std::fopen(temp.c_str(), "wb");
        if (!f) return false;
        bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
        ok = (std::fflush(f) == 0) && ok;
        ok = (::fsync(::fileno(f)) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
        if (!ok) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool RemoveFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(path, ec);
}

bool MayWriteFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    return ::access(path.c_str(), W_OK) == 0;
}

RandomAccessFile::~RandomAccessFile() { close(); }

RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), path_(std::move(other.path_)), access_(other.access_) {}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
    if (this != &other) {
        close();
        file_ = std::exchange(other.file_, nullptr);
        path_ = std::move(other.path_);
        access_ = other.access_;
    }
    return *this;
}

bool RandomAccessFile::openWith(const fs::path& path, const char* mode, FileAccess access) {
    file_ = std::fopen(path.c_str(), mode);
    if (!file_) return false;
    path_ = path;
    access_ = access;
    return true;
}

bool RandomAccessFile::open(const fs::path& path, bool createIfMissing) {
    close();
    if (openWith(path, "r+b", FileAccess::ReadWrite)) return true;
    // "w+b" would empty an existing file that could not be opened above.
    std::error_code ec;
    return createIfMissing && !fs::exists(path, ec) && openWith(path, "w+b", FileAccess::ReadWrite);
}

bool RandomAccessFile::openForReading(const fs::path& path) {
    close();
    return openWith(path, "rb", FileAccess::Read);
}

bool RandomAccessFile::openWritableIfAllowed(const fs::path& path, bool createIfMissing) {
    return open(path, createIfMissing) || openForReading(path);
}

void RandomAccessFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    access_ = FileAccess::Read;
}

std::int64_t RandomAccessFile::size() const {
    if (!file_) return -1;
    std::fseek(file_, 0, SEEK_END);
    return std::ftell(file_);
}

std::size_t RandomAccessFile::read(std::size_t pos, std::span<std::uint8_t> out) const {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    if (!file_ || pos < 1 || out.empty()) return 0;
    if (std::fseek(file_, static_cast<long>(pos - 1), SEEK_SET) != 0) return 0;
    return std::fread(out.data(), 1, out.size(), file_);
}

Bytes RandomAccessFile::read(std::size_t pos, std::size_t length) const {
    Bytes out(length);
    read(pos, std::span<std::uint8_t>(out));
    return out;
}

bool RandomAccessFile::write(std::size_t pos, std::span<const std::uint8_t> data) {
    if (!isWritable() || pos < 1) return false;
    const auto current = size();
    if (current >= 0 && static_cast<std::int64_t>(pos - 1) > current) {
        // Fill the gap explicitly so the file never has undefined bytes.
        std::fseek(file_, 0, SEEK_END);
        const Bytes zeros(static_cast<std::size_t>(static_cast<std::int64_t>(pos - 1) - current), 0);
        if (std::fwrite(zeros.data(), 1, zeros.size(), file_) != zeros.size()) return false;
    }
    if (std::fseek(file_, static_cast<long>(pos - 1), SEEK_SET) != 0) return false;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file_) != data.size()) return false;
    return std::fflush(file_) == 0;
}

std::int16_t RandomAccessFile::readInt16(std::size_t pos) const {
    const Bytes b = read(pos, 2);
    return GetInt16(b, 1);
}

std::int32_t RandomAccessFile::readInt32(std::size_t pos) const {
    const Bytes b = read(pos, 4);
    return GetInt32(b, 1);
}

bool RandomAccessFile::writeInt16(std::size_t pos, std::int32_t value) {
    std::uint8_t b[2];
    PutInt16(b, 1, value);
    return write(pos, b);
}

bool RandomAccessFile::writeInt32(std::size_t pos, std::int32_t value) {
    std::uint8_t b[4];
    PutInt32(b, 1, value);
    return write(pos, b);
}

}  // namespace vk
