#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Text that is not JSON, or JSON of the wrong shape for the object it is read into.
// The message names where: a byte offset for syntax errors, a field path for shape errors.
class JsonError : public std::runtime_error {
 public:
  explicit JsonError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
