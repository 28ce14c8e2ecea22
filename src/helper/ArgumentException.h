#pragma once
// A bad argument, naming the parameter it came in.
#include <stdexcept>
#include <string>

namespace Tavo::Helper {

class ArgumentException : public std::invalid_argument {
 public:
  ArgumentException(const std::string& message, std::string paramName)
      : std::invalid_argument(message), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

}  // namespace Tavo::Helper
