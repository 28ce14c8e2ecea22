/*
 * Keeps handlers in subscription order and calls them in that order. Unsubscribing only marks an
 * entry dead; Compact erases dead entries once no raise is running, so the indices Invoke walks
 * stay valid. A plain callable is removed by its token, while a member function can also be
 * removed by owner and method.
 */
#pragma once
// A multicast event. Subscriptions are removed by the token Subscribe returns, or by
// (owner, member function). Raising is safe while handlers subscribe or unsubscribe.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) { return Add(std::move(handler), nullptr, {}); }

  template <class Owner, class R>
  EventToken Subscribe(Owner* owner, R (Owner::*method)(Args...)) {
    // The owner is captured as a raw pointer, so it must unsubscribe before it is destroyed.
    return Add([owner, method](Args... args) { (owner->*method)(args...); }, owner, MethodKey(method));
  }

  void Unsubscribe(EventToken token) {
    for (auto& e : entries_)
      if (e.token == token) e.live = false;
    Compact();
  }

  template <class Owner, class R>
  void Unsubscribe(Owner* owner, R (Owner::*method)(Args...)) {
    auto key = MethodKey(method);
    for (auto& e : entries_)
      if (e.owner == owner && e.method == key) e.live = false;
    Compact();
  }

  // Removes every subscription of one owner.
  void UnsubscribeAll(const void* owner) {
    for (auto& e : entries_)
      if (e.owner == owner) e.live = false;
    Compact();
  }

  void Clear() {
    for (auto& e : entries_) e.live = false;
    Compact();
  }

  void Invoke(Args... args) {
    ++raising_;
    // Handlers added while raising wait for the next raise.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
      if (!entries_[i].live) continue;
      // The copy also matters when a handler subscribes: push_back can reallocate entries_ and
      // move the stored function while it runs.
      auto handler = entries_[i].handler;  // a handler may unsubscribe itself
      handler(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += e.live ? 1 : 0;
    return n;
  }
  bool HasSubscribers() const { return SubscriberCount() > 0; }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
    const void* owner;
    std::vector<unsigned char> method;
    bool live;
  };

  template <class M>
  static std::vector<unsigned char> MethodKey(M method) {
    // Member function pointers of different classes have different types; their raw bytes give one
    // form that can be compared.
    std::vector<unsigned char> key(sizeof(M));
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }

  EventToken Add(Handler handler, const void* owner, std::vector<unsigned char> method) {
    // The first token is 1, so a zero token matches no entry.
    EventToken token = ++nextToken_;
    entries_.push_back({token, std::move(handler), owner, std::move(method), true});
    return token;
  }

  void Compact() {
    // raising_ counts nested raises: when a handler raises the same event again, the inner Invoke
    // drops it from 2 to 1 and the erasing is left to the outer one.
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }

  std::vector<Entry> entries_;
  EventToken nextToken_ = 0;
  int raising_ = 0;
};

}  // namespace engine
