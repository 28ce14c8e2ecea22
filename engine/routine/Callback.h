#pragma once
// A move-only callable for the callbacks that timed routines carry (a completion, an action run
// every period, the value handed on each frame). std::function keeps only small, trivially
// copyable targets in place and takes everything else from the heap, so nearly every lambda of
// the game (one holding a Ref or a shared_ptr) allocated on each start. This one keeps a target of
// up to kInline bytes in place and a larger one in a block of the BlockPool, which is recycled:
// starting routines in steady play allocates nothing.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/routine/BlockPool.h"

namespace engine {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  static constexpr std::size_t kInline = 56;

  Callback() noexcept = default;
  Callback(std::nullptr_t) noexcept {}  // NOLINT: "no callback" reads as nullptr at the call sites

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  Callback(F&& f) {  // NOLINT: converts from any callable, as std::function does
    using T = std::decay_t<F>;
    if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T> || IsStdFunction<T>::value) {
      // An empty function pointer or std::function stays an empty callback.
      if (!f) return;
    }
    if constexpr (FitsInline<T>()) {
      ::new (static_cast<void*>(buffer_)) T(std::forward<F>(f));
      ops_ = &kOps<T, true>;
    } else {
      void* block = BlockPool::Allocate(sizeof(T));
      try {
        ::new (block) T(std::forward<F>(f));
      } catch (...) {
        BlockPool::Free(block, sizeof(T));
        throw;
      }
      *reinterpret_cast<void**>(buffer_) = block;
      ops_ = &kOps<T, false>;
    }
  }

  Callback(Callback&& other) noexcept { MoveFrom(other); }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  Callback& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;
  ~Callback() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }

  // Calling an empty callback is a fault of the caller, as with std::function.
  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
  }

  void Reset() noexcept {
    if (ops_) {
      const Ops* ops = std::exchange(ops_, nullptr);
      ops->destroy(buffer_);
    }
  }

 private:
  struct Ops {
    R (*invoke)(unsigned char* storage, Args&&... args);
    void (*move)(unsigned char* from, unsigned char* to) noexcept;
    void (*destroy)(unsigned char* storage) noexcept;
  };

  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class S>
  struct IsStdFunction<std::function<S>> : std::true_type {};

  template <class T>
  static constexpr bool FitsInline() {
    return sizeof(T) <= kInline && alignof(T) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<T>;
  }

  template <class T, bool Inline>
  static T& Target(unsigned char* storage) {
    if constexpr (Inline) {
      return *std::launder(reinterpret_cast<T*>(storage));
    } else {
      return *static_cast<T*>(*reinterpret_cast<void**>(storage));
    }
  }

  template <class T, bool Inline>
  static constexpr Ops kOps{
      [](unsigned char* storage, Args&&... args) -> R {
        if constexpr (std::is_void_v<R>) {
          std::invoke(Target<T, Inline>(storage), std::forward<Args>(args)...);
        } else {
          return std::invoke(Target<T, Inline>(storage), std::forward<Args>(args)...);
        }
      },
      [](unsigned char* from, unsigned char* to) noexcept {
        if constexpr (Inline) {
          T& source = Target<T, true>(from);
          ::new (static_cast<void*>(to)) T(std::move(source));
          source.~T();
        } else {
          *reinterpret_cast<void**>(to) = *reinterpret_cast<void**>(from);
        }
      },
      [](unsigned char* storage) noexcept {
        if constexpr (Inline) {
          Target<T, true>(storage).~T();
        } else {
          T* target = &Target<T, false>(storage);
          target->~T();
          BlockPool::Free(target, sizeof(T));
        }
      },
  };

  void MoveFrom(Callback& other) noexcept {
    if (other.ops_) {
      other.ops_->move(other.buffer_, buffer_);
      ops_ = std::exchange(other.ops_, nullptr);
    }
  }

  alignas(std::max_align_t) unsigned char buffer_[kInline];
  const Ops* ops_ = nullptr;
};

}  // namespace engine
