/*
 * Takes a full set of player tuning values in one constructor call and stores them in members
 * inherited from CharacterHandlerUpdate. The class adds no state of its own.
 */
#pragma once
#include "helper/CharacterHandlerUpdate.h"

namespace Tavo::HyperCasualGame::RemoteService {

class PlayerControllerUpdate : public CharacterHandlerUpdate {
 public:
  // Neighbouring parameters share a type, and int and float convert into each other silently, so
  // two swapped arguments still compile. Check the order at the call whenever this list changes.
  PlayerControllerUpdate(float verticalForce, float defaultHorizontalForce, float addedHorizontalForce,
                         float maxHorizontalForce, float defaultRotateSpeed, float addedRotateSpeed,
                         float maxRotateSpeed, float returnDefaultRotateDuration, int changeChipEvery,
                         int didoziCollected, int minDidoziCollected, int hitDidoziDrop,
                         float bounceBackVerticalMultiplier, float bounceBackHorizontalMultiplier, float sphereSize,
                         int maxMinion) {
    // The parameters hide the inherited members of the same name, so without `this->` each line
    // would assign a parameter to itself. A constructor's initialiser list cannot name members of
    // a base, hence the assignments in the body.
    this->verticalForce = verticalForce;
    this->defaultHorizontalForce = defaultHorizontalForce;
    this->addedHorizontalForce = addedHorizontalForce;
    this->maxHorizontalForce = maxHorizontalForce;
    this->defaultRotateSpeed = defaultRotateSpeed;
    this->addedRotateSpeed = addedRotateSpeed;
    this->maxRotateSpeed = maxRotateSpeed;
    this->returnDefaultRotateDuration = returnDefaultRotateDuration;
    this->changeChipEvery = changeChipEvery;
    this->didoziCollected = didoziCollected;
    this->minDidoziCollected = minDidoziCollected;
    this->hitDidoziDrop = hitDidoziDrop;
    this->bounceBackVerticalMultiplier = bounceBackVerticalMultiplier;
    this->bounceBackHorizontalMultiplier = bounceBackHorizontalMultiplier;
    this->sphereSize = sphereSize;
    this->maxMinion = maxMinion;
  }
};

}  // namespace Tavo::HyperCasualGame::RemoteService
