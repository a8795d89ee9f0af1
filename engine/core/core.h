#pragma once
// Everything a component needs from the core, in one include.
#include "engine/core/asset_db.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_io.h"
#include "engine/core/singleton.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
