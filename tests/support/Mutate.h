// Seeded byte mutations for the readers' robustness tests: a valid file is damaged a few
// bytes at a time (flips, random bytes, inserts, deletes, cuts, runs of special words) so
// that each case stays close enough to the format to get past the first checks.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace vx::test {

using Bytes = std::vector<std::uint8_t>;

class Mutator {
public:
    explicit Mutator(std::uint32_t seed)
        : m_rng(seed)
    {
    }

    std::mt19937& rng() { return m_rng; }
    std::uint32_t next() { return static_cast<std::uint32_t>(m_rng()); }
    // 0 .. n - 1 (n > 0).
    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng); }
    bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    Bytes randomBytes(std::size_t n)
    {
        Bytes b(n);
        for (auto& x : b)
            x = static_cast<std::uint8_t>(next());
        return b;
    }

    // One to `maxEdits` damages of the kinds above.
    void mutate(Bytes& b, int maxEdits = 4)
    {
        const int edits = 1 + static_cast<int>(below(static_cast<std::size_t>(maxEdits)));
        for (int e = 0; e < edits; ++e) {
            switch (below(7)) {
            case 0: // flip one bit
                if (!b.empty())
                    b[below(b.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 1: // a random byte
                if (!b.empty())
                    b[below(b.size())] = static_cast<std::uint8_t>(next());
                break;
            case 2: // insert a few bytes
                if (b.size() < (1u << 20)) {
                    const Bytes ins = randomBytes(1 + below(8));
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(below(b.size() + 1)), ins.begin(), ins.end());
                }
                break;
            case 3: // delete a few bytes
                if (!b.empty()) {
                    const std::size_t at = below(b.size());
                    const std::size_t n = std::min<std::size_t>(b.size() - at, 1 + below(8));
                    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            case 4: // cut the end off
                b.resize(below(b.size() + 1));
                break;
            case 5: { // a word of all ones, all zeros or a sign bit
                static constexpr std::uint8_t kFill[] = {0xFF, 0x00, 0x7F, 0x80};
                if (b.size() >= 4) {
                    const std::size_t at = below(b.size() - 3);
                    for (int i = 0; i < 4; ++i)
                        b[at + static_cast<std::size_t>(i)] = kFill[below(4)];
                }
                break;
            }
            default: // overwrite a stretch with random bytes
                if (!b.empty()) {
                    const std::size_t at = below(b.size());
                    const std::size_t n = std::min<std::size_t>(b.size() - at, 1 + below(64));
                    for (std::size_t i = 0; i < n; ++i)
                        b[at + i] = static_cast<std::uint8_t>(next());
                }
                break;
            }
        }
    }

private:
    std::mt19937 m_rng;
};

} // namespace vx::test
