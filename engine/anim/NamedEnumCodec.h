/*
 * Maps enum values to JSON and back by a linear search of the Names table: reading fails on a name
 * or number that the table lacks, while writing falls back to the integer.
 */
#pragma once
// JSON form of enums that designers type: the value's name ("OutBack", "Trigger"), with the
// plain integer still accepted so that older files and numeric exports keep loading.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/Codec.h"
#include "engine/reflect/NamedEnum.h"

namespace engine {

// Names is a reference parameter, so the table needs static storage; the namespace-scope constexpr
// arrays provide that.
template <class E, const auto& Names>
struct NamedEnumCodec {
  static void Read(const nlohmann::json& j, E& v, ReadContext& ctx) {
    if (j.is_string()) {
      const auto& s = j.get_ref<const std::string&>();
      for (const auto& n : Names)
        if (s == n.name) {
          v = n.value;
          return;
        }
      ctx.Fail("one of " + NameList() + " (not \"" + s + "\")");
    }
    // Floats do not pass this test: 4 is looked up, but 4.0 goes on to the last Fail.
    if (j.is_number_integer()) {
      const long long raw = j.get<long long>();
      for (const auto& n : Names)
        if (static_cast<long long>(n.value) == raw) {
          v = n.value;
          return;
        }
      ctx.Fail("one of " + NameList() + " (not " + std::to_string(raw) + ")");
    }
    ctx.Fail("one of " + NameList());
  }
  static void Write(nlohmann::json& j, const E& v, WriteContext&) {
    for (const auto& n : Names)
      if (n.value == v) {
        j = n.name;
        return;
      }
    // A value missing from the table is still written, but Read will not accept that number until
    // the table lists it.
    j = static_cast<long long>(v);
  }
  static void Copy(E& d, const E& s, RemapContext&) { d = s; }

  static const char* NameOf(E v) {
    for (const auto& n : Names)
      if (n.value == v) return n.name;
    return "?";
  }

 private:
  static std::string NameList() {
    std::string out;
    for (const auto& n : Names) {
      if (!out.empty()) out += ", ";
      out += n.name;
    }
    return out;
  }
};

}  // namespace engine
