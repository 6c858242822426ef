/*
 * Lists the pictures by name, size in pixels and drawing function, and renders an entry to 8-bit
 * RGBA on request. The list is put together on first use, the fixed entries before the skin
 * pictures, and later calls get the same one by reference. Each rendering has its own canvas, so
 * no pixels carry over from one picture to the next.
 */
#include "picture_catalogue.h"

namespace Kestrel::pictures {

const std::vector<Picture>& pictureCatalogue() {
    // Initialised once, even if several threads make the first call together; building it in a
    // lambda lets the list grow in steps and still end up const.
    static const std::vector<Picture> all = [] {
        std::vector<Picture> list = {
            {"title.png", 512, 256, drawTitle},
            {"coin.png", 256, 256, drawCoin},
            {"icon_video.png", 256, 256, drawVideoIcon},
            // Buttons have the 5:2 shape of the win panel's button so they show undistorted.
            {"button_green.png", 320, 128, drawGreenButton},
            {"button_yellow.png", 320, 128, drawYellowButton},
            {"button_grey.png", 320, 128, drawGreyButton},
            {"icon_replay.png", 256, 256, drawReplayIcon},
            {"icon_skip.png", 256, 256, drawSkipIcon},
            {"icon_shop.png", 256, 256, drawShopIcon},
            {"icon_first_level.png", 256, 256, drawFirstLevelIcon},
            {"icon_previous_level.png", 256, 256, drawPreviousLevelIcon},
            {"icon_next_level.png", 256, 256, drawNextLevelIcon},
            {"round_shadow.png", 128, 128, drawRoundShadow},
            {"icon_settings.png", 256, 256, drawSettingsIcon},
            {"icon_sound_on.png", 256, 256, drawSoundOnIcon},
            {"icon_sound_off.png", 256, 256, drawSoundOffIcon},
            {"icon_vibration_on.png", 256, 256, drawVibrationOnIcon},
            {"icon_vibration_off.png", 256, 256, drawVibrationOffIcon},
            {"icon_privacy.png", 256, 256, drawPrivacyIcon},
            {"pointer.png", 256, 256, drawPointer},
            // The loading screen: its world, its car and its progress.
            // The title again, larger, for the loading screen, where it is shown big.
            {"title_large.png", 768, 384, drawTitle, 1.5f},
            {"loading_sky.png", 8, 256, drawLoadingSky},
            {"loading_cloud.png", 256, 128, drawLoadingCloud},
            {"loading_scenery.png", 1024, 256, drawLoadingScenery},
            {"loading_road.png", 512, 256, drawLoadingRoad},
            {"loading_car.png", 512, 256, drawLoadingCar},
            {"loading_wheel.png", 128, 128, drawLoadingWheel},
            {"loading_puff.png", 64, 64, drawLoadingPuff},
            {"progress_plate.png", 704, 192, drawProgressPlate},
            {"progress_track.png", 576, 54, drawProgressTrack},
            {"progress_fill.png", 576, 54, drawProgressFill},
            // The store page's frames, sized as the page shows them (or at half that).
            {"store_panel.png", 540, 890, drawStorePanel},
            {"store_frame.png", 490, 320, drawStoreFrame},
            {"store_cell.png", 300, 280, drawStoreCell},
            {"store_cell_outline.png", 316, 296, drawStoreCellOutline},
            {"store_tab.png", 440, 140, drawStoreTab},
            {"store_badge.png", 220, 76, drawStoreBadge},
            {"store_fade.png", 256, 32, drawStoreFade},
            {"icon_close.png", 256, 256, drawCloseIcon},
            {"store/coming_soon.png", 256, 256, drawComingSoon},
        };
        // The reference is non-const so that the entry can be moved from; through a const one,
        // std::move would fall back to copying.
        for (Picture& p : skinPictures())
            list.push_back(std::move(p));
        return list;
    }();
    return all;
}

RgbaImage renderPicture(const Picture& picture) {
    // Width and height are final pixels, while drawings work in those divided by the scale:
    // title_large.png, 768 by 384 at 1.5, gives drawTitle the same 512 by 256 area as title.png.
    Canvas canvas(picture.width, picture.height, picture.scale);
    // The canvas starts fully clear, so whatever the drawing leaves unpainted comes out
    // transparent.
    picture.draw(canvas);
    // Four bytes a pixel with no row padding: the 8 by 256 sky gives 8192 bytes.
    return {picture.width, picture.height, canvas.toRgba8()};
}

}  // namespace Kestrel::pictures
