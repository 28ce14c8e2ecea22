/*
 * Draws random numbers without repeats by removing each pick from the pool; the range version
 * fills a pool and draws all of it.
 */
#include "helper/CodeHelper.h"

#include <stdexcept>

#include "engine/math/Random.h"

namespace Tavo::Helper {

// The end is exclusive: 3 and 6 shuffle 3, 4, 5. A start at or past the end gives an empty list.
std::vector<int> CodeHelper::GenerateRandomList(int startNumber, int endNumber) {
  std::vector<int> left;
  for (int i = startNumber; i < endNumber; ++i) left.push_back(i);
  const int total = static_cast<int>(left.size());
  return GenerateRandomList(left, total);
}

std::vector<int> CodeHelper::GenerateRandomList(std::vector<int>& numberList, int total) {
  // Checked before the first draw, so a throw leaves the caller's list whole.
  if (total < 0 || static_cast<std::size_t>(total) > numberList.size())
    throw std::out_of_range("cannot draw " + std::to_string(total) + " numbers from a list of " +
                            std::to_string(numberList.size()));
  std::vector<int> drawn;
  drawn.reserve(static_cast<std::size_t>(total));
  for (int i = 0; i < total; ++i) {
    const int at = engine::Random::Range(0, static_cast<int>(numberList.size()));
    drawn.push_back(numberList[static_cast<std::size_t>(at)]);
    numberList.erase(numberList.begin() + at);
  }
  return drawn;
}

}  // namespace Tavo::Helper
