#pragma once
// Every port of the online services and device services, taken down in one place: the app at the
// end of a run, the game's test fixtures after each case. A port added here is cleared by both.
namespace engine {

// Removes the installed provider of every port (each falls back to its default) and the account
// settings.
void ClearServicePorts();

}  // namespace engine
