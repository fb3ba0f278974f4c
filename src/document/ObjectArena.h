// Memory for the many small shared objects one rubric load makes (criteria, their level lists and
// levels, expectations), carved out of a few large chunks instead of one heap allocation each.
//
// Use it through ArenaAllocator with std::allocate_shared: each object's control block and the object
// itself are one piece of a chunk. A chunk is freed when the last object in it is freed and the arena
// has moved on or gone, so objects handed to another rubric stay valid as long as they are referenced.
// Making objects is for the one thread that owns the arena; freeing them may happen on any thread.
#pragma once

#include <atomic>
#include <cstddef>

namespace vy {

class ObjectArena {
public:
    ObjectArena() = default;
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    // Room for `bytes` bytes aligned to `alignment` (at most alignof(std::max_align_t)).
    void* allocate(std::size_t bytes, std::size_t alignment);
    // Gives back a piece that allocate handed out.
    static void release(void* piece) noexcept;

private:
    struct Chunk;
    void closeChunk() noexcept;

    Chunk* m_chunk = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    long m_unused = 0;         // references taken ahead for pieces not handed out yet
    std::size_t m_nextSize = 64 * 1024;
};

// A standard allocator over an ObjectArena, for std::allocate_shared.
template <typename T> class ArenaAllocator {
public:
    using value_type = T;

    explicit ArenaAllocator(ObjectArena& arena) noexcept : m_arena(&arena) {}
    template <typename U> ArenaAllocator(const ArenaAllocator<U>& other) noexcept : m_arena(other.arena()) {}

    T* allocate(std::size_t n) { return static_cast<T*>(m_arena->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t) noexcept { ObjectArena::release(p); }

    ObjectArena* arena() const noexcept { return m_arena; }

    template <typename U> bool operator==(const ArenaAllocator<U>& other) const noexcept {
        return m_arena == other.arena();
    }

private:
    ObjectArena* m_arena;
};

} // namespace vy
