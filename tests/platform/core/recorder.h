/*
 * Lets a test read the order of lifecycle calls as plain text: each hook override appends one
 * "label:hook" entry to a journal the test owns, so recorders that share a journal interleave in
 * call order.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace gridlock::testkit {

using Journal = std::vector<std::string>;

class Recorder : public Component {
  public:
    Recorder(Journal& journal, std::string label, int order = 0)
        : journal_(journal), label_(std::move(label)), order_(order) {}
    int order() const override { return order_; }

  protected:
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onFirstFrame() override { note("first"); }
    void onPhysicsStep() override { note("step"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDisabled() override { note("disabled"); }
    void onDestroyed() override { note("destroyed"); }

  private:
    void note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
    // Held by reference, so the journal must outlive the component, whose destroyed hook still
    // writes to it.
    Journal& journal_;
    std::string label_;
    int order_;
};

}  // namespace gridlock::testkit
