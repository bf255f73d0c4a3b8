// The byte-bounded cache: the least recently used entries make room, and the bound holds whatever comes.
#include "core/lru_cache.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using Cache = platform::LruCache<std::string, int>;

// What one entry of the given cost takes, as the cache counts it.
std::size_t entryBytes(std::size_t cost)
{
    Cache probe(std::size_t{1} << 20);
    probe.insert("probe", 0, cost);
    return probe.bytes();
}

std::vector<std::string> keptOf(Cache& cache, const std::vector<std::string>& keys)
{
    std::vector<std::string> kept;
    for (const std::string& key : keys) {
        if (cache.find(key))
            kept.push_back(key);
    }
    return kept;
}

} // namespace

TEST(LruCache, TheLeastRecentlyUsedMakeRoom)
{
    // Room for three entries of 100 bytes.
    Cache cache(3 * entryBytes(100));
    cache.insert("a", 1, 100);
    cache.insert("b", 2, 100);
    cache.insert("c", 3, 100);
    ASSERT_NE(cache.find("a"), nullptr); // "a" is now the most recent, "b" the least
    cache.insert("d", 4, 100);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_EQ(*cache.find("a"), 1);
    EXPECT_EQ(*cache.find("c"), 3);
    EXPECT_EQ(*cache.find("d"), 4);
    // One twice as large pushes out the two least recently used.
    cache.insert("e", 5, 100 + entryBytes(100));
    EXPECT_EQ(keptOf(cache, {"a", "c", "d", "e"}), (std::vector<std::string>{"d", "e"}));
}

TEST(LruCache, BytesStayWithinTheBoundWhateverComes)
{
    const std::size_t bound = 10 * entryBytes(1000);
    Cache cache(bound);
    std::size_t largest = 0;
    unsigned seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::string key = std::to_string(i);
        cache.insert(key, i, (seed >> 8) % 3000);
        if (i % 3 == 0)
            cache.find(std::to_string(i / 2));
        largest = std::max(largest, cache.bytes());
        ASSERT_NE(cache.find(key), nullptr); // what was just put in is there
    }
    EXPECT_LE(largest, bound);
    EXPECT_GT(cache.size(), 1u);
}

TEST(LruCache, OneLargerThanTheBoundIsKeptAlone)
{
    const std::size_t bound = 4 * entryBytes(10);
    Cache cache(bound);
    cache.insert("small", 1, 10);
    cache.insert("huge", 2, bound);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(*cache.find("huge"), 2);
    cache.insert("small again", 3, 10);
    EXPECT_EQ(keptOf(cache, {"small", "huge", "small again"}), (std::vector<std::string>{"small again"}));
    EXPECT_LE(cache.bytes(), bound);
}

TEST(LruCache, ShrinksToTheBytesAsked)
{
    Cache cache(std::size_t{1} << 20);
    for (const char* key : {"a", "b", "c", "d"})
        cache.insert(key, 0, 100);
    cache.find("a");
    cache.shrinkTo(2 * entryBytes(100));
    EXPECT_EQ(keptOf(cache, {"a", "b", "c", "d"}), (std::vector<std::string>{"a", "d"}));
    cache.shrinkTo(0);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(LruCache, AnErasedEntryGivesBackItsBytes)
{
    Cache cache(3 * entryBytes(100));
    for (const char* key : {"a", "b", "c"})
        cache.insert(key, 0, 100);
    cache.erase("b");
    cache.erase("not there");
    EXPECT_EQ(keptOf(cache, {"a", "b", "c"}), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(cache.bytes(), 2 * entryBytes(100));
    // Its room is there for a new one, and nothing else goes.
    cache.insert("d", 0, 100);
    EXPECT_EQ(keptOf(cache, {"a", "c", "d"}), (std::vector<std::string>{"a", "c", "d"}));
}
