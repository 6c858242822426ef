#pragma once
// Every picture the game ships from this tool: its file name, its size and how it is drawn.

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "png_file.h"

namespace Kestrel::pictures {

struct Picture {
    std::string file;  // name inside the pictures folder
    int width = 0;
    int height = 0;
    std::function<void(Canvas&)> draw;
    float scale = 1.f;  // of the drawing: 2 draws a 256-pixel drawing into 512 pixels
};

const std::vector<Picture>& pictureCatalogue();

RgbaImage renderPicture(const Picture& picture);

// The drawings, one per picture.
void drawTitle(Canvas& canvas);
void drawCoin(Canvas& canvas);
void drawVideoIcon(Canvas& canvas);
void drawGreenButton(Canvas& canvas);
void drawYellowButton(Canvas& canvas);
void drawGreyButton(Canvas& canvas);
void drawReplayIcon(Canvas& canvas);
void drawSkipIcon(Canvas& canvas);
void drawShopIcon(Canvas& canvas);
void drawFirstLevelIcon(Canvas& canvas);
void drawPreviousLevelIcon(Canvas& canvas);
void drawNextLevelIcon(Canvas& canvas);
void drawRoundShadow(Canvas& canvas);
void drawSettingsIcon(Canvas& canvas);
void drawSoundOnIcon(Canvas& canvas);
void drawSoundOffIcon(Canvas& canvas);
void drawVibrationOnIcon(Canvas& canvas);
void drawVibrationOffIcon(Canvas& canvas);
void drawPrivacyIcon(Canvas& canvas);
void drawPointer(Canvas& canvas);
void drawLoadingSky(Canvas& canvas);
void drawLoadingCloud(Canvas& canvas);
void drawLoadingScenery(Canvas& canvas);
void drawLoadingRoad(Canvas& canvas);
void drawLoadingCar(Canvas& canvas);
void drawLoadingWheel(Canvas& canvas);
void drawLoadingPuff(Canvas& canvas);
void drawProgressPlate(Canvas& canvas);
void drawProgressTrack(Canvas& canvas);
void drawProgressFill(Canvas& canvas);
void drawStorePanel(Canvas& canvas);
void drawStoreFrame(Canvas& canvas);
void drawStoreCell(Canvas& canvas);
void drawStoreCellOutline(Canvas& canvas);
void drawStoreTab(Canvas& canvas);
void drawStoreBadge(Canvas& canvas);
void drawStoreFade(Canvas& canvas);
void drawCloseIcon(Canvas& canvas);
void drawComingSoon(Canvas& canvas);
// Every store product's pictures (under store/), from the skin tables.
std::vector<Picture> skinPictures();

}  // namespace Kestrel::pictures
