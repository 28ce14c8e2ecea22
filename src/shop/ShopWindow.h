#pragma once
// Opens and closes the shop's panel from its entry button and switches between its pages with
// the tab buttons (tab i shows page i).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"

namespace Tavo::HyperCasualGame::Shop {

class ShopWindow : public engine::MonoBehaviour {
 public:
  void Open();
  void Close();
  void ShowPage(int index);
  bool IsOpen() const { return panel && panel->gameObject().activeSelf(); }

  static void Reflect(engine::TypeInfo<ShopWindow>& t) {
    t.Field("entryButton", &ShopWindow::entryButton)
        .Field("closeButton", &ShopWindow::closeButton)
        .Field("panel", &ShopWindow::panel)
        .Field("tabs", &ShopWindow::tabs)
        .Field("pages", &ShopWindow::pages);
    t.Method("Open", &ShopWindow::Open).Method("Close", &ShopWindow::Close).Method("ShowPage", &ShopWindow::ShowPage);
  }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> entryButton;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Transform> panel;
  std::vector<engine::Ref<engine::Button>> tabs;
  std::vector<engine::Ref<engine::Transform>> pages;
};

}  // namespace Tavo::HyperCasualGame::Shop
