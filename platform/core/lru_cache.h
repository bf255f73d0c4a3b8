// A cache that holds at most a number of bytes: what was used least recently goes first to make room.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace platform {

// Each value comes with its cost: what it holds in memory beyond itself (its text, its pixels). The cache
// adds what keeping it costs (its key and value, and the nodes of its list and index), so that the bound
// is on what the entries really take. A value found or put in stays where it is until it is evicted.
template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(std::size_t mostBytes) : mostBytes_(mostBytes) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value kept under the key, now the most recently used; null when there is none.
    Value* find(const Key& key)
    {
        const auto it = index_.find(&key);
        if (it == index_.end())
            return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->value;
    }

    // Keeps the value under a key not yet in the cache, after evicting the least recently used entries
    // until it fits. A value that alone costs more than the bound is kept alone.
    Value& insert(Key key, Value value, std::size_t cost)
    {
        cost += kEntryBytes;
        while (!entries_.empty() && bytes_ + cost > mostBytes_)
            evictOldest();
        entries_.push_front(Entry{std::move(key), std::move(value), cost});
        index_.emplace(&entries_.front().key, entries_.begin());
        bytes_ += cost;
        return entries_.front().value;
    }

    // Lets go of the value kept under the key, if any.
    void erase(const Key& key)
    {
        const auto it = index_.find(&key);
        if (it == index_.end())
            return;
        const Position entry = it->second;
        bytes_ -= entry->cost;
        index_.erase(it);
        entries_.erase(entry);
    }

    // Evicts the least recently used entries until the rest take at most the bytes given.
    void shrinkTo(std::size_t bytes)
    {
        while (!entries_.empty() && bytes_ > bytes)
            evictOldest();
    }

    std::size_t bytes() const { return bytes_; }
    std::size_t mostBytes() const { return mostBytes_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };
    using Position = typename std::list<Entry>::iterator;

    // The index points at the keys in the list, so that a key is stored once.
    struct KeyHash {
        std::size_t operator()(const Key* key) const { return Hash{}(*key); }
    };
    struct KeyEqual {
        bool operator()(const Key* a, const Key* b) const { return *a == *b; }
    };

    // A list node (the entry and two links), an index node (key pointer, position, next link and the
    // cached hash), its share of the buckets, and the allocator's header on each of the two nodes.
    static constexpr std::size_t kEntryBytes =
        sizeof(Entry) + 2 * sizeof(void*) + 4 * sizeof(void*) + 2 * sizeof(void*) + 2 * 16;

    void evictOldest()
    {
        Entry& oldest = entries_.back();
        bytes_ -= oldest.cost;
        index_.erase(&oldest.key);
        entries_.pop_back();
    }

    std::size_t mostBytes_;
    std::size_t bytes_ = 0;
    std::list<Entry> entries_; // the most recently used first
    std::unordered_map<const Key*, Position, KeyHash, KeyEqual> index_;
};

} // namespace platform
