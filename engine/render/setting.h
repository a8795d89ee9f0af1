#pragma once
// A component field that remembers whether it was given a value (by the scene file or by code),
// so that a preset can fill in only the values nobody chose.
#include <string>

#include "engine/core/reflection.h"

namespace eng::render {

template <class T>
class Setting {
 public:
  Setting() = default;
  Setting(const T& initial) : value_(initial) {}  // a default, not a choice
  Setting& operator=(const T& v) {
    value_ = v;
    chosen_ = true;
    return *this;
  }
  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }
  bool chosen() const { return chosen_; }
  // A preset's value: taken unless someone chose one.
  void offer(const T& v) {
    if (!chosen_) value_ = v;
  }

 private:
  T value_{};
  bool chosen_ = false;
};

template <class T>
void read_field(const Json& j, Setting<T>& s, LoadContext& c) {
  T v = s.get();
  read_field(j, v, c);
  s = v;
}

template <class T>
std::string field_text(const Setting<T>& s) {
  return eng::field_text(s.get());
}

}  // namespace eng::render
