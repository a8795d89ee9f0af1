/*
 * Turns loosely typed data into C++ values at two points: JSON into component fields while
 * loading, and message arguments into the parameter types of operations. The two fail differently:
 * field readers throw a LoadError that carries the location, while argument conversion returns
 * false and leaves the report to its caller. References between objects are read in two steps,
 * with the path stored first and looked up when run_fixups is called. The type registry holds
 * pointers to type descriptions and finds them by name.
 */
#include "engine/core/reflection.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

// ---- LoadContext ----

void LoadContext::run_fixups() {
  // Fix-ups may add fix-ups (a nested template inside a scene); run until none is left.
  for (size_t i = 0; i < fixups_.size(); ++i) {
    // Moved out before it runs, because a fix-up that adds another can make the vector reallocate
    // and would move the function while it is executing.
    auto f = std::move(fixups_[i]);
    f();
  }
  fixups_.clear();
}

// Does not return. The readers rely on this and go on after a failed check without a return of
// their own.
void LoadContext::fail(const std::string& what) const { throw LoadError(location() + ": " + what); }

// ---- json access ----

namespace json_access {
bool is_array(const Json& j) { return j.is_array(); }
bool is_null(const Json& j) { return j.is_null(); }
bool is_string(const Json& j) { return j.is_string(); }
size_t size(const Json& j) { return j.size(); }
const Json& at(const Json& j, size_t i) { return j.at(i); }
std::string as_string(const Json& j, LoadContext& c) {
  if (!j.is_string()) c.fail("expected a string, got " + std::string(j.type_name()));
  return j.get<std::string>();
}
}  // namespace json_access

// ---- field readers ----

namespace {
float number(const Json& j, LoadContext& c) {
  if (!j.is_number()) c.fail("expected a number, got " + std::string(j.type_name()));
  double d = j.get<double>();
  if (!std::isfinite(d)) c.fail("number is not finite");
  // Beyond the float range the cast would give an infinity (or undefined behaviour).
  if (std::fabs(d) > std::numeric_limits<float>::max()) c.fail("number " + j.dump() + " is out of range for a float");
  return static_cast<float>(d);
}

// Accepts min_count to N elements and checks the size before writing, so out needs room for N
// floats. Entries that the array does not supply keep their previous value.
template <int N>
void numbers(const Json& j, float* out, LoadContext& c, int min_count = N) {
  if (!j.is_array() || static_cast<int>(j.size()) < min_count || static_cast<int>(j.size()) > N)
    c.fail("expected an array of " + std::to_string(N) + " numbers");
  for (size_t i = 0; i < j.size(); ++i) out[i] = number(j[i], c);
}

int hex_digit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

void read_field(const Json& j, bool& v, LoadContext& c) {
  if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_number_integer()) v = j.get<long long>() != 0;
  else c.fail("expected true or false, got " + std::string(j.type_name()));
}

void read_field(const Json& j, int& v, LoadContext& c) {
  // Above INT64_MAX the parser keeps an unsigned value that would wrap to a negative long long.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX))
    c.fail("integer out of range");
  // The JSON library reports unsigned values as integers too, so those that passed the check above
  // are also read here.
  if (j.is_number_integer()) {
    long long x = j.get<long long>();
    if (x < INT32_MIN || x > INT32_MAX) c.fail("integer out of range");
    v = static_cast<int>(x);
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // A float is taken only if it is whole: 3.0 gives 3, 2.5 fails. The range test has to come
    // before the cast, which is undefined for values an int cannot hold.
    if (d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) c.fail("expected a whole number");
    v = static_cast<int>(d);
  } else {
    c.fail("expected an integer, got " + std::string(j.type_name()));
  }
}

void read_field(const Json& j, float& v, LoadContext& c) { v = number(j, c); }
// Doubles pass through float as well, so they keep float precision and share its range limit.
void read_field(const Json& j, double& v, LoadContext& c) { v = number(j, c); }

void read_field(const Json& j, std::string& v, LoadContext& c) { v = json_access::as_string(j, c); }

// Writing through &v.x relies on the vector's components lying next to each other in memory.
void read_field(const Json& j, Vec2& v, LoadContext& c) { numbers<2>(j, &v.x, c); }
void read_field(const Json& j, Vec3& v, LoadContext& c) {
  if (j.is_number()) {  // a single number for a uniform vector (scales)
    v = Vec3(number(j, c));
    return;
  }
  numbers<3>(j, &v.x, c);
}

void read_field(const Json& j, Vec4& v, LoadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') c.fail("colour must be #rrggbb or #rrggbbaa");
    // Alpha starts at 1 and is replaced only by the nine-character form. "#ff8000" has (7 - 1) / 2
    // = 3 pairs and gives 1, 128 / 255 = about 0.502, 0 and alpha 1.
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      int hi = hex_digit(s[1 + 2 * i]), lo = hex_digit(s[2 + 2 * i]);
      if (hi < 0 || lo < 0) c.fail("bad hex digit in colour '" + s + "'");
      ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    v = {ch[0], ch[1], ch[2], ch[3]};
    return;
  }
  // Set before reading, so an array of three numbers leaves w at 1 and a fourth number overwrites
  // it.
  v.w = 1.f;
  numbers<4>(j, &v.x, c, 3);
}

void read_field(const Json& j, Quat& v, LoadContext& c) {
  // Rotations are written as three Euler angles in degrees, not as four quaternion components.
  Vec3 e;
  numbers<3>(j, &e.x, c);
  v = euler(e);
}

void read_field(const Json& j, Ref<Object>& v, LoadContext& c) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  std::string path = json_access::as_string(j, c);
  // The location is copied now because the context may have moved on when the lookup runs.
  std::string where = c.location();
  // The field is captured by reference, so it must stay at the same address until the fix-ups have
  // run. The path waits because its object may not be there yet.
  c.defer([&v, &c, path, where] {
    Object* o = c.resolve(path);
    if (!o) throw LoadError(where + ": no object at path '" + path + "'");
    v = o;
  });
}

void read_field(const Json& j, Json& v, LoadContext&) { v = j; }

// ---- debugging text ----

std::string field_text(bool v) { return v ? "true" : "false"; }
std::string field_text(int v) { return std::to_string(v); }
std::string field_text(float v) {
  char b[32];
  // %g keeps six significant digits, so 1234567 prints as 1.23457e+06: fit for reading, not for
  // restoring the exact value.
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}
std::string field_text(double v) { return field_text(static_cast<float>(v)); }
// Going through Json adds the quotes and escapes special characters.
std::string field_text(const std::string& v) { return Json(v).dump(); }
std::string field_text(const Vec2& v) { return "[" + field_text(v.x) + ", " + field_text(v.y) + "]"; }
std::string field_text(const Vec3& v) {
  return "[" + field_text(v.x) + ", " + field_text(v.y) + ", " + field_text(v.z) + "]";
}
std::string field_text(const Vec4& v) {
  return "[" + field_text(v.x) + ", " + field_text(v.y) + ", " + field_text(v.z) + ", " + field_text(v.w) + "]";
}
std::string field_text(const Quat& v) { return field_text(euler_angles(v)); }
std::string field_text(const Ref<Object>& v) { return v ? v->path() : "null"; }
std::string field_text(const Json& v) { return v.dump(); }

// ---- type registry ----

const OpInfo* TypeInfo::find_op(std::string_view op) const {
  // Later entries win: a derived type's own operation hides the one it inherited.
  for (auto it = ops.rbegin(); it != ops.rend(); ++it)
    if (it->name == op) return &*it;
  return nullptr;
}

// Searches backwards like find_op, so a later field hides an earlier one of the same name.
const FieldInfo* TypeInfo::find_field(std::string_view field) const {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == field) return &*it;
  return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
  // Built on the first call, so types can register during static initialization whatever order the
  // source files are initialized in.
  static TypeRegistry r;
  return r;
}

void TypeRegistry::add(const TypeInfo& t) {
  for (const TypeInfo* e : types_) {
    // Adding the same description again is harmless; a different one with a taken name is logged
    // and dropped, so the first stays.
    if (e == &t) return;
    if (e->name == t.name) {
      log::error("component type '" + t.name + "' is registered twice");
      return;
    }
  }
  // Only the address is stored, so the description must outlive its use through the registry.
  types_.push_back(&t);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  for (const TypeInfo* t : types_)
    if (t->name == name) return t;
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const { return types_; }

// ---- message argument conversion ----

namespace detail {
bool convert_arg(const Value& v, int& out) {
  if (auto* i = std::get_if<int>(&v)) return out = *i, true;
  if (auto* f = std::get_if<float>(&v)) {
    // The bounds are powers of two because a float cannot hold INT32_MAX exactly. -2147483648
    // itself still fits, hence >= on one side and < on the other.
    if (!std::isfinite(*f) || *f >= 2147483648.f || *f < -2147483648.f) return false;
    // The fraction is cut towards zero: 2.7 gives 2 and -2.7 gives -2.
    return out = static_cast<int>(std::trunc(*f)), true;
  }
  // A message without an argument counts as 0 for numbers and as null for objects; bool, string
  // and vector parameters refuse it.
  if (std::holds_alternative<std::monostate>(v)) return out = 0, true;
  return false;
}
bool convert_arg(const Value& v, float& out) {
  if (auto* f = std::get_if<float>(&v)) return out = *f, true;
  // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
  if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
  if (std::holds_alternative<std::monostate>(v)) return out = 0, true;
  return false;
}
bool convert_arg(const Value& v, double& out) {
  float f;
  if (!convert_arg(v, f)) return false;
  out = f;
  return true;
}
bool convert_arg(const Value& v, bool& out) {
  if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
  if (auto* f = std::get_if<float>(&v)) return out = *f != 0, true;
  return false;
}
bool convert_arg(const Value& v, std::string& out) {
  if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
  return false;
}
bool convert_arg(const Value& v, Vec3& out) {
  if (auto* p = std::get_if<Vec3>(&v)) return out = *p, true;
  return false;
}
bool convert_arg(const Value& v, Object*& out) {
  // Succeeds even if the handle yields null, so an operation taking an object must expect a null
  // pointer.
  if (auto* r = std::get_if<Ref<Object>>(&v)) return out = r->get(), true;
  if (std::holds_alternative<std::monostate>(v)) return out = nullptr, true;
  return false;
}
bool convert_arg(const Value& v, Ref<Object>& out) {
  Object* o = nullptr;
  if (!convert_arg(v, o)) return false;
  out = o;
  return true;
}
}  // namespace detail

Value arg(Object* o) { return Ref<Object>(o); }

const char* value_kind_name(const Value& v) {
  // The cases follow the order of the alternatives in Value and must be changed together with it.
  switch (v.index()) {
    case 0: return "none";
    case 1: return "an integer";
    case 2: return "a float";
    case 3: return "a string";
    case 4: return "a vector";
    case 5: return "an object";
  }
  return "?";
}

}  // namespace eng
