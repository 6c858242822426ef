#pragma once
// The render module: window, renderer, meshes, materials and property blocks, lights,
// particles, animators, render textures.

#include "platform/render/animation_clip.h"
#include "platform/render/animator.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/property_block.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"
