#pragma once
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Vector3.h"

namespace Tavo::Helper {

class StringHelper {
 public:
  StringHelper() = delete;

  // The text of a value as the log and labels show it.
  template <class T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_enum_v<T>) {
      return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }

  // Groups the text of `value` from the right: 1234567 becomes "1 234 567" with the defaults.
  template <class T>
  static std::string ToStringInsert(const T& value, std::string_view insertBlank = " ", int spaces = 3) {
    return Group(ToText(value), insertBlank, spaces);
  }
  // Pads `value` on the left with `symbol` up to `length` characters.
  static std::string AddSymbolInFront(char symbol, int length, const std::string& value);
  // Upper-cases the first character, and the one after the start of each `ignoreStr`.
  // Throws ArgumentException "Is empty or null" for an empty `s`.
  static std::string FirstLetterToUpper(const std::string& s, const std::string& ignoreStr = "");
  static std::string ReverseString(const std::string& s);
  // Start indexes of the occurrences of `toFindStr`, without overlaps. Throws ArgumentException
  // "Is empty or null" for an empty `toFindStr`.
  static std::vector<int> AllIndexesOf(const std::string& s, const std::string& toFindStr);
  // "x,y,z", optionally in round brackets or double quotes. Throws std::invalid_argument for
  // text that does not hold three numbers.
  static engine::Vector3 StringToVector3(const std::string& sVector);
  static std::string GetString(const std::string& s, int amount, const std::string& divider = "",
                               bool endWithDivider = false);
  static std::string RemoveAllWhiteSpaces(const std::string& s);

 private:
  static std::string Group(const std::string& text, std::string_view insertBlank, int spaces);
};

}  // namespace Tavo::Helper
