#pragma once
// A stable sort that needs no scratch memory, for the short lists sorted every frame (cameras,
// canvases): std::stable_sort takes a buffer from the heap on every call. Insertion sort, so
// quadratic: for lists of a few dozen at most.

#include <algorithm>
#include <iterator>

namespace gridlock {

template <class Iterator, class Less>
void stableSortSmall(Iterator first, Iterator last, Less less) {
    for (Iterator i = first; i != last; ++i)
        for (Iterator j = i; j != first && less(*j, *std::prev(j)); --j)
            std::iter_swap(j, std::prev(j));
}

}  // namespace gridlock
