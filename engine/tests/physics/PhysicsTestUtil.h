#pragma once
// Shared pieces of the physics tests: a fixture with a fresh scene and default physics
// settings, stepping by physics steps, and a behaviour that writes down its contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"

namespace physicstest {

// Writes "<event> <other object's name>" for every contact message it gets.
class ContactLog : public engine::MonoBehaviour {
 public:
  std::vector<std::string> events;
  std::vector<engine::Vector3> normals;
  std::vector<engine::Vector3> relativeVelocities;
  std::vector<std::string> collisionObjects;  // Collision::gameObject() of each collision
  void OnTriggerEnter(engine::Collider& other) override { events.push_back("TriggerEnter " + other.gameObject().name()); }
  void OnTriggerExit(engine::Collider& other) override { events.push_back("TriggerExit " + other.gameObject().name()); }
  void OnCollisionEnter(engine::Collision& c) override {
    events.push_back("CollisionEnter " + c.collider()->gameObject().name());
    if (c.contactCount() > 0) normals.push_back(c.GetContact(0).normal);
    relativeVelocities.push_back(c.relativeVelocity());
    collisionObjects.push_back(c.gameObject().name());
  }
  void OnCollisionExit(engine::Collision& c) override { events.push_back("CollisionExit " + c.collider()->gameObject().name()); }
  int Count(const std::string& event) const {
    int n = 0;
    for (auto& e : events) n += e == event;
    return n;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Physics::ResetSettings();
    h.NewScene();
  }
  void TearDown() override { engine::Physics::ResetSettings(); }

  engine::PhysicsWorld& world() { return engine::Runtime::Current().GetSubsystem<engine::PhysicsWorld>(); }

  // Steps whole frames until `steps` more physics steps have run.
  void StepPhysics(int steps = 1) {
    auto& t = h.runtime().time();
    double target = t.fixedTime + steps * t.fixedDeltaTime - 1e-6;
    while (t.fixedTime < target) h.Step();
  }

  engine::GameObject& Box(const std::string& name, const engine::Vector3& position, const engine::Vector3& size,
                          int layer = 0, bool trigger = false) {
    auto& go = h.Create(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return go;
  }

  // A dynamic sphere body; gravity off unless asked.
  engine::Rigidbody& Ball(const std::string& name, const engine::Vector3& position, float radius = 0.5f, int layer = 0,
                          bool gravity = false) {
    auto& go = h.Create(name);
    go.SetLayer(layer);
    go.transform().SetPosition(position);
    go.AddComponent<engine::SphereCollider>().SetRadius(radius);
    auto& rb = go.AddComponent<engine::Rigidbody>();
    rb.SetUseGravity(gravity);
    return rb;
  }

  engine::testing::Harness h;
};

}  // namespace physicstest
