#pragma once
// Reflection: each component type describes itself once, in a static `describe` function:
//
//   class enemy_damage : public eng::Component {
//     ENGINE_COMPONENT(enemy_damage)
//    public:
//     float health = 100;
//     void damage_is(float amount);
//     static void describe(eng::TypeBuilder<enemy_damage>& t) {
//       t.field("health", &enemy_damage::health);
//       t.op("damage_is", &enemy_damage::damage_is);
//     }
//   };
//   ENGINE_REGISTER(enemy_damage)   // in the .cpp, inside the type's namespace
//
// That description is the only registry: scene files set fields by name through it, named
// messages and delayed calls find operations through it, and debugging prints fields through it.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/value.h"

namespace eng {

class Component;
class Object;
class AssetDb;
using Json = nlohmann::json;

// Thrown by loaders; the scene loader adds file, object path and field to the message.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field reader may ask of the document being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Finds an object by path in the document being loaded ("" or "." is the document's root when
  // it has one; "a/b" walks names from the top). Null when there is no such object.
  virtual Object* resolve(std::string_view path) = 0;
  virtual AssetDb& assets() = 0;
  // Where the reader is now, for messages ("file: object path: field").
  virtual std::string location() const = 0;
  // Runs after every object of the document exists (object references are fixed up here).
  void defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  void run_fixups();
  [[noreturn]] void fail(const std::string& what) const;

 private:
  std::vector<std::function<void()>> fixups_;
};

// Field readers for the kinds a scene file can hold. Each throws LoadError on a mismatch.
void read_field(const Json& j, bool& v, LoadContext& c);
void read_field(const Json& j, int& v, LoadContext& c);
void read_field(const Json& j, float& v, LoadContext& c);
void read_field(const Json& j, double& v, LoadContext& c);
void read_field(const Json& j, std::string& v, LoadContext& c);
void read_field(const Json& j, Vec2& v, LoadContext& c);
void read_field(const Json& j, Vec3& v, LoadContext& c);
void read_field(const Json& j, Vec4& v, LoadContext& c);  // [r,g,b(,a)] or "#rrggbb(aa)"
void read_field(const Json& j, Quat& v, LoadContext& c);  // Euler degrees [x,y,z]
void read_field(const Json& j, Ref<Object>& v, LoadContext& c);  // object path
void read_field(const Json& j, Json& v, LoadContext& c);  // raw, for components that parse their own

std::string field_text(bool v);
std::string field_text(int v);
std::string field_text(float v);
std::string field_text(double v);
std::string field_text(const std::string& v);
std::string field_text(const Vec2& v);
std::string field_text(const Vec3& v);
std::string field_text(const Vec4& v);
std::string field_text(const Quat& v);
std::string field_text(const Ref<Object>& v);
std::string field_text(const Json& v);

namespace json_access {
bool is_array(const Json& j);
bool is_null(const Json& j);
bool is_string(const Json& j);
size_t size(const Json& j);
const Json& at(const Json& j, size_t i);
std::string as_string(const Json& j, LoadContext& c);
}  // namespace json_access

// Component references: a path to an object that must carry a component of that type.
template <class C>
  requires std::is_base_of_v<Component, C>
void read_field(const Json& j, Ref<C>& v, LoadContext& c);

// Enums are stored as integers.
template <class E>
  requires std::is_enum_v<E>
void read_field(const Json& j, E& v, LoadContext& c) {
  int i = 0;
  read_field(j, i, c);
  v = static_cast<E>(i);
}
template <class E>
  requires std::is_enum_v<E>
std::string field_text(E v) {
  return field_text(static_cast<int>(v));
}

// Shared, immutable assets (templates, clips, meshes, controllers...) referenced by id. A type
// becomes an asset by providing `static std::shared_ptr<const A> load_asset(AssetDb&, const std::string& id)`.
template <class A>
concept AssetType = requires(AssetDb& db, const std::string& id) {
  { A::load_asset(db, id) } -> std::convertible_to<std::shared_ptr<const A>>;
};
template <AssetType A>
void read_field(const Json& j, std::shared_ptr<const A>& v, LoadContext& c);
template <AssetType A>
std::string field_text(const std::shared_ptr<const A>& v) {
  return v ? "<asset>" : "null";
}

template <class T>
void read_field(const Json& j, std::vector<T>& v, LoadContext& c) {
  if (!json_access::is_array(j)) c.fail("expected an array");
  v.clear();
  v.resize(json_access::size(j));
  for (size_t i = 0; i < v.size(); ++i) {
    if constexpr (std::is_same_v<T, bool>) {
      bool b = false;
      read_field(json_access::at(j, i), b, c);
      v[i] = b;
    } else {
      read_field(json_access::at(j, i), v[i], c);
    }
  }
}
template <class T>
std::string field_text(const std::vector<T>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ", ";
    if constexpr (std::is_same_v<T, bool>) s += field_text(static_cast<bool>(v[i]));
    else s += field_text(v[i]);
  }
  return s + "]";
}

enum class ArgKind { None, Int, Float, Bool, String, Vec3, Object };

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<std::string(const Component&)> text;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Returns false (and says why) when the argument cannot be converted to the operation's type.
  std::function<bool(Component&, const Value&, std::string& why)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const OpInfo* find_op(std::string_view op) const;
  const FieldInfo* find_field(std::string_view field) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(const TypeInfo& t);
  const TypeInfo* find(std::string_view name) const;
  std::vector<const TypeInfo*> all() const;

 private:
  std::vector<const TypeInfo*> types_;
};

namespace detail {
// Converts a message argument to what an operation declares: numbers cross over (a float reaching
// an integer operation is truncated toward zero), everything else must match.
bool convert_arg(const Value& v, int& out);
bool convert_arg(const Value& v, float& out);
bool convert_arg(const Value& v, double& out);
bool convert_arg(const Value& v, bool& out);
bool convert_arg(const Value& v, std::string& out);
bool convert_arg(const Value& v, Vec3& out);
bool convert_arg(const Value& v, Object*& out);
bool convert_arg(const Value& v, Ref<Object>& out);

template <class A>
constexpr ArgKind arg_kind() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, Vec3>) return ArgKind::Vec3;
  else return ArgKind::Object;
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(const char* name, M T::*member) {
    info_.fields.push_back(FieldInfo{
        name,
        [member](Component& c, const Json& j, LoadContext& ctx) { read_field(j, static_cast<T&>(c).*member, ctx); },
        [member](const Component& c) { return field_text(static_cast<const T&>(c).*member); }});
    return *this;
  }

  template <class R>
  TypeBuilder& op(const char* name, R (T::*fn)()) {
    info_.ops.push_back(OpInfo{name, ArgKind::None, [fn](Component& c, const Value&, std::string&) {
                                 (static_cast<T&>(c).*fn)();
                                 return true;
                               }});
    return *this;
  }

  template <class R, class A>
  TypeBuilder& op(const char* name, R (T::*fn)(A)) {
    using D = std::conditional_t<std::is_same_v<std::decay_t<A>, std::string_view>, std::string, std::decay_t<A>>;
    info_.ops.push_back(OpInfo{name, detail::arg_kind<A>(), [fn](Component& c, const Value& v, std::string& why) {
                                 D a{};
                                 if (!detail::convert_arg(v, a)) {
                                   why = std::string("argument is ") + value_kind_name(v);
                                   return false;
                                 }
                                 (static_cast<T&>(c).*fn)(a);
                                 return true;
                               }});
    return *this;
  }

  // Inherits the fields and operations a base component type described.
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& b = B::static_type();
    for (const auto& f : b.fields) info_.fields.push_back(f);
    for (const auto& o : b.ops) info_.ops.push_back(o);
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {
template <class T>
const TypeInfo& build_type(const char* name) {
  static TypeInfo info;
  info.name = name;
  info.type = std::type_index(typeid(T));
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  }
  if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
    TypeBuilder<T> b(info);
    T::describe(b);
  }
  return info;
}
}  // namespace detail

}  // namespace eng

// Inside a component class: declares its type description.
#define ENGINE_COMPONENT(T)                                                         \
 public:                                                                            \
  static const ::eng::TypeInfo& static_type();                                      \
  const ::eng::TypeInfo& type() const override { return T::static_type(); }         \
                                                                                    \
 private:

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// In the component's .cpp, in the component's namespace: builds the description and registers it
// under the class name.
#define ENGINE_REGISTER(T) ENGINE_REGISTER_AS(T, #T)
#define ENGINE_REGISTER_AS(T, NAME)                                                         \
  const ::eng::TypeInfo& T::static_type() {                                                 \
    static const ::eng::TypeInfo& info = ::eng::detail::build_type<T>(NAME);                \
    return info;                                                                            \
  }                                                                                         \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_registered_, __LINE__) =          \
      (::eng::TypeRegistry::instance().add(T::static_type()), true);
