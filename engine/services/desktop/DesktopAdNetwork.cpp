#include "engine/services/desktop/DesktopAdNetwork.h"

#include <cmath>
#include <memory>

#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {

// Drives the ad screen on real time: the game beneath runs at time scale 0.
class SimulatedAdScreen : public MonoBehaviour {
 public:
  DesktopAdNetwork* network = nullptr;
  static void Reflect(TypeInfo<SimulatedAdScreen>&) {}

 protected:
  void Update() override {
    if (network) network->Tick(Time::unscaledDeltaTime());
  }
};

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::SimulatedAdScreen)

namespace engine {

namespace {

RectTransform& Stretch(GameObject& go, Vector2 min, Vector2 max) {
  auto& rect = go.AddComponent<RectTransform>();
  rect.SetAnchorMin(min);
  rect.SetAnchorMax(max);
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  return rect;
}

// A screen-space canvas of its own that survives scene loads: the ads lie above the game's
// canvases whatever they sort at.
GameObject& AdCanvas(const std::string& name, int sortingOrder) {
  GameObject& root = GameObject::Create(name);
  Object::DontDestroyOnLoad(&root);
  root.SetLayer(5);
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
  // As the game's canvases: the whole 1080 x 1920 design fits on every screen shape, so the
  // banner strip is as tall in the game's units as the room its panels keep free of it.
  root.AddComponent<CanvasScaler>().SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
  return root;
}

// A box of a fixed size in reference pixels, its bottom edge `bottom` above the screen's bottom
// centre.
RectTransform& BottomCentre(GameObject& go, Vector2 size, float bottom) {
  auto& rect = go.AddComponent<RectTransform>();
  rect.SetAnchorMin({0.5f, 0.0f});
  rect.SetAnchorMax({0.5f, 0.0f});
  rect.SetPivot({0.5f, 0.0f});
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition({0.0f, bottom});
  return rect;
}

TextLabel& Text(GameObject& parent, const std::string& name, Vector2 min, Vector2 max, float size) {
  GameObject& go = GameObject::Create(name, parent.transform());
  go.SetLayer(5);
  Stretch(go, min, max);
  auto& label = go.AddComponent<TextLabel>();
  label.SetFontSize(size);
  label.SetAlignment(TextAlignmentOptions::Center);
  label.SetColor(Color(1, 1, 1, 1));
  return label;
}

}  // namespace

DesktopAdNetwork::DesktopAdNetwork(DesktopAdSettings settings, unsigned seed) : settings_(settings), rng_(seed) {}

DesktopAdNetwork::~DesktopAdNetwork() {
  alive_.reset();
  if (GameObject* root = screen_.get()) {
    if (auto* s = root->GetComponent<SimulatedAdScreen>()) s->network = nullptr;
    Object::Destroy(root);
  }
  for (GameObject* placement : {banner_.get(), mrec_.get()})
    if (placement) Object::Destroy(placement);
}

namespace {

// Posted again every frame on the main thread until its time has come; dropped once the network
// that posted it has gone.
struct Delayed {
  double due;
  std::function<void()> work;
  std::weak_ptr<bool> alive;
  void operator()() {
    if (alive.expired()) return;
    if (Time::realtimeSinceStartupAsDouble() < due) {
      MainThreadDispatcher::Post(*this);
      return;
    }
    work();
  }
};

}  // namespace

void DesktopAdNetwork::After(float seconds, std::function<void()> work) {
  MainThreadDispatcher::Post(Delayed{Time::realtimeSinceStartupAsDouble() + seconds, std::move(work), alive_});
}

void DesktopAdNetwork::Initialize() {
  if (!hasKey_) Log::Info("Simulated ad network: started without an SDK key");
  After(0.0f, [this] {
    initialized_ = true;
    initialized.Invoke();
  });
}

void DesktopAdNetwork::Load(AdType type, const std::string& adUnitId) {
  After(settings_.latencySeconds, [this, type, adUnitId] {
    AdInfo info{type, adUnitId, "Simulated"};
    std::uniform_real_distribution<float> roll(0.0f, 1.0f);
    if (roll(rng_) < settings_.fillRate) {
      ready_[type] = true;
      loaded.Invoke(info);
    } else {
      loadFailed.Invoke(info, AdError{settings_.noFillErrorCode, "no fill"});
    }
  });
}

bool DesktopAdNetwork::IsReady(AdType type, const std::string&) const {
  auto it = ready_.find(type);
  return initialized_ && it != ready_.end() && it->second;
}

GameObject* DesktopAdNetwork::Showing() const { return screen_.get(); }

void DesktopAdNetwork::Show(AdType type, const std::string& adUnitId) {
  if (type == AdType::BannerAd || type == AdType::MRec) {
    SetPlacementVisible(type, true);
    const AdInfo info{type, adUnitId, "Simulated"};
    After(0.0f, [this, info] { revenuePaid.Invoke(info); });
    return;
  }
  AdInfo info{type, adUnitId, "Simulated"};
  if (!IsReady(type, adUnitId) || screen_) {
    After(0.0f, [this, info] { displayFailed.Invoke(info, AdError{-23, "not ready"}); });
    return;
  }
  ready_[type] = false;
  showing_ = info;
  elapsed_ = 0.0f;
  rewarded_ = false;
  pausedTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0.0f);

  GameObject& root = AdCanvas("SimulatedAd", 1000);
  root.AddComponent<SimulatedAdScreen>().network = this;

  GameObject& backdrop = GameObject::Create("Backdrop", root.transform());
  backdrop.SetLayer(5);
  Stretch(backdrop, {0, 0}, {1, 1});
  backdrop.AddComponent<Image>().SetColor(Color(0.08f, 0.1f, 0.2f, 0.97f));
  // The creative: a coloured card in the middle, its colour telling the formats apart.
  GameObject& card = GameObject::Create("Creative", root.transform());
  card.SetLayer(5);
  Stretch(card, {0.08f, 0.36f}, {0.92f, 0.72f});
  card.AddComponent<Image>().SetColor(type == AdType::Interstitial ? Color(0.2f, 0.62f, 0.95f, 1)
                                                                    : Color(0.3f, 0.78f, 0.4f, 1));
  const char* title = type == AdType::Interstitial ? "Interstitial ad"
                      : type == AdType::Rewarded   ? "Rewarded ad"
                                                   : "Rewarded interstitial ad";
  Text(root, "Title", {0.1f, 0.56f}, {0.9f, 0.7f}, 84).SetText(title);
  Text(root, "Body", {0.1f, 0.4f}, {0.9f, 0.54f}, 46).SetText("A simulated ad of the desktop network");
  Text(root, "Countdown", {0.1f, 0.25f}, {0.9f, 0.38f}, 60).SetText("");

  GameObject& close = GameObject::Create("Close", root.transform());
  close.SetLayer(5);
  Stretch(close, {0.82f, 0.9f}, {0.96f, 0.97f});
  // A round button with a cross, as ad networks close their ads: a player knows it at a glance.
  Image& disc = close.AddComponent<Image>();
  disc.SetSprite(Sprite::Find("Circle"));
  disc.SetPreserveAspect(true);
  disc.SetColor(Color(1, 1, 1, 0.95f));
  close.AddComponent<Button>().onClick.Subscribe([this] { CloseShowing(); });
  GameObject& cross = GameObject::Create("Cross", close.transform());
  cross.SetLayer(5);
  Stretch(cross, {0.3f, 0.3f}, {0.7f, 0.7f});
  Image& glyph = cross.AddComponent<Image>();
  glyph.SetSprite(Sprite::Find("Cross"));
  glyph.SetPreserveAspect(true);
  glyph.SetRaycastTarget(false);
  glyph.SetColor(Color(0.1f, 0.1f, 0.14f, 1));
  close.SetActive(false);
  screen_ = &root;
  Tick(0.0f);

  After(0.0f, [this, info] {
    displayed.Invoke(info);
    revenuePaid.Invoke(info);
  });
}

void DesktopAdNetwork::Tick(float unscaledSeconds) {
  GameObject* root = screen_.get();
  if (!root) return;
  elapsed_ += unscaledSeconds;
  const float left = settings_.countdownSeconds - elapsed_;
  Transform* countdown = root->transform().Find("Countdown");
  Transform* close = root->transform().Find("Close");
  if (left > 0.0f) {
    if (countdown)
      if (auto* label = countdown->GetComponent<TextLabel>())
        label->SetText((showing_.type == AdType::Rewarded ? "Reward in " : "Close in ") +
                       std::to_string(static_cast<int>(std::ceil(left))));
    return;
  }
  if (close && !close->gameObject().activeSelf()) {
    close->gameObject().SetActive(true);
    if (countdown)
      if (auto* label = countdown->GetComponent<TextLabel>())
        label->SetText(showing_.type == AdType::Rewarded ? "Reward earned" : "");
    if (showing_.type == AdType::Rewarded || showing_.type == AdType::RewardedInterstitial) {
      rewarded_ = true;
      rewardReceived.Invoke(showing_);
    }
  }
}

void DesktopAdNetwork::CloseShowing() {
  GameObject* root = screen_.get();
  if (!root) return;
  screen_ = nullptr;
  Object::Destroy(root);
  Time::SetTimeScale(pausedTimeScale_);
  AdInfo info = showing_;
  After(0.0f, [this, info] { hidden.Invoke(info); });
}

void DesktopAdNetwork::Hide(AdType type, const std::string&) {
  if (type == AdType::BannerAd || type == AdType::MRec) SetPlacementVisible(type, false);
}

GameObject* DesktopAdNetwork::Placement(AdType type) const {
  if (type == AdType::BannerAd) return banner_.get();
  if (type == AdType::MRec) return mrec_.get();
  return nullptr;
}

void DesktopAdNetwork::SetPlacementVisible(AdType type, bool visible) {
  const bool isBanner = type == AdType::BannerAd;
  (isBanner ? bannerVisible_ : mrecVisible_) = visible;
  Ref<GameObject>& placement = isBanner ? banner_ : mrec_;
  if (!placement && !visible) return;
  if (!placement) {
    // Drawn on first show. In reference pixels of a 1080-wide screen: the banner is the
    // 320 x 50 creative at three pixels a point on a black strip as wide as the screen, the
    // MRec the 300 x 250 one; the MRec sorts above the banner, both below a full-screen ad.
    GameObject& root = AdCanvas(isBanner ? "SimulatedBanner" : "SimulatedMRec", isBanner ? 900 : 910);
    const Vector2 creativeSize = isBanner ? Vector2(960.0f, 150.0f) : Vector2(900.0f, 750.0f);
    if (isBanner) {
      GameObject& strip = GameObject::Create("Strip", root.transform());
      strip.SetLayer(5);
      auto& rect = strip.AddComponent<RectTransform>();
      rect.SetAnchorMin({0.0f, 0.0f});
      rect.SetAnchorMax({1.0f, 0.0f});
      rect.SetPivot({0.5f, 0.0f});
      rect.SetSizeDelta({0.0f, 168.0f});
      rect.SetAnchoredPosition({0.0f, 0.0f});
      strip.AddComponent<Image>().SetColor(Color(0, 0, 0, 1));
    }
    GameObject& creative = GameObject::Create("Creative", root.transform());
    creative.SetLayer(5);
    BottomCentre(creative, creativeSize, isBanner ? 9.0f : 0.0f);
    creative.AddComponent<Image>().SetColor(isBanner ? Color(0.98f, 0.62f, 0.12f, 1) : Color(0.2f, 0.62f, 0.95f, 1));
    const AdInfo info{type, "", "Simulated"};
    creative.AddComponent<Button>().onClick.Subscribe([this, info] { clicked.Invoke(info); });
    Text(creative, "Label", {0, 0}, {1, 1}, isBanner ? 52.0f : 64.0f)
        .SetText(isBanner ? "Simulated banner ad" : "Simulated MRec ad\n300 x 250");
    placement = &root;
  }
  placement->SetActive(visible);
}

void DesktopAdNetwork::ShowMediationDebugger() {
  Log::Info(std::string("Simulated ad network: rewarded ") + (IsReady(AdType::Rewarded, "") ? "ready" : "not ready") +
            ", interstitial " + (IsReady(AdType::Interstitial, "") ? "ready" : "not ready"));
}

}  // namespace engine
