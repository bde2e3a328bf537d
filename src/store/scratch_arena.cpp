#include "store/scratch_arena.h"

#include <sys/mman.h>

#include <new>

namespace vk {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::uintptr_t AlignUp(std::uintptr_t value, std::size_t alignment) {
    return (value + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
}

}  // namespace

ScratchArena::ScratchArena(std::size_t capacity) {
    // One large page more than asked, so that the range can start on a large page.
    const std::size_t size = AlignUp(capacity, kLargePage) + kLargePage;
    void* mapping = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) return;  // every block then comes from the ordinary heap
    mapping_ = static_cast<std::uint8_t*>(mapping);
    mappingSize_ = size;
    const std::uintptr_t start = AlignUp(reinterpret_cast<std::uintptr_t>(mapping_), kLargePage);
    base_ = mapping_ + (start - reinterpret_cast<std::uintptr_t>(mapping_));
    capacity_ = AlignUp(capacity, kLargePage);
    // Only advice: where the system has no large pages the range works with small ones.
    ::madvise(base_, capacity_, MADV_HUGEPAGE);
}

ScratchArena::~ScratchArena() {
    if (mapping_) ::munmap(mapping_, mappingSize_);
}

std::span<std::uint8_t> ScratchArena::take(std::size_t size) {
    return {static_cast<std::uint8_t*>(allocate(size == 0 ? 1 : size, 1)), size};
}

bool ScratchArena::holds(const void* p) const {
    const auto* byte = static_cast<const std::uint8_t*>(p);
    return base_ && byte >= base_ && byte < base_ + capacity_;
}

void* ScratchArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    // Blocks start on a cache line, so that neighbours never share one.
    const std::size_t align = alignment < 64 ? 64 : alignment;
    const std::size_t start = AlignUp(used_, align);
    if (base_ && start <= capacity_ && bytes <= capacity_ - start) {
        used_ = start + bytes;
        return base_ + start;
    }
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
}

void ScratchArena::do_deallocate(void* p, std::size_t bytes, std::size_t alignment) {
    // Blocks of the range are taken back together by reset().
    if (!holds(p)) std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
}

}  // namespace vk
