#pragma once
// Reading the render module's own JSON documents (materials, primitive shapes) with the same field
// readers, and the same kind of messages, that scene files use.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/reflection.h"

namespace eng::render {

// The root context of a document that is not a scene: nothing to resolve, assets through `db`
// when one is given. Messages start with `what`.
class AssetJsonContext final : public LoadContext {
 public:
  AssetJsonContext(std::string what, AssetDb* db) : what_(std::move(what)), db_(db) {}
  Object* resolve(std::string_view) override { return nullptr; }
  AssetDb& assets() override;
  std::string location() const override { return what_; }

 private:
  std::string what_;
  AssetDb* db_;
};

// One key deeper inside another context: messages read "<outer location>.<key>". Object
// references cannot be read through it (their fix-ups would be lost); assets can.
class KeyContext final : public LoadContext {
 public:
  KeyContext(LoadContext& outer, std::string key) : outer_(outer), key_(std::move(key)) {}
  Object* resolve(std::string_view path) override { return outer_.resolve(path); }
  AssetDb& assets() override { return outer_.assets(); }
  std::string location() const override { return outer_.location() + "." + key_; }

 private:
  LoadContext& outer_;
  std::string key_;
};

// Fails on any key of `obj` outside `allowed` (typos must not pass silently); `obj` must be an
// object. "comment" is always allowed.
void check_keys(const Json& obj, std::initializer_list<const char*> allowed, LoadContext& c);

// Reads obj[key] into `out` when the key is there.
template <class T>
void read_key(const Json& obj, const char* key, T& out, LoadContext& c) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  KeyContext k(c, key);
  read_field(*it, out, k);
}

}  // namespace eng::render
