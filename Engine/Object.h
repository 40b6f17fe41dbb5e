#pragma once
// Every engine object (node or component) derives from Object, which lets game code hold a
// checked reference, Ref<T>, that reads as empty once the object is destroyed. Objects are
// owned by the scene tree (nodes own their children and components); a Ref never owns.

#include <cstddef>
#include <type_traits>

namespace vt {

namespace detail {
// Shared between an object and the references to it. `object` is cleared when the object dies
// (or, for a tree being freed, just before); the token itself lives until both the object and
// the last reference have let go. The game is single-threaded, so the count is a plain integer.
struct LifeToken {
  void* object = nullptr;
  int refs = 0;
  bool held = true;  // the object still points at this token
};
}  // namespace detail

class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // True from the moment the engine begins destroying the object (its OnDestroy calls run)
  // until its memory goes away; references to it read as empty afterwards.
  bool IsDestroyed() const { return destroyed_; }
  // True once Destroy() was asked for, even if the destruction is still waiting for the end of
  // the frame or for its delay.
  bool IsDestroyRequested() const { return destroyRequested_; }

 private:
  template <class T>
  friend class Ref;
  friend class World;
  detail::LifeToken* Token();

  detail::LifeToken* token_ = nullptr;
  bool destroyed_ = false;
  bool destroyRequested_ = false;
};

// A checked, non-owning reference. get() gives nullptr once the object is destroyed, so a
// delayed call or a routine that outlives its target is harmless.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit on purpose, like a pointer
    if (object) Attach(static_cast<Object*>(object)->Token());
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT
    if (T* p = other.get()) Attach(static_cast<Object*>(p)->Token());
  }
  Ref(const Ref& other) { Attach(other.token_); }
  Ref(Ref&& other) noexcept : token_(other.token_) { other.token_ = nullptr; }
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      detail::LifeToken* t = other.token_;
      if (t) ++t->refs;
      Release();
      token_ = t;
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Release();
      token_ = other.token_;
      other.token_ = nullptr;
    }
    return *this;
  }
  ~Ref() { Release(); }

  T* get() const {
    if (!token_ || !token_->object) return nullptr;
    return static_cast<T*>(static_cast<Object*>(token_->object));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  void Attach(detail::LifeToken* t) {
    token_ = t;
    if (t) ++t->refs;
  }
  void Release() {
    if (token_ && --token_->refs == 0 && !token_->held) delete token_;
    token_ = nullptr;
  }
  detail::LifeToken* token_ = nullptr;
};

}  // namespace vt
