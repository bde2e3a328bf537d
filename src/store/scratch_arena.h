// Working memory for a large piece of work done again and again, such as a
// turn compile: one reserved range of address space from which blocks are
// handed out one after the other and all taken back at once by reset().
//
// The range asks the system for large pages. Memory touched for the first
// time costs a page fault per page, and on a virtual machine each of those
// costs microseconds: a megabyte of small pages takes hundreds of faults,
// the same megabyte in a large page one. Blocks are not zero-filled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <span>

namespace vk {

class ScratchArena : public std::pmr::memory_resource {
public:
    // Reserves `capacity` bytes of address space (nothing is touched yet).
    explicit ScratchArena(std::size_t capacity = kDefaultCapacity);
    ~ScratchArena() override;
    ScratchArena(const ScratchArena&) = delete;
    ScratchArena& operator=(const ScratchArena&) = delete;

    // `size` bytes of uninitialised memory, valid until reset().
    std::span<std::uint8_t> take(std::size_t size);

    // Takes every block back; the memory stays with the arena for the next use.
    void reset() { used_ = 0; }

    // Bytes handed out since the last reset (blocks that did not fit the
    // range and came from the ordinary heap not counted).
    std::size_t used() const { return used_; }

    static constexpr std::size_t kDefaultCapacity = std::size_t{256} << 20;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
    bool holds(const void* p) const;

    std::uint8_t* mapping_ = nullptr;  // what the system handed out
    std::size_t mappingSize_ = 0;
    std::uint8_t* base_ = nullptr;  // the range, aligned to a large page
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace vk
