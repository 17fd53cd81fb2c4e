// A queue open at both ends (append at the back, take from either end) kept in fixed chunks of
// N items. Chunks emptied at the front are reused at the back, so a queue that keeps about the
// same length (the step history once its budget is full: old steps forgotten in batches as new
// ones come) allocates nothing and touches no new memory per item.
#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace brenvo {

template <typename T, std::size_t N>
class ChunkRing
{
public:
    ChunkRing() = default;
    ChunkRing(const ChunkRing &) = delete;
    ChunkRing &operator=(const ChunkRing &) = delete;

    // Counted from the chunks held, so that appending touches nothing but the back slot.
    std::size_t size() const { return m_chunks.size() * N - std::size_t(m_end - m_next) - m_head; }
    bool empty() const { return m_chunks.empty(); }
    // Chunks held.
    std::size_t chunkCount() const { return m_chunks.size(); }
    // Slot of the front item in the first chunk (the items before it in that chunk are gone).
    std::size_t frontSlot() const { return m_head; }
    // Free slots in the last chunk: items that can be appended before a chunk is added.
    std::size_t backRoom() const { return std::size_t(m_end - m_next); }
    // Bytes of one chunk, for whoever accounts for the memory held.
    static constexpr std::size_t chunkBytes() { return sizeof(Chunk); }
    // How many emptied chunks are kept for reuse at most (64 unless set); extra ones are freed.
    void setMaxSpares(std::size_t n)
    {
        m_maxSpares = n;
        if (m_spares.size() > n)
            m_spares.resize(n);
    }
    std::size_t maxSpares() const { return m_maxSpares; }
    // Frees the emptied chunks kept for reuse.
    void releaseSpares() { m_spares.clear(); }
    // Memory held beyond the items: the free slots of the last chunk and the chunks kept for reuse.
    std::size_t idleBytes() const { return backRoom() * sizeof(T) + m_spares.size() * chunkBytes(); }

    // The item i places after the front (0 .. size() - 1).
    T &operator[](std::size_t i)
    {
        const std::size_t p = m_head + i;
        return m_chunks[p / N]->items[p % N];
    }
    T &front() { return m_chunks.front()->items[m_head]; }
    T &back() { return m_next[-1]; }

    // Appends an item; returns it in place (it stays there until taken). Inline and short: the
    // step history appends several items per step of a fast run.
    template <typename U>
    T &push_back(U &&value)
    {
        T &slot = push_back_slot();
        slot = std::forward<U>(value);
        return slot;
    }

    // Appends an item left as the slot holds it (any value, for trivial types), for the caller to
    // fill in field by field: a record built in place, not copied from one built elsewhere.
    // onNewChunk() is called after a chunk was added for it (every N items at most), for an owner
    // that checks what the ring holds only then.
    template <typename F>
    T &push_back_slot(F &&onNewChunk)
    {
        if (m_next == m_end) {
            addChunk();
            onNewChunk();
        }
        return *m_next++;
    }
    T &push_back_slot()
    {
        return push_back_slot([] {});
    }

    void pop_front()
    {
        reset(front());
        ++m_head;
        if (size() == 0) {
            releaseAll();
        } else if (m_head == N) {
            giveBack(std::move(m_chunks.front()));
            m_chunks.pop_front();
            m_head = 0;
        }
    }

    // Takes the first n items (all of them when n >= size()), whole chunks at a time.
    void drop_front(std::size_t n)
    {
        if (n >= size()) {
            clear();
            return;
        }
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (std::size_t i = 0; i < n; ++i)
                reset((*this)[i]);
        }
        m_head += n;
        // Items remain, so the chunks passed are never the last one.
        while (m_head >= N) {
            giveBack(std::move(m_chunks.front()));
            m_chunks.pop_front();
            m_head -= N;
        }
    }

    void pop_back()
    {
        reset(*--m_next);
        if (size() == 0) {
            releaseAll();
        } else if (m_next == m_end - N) {
            giveBack(std::move(m_chunks.back()));
            m_chunks.pop_back();
            m_end = m_chunks.back()->items.data() + N;
            m_next = m_end;
        }
    }

    // Takes every item; one chunk stays for reuse.
    void clear()
    {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            const std::size_t n = size();
            for (std::size_t i = 0; i < n; ++i)
                reset((*this)[i]);
        }
        releaseAll();
    }

private:
    struct Chunk {
        std::array<T, N> items; // not zeroed: every slot is written before it is read
    };

    // Items leave their slot empty, so that what they held is let go at once.
    static void reset(T &item)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            item = T();
    }
    // Out of line: the appends inlined into a fast loop stay short.
    Q_NEVER_INLINE void addChunk()
    {
        if (m_spares.empty()) {
            m_chunks.push_back(std::unique_ptr<Chunk>(new Chunk));
        } else {
            m_chunks.push_back(std::move(m_spares.back()));
            m_spares.pop_back();
        }
        m_next = m_chunks.back()->items.data();
        m_end = m_next + N;
    }
    void giveBack(std::unique_ptr<Chunk> chunk)
    {
        if (m_spares.size() < m_maxSpares)
            m_spares.push_back(std::move(chunk));
    }
    void releaseAll()
    {
        while (!m_chunks.empty()) {
            giveBack(std::move(m_chunks.back()));
            m_chunks.pop_back();
        }
        m_head = 0;
        m_next = nullptr;
        m_end = nullptr;
    }

    std::deque<std::unique_ptr<Chunk>> m_chunks; // oldest first
    // Emptied chunks kept for the next ones needed (at most m_maxSpares): a queue that forgets a
    // batch at its front and grows again at its back takes no memory from the allocator (or the
    // system) meanwhile.
    std::vector<std::unique_ptr<Chunk>> m_spares;
    std::size_t m_maxSpares = 64;
    std::size_t m_head = 0; // slot of the front item in the first chunk
    T *m_next = nullptr;    // the next free slot of the last chunk (nullptr with no chunk)
    T *m_end = nullptr;     // the end of the last chunk's slots (nullptr with no chunk)

public:
    // Reads the items in order from the front, a chunk at a time (no index arithmetic per item).
    // Valid while the ring is not changed; next() may not pass the last item.
    class Reader
    {
    public:
        explicit Reader(ChunkRing &ring)
            : m_chunk(ring.m_chunks.begin())
            , m_items(ring.m_chunks.empty() ? nullptr : (*m_chunk)->items.data())
            , m_i(ring.m_head)
        {
        }
        T &operator*() const { return m_items[m_i]; }
        T *operator->() const { return m_items + m_i; }
        void next()
        {
            if (++m_i == N) {
                ++m_chunk;
                m_items = (*m_chunk)->items.data();
                m_i = 0;
            }
        }

    private:
        typename std::deque<std::unique_ptr<Chunk>>::iterator m_chunk; // the chunk being read
        T *m_items;                                                    // its items
        std::size_t m_i;                                               // the item's slot in it
    };
};

} // namespace brenvo
