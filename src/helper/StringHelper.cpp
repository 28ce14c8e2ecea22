/*
 * Helpers that group, pad, capitalise, search and repeat text, and parse a vector from it. Each
 * builds a new result and leaves its input alone; lengths and positions count bytes, not
 * characters. FirstLetterToUpper relies on AllIndexesOf, and StringToVector3 on ParseFloat. Empty
 * arguments are refused with ArgumentException where noted by a check, malformed vectors with
 * std::invalid_argument.
 */
#include "helper/StringHelper.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "helper/ArgumentException.h"

namespace Tavo::Helper {

std::string StringHelper::Group(const std::string& text, std::string_view insertBlank, int spaces) {
  if (text.empty() || spaces <= 0) return text;
  const std::size_t n = static_cast<std::size_t>(spaces);
  std::string out;
  // Groups are counted from the right, so the odd characters go first: "1234567" with "," and 3
  // has a lead of 1 and becomes "1,234,567," before the last separator goes.
  const std::size_t lead = text.size() % n;
  if (lead > 0) {
    out += text.substr(0, lead);
    out += insertBlank;
  }
  for (std::size_t i = lead; i < text.size(); i += n) {
    out += text.substr(i, n);
    out += insertBlank;
  }
  // The separator after the last group goes (only its last character, for a longer one).
  out.pop_back();
  return out;
}

std::string StringHelper::AddSymbolInFront(char symbol, int length, const std::string& value) {
  // `length` is the total width, so '0', 3 and "7" give "007". A value already that long is
  // returned uncut, which also keeps the unsigned subtraction below from wrapping.
  if (length <= 0 || value.size() >= static_cast<std::size_t>(length)) return value;
  return std::string(static_cast<std::size_t>(length) - value.size(), symbol) + value;
}

std::string StringHelper::FirstLetterToUpper(const std::string& s, const std::string& ignoreStr) {
  if (s.empty()) throw ArgumentException("Is empty or null", "s");
  std::string out = s;
  // toupper is undefined for negative values, which a plain char may hold, hence the cast.
  out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  if (!ignoreStr.empty()) {
    // The search runs on `s`, so the capital just written to `out` cannot change the matches.
    // "ab_cd" with "_" matches at 2, raises position 3 and gives "Ab_Cd".
    for (int index : AllIndexesOf(s, ignoreStr)) {
      const std::size_t at = static_cast<std::size_t>(index) + 1;
      // A match at the very end has no letter after it.
      if (at < out.size()) out[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[at])));
    }
  }
  return out;
}

std::string StringHelper::ReverseString(const std::string& s) { return std::string(s.rbegin(), s.rend()); }

std::vector<int> StringHelper::AllIndexesOf(const std::string& s, const std::string& toFindStr) {
  // An empty search text would match without moving forward, and the loop below would never end.
  if (toFindStr.empty()) throw ArgumentException("Is empty or null", "toFindStr");
  std::vector<int> indexes;
  // The search resumes after each match, so matches do not overlap: "aa" in "aaaa" gives 0 and 2.
  for (std::size_t at = s.find(toFindStr); at != std::string::npos; at = s.find(toFindStr, at + toFindStr.size()))
    indexes.push_back(static_cast<int>(at));
  return indexes;
}

namespace {
// The piece must be a number to its last character, apart from white space around it; `whole`
// serves only the error message.
float ParseFloat(const std::string& piece, const std::string& whole) {
  // strtod reads the C locale's decimal point here: the app never switches locales.
  std::size_t begin = 0, end = piece.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(piece[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(piece[end - 1]))) --end;
  const std::string trimmed = piece.substr(begin, end - begin);
  char* stop = nullptr;
  // strtod sets errno on a range error but never clears it, so an old value would refuse a good
  // number.
  errno = 0;
  // The limit test below is negated so that NaN, which fails every such comparison, is refused
  // too.
  const double v = std::strtod(trimmed.c_str(), &stop);
  // A value no float holds (1e39) is refused like text that is no number.
  if (trimmed.empty() || *stop != '\0' || errno == ERANGE || !(std::fabs(v) <= std::numeric_limits<float>::max()))
    throw std::invalid_argument("not a 3-vector: \"" + whole + "\"");
  return static_cast<float>(v);
}
}  // namespace

engine::Vector3 StringHelper::StringToVector3(const std::string& sVector) {
  std::string text = sVector;
  // Only one enclosing pair is removed. The size test matters for a lone quote, which is both
  // front and back.
  if (text.size() >= 2 && ((text.front() == '(' && text.back() == ')') || (text.front() == '"' && text.back() == '"')))
    text = text.substr(1, text.size() - 2);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The push comes before the break so that the piece after the last comma is kept: "1,2," gives
  // three pieces, and ParseFloat refuses the empty one.
  for (std::size_t comma = text.find(','); ; comma = text.find(',', start)) {
    pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Pieces after the third are ignored.
  if (pieces.size() < 3) throw std::invalid_argument("not a 3-vector: \"" + sVector + "\"");
  return {ParseFloat(pieces[0], sVector), ParseFloat(pieces[1], sVector), ParseFloat(pieces[2], sVector)};
}

// "ab", 3 and "-" give "ab-ab-ab", plus a last "-" with endWithDivider; an amount of 0 or less
// gives an empty text.
std::string StringHelper::GetString(const std::string& s, int amount, const std::string& divider,
                                    bool endWithDivider) {
  std::string out;
  for (int i = 0; i < amount; ++i) {
    out += s;
    if (i < amount - 1 || endWithDivider) out += divider;
  }
  return out;
}

// Tabs and line breaks go as well as blanks, inside the text too.
std::string StringHelper::RemoveAllWhiteSpaces(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace Tavo::Helper
