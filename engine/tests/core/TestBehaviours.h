/*
 * Recorder appends its label and the callback's name to a shared journal, so a test can compare
 * the order of callbacks across objects. The per-frame callbacks stay silent until recordFrames is
 * set. The journal lasts for the whole process, so entries from earlier tests remain until it is
 * cleared.
 */
#pragma once
// Behaviours that write what happens to them into a shared journal.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace coretest {

// As an inline function it hands the same vector to every source file that includes this header.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public engine::MonoBehaviour {
 public:
  std::string label = "R";
  bool recordFrames = false;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { if (recordFrames) Note("FixedUpdate"); }
  void Update() override { if (recordFrames) Note("Update"); }
  void LateUpdate() override { if (recordFrames) Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }
  static void Reflect(engine::TypeInfo<Recorder>& t) { t.Field("label", &Recorder::label); }
};

class EarlyRecorder : public Recorder {
 public:
  static constexpr int ExecutionOrder = -100;
  static void Reflect(engine::TypeInfo<EarlyRecorder>& t) { t.Field("label", &EarlyRecorder::label); }
};

}  // namespace coretest
