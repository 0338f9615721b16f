// A change of order of one list, kept so that it can be made again or taken back exactly: which
// earlier place each place of the new order takes its entry from. A move of one entry keeps
// only its two places; any other order keeps the whole list of sources.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace ramulet {

class Reordering {
  public:
    // The order of `count` entries left as it is.
    explicit Reordering(size_t count = 0) : count_(count) {}

    // The entry at `from` taken out and put back so that it stands at `to`; the others keep
    // their order. Both places are 0-based in a list of `count` entries.
    static std::optional<Reordering> moveOne(size_t count, size_t from, size_t to);
    // The order in which entry i of the new list is entry sources[i] of the old one; nullopt
    // when `sources` does not name every place exactly once.
    static std::optional<Reordering> fromSources(std::vector<size_t> sources);

    size_t size() const { return count_; }
    bool isIdentity() const;
    Reordering inverse() const;
    // The old place of the entry that stands at `place` in the new order.
    size_t sourceOf(size_t place) const;
    // The new place of the entry that stood at `place` in the old order.
    size_t destinationOf(size_t place) const;

    // Puts the list into the new order, moving its entries whole. False, with the list
    // unchanged, when it does not have the length the change was made for.
    template <class T>
    bool applyTo(std::vector<T>& list) const;

    bool operator==(const Reordering& other) const;

  private:
    size_t count_ = 0;
    size_t from_ = 0;  // a single move, when sources_ is empty
    size_t to_ = 0;
    std::vector<size_t> sources_;  // any other order
};

template <class T>
bool Reordering::applyTo(std::vector<T>& list) const {
    if (list.size() != count_)
        return false;
    if (sources_.empty()) {
        const auto at = [&](size_t place) { return list.begin() + static_cast<ptrdiff_t>(place); };
        if (from_ < to_)
            std::rotate(at(from_), at(from_) + 1, at(to_) + 1);
        else if (to_ < from_)
            std::rotate(at(to_), at(from_), at(from_) + 1);
        return true;
    }
    std::vector<T> reordered;
    reordered.reserve(count_);
    for (size_t source : sources_)
        reordered.push_back(std::move(list[source]));
    list = std::move(reordered);
    return true;
}

}  // namespace ramulet
