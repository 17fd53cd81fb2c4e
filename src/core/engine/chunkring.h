// A queue open at both ends (append at the back, take from either end) kept in fixed chunks of
// N items. Chunks emptied at the front are reused at the back, so a queue that keeps about the
// same length (the step history once its budget is full: one step forgotten for each new one)
// allocates nothing and touches no new memory per item.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>

namespace brenvo {

template <typename T, std::size_t N>
class ChunkRing
{
public:
    ChunkRing() = default;
    ChunkRing(const ChunkRing &) = delete;
    ChunkRing &operator=(const ChunkRing &) = delete;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Bytes of one chunk, for whoever accounts for the memory held.
    static constexpr std::size_t chunkBytes() { return sizeof(Chunk); }

    // The item i places after the front (0 .. size() - 1).
    T &operator[](std::size_t i)
    {
        const std::size_t p = m_head + i;
        return m_chunks[p / N]->items[p % N];
    }
    T &front() { return m_chunks.front()->items[m_head]; }
    T &back() { return m_chunks.back()->items[m_tail - 1]; }

    // Appends an item; returns it in place (it stays there until taken).
    template <typename U>
    T &push_back(U &&value)
    {
        if (m_chunks.empty() || m_tail == N) {
            m_chunks.push_back(takeChunk());
            m_tail = 0;
        }
        T &slot = m_chunks.back()->items[m_tail++];
        slot = std::forward<U>(value);
        ++m_size;
        return slot;
    }

    void pop_front()
    {
        reset(front());
        ++m_head;
        if (--m_size == 0) {
            releaseAll();
        } else if (m_head == N) {
            giveBack(std::move(m_chunks.front()));
            m_chunks.pop_front();
            m_head = 0;
        }
    }

    void pop_back()
    {
        --m_tail;
        reset(m_chunks.back()->items[m_tail]);
        if (--m_size == 0) {
            releaseAll();
        } else if (m_tail == 0) {
            giveBack(std::move(m_chunks.back()));
            m_chunks.pop_back();
            m_tail = N;
        }
    }

    // Takes every item; one chunk stays for reuse.
    void clear()
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t i = 0; i < m_size; ++i)
                reset((*this)[i]);
        }
        m_size = 0;
        releaseAll();
    }

private:
    struct Chunk {
        std::array<T, N> items{};
    };

    // Items leave their slot empty, so that what they held is let go at once.
    static void reset(T &item)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            item = T();
    }
    std::unique_ptr<Chunk> takeChunk()
    {
        if (m_spare)
            return std::move(m_spare);
        return std::make_unique<Chunk>();
    }
    void giveBack(std::unique_ptr<Chunk> chunk)
    {
        if (!m_spare)
            m_spare = std::move(chunk);
    }
    void releaseAll()
    {
        while (!m_chunks.empty()) {
            giveBack(std::move(m_chunks.back()));
            m_chunks.pop_back();
        }
        m_head = 0;
        m_tail = 0;
    }

    std::deque<std::unique_ptr<Chunk>> m_chunks; // oldest first
    std::unique_ptr<Chunk> m_spare;              // an emptied chunk kept for the next one needed
    std::size_t m_head = 0;                      // slot of the front item in the first chunk
    std::size_t m_tail = 0;                      // slots used in the last chunk
    std::size_t m_size = 0;                      // items held
};

} // namespace brenvo
