#include "tree/order/reordering.h"

namespace ramulet {

std::optional<Reordering> Reordering::moveOne(size_t count, size_t from, size_t to) {
    if (from >= count || to >= count)
        return std::nullopt;
    Reordering change(count);
    change.from_ = from;
    change.to_ = to;
    return change;
}

std::optional<Reordering> Reordering::fromSources(std::vector<size_t> sources) {
    std::vector<bool> named(sources.size(), false);
    for (size_t source : sources) {
        if (source >= sources.size() || named[source])
            return std::nullopt;
        named[source] = true;
    }
    Reordering change(sources.size());
    // The identity needs no list; keeping it empty also keeps == simple.
    bool identity = true;
    for (size_t i = 0; i < sources.size() && identity; ++i)
        identity = sources[i] == i;
    if (!identity)
        change.sources_ = std::move(sources);
    return change;
}

bool Reordering::isIdentity() const {
    return sources_.empty() && from_ == to_;
}

Reordering Reordering::inverse() const {
    Reordering back(count_);
    if (sources_.empty()) {
        back.from_ = to_;
        back.to_ = from_;
        return back;
    }
    back.sources_.resize(count_);
    for (size_t i = 0; i < count_; ++i)
        back.sources_[sources_[i]] = i;
    return back;
}

size_t Reordering::sourceOf(size_t place) const {
    if (!sources_.empty())
        return sources_[place];
    if (place == to_)
        return from_;
    // Between the two places the others shift by one toward the place the entry left.
    if (from_ < to_ && place >= from_ && place < to_)
        return place + 1;
    if (to_ < from_ && place > to_ && place <= from_)
        return place - 1;
    return place;
}

size_t Reordering::destinationOf(size_t place) const {
    return inverse().sourceOf(place);
}

bool Reordering::operator==(const Reordering& other) const {
    if (count_ != other.count_)
        return false;
    for (size_t i = 0; i < count_; ++i)
        if (sourceOf(i) != other.sourceOf(i))
            return false;
    return true;
}

}  // namespace ramulet
