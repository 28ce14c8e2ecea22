#pragma once
// Enums whose members are listed once, as E(name, value), and give both the C++ enum and the
// table of names that the JSON codec reads (and the content tools parse out of the header):
//
//   #define GAME_FRUITS(E) E(Apple, 0) E(Pear, 1) E(Plum, 7)
//   ENGINE_NAMED_ENUM(Fruit, std::int32_t, GAME_FRUITS)
//
// declares `enum class Fruit : std::int32_t { Apple = 0, Pear = 1, Plum = 7 }` in the current
// namespace, `FruitNames()` (every member with its name, in the listed order) and the hook
// through which a JSON field of that type reads "Pear" as well as 1.
#include <span>
#include <string_view>

namespace engine {

template <class E>
struct EnumName {
  E value;
  const char* name;
};

}  // namespace engine

#define ENGINE_ENUM_MEMBER_(name, value) name = (value),
#define ENGINE_ENUM_ENTRY_(name, value) {EnumType::name, #name},

#define ENGINE_NAMED_ENUM(Name, Underlying, LIST)                                                   \
  enum class Name : Underlying { LIST(ENGINE_ENUM_MEMBER_) };                                      \
  struct Name##Table_ {                                                                             \
    using EnumType = Name;                                                                          \
    static constexpr ::engine::EnumName<Name> entries[] = {LIST(ENGINE_ENUM_ENTRY_)};               \
  };                                                                                                \
  constexpr std::span<const ::engine::EnumName<Name>> Name##Names() { return Name##Table_::entries; } \
  constexpr bool EnumFromName(std::string_view text, Name& out) {                                   \
    for (const auto& entry : Name##Names())                                                         \
      if (text == entry.name) {                                                                     \
        out = entry.value;                                                                          \
        return true;                                                                                \
      }                                                                                             \
    return false;                                                                                   \
  }
