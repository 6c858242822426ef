#pragma once
// The tween engine in one include: easing, the scheduler and its cases, the ready-made
// operations and the tweening components.

#include "tween/bezier.h"
#include "tween/custom_easing_function.h"
#include "tween/do_rotate_tween.h"
#include "tween/do_scale_tween.h"
#include "tween/do_tween.h"
#include "tween/ease.h"
#include "tween/tween.h"
#include "tween/tween_case.h"
#include "tween/tween_case_action.h"
#include "tween/tween_case_collection.h"
#include "tween/tween_case_kinds.h"
#include "tween/tween_extensions.h"
#include "tween/tween_init_module.h"
#include "tween/tween_kinds_camera.h"
#include "tween/tween_kinds_look.h"
#include "tween/tween_kinds_paths.h"
#include "tween/tween_kinds_placement.h"
#include "tween/tween_kinds_pulses.h"
#include "tween/tween_types.h"
