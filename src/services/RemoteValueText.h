#pragma once
// How a remote configuration value, which always arrives as text, becomes the number, switch or
// direction a component is tuned with. Kept apart from the service so that it can be fuzzed
// without the game around it.
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace Tavo::HyperCasualGame::RemoteService {

// Empty text leaves `value` as it is (the key is not set remotely); text that is not a number
// gives 0, as the remote service's own getters do.
void ParseRemoteValue(std::string_view key, const std::string& text, int& value);
void ParseRemoteValue(std::string_view key, const std::string& text, float& value);
// A number (non-zero is on) or the word true in any case; anything else is off.
void ParseRemoteValue(std::string_view key, const std::string& text, bool& value);
// Three comma-separated numbers; anything else keeps the scene's direction, with a warning.
void ParseRemoteValue(std::string_view key, const std::string& text, engine::Vector3& value);

}  // namespace Tavo::HyperCasualGame::RemoteService
