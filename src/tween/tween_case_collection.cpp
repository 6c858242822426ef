#include "tween/tween_case_collection.h"

#include <algorithm>

namespace Kestrel {

void TweenCaseCollection::AddTween(const TweenCasePtr& tweenCase) {
    if (!tweenCase) return;
    // The member keeps the collection alive until it completes or leaves its list, as the
    // collection is often not kept by whoever opened it.
    tweenCase->OnComplete(
        [collection = shared_from_this()] { collection->OnTweenCaseCompleted(); });
    tweenCases.push_back(tweenCase);
    ++tweensCount;
}

bool TweenCaseCollection::IsComplete() const {
    return std::all_of(tweenCases.begin(), tweenCases.end(),
                       [](const TweenCasePtr& c) { return c->isCompleted; });
}

void TweenCaseCollection::Complete() {
    for (const TweenCasePtr& c : tweenCases)
        c->Complete();
}

void TweenCaseCollection::Kill() {
    for (const TweenCasePtr& c : tweenCases)
        c->Kill();
}

void TweenCaseCollection::OnTweenCaseCompleted() {
    ++completedTweensCount;
    if (completedTweensCount != tweensCount) return;
    // A copy: a callback may register another one while the list runs.
    std::vector<TweenCallback> callbacks = onCompleteCallback;
    for (TweenCallback& callback : callbacks)
        if (callback) callback();
}

TweenCaseCollectionPtr operator+(const TweenCaseCollectionPtr& collection,
                                 const TweenCasePtr& tweenCase) {
    if (collection) collection->AddTween(tweenCase);
    return collection;
}

}  // namespace Kestrel
