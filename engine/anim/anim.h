#pragma once
// The animation module in one include.
//
//   AnimationClip        key-framed bone transforms (JSON asset, clip.h)
//   AnimationCurve       Hermite curve for slides and fades; usable as a component field (curve.h)
//   AnimatorController   parameters, layers, states, transitions (JSON asset, controller.h)
//   Animator             state-machine player component (animator.h)
//   ClipAnimation        named-clip player component with cross-fades (clip_animation.h)
//   AnimSystem           advances both at frame step 6 and writes the poses (anim_system.h)
//   BoneSet/PoseBlender  binding of track paths to bone objects and pose blending (pose.h)
#include "engine/anim/anim_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/anim/clip_animation.h"
#include "engine/anim/controller.h"
#include "engine/anim/curve.h"
#include "engine/anim/pose.h"
