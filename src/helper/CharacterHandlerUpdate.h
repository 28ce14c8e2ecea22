/*
 * Holds a set of character values that outside code can read but not set one by one. There is no
 * constructor taking values, so filling them in is left to a derived class, which reaches the
 * protected fields directly. A default-made object reads as zero throughout, which cannot be told
 * apart from a set whose values really are zero.
 */
#pragma once
// The sixteen remote tuning values of the character, in key order.

namespace Tavo::HyperCasualGame::RemoteService {

class CharacterHandlerUpdate {
 public:
  CharacterHandlerUpdate() = default;

  float VerticalForce() const { return verticalForce; }
  float DefaultHorizontalForce() const { return defaultHorizontalForce; }
  float AddedHorizontalForce() const { return addedHorizontalForce; }
  float MaxHorizontalForce() const { return maxHorizontalForce; }
  float DefaultRotateSpeed() const { return defaultRotateSpeed; }
  float AddedRotateSpeed() const { return addedRotateSpeed; }
  float MaxRotateSpeed() const { return maxRotateSpeed; }
  float ReturnDefaultRotateDuration() const { return returnDefaultRotateDuration; }
  int ChangeChipEvery() const { return changeChipEvery; }
  int DidoziCollected() const { return didoziCollected; }
  int MinDidoziCollected() const { return minDidoziCollected; }
  int HitDidoziDrop() const { return hitDidoziDrop; }
  float BounceBackVerticalMultiplier() const { return bounceBackVerticalMultiplier; }
  float BounceBackHorizontalMultiplier() const { return bounceBackHorizontalMultiplier; }
  float SphereSize() const { return sphereSize; }
  int MaxMinion() const { return maxMinion; }

 protected:
  // All the data sits in this base, so copying a derived object into a plain
  // CharacterHandlerUpdate keeps these values. Counts are int and the other values float; a
  // getter's type has to follow its field.
  float verticalForce = 0;
  float defaultHorizontalForce = 0;
  float addedHorizontalForce = 0;
  float maxHorizontalForce = 0;
  float defaultRotateSpeed = 0;
  float addedRotateSpeed = 0;
  float maxRotateSpeed = 0;
  float returnDefaultRotateDuration = 0;
  int changeChipEvery = 0;
  int didoziCollected = 0;
  int minDidoziCollected = 0;
  int hitDidoziDrop = 0;
  float bounceBackVerticalMultiplier = 0;
  float bounceBackHorizontalMultiplier = 0;
  float sphereSize = 0;
  int maxMinion = 0;
};

}  // namespace Tavo::HyperCasualGame::RemoteService
