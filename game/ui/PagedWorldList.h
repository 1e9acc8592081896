#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace game {

/// The start screen's world list: a scroll view beside this component whose content's children are
/// the pages (one world entry each), snapped to whole pages. The page in view is the selected world;
/// every page change selects it (LoadWorldCommand) and raises `startScreenSwap`. Registers as
/// App::scrollSnap when it starts. Distances are canvas units, times unscaled seconds.
class PagedWorldList : public engine::Component,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    int startingPage = 0;
    /// A drag shorter than this may count as a fast swipe.
    float fastSwipeThresholdTime = 0.3f;
    /// A fast swipe moves the content farther than this.
    int fastSwipeThresholdDistance = 100;
    /// Speed of the snap: fraction of the way covered per second.
    float decelerationRate = 10.0f;
    int currentPage = 0;

    /// Squared distance under which the snap lands exactly on its target.
    static constexpr float kSnapLandingSquared = 0.25f;

    void Start() override;
    void Update() override;

    /// Shows the page at once (clamped to the pages), selects its world and raises startScreenSwap.
    void SetPage(int aPageIndex);
    /// Selects the page's world and raises startScreenSwap now, then snaps to it over the next frames.
    void LerpToPage(int aPageIndex);
    void NextScreen();
    void PreviousScreen();
    /// The page whose position is nearest the content's; on a tie the earlier one.
    int GetNearestPage() const;

    void OnBeginDrag(const engine::PointerEventData& pointer) override;
    void OnDrag(const engine::PointerEventData& pointer) override;
    void OnEndDrag(const engine::PointerEventData& pointer) override;

    int pageCount() const { return _pageCount; }
    bool isSnapping() const { return _lerp; }
    engine::Vec2 PagePosition(int page) const { return _pagePositions.at(static_cast<size_t>(page)); }

private:
    void SetPagePositions();
    void SelectWorld();
    engine::Vec2 ContentPosition() const;
    void SetContentPosition(const engine::Vec2& position);

    int _fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ScrollView> _scrollRectComponent;
    engine::Ref<engine::RectTransform> _scrollRectRect;
    engine::Ref<engine::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo{0.0f};
    std::vector<engine::Vec2> _pagePositions;
    bool _dragging = false;
    double _timeStamp = 0.0;
    engine::Vec2 _startPosition{0.0f};
};

}  // namespace game
