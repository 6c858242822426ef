#include "content/loading_drive.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace Kestrel::Content {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kMostCopies = 14.f;

// The car eases ahead and drops back over a slow period, on top of the road's speed.
constexpr float kSwayDistance = 46.f;
constexpr float kSwayPeriod = 6.5f;
// Its body bounces over the road's small bumps, and leans back as it speeds up.
constexpr float kBounce = 2.6f;
constexpr float kBounceHertz = 2.3f;
constexpr float kLeanPerAcceleration = 0.04f;  // degrees per canvas unit a second squared
// Exhaust: each puff lives this long, drifts back and up, grows and thins out.
constexpr float kPuffLife = 0.9f;
constexpr glm::vec2 kPuffDrift{-190.f, 55.f};
constexpr float kPuffStartSize = 26.f;
constexpr float kPuffEndSize = 96.f;
constexpr float kPuffAlpha = 0.6f;
// Clouds creep at a few canvas units a second, each a little faster than the one before.
constexpr float kCloudSpeed = 14.f;
constexpr float kCloudSpeedStep = 7.f;

glm::quat aboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 0.f, 1.f));
}

}  // namespace

void LoadingDrive::onCreated() {
    if (gridlock::RectNode* c = car.get()) carHome_ = c->anchoredPosition();
    if (gridlock::RectNode* b = body.get()) bodyHome_ = b->anchoredPosition();
    stripOffsets_.assign(strips.size(), 0.f);
    puffAges_.resize(puffs.size());
    for (std::size_t i = 0; i < puffs.size(); ++i)
        puffAges_[i] = kPuffLife * static_cast<float>(i) / static_cast<float>(puffs.size());
    for (const Strip& strip : strips) {
        gridlock::Image* image = strip.image.get();
        if (!image || !image->texture()) continue;
        // The shared placeholder of a missing picture is left as it is.
        if (!image->texture()->isPlaceholder())
            image->texture()->setWrap(gridlock::TextureWrap::Repeat);
    }
    advance(0.f);
}

void LoadingDrive::onFrame() {
    advance(gridlock::Time::unscaledDeltaTime());
}

void LoadingDrive::advance(float dt) {
    time_ += dt;
    scrollStrips(kSpeed * dt);
    driftClouds(dt);
    moveCar(dt);
    blowPuffs(dt);
}

void LoadingDrive::scrollStrips(float travelled) {
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const Strip& strip = strips[i];
        gridlock::Image* image = strip.image.get();
        if (!image || strip.tileWidth <= 0.f) continue;
        // Kept within one copy, so that the offset never loses precision.
        float& offset = stripOffsets_[i];
        offset = std::fmod(offset + travelled * strip.parallax / strip.tileWidth, 1.f);
        // Picture uvs must stay within -8..8 (the interface shader takes larger ones for
        // text): centred on 0 they allow 14 copies; a wider screen stretches them instead.
        const float copies = std::min(image->node().size().x / strip.tileWidth, kMostCopies);
        // Half a texel off the top and bottom rows, which would blend with each other.
        const int rows = image->texture() ? image->texture()->height() : 0;
        const float inset = rows > 0 ? 0.5f / static_cast<float>(rows) : 0.f;
        image->setUvRect({offset - copies * 0.5f, inset, copies, 1.f - 2.f * inset});
    }
}

void LoadingDrive::driftClouds(float dt) {
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        gridlock::RectNode* cloud = clouds[i].get();
        if (!cloud) continue;
        const gridlock::RectNode* sky = cloud->parentNode();
        const float span = (sky ? sky->size().x : 0.f) + cloud->size().x;
        glm::vec2 at = cloud->anchoredPosition();
        at.x -= (kCloudSpeed + kCloudSpeedStep * static_cast<float>(i)) * dt;
        // Gone past the left edge: back in from the right.
        if (at.x < -span * 0.5f) at.x += span;
        cloud->setAnchoredPosition(at);
    }
}

void LoadingDrive::moveCar(float dt) {
    const float t = static_cast<float>(time_);
    const float w = kTwoPi / kSwayPeriod;
    carVelocity_ = kSwayDistance * w * std::cos(w * t);
    const float acceleration = -kSwayDistance * w * w * std::sin(w * t);
    if (gridlock::RectNode* c = car.get())
        c->setAnchoredPosition(carHome_ + glm::vec2(kSwayDistance * std::sin(w * t), 0.f));

    if (gridlock::RectNode* b = body.get()) {
        const float bounce = kBounce * std::sin(kTwoPi * kBounceHertz * t) +
                             0.5f * kBounce * std::sin(kTwoPi * kBounceHertz * 1.7f * t);
        b->setAnchoredPosition(bodyHome_ + glm::vec2(0.f, bounce));
        b->transform().setLocalRotation(aboutZ(acceleration * kLeanPerAcceleration));
    }

    // Rolling without slipping: turned clockwise (seen from the front of the screen) as far
    // as the car has gone over the ground.
    if (wheelRadius > 0.f)
        wheelAngle_ = std::fmod(
            wheelAngle_ - glm::degrees((kSpeed + carVelocity_) * dt / wheelRadius), 360.f);
    for (const gridlock::Ref<gridlock::RectNode>& wheel : wheels)
        if (gridlock::RectNode* node = wheel.get())
            node->transform().setLocalRotation(aboutZ(wheelAngle_));
}

void LoadingDrive::blowPuffs(float dt) {
    const gridlock::Image* screen = background.get();
    const float fade = screen ? screen->alpha() : 1.f;
    for (std::size_t i = 0; i < puffs.size(); ++i) {
        gridlock::Image* puff = puffs[i].get();
        if (!puff) continue;
        float& age = puffAges_[i];
        age = std::fmod(age + dt, kPuffLife);
        const float f = age / kPuffLife;
        gridlock::RectNode& node = puff->node();
        node.setAnchoredPosition(exhaust + kPuffDrift * age);
        node.setSizeDelta(glm::vec2(kPuffStartSize + (kPuffEndSize - kPuffStartSize) * f));
        // Quickly in, slowly out.
        const float appear = std::min(f / 0.12f, 1.f);
        puff->setAlpha(kPuffAlpha * appear * (1.f - f) * fade);
    }
}

}  // namespace Kestrel::Content
