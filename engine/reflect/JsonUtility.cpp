#include "engine/reflect/JsonUtility.h"

#include <string>

#include "engine/core/Files.h"

namespace engine {
namespace {

// The library's own tree builder, with two additions: every error (syntax, a number too large
// for a double) becomes a JsonError with its byte offset, and nesting is bounded, because
// copying, comparing and writing a tree recurse once per level.
class BoundedDomParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
  BoundedDomParser(nlohmann::json& root, std::string_view what) : Base(root, true), what_(what) {}

  bool start_object(std::size_t len) {
    Enter();
    return Base::start_object(len);
  }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool start_array(std::size_t len) {
    Enter();
    return Base::start_array(len);
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t byte, const std::string& /*lastToken*/, const Exception& e) {
    throw JsonError(std::string(what_) + ": byte " + std::to_string(byte) + ": " + Plain(e.what()));
  }

 private:
  void Enter() {
    if (++depth_ > JsonUtility::kMaxDepth)
      throw JsonError(std::string(what_) + ": nested deeper than " + std::to_string(JsonUtility::kMaxDepth) +
                      " levels");
  }
  // "[json.exception.parse_error.101] parse error at line 1, ..." without the library's tag.
  static std::string Plain(const char* message) {
    std::string m = message;
    if (m.rfind("[json.exception.", 0) == 0)
      if (auto close = m.find("] "); close != std::string::npos) m.erase(0, close + 2);
    return m;
  }
  std::string_view what_;
  int depth_ = 0;
};

}  // namespace

nlohmann::json JsonUtility::Parse(std::string_view text, std::string_view what) {
  nlohmann::json result;
  BoundedDomParser sax(result, what);
  try {
    nlohmann::json::sax_parse(text.begin(), text.end(), &sax);
  } catch (const nlohmann::json::exception& e) {
    // What the tree builder itself refuses (an object too large for memory) comes here.
    throw JsonError(std::string(what) + ": " + e.what());
  }
  return result;
}

std::string JsonUtility::ReadTextFile(const std::string& path) {
  std::string text, error;
  if (!Files::Read(path, text, error)) throw JsonError(path + ": " + error);
  return text;
}

}  // namespace engine
