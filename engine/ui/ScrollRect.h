#pragma once
// A scroll view: `content` moves inside `viewport` (which usually carries a RectMask2D), along
// the axes allowed, by dragging or from code. With `pages`, the content's active children are
// pages one viewport wide (or tall) and the view rests on one of them: a drag of more than
// a fifth of the viewport turns the page, a shorter one springs back. Presses that turn into a
// drag do not click the button they started on.
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public MonoBehaviour {
 public:
  // Screen pixels a press must travel before it becomes a drag.
  static constexpr float kDragThreshold = 20.0f;

  Event<int> onPageChanged;

  RectTransform* content() const { return content_.get(); }
  // The content rests where it is now at offset zero.
  void SetContent(RectTransform* content);
  void SetAxes(bool horizontal, bool vertical) { horizontal_ = horizontal; vertical_ = vertical; }
  void SetPages(bool pages) { pages_ = pages; }
  RectTransform* viewport() const;
  bool horizontal() const { return horizontal_; }
  bool vertical() const { return vertical_; }
  bool pages() const { return pages_; }

  int pageCount() const;
  int currentPage() const { return page_; }
  // Goes to a page (held within the pages), gliding unless instant.
  void SetPage(int page, bool instant = false);
  void NextPage() { SetPage(page_ + 1); }
  void PreviousPage() { SetPage(page_ - 1); }
  // How far the content is moved from its rest position (canvas units; positive = scrolled
  // towards later content).
  Vector2 scrollOffset() const { return offset_; }

  // Drag events from the event system, in screen pixels.
  void OnBeginDrag();
  void OnDrag(Vector2 screenDelta);
  void OnEndDrag(Vector2 totalScreenDelta);
  bool dragging() const { return dragging_; }

  void Awake() override;
  void LateUpdate() override;

  static void Reflect(TypeInfo<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content_);
    t.Field("viewport", &ScrollRect::viewport_);
    t.Field("horizontal", &ScrollRect::horizontal_);
    t.Field("vertical", &ScrollRect::vertical_);
    t.Field("pages", &ScrollRect::pages_);
    t.Field("glideTime", &ScrollRect::glideTime_);
    t.Method("NextPage", &ScrollRect::NextPage);
    t.Method("PreviousPage", &ScrollRect::PreviousPage);
    t.Method("SetPage", static_cast<void (ScrollRect::*)(int)>(&ScrollRect::SetPageWired));
  }

 private:
  void SetPageWired(int page) { SetPage(page); }
  Vector2 ViewportSize() const;
  Vector2 MaxOffset() const;
  Vector2 PageOffset(int page) const;
  Vector2 Clamped(Vector2 offset) const;
  void Apply();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = false;
  bool pages_ = false;
  float glideTime_ = 0.15f;

  Vector3 rest_;  // content's local position at offset zero
  Vector2 offset_;
  Vector2 target_;
  Vector2 velocity_;
  int page_ = 0;
  bool dragging_ = false;
  bool gliding_ = false;
};

}  // namespace engine
