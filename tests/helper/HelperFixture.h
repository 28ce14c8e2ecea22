/*
 * Gives each test built on it a fresh runtime with a scene, created in the fixture's constructor
 * and dropped in its destructor. Objects made through it live in that runtime, so references to
 * them end with the test. The colour component keeps what is written to it, so a fade's result can
 * be read straight back.
 */
#pragma once
// A runtime on a manual clock with an empty in-memory store, and a colour component that the
// fades can drive.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ColorTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"

namespace helpertest {

class Swatch : public engine::MonoBehaviour, public engine::ColorTarget {
 public:
  engine::Color GetColor() const override { return color; }
  void SetColor(const engine::Color& c) override {
    color = c;
    ++writes;
  }
  // Four different channel values, so a fade that touches more than alpha shows up.
  engine::Color color{0.2f, 0.4f, 0.6f, 0.8f};
  int writes = 0;
};

class HelperTest : public ::testing::Test {
 protected:
  explicit HelperTest(double fps = 60.0) {
    // Closed before the runtime starts, so a store left open by an earlier test does not carry
    // over.
    engine::PlayerPrefs::Close();
    engine::testing::HarnessOptions o;
    o.fps = fps;
    h = std::make_unique<engine::testing::Harness>(o);
    h->NewScene();
  }
  ~HelperTest() override {
    // The runtime goes first, while the store is still as the test left it.
    h.reset();
    engine::PlayerPrefs::Close();
  }
  engine::testing::Harness& H() { return *h; }
  engine::Transform& Make(const std::string& name = "Object") { return h->Create(name).transform(); }

  std::unique_ptr<engine::testing::Harness> h;
};

}  // namespace helpertest
