#pragma once
// A bad argument, naming the parameter it came in.
#include <stdexcept>
#include <string>

namespace Tavo::Helper {

class ArgumentException : public std::invalid_argument {
 public:
  ArgumentException(const std::string& message, std::string paramName)
      : std::invalid_argument(message), paramName(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName; }

 private:
  std::string paramName;
};

}  // namespace Tavo::Helper
