#include "services/AttributionInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/ServiceSettings.h"
#include "engine/reflect/TypeRegistry.h"

AttributionInit::AttributionInit() : apiKey(engine::ServiceSettings::Current().attributionKey) {}

void AttributionInit::Awake() {
  engine::Object::DontDestroyOnLoad(&gameObject());
  if (sInstance && sInstance.get() != this) {
    engine::Object::Destroy(&gameObject());
    return;
  }
  sInstance = this;
}

void AttributionInit::Start() {
  if (sInstance.get() == this) Connect();
}

void AttributionInit::Connect() {
  engine::Attribution::Current().Connect(apiKey);
  engine::Log::Info("Attribution connected");
}

ENGINE_REGISTER_TYPE(AttributionInit)
