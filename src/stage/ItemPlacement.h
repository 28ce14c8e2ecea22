/*
 * Carries the authored data of one grid item between the stored form, through Reflect, and the
 * code that reads it through the getters. It has no setters, so a value is given at construction
 * or filled in by reflection.
 */
#pragma once
// One item placed on the authoring grid: a cell, a kind, a starting number and a colour.
#include "engine/reflect/TypeInfo.h"
#include "stage/CollidableType.h"
#include "stage/MainColorType.h"

namespace Tavo::HyperCasualGame::Stage {

class ItemPlacement {
 public:
  ItemPlacement() = default;
  // The overall coordinate comes first although its field is declared last. Both are plain ints,
  // so swapping them compiles silently: (12, 3, ...) gives OverallCoordinate 12 and Coordinate 3.
  ItemPlacement(int overallCoordinate, int coordinate, HyperCasualGame::Stage::CollidableType collidableType,
                int startValue, HyperCasualGame::Stage::MainColorType colorType)
      : coordinate(coordinate),
        collidableType(collidableType),
        startValue(startValue),
        colorType(colorType),
        overallCoordinate(overallCoordinate) {}

  int Coordinate() const { return coordinate; }
  // The getter hides the enum of the same name inside the class, hence the qualified type.
  HyperCasualGame::Stage::CollidableType CollidableType() const { return collidableType; }
  int StartValue() const { return startValue; }
  HyperCasualGame::Stage::MainColorType ColorType() const { return colorType; }
  int OverallCoordinate() const { return overallCoordinate; }

  static void Reflect(engine::TypeInfo<ItemPlacement>& t) {
    // These strings are the field names used in data, so renaming one cuts off values stored under
    // the old name.
    t.Field("coordinate", &ItemPlacement::coordinate)
        .Field("collidableType", &ItemPlacement::collidableType)
        .Field("startValue", &ItemPlacement::startValue)
        .Field("colorType", &ItemPlacement::colorType)
        .Field("overallCoordinate", &ItemPlacement::overallCoordinate);
  }

 private:
  int coordinate = 0;
  HyperCasualGame::Stage::CollidableType collidableType = HyperCasualGame::Stage::CollidableType::None;
  int startValue = 0;
  HyperCasualGame::Stage::MainColorType colorType = HyperCasualGame::Stage::MainColorType::None;
  int overallCoordinate = 0;
};

}  // namespace Tavo::HyperCasualGame::Stage
