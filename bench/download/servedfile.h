#pragma once

// What both download figures do with the served file around each download.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ryvo::bench {

inline constexpr std::size_t kFileChunk = 1 << 20;

// Reads the whole file, so that it is in the page cache; the contents are thrown away.
inline void warm(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> chunk(kFileChunk);
    while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0) {
    }
}

inline bool sameContents(const std::string &a, const std::string &b)
{
    if (std::filesystem::file_size(a) != std::filesystem::file_size(b))
        return false;
    std::ifstream left(a, std::ios::binary);
    std::ifstream right(b, std::ios::binary);
    std::vector<char> l(kFileChunk);
    std::vector<char> r(kFileChunk);
    for (;;) {
        left.read(l.data(), std::streamsize(l.size()));
        right.read(r.data(), std::streamsize(r.size()));
        if (left.gcount() != right.gcount() || !std::equal(l.begin(), l.begin() + left.gcount(), r.begin()))
            return false;
        if (left.gcount() == 0)
            return true;
    }
}

} // namespace ryvo::bench
