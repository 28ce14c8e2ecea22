#pragma once
// Whether the mouse cursor shows over the game's window. A touch game has no cursor on a phone;
// on a desktop a build may hide it so that screen recordings look like the phone. The window
// applies the switch as it pumps its events; headless runs only keep it.
namespace engine {

class Cursor {
 public:
  static bool visible();
  static void SetVisible(bool visible);
};

}  // namespace engine
