#pragma once
// A list of callbacks fired together (a button's click). Listeners added or removed while
// it fires take effect from the next firing.

#include <functional>
#include <utility>
#include <vector>

namespace gridlock {

template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    int add(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void remove(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }

    void invoke(Args... args) {
        std::vector<Entry> snapshot = listeners_;
        for (Entry& e : snapshot)
            e.run(args...);
    }

  private:
    struct Entry {
        int id;
        Listener run;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace gridlock
