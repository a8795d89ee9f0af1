#pragma once
// Checked reads from a JSON asset. Every failure throws eng::LoadError with the file and the key
// path that led to the bad value ("anim/walk.json: tracks[2] 'hips/spine': rotation[3]: ..."), so
// an author can find the line without a debugger.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace eng::anim_io {

class JsonCheck {
 public:
  explicit JsonCheck(std::string file) : file_(std::move(file)) {}

  // Pushes one step of the key path for as long as it lives.
  class Scope {
   public:
    Scope(JsonCheck& c, std::string step) : c_(c) { c_.path_.push_back(std::move(step)); }
    ~Scope() { c_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    JsonCheck& c_;
  };
  Scope at(std::string step) { return Scope(*this, std::move(step)); }
  Scope at(const std::string& array, size_t index) { return Scope(*this, array + "[" + std::to_string(index) + "]"); }

  [[noreturn]] void fail(const std::string& what) const;
  std::string where() const;
  const std::string& file() const { return file_; }

  const Json& object(const Json& j);
  const Json& array(const Json& j);
  // Rejects keys that are not in `allowed` (a typo must not pass silently).
  void only_keys(const Json& obj, std::initializer_list<const char*> allowed);
  // The member, or null when absent (or when it is JSON null).
  const Json* find(const Json& obj, const char* key) const;
  const Json& require(const Json& obj, const char* key);

  float number(const Json& j);
  int integer(const Json& j);
  bool boolean(const Json& j);
  std::string string(const Json& j);

  // Optional members with defaults; each pushes the key into the path while reading.
  float number_or(const Json& obj, const char* key, float fallback);
  bool boolean_or(const Json& obj, const char* key, bool fallback);
  std::string string_or(const Json& obj, const char* key, const std::string& fallback);

 private:
  std::string file_;
  std::vector<std::string> path_;
};

}  // namespace eng::anim_io
