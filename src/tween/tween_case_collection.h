#pragma once
// Groups cases so that one callback runs when every member has completed. A killed member
// never completes, so a collection holding one never fires.

#include <memory>
#include <vector>

#include "tween/tween_case.h"

namespace Kestrel {

class TweenCaseCollection : public std::enable_shared_from_this<TweenCaseCollection> {
  public:
    // Made through std::make_shared (members call back into the collection).
    TweenCaseCollection() = default;
    TweenCaseCollection(const TweenCaseCollection&) = delete;
    TweenCaseCollection& operator=(const TweenCaseCollection&) = delete;

    void AddTween(const TweenCasePtr& tweenCase);
    bool IsComplete() const;
    void Complete();
    void Kill();
    void OnComplete(TweenCallback callback) { onCompleteCallback.push_back(std::move(callback)); }
    const std::vector<TweenCasePtr>& TweenCases() const { return tweenCases; }

    std::vector<TweenCasePtr> tweenCases;
    std::vector<TweenCallback> onCompleteCallback;
    int completedTweensCount = 0;
    int tweensCount = 0;

  private:
    void OnTweenCaseCompleted();
};

// collection + case: adds the case and returns the collection.
TweenCaseCollectionPtr operator+(const TweenCaseCollectionPtr& collection,
                                 const TweenCasePtr& tweenCase);

}  // namespace Kestrel
