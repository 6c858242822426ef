/*
 * Keeps back handlers in the order they were pushed and offers a press from the end of the list,
 * stopping at the first that returns true.
 */
#include "platform/render/back_button.h"

#include <algorithm>
#include <vector>

namespace gridlock {

namespace {
struct Entry {
    int id;
    std::function<bool()> handler;
};
std::vector<Entry>& handlers() {
    static std::vector<Entry> h;
    return h;
}
int g_nextId = 1;
}  // namespace

int BackButton::push(std::function<bool()> handler) {
    handlers().push_back({g_nextId, std::move(handler)});
    return g_nextId++;
}

void BackButton::remove(int id) {
    std::erase_if(handlers(), [id](const Entry& e) { return e.id == id; });
}

bool BackButton::press() {
    // Works on a copy, because a handler may push or remove entries while it runs, which would
    // invalidate the iterators.
    std::vector<Entry> snapshot = handlers();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        if (it->handler && it->handler()) return true;
    return false;
}

}  // namespace gridlock
