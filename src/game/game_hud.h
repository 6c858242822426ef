#pragma once
// What the game flow asks of the in-game HUD page. The HUD page implements it; until it is
// up, the game controller talks to a plain one that only remembers what it was told, so
// that the flow (and its tests) can run without the interface.

#include <string>

namespace Kestrel {

class GameHud {
  public:
    virtual ~GameHud() = default;
    // Shows "LEVEL " followed by level + 1.
    virtual void SetLevelText(int level) = 0;
    virtual void SetReplayButtonVisibility(bool isShown) = 0;
    virtual void SetSkipButtonVisibility(bool isShown) = 0;
    virtual std::string LevelText() const = 0;
    virtual bool ReplayButtonShown() const = 0;
    virtual bool SkipButtonShown() const = 0;
};

class RememberingHud final : public GameHud {
  public:
    void SetLevelText(int level) override { levelText = "LEVEL " + std::to_string(level + 1); }
    void SetReplayButtonVisibility(bool isShown) override { replayShown = isShown; }
    void SetSkipButtonVisibility(bool isShown) override { skipShown = isShown; }
    std::string LevelText() const override { return levelText; }
    bool ReplayButtonShown() const override { return replayShown; }
    bool SkipButtonShown() const override { return skipShown; }

  private:
    std::string levelText;
    bool replayShown = false;
    bool skipShown = false;
};

}  // namespace Kestrel
