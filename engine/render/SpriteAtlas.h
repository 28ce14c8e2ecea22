#pragma once
// The code-drawn sprites, all in one texture so that a UI made of them draws in one batch:
//   "White", "RoundedRect" (nine-sliced), "Pill" (nine-sliced), "Circle", "SoftCircle", "Ring",
//   "Coin", "Star", "Heart", "Play", "Check", "Cross", "Gear", "Arrow", "Smile", "Sad", "Hand",
//   "Lock", "Sound", "SoundOff", "Music", "MusicOff", "Vibration", "VibrationOff", "HalfDisc" (2:1).
// Shapes are white (tinted by the image's colour) except the coin, the two faces and the hand,
// which carry their own colours.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteAtlas {
 public:
  static SpriteAtlas& Builtin();

  Sprite* Get(std::string_view key) const;
  Texture2D& texture() const { return *texture_; }
  std::vector<std::string> keys() const;

 private:
  SpriteAtlas();
  std::unique_ptr<Texture2D> texture_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
