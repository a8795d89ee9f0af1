#pragma once
// The one argument a named message or a delayed call may carry.
#include <string>
#include <variant>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class Object;

// A transform argument and an object argument are the same thing here: the object itself.
using Value = std::variant<std::monostate, int, float, std::string, Vec3, Ref<Object>>;

inline Value arg(int v) { return v; }
inline Value arg(float v) { return v; }
inline Value arg(double v) { return static_cast<float>(v); }
inline Value arg(const char* v) { return std::string(v); }
inline Value arg(std::string v) { return v; }
inline Value arg(const Vec3& v) { return v; }
Value arg(Object* o);

const char* value_kind_name(const Value& v);

}  // namespace eng
