#pragma once
// The save system: save records, the live save and its controller, and the file utility.

#include "framework/save/global_save.h"
#include "framework/save/save_controller.h"
#include "framework/save/save_object.h"
#include "framework/save/saved_data_container.h"
#include "framework/save/serializer.h"
#include "framework/save/simple_saves.h"
