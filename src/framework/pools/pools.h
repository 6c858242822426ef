#pragma once
// Object pools in one include: pools of scene-object copies, their settings, the registry,
// and the component-keeping pools.

#include "framework/pools/multi_pool_template.h"
#include "framework/pools/pool.h"
#include "framework/pools/pool_generic.h"
#include "framework/pools/pool_manager.h"
#include "framework/pools/pool_settings.h"
#include "framework/pools/pool_type.h"
#include "framework/pools/pooled_object_settings.h"
#include "framework/pools/runtime_generic_pool.h"
