#pragma once
// Start-up and loading in one include: the start-up object and its module list, the modules,
// the game-scene loading and the loading screen.

#include "framework/startup/ads_manager_init_module.h"
#include "framework/startup/audio_controller_init_module.h"
#include "framework/startup/floating_message.h"
#include "framework/startup/floating_message_init_module.h"
#include "framework/startup/game_loading.h"
#include "framework/startup/gdpr_loading_task.h"
#include "framework/startup/init_module.h"
#include "framework/startup/initialiser.h"
#include "framework/startup/loading_graphics.h"
#include "framework/startup/loading_task.h"
#include "framework/startup/module_list_loader.h"
#include "framework/startup/prefs_init_module.h"
#include "framework/startup/project_init_settings.h"
#include "framework/startup/screen_settings.h"
#include "framework/startup/simple_outline.h"
#include "framework/startup/simple_outline_init_module.h"
#include "framework/startup/template_init_module.h"
#include "framework/startup/tween_init_module.h"
