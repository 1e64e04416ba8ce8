#pragma once

#include "platform/ado/LargeBlock.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ado {

// The bytes of many short texts in blocks that are never moved (each new one
// larger, up to 16 MB): a text is known by the key add() returns, 40 bits of
// block and position. A text longer than a block gets a block of its own.
class TextArena {
public:
    static constexpr size_t kBlock = 1024;
    static constexpr int kPositionBits = 24;
    static constexpr size_t kLargestBlock = size_t(1) << kPositionBits;

    TextArena() = default;
    TextArena(const TextArena& other) { *this = other; }
    TextArena(TextArena&&) noexcept = default;
    TextArena& operator=(TextArena&&) noexcept = default;
    TextArena& operator=(const TextArena& other)
    {
        if (this == &other)
            return *this;
        m_blocks.clear();
        for (const Block& b : other.m_blocks) {
            m_blocks.push_back(Block{allocateBlock<char>(b.capacity), b.used, b.capacity});
            std::memcpy(m_blocks.back().bytes.get(), b.bytes.get(), b.used);
        }
        return *this;
    }

    quint64 add(const char* bytes, size_t size)
    {
        if (m_blocks.empty() || m_blocks.back().capacity - m_blocks.back().used < size) {
            const size_t capacity = std::max(std::min(kBlock << m_blocks.size(), kLargestBlock), size);
            m_blocks.push_back(Block{allocateBlock<char>(capacity), 0, capacity});
        }
        Block& b = m_blocks.back();
        std::memcpy(b.bytes.get() + b.used, bytes, size);
        const quint64 key = (quint64(m_blocks.size() - 1) << kPositionBits) | b.used;
        b.used += size;
        return key;
    }

    const char* at(quint64 key) const
    {
        return m_blocks[size_t(key >> kPositionBits)].bytes.get() + (key & (kLargestBlock - 1));
    }
    // The bytes of the block holding `key`: the length of a text that has a block of its own.
    size_t blockUsed(quint64 key) const { return m_blocks[size_t(key >> kPositionBits)].used; }

private:
    struct Block {
        BlockPtr<char> bytes;
        size_t used = 0;
        size_t capacity = 0;
    };
    std::vector<Block> m_blocks;
};

} // namespace ado
