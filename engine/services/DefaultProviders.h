#pragma once
// The provider each service port falls back to while the app has installed none. Defined once
// per kind of build: by the desktop providers (services/desktop: the simulated ad network, the
// remote values from a file or an address, the events in a table) or by the null providers
// (services/null), which a phone build links in their place for a port whose SDK it does not
// carry. An executable links exactly one of the two libraries.
#include <memory>

#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/ProgressionAnalytics.h"
#include "engine/services/RemoteConfig.h"

namespace engine {

// Overloaded on the port (the argument only picks the overload).
std::shared_ptr<AdMediation> MakeDefaultProvider(AdMediation*);
std::shared_ptr<RemoteConfig> MakeDefaultProvider(RemoteConfig*);
std::shared_ptr<LocalNotifications> MakeDefaultProvider(LocalNotifications*);
std::shared_ptr<Analytics> MakeDefaultProvider(Analytics*);
std::shared_ptr<PushMessaging> MakeDefaultProvider(PushMessaging*);
std::shared_ptr<SocialSdk> MakeDefaultProvider(SocialSdk*);
std::shared_ptr<Attribution> MakeDefaultProvider(Attribution*);
std::shared_ptr<ProgressionAnalytics> MakeDefaultProvider(ProgressionAnalytics*);

}  // namespace engine
