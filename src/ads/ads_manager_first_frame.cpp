/*
 * On its first frame the component starts the task-server link's first exchange, or logs an error
 * without a link.
 */
#include "ads/ads_manager_first_frame.h"

#include "platform/core/log.h"
#include "tasks/database_script.h"

void AdsManagerFirstFrame::onFirstFrame() {
    if (DatabaseScript* link = DatabaseScript::instance.get())
        link->CallGetInititalDataFunction();
    else
        gridlock::Log::error("There is no task-server link in the scene: no task exchange");
}
