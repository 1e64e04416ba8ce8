#pragma once

#include "platform/ado/LargeBlock.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <vector>

namespace ado {

// An array kept in blocks that double in size: growing adds a block and never
// moves what is stored, so filling a large result copies nothing twice, and
// the large blocks come straight from the system (whole, large pages).
template <typename T>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<T>, "ChunkedArray holds plain values only");

public:
    static constexpr size_t kFirstShift = 6;

    ChunkedArray() = default;
    ChunkedArray(const ChunkedArray& other) { *this = other; }
    ChunkedArray(ChunkedArray&& other) noexcept { swap(other); }
    ChunkedArray& operator=(ChunkedArray&& other) noexcept
    {
        ChunkedArray moved;
        moved.swap(other);
        swap(moved);
        return *this;
    }
    ChunkedArray& operator=(const ChunkedArray& other)
    {
        if (this == &other)
            return *this;
        m_chunks.clear();
        m_size = m_capacity = 0;
        m_next = m_end = nullptr;
        for (size_t i = 0; i < other.m_size; ++i)
            push_back(other[i]);
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return at(i); }
    const T& operator[](size_t i) const { return const_cast<ChunkedArray*>(this)->at(i); }

    void push_back(const T& value)
    {
        if (m_next == m_end)
            startChunk();
        *m_next++ = value;
        ++m_size;
    }

    // Appends `count` values, copied in runs that fill one block after another.
    void append(const T* values, size_t count)
    {
        while (count > 0) {
            if (m_next == m_end)
                startChunk();
            const size_t run = std::min(count, size_t(m_end - m_next));
            std::memcpy(m_next, values, run * sizeof(T));
            m_next += run;
            m_size += run;
            values += run;
            count -= run;
        }
    }

    // Removes `count` values from `first` on; the later ones move up.
    void erase(size_t first, size_t count)
    {
        for (size_t i = first; i + count < m_size; ++i)
            at(i) = at(i + count);
        m_size -= count;
        m_next = m_size == 0 ? nullptr : &at(m_size - 1) + 1;
        m_end = m_size == 0 ? nullptr : chunkEnd(m_size - 1);
    }

private:
    void swap(ChunkedArray& other) noexcept
    {
        std::swap(m_chunks, other.m_chunks);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_next, other.m_next);
        std::swap(m_end, other.m_end);
    }

    // Moves the write position to the block after the full one (made when new).
    void startChunk()
    {
        if (m_size == m_capacity) {
            const size_t length = size_t(1) << (kFirstShift + m_chunks.size());
            m_chunks.push_back(allocateBlock<T>(length));
            m_capacity += length;
        }
        m_next = &at(m_size);
        m_end = chunkEnd(m_size);
    }

    T* chunkEnd(size_t i)
    {
        const size_t k = size_t(std::bit_width((i >> kFirstShift) + 1)) - 1;
        return m_chunks[k].get() + (size_t(1) << (kFirstShift + k));
    }

    // Block k holds 2^(kFirstShift + k) values and starts at (2^k - 1) << kFirstShift.
    T& at(size_t i)
    {
        const size_t k = size_t(std::bit_width((i >> kFirstShift) + 1)) - 1;
        return m_chunks[k][i - (((size_t(1) << k) - 1) << kFirstShift)];
    }

    std::vector<BlockPtr<T>> m_chunks;
    size_t m_size = 0;
    size_t m_capacity = 0;
    T* m_next = nullptr; // where push_back writes, up to m_end
    T* m_end = nullptr;
};

} // namespace ado
