#pragma once
// Weak handles. Every object and component owns a small life token; a handle keeps the token (not
// the thing) alive and reads as missing once the thing has been destroyed. This is how game code
// asks "does it still exist?" without dangling pointers.
#include <memory>
#include <type_traits>

namespace eng {

struct LifeToken {
  bool alive = true;
};

// Base of everything a handle can point at.
class Lifetime {
 public:
  Lifetime() : life_(std::make_shared<LifeToken>()) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  virtual ~Lifetime() { life_->alive = false; }
  bool alive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& life_token() const { return life_; }

 protected:
  void mark_dead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->life_token() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.get() ? o.get()->life_token() : nullptr) {}

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  // True when the handle was set once and its target has since been destroyed.
  bool destroyed() const { return token_ && !token_->alive; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace eng
