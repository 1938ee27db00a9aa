// The game's object lists: creation order, objects may be taken out while
// the list (or another) is being walked, taking out twice is a no-op. Small
// value records with an `out` flag, compacted when no walk is running.
#pragma once

#include <cstddef>
#include <vector>

namespace zp {

template <class T>
class obj_list {
public:
    void add(const T& obj) { items_.push_back({obj, false}); ++live_; }

    // Calls f(obj, index) for every object still in the list, oldest first.
    // Objects appended during the walk are visited too. `index` is valid for
    // take_out until the walk ends; `obj` until something is appended.
    template <class F>
    void walk(F&& f) {
        ++walking_;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i].out) f(items_[i].obj, i);
        }
        if (--walking_ == 0) compact();
    }

    void take_out(size_t index) {
        if (index < items_.size() && !items_[index].out) {
            items_[index].out = true;
            --live_;
        }
    }

    bool is_out(size_t index) const { return index >= items_.size() || items_[index].out; }
    T& at(size_t index) { return items_[index].obj; }

    void clear() {
        for (auto& it : items_) it.out = true;
        live_ = 0;
        if (walking_ == 0) compact();
    }

    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }

private:
    struct slot {
        T obj;
        bool out;
    };

    void compact() {
        if (live_ == items_.size()) return;
        size_t w = 0;
        for (size_t r = 0; r < items_.size(); ++r) {
            if (!items_[r].out) items_[w++] = items_[r];
        }
        items_.resize(w);
    }

    std::vector<slot> items_;
    size_t live_ = 0;
    int walking_ = 0;
};

}  // namespace zp
