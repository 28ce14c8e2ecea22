#pragma once
// The playable range of every remote-tuned value. A remote value outside its range is refused
// with one log line and the component keeps what it had (the scene's value or the last good
// remote one): a server's typo must never stop a stage, wipe the gold or fill the memory.
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace Tavo::HyperCasualGame::RemoteService {

struct RemoteRange {
  std::string_view key;
  double min, max;
};

// Each row: the key, its range, and (in the comment) the game scene's value beside it.
inline constexpr RemoteRange kRemoteRanges[] = {
    {"ChangeOnceEveryStage", 0, 1000},            // 5
    {"SetDefaultIndex", 0, 100},                  // 0
    {"VerticalForce", 0, 2000},                   // 260
    {"DefaultHorizontalForce", 0, 1000},          // 60
    {"AddedHorizontalForce", 0, 1000},            // 40
    {"MaxHorizontalForce", 0, 2000},              // 180
    {"DefaultRotateSpeed", 0, 5000},              // 180
    {"AddedRotateSpeed", 0, 5000},                // 180
    {"MaxRotateSpeed", 0, 10000},                 // 720
    {"ReturnDefaultRotateDuration", 0, 30},       // 0.6 s
    {"ChangeChipEvery", 0, 1000},                 // 5
    {"DidoziCollected", 0, 1000},                 // 1
    {"MinDidoziCollected", 0, 1000},              // 1
    {"HitDidoziDrop", 0, 1000},                   // 2
    {"BounceBackVerticalMultiplier", 0, 100},     // 1
    {"BounceBackHorizontalMultiplier", 0, 100},   // 2
    {"SphereSize", 0.01, 20},                     // 1.1
    {"MaxMinion", 0, 1000},                       // 500 (the swarm's pool)
    {"SmoothTime", 0, 10},                        // 0.1 s
    {"PullbackDirection", -100, 100},             // (0, 1, -0.5), each component
    {"PullbackForce", 0, 1000},                   // 50
    {"MinPullbackDuration", 0, 10},               // s
    {"MaxPullbackDuration", 0, 10},               // s
    {"PlayerEndMoveDuration", 0, 10},             // 0.5 s
    {"Force", 0, 2000},                           // 450
    {"ScoreMultiplier", 0, 100},                  // 1
    {"MinJumpForce", 0, 2000},                    // 100
    {"MaxJumpForce", 0, 2000},                    // 600
};

// `candidate`, parsed from the remote text of `key`, becomes `value` when it is in the key's
// range (or the key has none); otherwise `value` stays and one line says so.
void TakeInRange(std::string_view key, const std::string& text, int candidate, int& value);
void TakeInRange(std::string_view key, const std::string& text, float candidate, float& value);
void TakeInRange(std::string_view key, const std::string& text, bool candidate, bool& value);
void TakeInRange(std::string_view key, const std::string& text, engine::Vector3 candidate, engine::Vector3& value);

}  // namespace Tavo::HyperCasualGame::RemoteService
