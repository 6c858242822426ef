#pragma once
// The interface toolkit: canvases of rect nodes with images, texts and buttons, groups,
// scroll views, grid layouts, the safe area, and the event system that routes pointers.

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_rect.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/reference_scaler.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/scale_to_fit.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/signal.h"
#include "platform/ui/text.h"
#include "platform/ui/transparency_group.h"
#include "platform/ui/ui_pointer_handler.h"
