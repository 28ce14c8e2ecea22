#pragma once
// Installs the desktop providers of the online services and device services for one run of the
// game, and takes them down again at its end (the destructor), before the store closes.
#include <string>

#include "AppOptions.h"

namespace didozi {

class ServiceSetup {
 public:
  // `storePath`: the store database, where the remote values and the notification queue live.
  ServiceSetup(const AppOptions& options, const std::string& storePath);
  ~ServiceSetup();
  ServiceSetup(const ServiceSetup&) = delete;
  ServiceSetup& operator=(const ServiceSetup&) = delete;
};

}  // namespace didozi
