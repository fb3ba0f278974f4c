#include "document/ObjectArena.h"

#include <algorithm>
#include <new>

namespace vy {
namespace {

// Every piece starts on this boundary and is preceded by one header of this size naming its chunk.
constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kLargestChunk = 1024 * 1024;

constexpr std::size_t roundedUp(std::size_t bytes) {
    return (bytes + kGrain - 1) / kGrain * kGrain;
}

} // namespace

// A chunk counts its pieces still in use, plus one for the arena while it carves from it. References for
// every piece the chunk could hold are taken when it is made and the unused ones given back when the
// arena moves on, so handing out a piece costs no atomic operation.
struct ObjectArena::Chunk {
    std::atomic<long> references;
};

ObjectArena::~ObjectArena() {
    closeChunk();
}

void* ObjectArena::allocate(std::size_t bytes, std::size_t alignment) {
    if (alignment > kGrain)
        throw std::bad_alloc();
    const std::size_t need = kGrain + roundedUp(std::max<std::size_t>(bytes, 1));
    if (m_chunk == nullptr || static_cast<std::size_t>(m_end - m_next) < need) {
        closeChunk();
        const std::size_t size = std::max(m_nextSize, roundedUp(sizeof(Chunk)) + need);
        m_nextSize = std::min(2 * m_nextSize, kLargestChunk);
        char* memory = static_cast<char*>(::operator new(size));
        const long capacity = static_cast<long>((size - roundedUp(sizeof(Chunk))) / (2 * kGrain));
        m_chunk = new (memory) Chunk{1 + capacity};
        m_next = memory + roundedUp(sizeof(Chunk));
        m_end = memory + size;
        m_unused = capacity;
    }
    char* header = m_next;
    m_next += need;
    --m_unused;
    *reinterpret_cast<Chunk**>(header) = m_chunk;
    return header + kGrain;
}

void ObjectArena::release(void* piece) noexcept {
    Chunk* chunk = *reinterpret_cast<Chunk**>(static_cast<char*>(piece) - kGrain);
    if (chunk->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~Chunk();
        ::operator delete(static_cast<void*>(chunk));
    }
}

void ObjectArena::closeChunk() noexcept {
    if (m_chunk == nullptr)
        return;
    const long giveBack = 1 + m_unused;
    if (m_chunk->references.fetch_sub(giveBack, std::memory_order_acq_rel) == giveBack) {
        m_chunk->~Chunk();
        ::operator delete(static_cast<void*>(m_chunk));
    }
    m_chunk = nullptr;
    m_next = m_end = nullptr;
    m_unused = 0;
}

} // namespace vy
