#include "shop/ShopWindow.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "roles/IGameManager.h"
#include "shop/ShopHandler.h"
#include "skin/SkinDefinition.h"
#include "skin/IWardrobe.h"

namespace Tavo::HyperCasualGame::Shop {

void ShopWindow::Awake() {
  engine::Ref<ShopWindow> self(this);
  if (entryButton) entryButton->onClick.Subscribe([self] {
    if (self) self->Open();
  });
  if (closeButton) closeButton->onClick.Subscribe([self] {
    if (self) self->Close();
  });
  // Each callback holds its own copy of `i`, so tab 2 still shows page 2 after the loop has ended.
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]) tabs[i]->onClick.Subscribe([self, i] {
      if (self) self->ShowPage(static_cast<int>(i));
    });
}

void ShopWindow::Start() { ShowWornSkinOnEntry(); }

void ShopWindow::ShowWornSkinOnEntry() {
  IGameManager* gm = IGameManager::sSingleton();
  ShopHandler* shop = gm ? gm->Found<Shop::ShopHandler>() : nullptr;
  if (!entryIcon || !shop || !shop->SkinDefinition()) return;
  if (const auto* info = shop->SkinDefinition()->GetSkinInfo(gm->Found<Character::Skin::IWardrobe>()->EquippedSkinType()))
    if (info->SpriteOn()) entryIcon->SetSprite(info->SpriteOn());
}

void ShopWindow::Open() {
  if (!panel) return;
  panel->gameObject().SetActive(true);
  for (auto& canvas : coveredCanvases)
    if (canvas && canvas->enabled()) {
      canvas->SetEnabled(false);
      hidden.push_back(canvas);
    }
  if (entryButton) entryButton->gameObject().SetActive(false);
  ShowPage(0);
}

void ShopWindow::Close() {
  if (panel) panel->gameObject().SetActive(false);
  if (entryButton) entryButton->gameObject().SetActive(true);
  for (auto& canvas : hidden)
    if (canvas) canvas->SetEnabled(true);
  hidden.clear();
  ShowWornSkinOnEntry();
}

void ShopWindow::OnDisable() {
  // The shop closes for good when play begins: what it covered comes back with it.
  for (auto& canvas : hidden)
    if (canvas) canvas->SetEnabled(true);
  hidden.clear();
}

void ShopWindow::ShowPage(int index) {
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i]) pages[i]->gameObject().SetActive(static_cast<int>(i) == index);
    // The tab of the page shown is the bright one.
    if (i < tabs.size() && tabs[i])
      if (auto* image = tabs[i]->gameObject().GetComponent<engine::Image>())
        image->SetColor(static_cast<int>(i) == index ? engine::Color(1.0f, 0.78f, 0.25f, 1) : engine::Color(0.68f, 0.72f, 0.85f, 1));
  }
}

}  // namespace Tavo::HyperCasualGame::Shop

ENGINE_REGISTER_TYPE(Tavo::HyperCasualGame::Shop::ShopWindow)
