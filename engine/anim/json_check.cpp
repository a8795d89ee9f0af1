/*
 * Validates JSON values while keeping a stack of path steps, so that a failure deep in a document
 * can say where it happened. Callers hold a Scope from at() while they read a nested value; each
 * check either returns the value or goes through fail, which joins the file and the current steps
 * into the LoadError text.
 */
#include "engine/anim/internal/json_check.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace eng::anim_io {

std::string JsonCheck::where() const {
  std::string s = file_;
  for (const auto& p : path_) s += ": " + p;
  return s;
}

void JsonCheck::fail(const std::string& what) const { throw LoadError(where() + ": " + what); }

const Json& JsonCheck::object(const Json& j) {
  if (!j.is_object()) fail(std::string("expected an object, got ") + j.type_name());
  return j;
}

const Json& JsonCheck::array(const Json& j) {
  if (!j.is_array()) fail(std::string("expected an array, got ") + j.type_name());
  return j;
}

void JsonCheck::only_keys(const Json& obj, std::initializer_list<const char*> allowed) {
  // Needs an object, so call object() first: key() on an array element throws the JSON library's
  // own exception, not a LoadError. A "comment" member is accepted whatever the list holds.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = it.key() == "comment";
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) {
      std::string list;
      for (const char* k : allowed) list += std::string(list.empty() ? "" : ", ") + k;
      fail("unknown key '" + it.key() + "' (expected one of: " + list + ")");
    }
  }
}

// The result points into obj and is valid only while obj lives unmodified. Since null counts as
// absent, the *_or readers give their fallback for it and require fails.
const Json* JsonCheck::find(const Json& obj, const char* key) const {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return nullptr;
  return &*it;
}

const Json& JsonCheck::require(const Json& obj, const char* key) {
  const Json* j = find(obj, key);
  if (!j) fail(std::string("missing \"") + key + "\"");
  return *j;
}

float JsonCheck::number(const Json& j) {
  if (!j.is_number()) fail(std::string("expected a number, got ") + j.type_name());
  double d = j.get<double>();
  // The bound is the float nearest 1e30, so a value read and written back out reads again.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(1e30f)) fail("number out of range");
  return static_cast<float>(d);
}

int JsonCheck::integer(const Json& j) {
  if (!j.is_number()) fail(std::string("expected an integer, got ") + j.type_name());
  double d = j.get<double>();
  // Tests the range before the cast, because converting an out-of-range double to int is
  // undefined. 3.0 passes as 3, 2.5 fails, and NaN fails because it differs from itself.
  if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) fail("expected a whole number");
  return static_cast<int>(d);
}

bool JsonCheck::boolean(const Json& j) {
  if (!j.is_boolean()) fail(std::string("expected true or false, got ") + j.type_name());
  return j.get<bool>();
}

std::string JsonCheck::string(const Json& j) {
  if (!j.is_string()) fail(std::string("expected a string, got ") + j.type_name());
  return j.get<std::string>();
}

float JsonCheck::number_or(const Json& obj, const char* key, float fallback) {
  const Json* j = find(obj, key);
  if (!j) return fallback;
  // Must be a named variable: a temporary would pop the key before number() runs, and the error
  // would lose it.
  auto s = at(key);
  return number(*j);
}

bool JsonCheck::boolean_or(const Json& obj, const char* key, bool fallback) {
  const Json* j = find(obj, key);
  if (!j) return fallback;
  auto s = at(key);
  return boolean(*j);
}

std::string JsonCheck::string_or(const Json& obj, const char* key, const std::string& fallback) {
  const Json* j = find(obj, key);
  if (!j) return fallback;
  auto s = at(key);
  return string(*j);
}

}  // namespace eng::anim_io
