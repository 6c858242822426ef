#pragma once
// The physics module: world, colliders, bodies, forces and queries.

#include "platform/physics/body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/sphere_collider.h"
