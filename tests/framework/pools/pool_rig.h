#pragma once
// A headless engine with a pool registry, and small templates to pool.

#include <string>

#include "framework/pools/pools.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"
#include "testkit/harness.h"

namespace Kestrel::pooltest {

// Named namespace on purpose: the generic pool's messages print the full type name.
class Wheel : public gridlock::Component {};
class Horn : public gridlock::Component {};

inline gridlock::Template carTemplate(const std::string& name = "Car") {
    return gridlock::Template(name, [](gridlock::SceneObject& root) {
        root.addComponent<Wheel>();
        gridlock::SceneObject::create("body", &root.transform());
    });
}

inline gridlock::Template bareTemplate(const std::string& name) {
    return gridlock::Template(name, [](gridlock::SceneObject&) {});
}

struct PoolRig {
    PoolRig() {
        registry = gridlock::SceneObject::create("Pools")->addComponent<PoolManager>();
        container = gridlock::SceneObject::create("Container");
    }
    gridlock::testkit::Harness h;
    PoolManager* registry = nullptr;
    gridlock::SceneObject* container = nullptr;
};

}  // namespace Kestrel::pooltest
