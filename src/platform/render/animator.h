#pragma once
// Plays animation clips as a small state machine: each state plays one clip; a transition
// leaves a state (or any state) when its trigger is fired, or when the state's clip has
// ended. Triggers stay set until a transition uses them (or resetTrigger), so a trigger
// fired between frames is not lost. The game names triggers by string and usually keeps
// the hashed id (Animator::stringToHash). A controller is not changed once an animator has
// it: the animator keeps the ids of its transitions' triggers.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/animation_clip.h"

namespace gridlock {

class Transform;

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // null: an idle state that animates nothing
    float speed = 1.f;
};

struct AnimatorTransition {
    std::string from;     // empty: from any state
    std::string trigger;  // empty: taken when the `from` state's clip has ended
    std::string to;
};

struct AnimatorController {
    std::vector<AnimatorState> states;  // the first is the entry state
    std::vector<AnimatorTransition> transitions;
};

class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : controller_(std::move(controller)) {
        hashTriggers();
    }

    static int stringToHash(std::string_view name);

    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
    void setTrigger(int id);
    void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
    void resetTrigger(int id);
    bool isTriggerSet(int id) const;

    // Jumps to a state by name (an unknown name is an error line and changes nothing).
    void play(std::string_view stateName, float normalizedTime = 0.f);
    const std::string& currentState() const;
    float stateTime() const { return stateTime_; }
    // A clip is running: false in an idle state and once a non-looping clip has ended.
    bool isPlaying() const;

    // Advances by dt seconds and applies the pose (the frame hook does this every frame).
    void advance(float dt);

  protected:
    void onEnabled() override;
    void onFrame() override;

  private:
    void enter(int state, float time);
    void applyPose();
    bool takeTransition();
    void hashTriggers();
    Transform* resolve(const std::string& path);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<int> transitionTriggers_;  // per transition: its trigger's id, -1 for none
    std::vector<int> triggers_;
    int state_ = -1;
    float stateTime_ = 0.f;
    bool started_ = false;
};

}  // namespace gridlock
