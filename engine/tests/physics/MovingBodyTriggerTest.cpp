#include "PhysicsTestUtil.h"

namespace {
using physicstest::ContactLog;

class MovingThroughTriggers : public physicstest::PhysicsTest {};

// What game code does to the runner's velocity in each step.
enum class Edit { None, Pull, Force, Constant, Diagonal };

struct Runner : engine::MonoBehaviour {
  Edit edit = Edit::None;
  void FixedUpdate() override {
    auto* rb = GetComponent<engine::Rigidbody>();
    auto v = rb->velocity();
    switch (edit) {
      case Edit::None: break;
      case Edit::Pull: rb->SetVelocity({v.x, v.y - 0.05f, v.z}); break;
      case Edit::Force: rb->AddForce({0, -0.05f, 0}, engine::ForceMode::VelocityChange); break;
      case Edit::Constant: rb->SetVelocity({0, 0, 10}); break;
      case Edit::Diagonal: rb->SetVelocity({0, -1, 10}); break;
    }
  }
};

// A body that also slides along a trigger's face while crossing it (a hop, an extra pull) must
// enter it like one that crosses it straight.
TEST_F(MovingThroughTriggers, EveryTriggerIsEnteredWhateverTheStepDoesToTheVelocity) {
  for (Edit edit : {Edit::None, Edit::Pull, Edit::Force, Edit::Constant, Edit::Diagonal}) {
    h.NewScene();
    for (int i = 0; i < 20; ++i) Box("Gate" + std::to_string(i), {0, 0, 2.0f + i * 2.0f}, {4, 200, 0.2f}, 15, true);
    auto& rb = Ball("Runner", {0, 0, 0}, 0.3f);
    auto& log = rb.gameObject().AddComponent<ContactLog>();
    rb.gameObject().AddComponent<Runner>().edit = edit;
    rb.SetVelocity({0, 0, 10});
    StepPhysics(250);
    int enters = 0;
    for (auto& e : log.events) enters += e.rfind("TriggerEnter", 0) == 0;
    EXPECT_EQ(enters, 20) << "edit " << static_cast<int>(edit);
  }
}

}  // namespace
