#pragma once
// Connects the attribution SDK once per run. The account key is a setting of the service
// (ServiceSettings), read when the component is made; it is never logged or stored.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"

class AttributionInit : public engine::MonoBehaviour {
 public:
  AttributionInit();
  static AttributionInit* sSingleton() { return sInstance.get(); }
  void Connect();
  static void Reflect(engine::TypeInfo<AttributionInit>&) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::string apiKey;
  static inline engine::Ref<AttributionInit> sInstance;
};
