#pragma once
// Opens and closes the shop's panel from its entry button and switches between its pages with
// the tab buttons (tab i shows page i). While it is open the canvases it covers (the HUD, the
// debug panels) are not drawn and take no taps: the shop is the one layer on screen, and the
// 3D preview, drawn by its own camera beneath every canvas, shows nothing of them.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Tavo::HyperCasualGame::Shop {

class ShopWindow : public engine::MonoBehaviour {
 public:
  void Open();
  void Close();
  void ShowPage(int index);
  bool IsOpen() const { return panel && panel->gameObject().activeSelf(); }

  static void Reflect(engine::TypeInfo<ShopWindow>& t) {
    t.Field("entryButton", &ShopWindow::entryButton)
        .Field("entryIcon", &ShopWindow::entryIcon)
        .Field("closeButton", &ShopWindow::closeButton)
        .Field("panel", &ShopWindow::panel)
        .Field("tabs", &ShopWindow::tabs)
        .Field("pages", &ShopWindow::pages)
        .Field("coveredCanvases", &ShopWindow::coveredCanvases);
    t.Method("Open", &ShopWindow::Open).Method("Close", &ShopWindow::Close).Method("ShowPage", &ShopWindow::ShowPage);
  }

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  // The entry button's picture shows the skin the didozi wears.
  void ShowWornSkinOnEntry();

  engine::Ref<engine::Button> entryButton;
  engine::Ref<engine::Image> entryIcon;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Transform> panel;
  std::vector<engine::Ref<engine::Button>> tabs;
  std::vector<engine::Ref<engine::Transform>> pages;
  std::vector<engine::Ref<engine::Canvas>> coveredCanvases;
  // The covered canvases this shop switched off, switched on again when it closes.
  std::vector<engine::Ref<engine::Canvas>> hidden;
};

}  // namespace Tavo::HyperCasualGame::Shop
