/*
 * Turns a free scroll view into one that rests on whole pages. Start measures the view, lays out
 * the pages and stores, for each, the content position that brings it into view. Drags, buttons
 * and direct calls all end in SetPage or LerpToPage, which clamp the index, set currentPage and
 * select the world at once; for LerpToPage the content catches up in Update. A new drag cancels a
 * running snap.
 */
#include "game/ui/PagedWorldList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/app/App.h"
#include "game/commands/LoadWorldCommand.h"
#include "game/models/Models.h"
#include "game/ui/ScreenManager.h"

namespace game {

void PagedWorldList::Start() {
    App::scrollSnap = engine::MakeRef(this);
    _scrollRectComponent = engine::MakeRef(GetComponent<engine::ScrollView>());
    _scrollRectRect = engine::MakeRef(GetComponent<engine::RectTransform>());
    engine::ScrollView* view = _scrollRectComponent.Get();
    _container = engine::MakeRef(view ? view->contentRect() : nullptr);
    _pageCount = _container ? _container->transform().childCount() : 0;
    // Exactly one axis must be enabled; both, neither or no view at all falls back to horizontal.
    if (view && view->horizontal != view->vertical) {
        _horizontal = view->horizontal;
    } else {
        engine::Log::Warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;
    SetPagePositions();
    // Replaces whatever startingPage held; SetPage clamps it to the pages that exist.
    startingPage = App::models ? App::models->playerModel.maxWorld : 0;
    SetPage(startingPage);
}

void PagedWorldList::SetPagePositions() {
    engine::RectTransform* list = _scrollRectRect.Get();
    engine::RectTransform* container = _container.Get();
    _pagePositions.clear();
    if (!list || !container) return;
    const engine::Vec2 size = list->size();
    // Whole-number arithmetic where it stands: page sizes are truncated, halves divided as integers.
    if (_horizontal) {
        // Pages stand two thirds of a view width apart, and the stored content position is the
        // negated page position. With width 1000 and 3 pages the content is 3000 wide, the pages
        // sit at x = -1000, -333.3 and 333.3, and the stored positions are 1000, 333.3 and -333.3:
        // they fall as the index rises.
        const int width = static_cast<int>(size.x);
        _fastSwipeThresholdMaxLimit = width;
        container->SetSize({static_cast<float>(_pageCount * width), 0.0f});
        container->anchoredPosition = {static_cast<float>(_pageCount * width / 2), 0.0f};
        for (int i = 0; i < _pageCount; ++i) {
            const float x = static_cast<float>(width / 2) + (static_cast<float>(width) / 1.5f) * static_cast<float>(i) -
                            static_cast<float>(_pageCount * width / 2);
            if (auto* page = container->transform().GetChild(i)->gameObject().GetComponent<engine::RectTransform>())
                page->anchoredPosition = {x, 0.0f};
            _pagePositions.emplace_back(-x, 0.0f);
        }
        return;
    }
    const int height = static_cast<int>(size.y);
    _fastSwipeThresholdMaxLimit = height;
    container->SetSize({0.0f, static_cast<float>(_pageCount * height)});
    container->anchoredPosition = {0.0f, static_cast<float>(_pageCount * height / 2)};
    for (int i = 0; i < _pageCount; ++i) {
        // Here pages are a full height apart and run downwards. Height 800 with 3 pages gives y =
        // 800, 0 and -800, stored as -800, 0 and 800, so these positions rise with the index.
        const float y = static_cast<float>(_pageCount * height / 2 - height / 2 - height * i);
        if (auto* page = container->transform().GetChild(i)->gameObject().GetComponent<engine::RectTransform>())
            page->anchoredPosition = {0.0f, y};
        _pagePositions.emplace_back(0.0f, -y);
    }
}

void PagedWorldList::SetPage(int aPageIndex) {
    if (_pageCount == 0) return;
    const int page = std::clamp(aPageIndex, 0, _pageCount - 1);
    SetContentPosition(_pagePositions[size_t(page)]);
    // Must be set before SelectWorld, which loads by currentPage and raises an event whose
    // listeners read it.
    currentPage = page;
    SelectWorld();
    if (App::models && App::models->worldModels.currentWorld) {
        const WorldModel& world = *App::models->worldModels.currentWorld;
        engine::Log::Info("loaded world " + std::to_string(world.worldDefinitionId) + " levels " +
                          std::to_string(world.levels.size()));
    }
}

void PagedWorldList::LerpToPage(int aPageIndex) {
    if (_pageCount == 0) return;
    const int page = std::clamp(aPageIndex, 0, _pageCount - 1);
    _lerpTo = _pagePositions[size_t(page)];
    _lerp = true;
    // Changes before the content has moved, so a second NextScreen during a snap counts from the
    // target page and goes one further.
    currentPage = page;
    SelectWorld();
}

// Loads first and raises the event second, so listeners find the new world in place. The event
// goes out even if the page is the same as before or there are no models.
void PagedWorldList::SelectWorld() {
    LoadWorldCommand load;
    load.worldId = currentPage;
    if (App::models) load.Call();
    if (ScreenManager* screens = App::screenManager.Get()) screens->startScreenSwap.Invoke();
}

void PagedWorldList::NextScreen() { LerpToPage(currentPage + 1); }

void PagedWorldList::PreviousScreen() { LerpToPage(currentPage - 1); }

void PagedWorldList::Update() {
    if (!_lerp) return;
    engine::ScrollView* view = _scrollRectComponent.Get();
    // The snap owns the content: the view's inertia from the release would pull against it.
    if (view) view->StopMovement();
    // Covers a share of the remaining way: about 0.17 in a frame of 1/60 s. The cap makes a frame
    // longer than 0.1 s land on the target instead of passing it.
    const float t = std::min(decelerationRate * engine::Time::deltaTime(), 1.0f);
    const engine::Vec2 now = ContentPosition();
    SetContentPosition(now + (_lerpTo - now) * t);
    const engine::Vec2 left = ContentPosition() - _lerpTo;
    // Steps that shrink with the distance would creep towards the target for long, so within half
    // a unit the content is put exactly on it.
    if (left.x * left.x + left.y * left.y < kSnapLandingSquared) {
        SetContentPosition(_lerpTo);
        _lerp = false;
        if (view) view->StopMovement();
    }
}

int PagedWorldList::GetNearestPage() const {
    const engine::Vec2 now = ContentPosition();
    int nearest = currentPage;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(_pagePositions.size()); ++i) {
        const engine::Vec2 offset = _pagePositions[size_t(i)] - now;
        const float distance = offset.x * offset.x + offset.y * offset.y;
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void PagedWorldList::OnBeginDrag(const engine::PointerEventData&) {
    _dragging = false;
    // Lets the finger take over; otherwise Update would keep pulling the content to the old
    // target.
    _lerp = false;
}

void PagedWorldList::OnDrag(const engine::PointerEventData&) {
    if (_dragging) return;
    // Only the first drag event after a press records the start time and position that OnEndDrag
    // measures from.
    _dragging = true;
    _timeStamp = engine::Time::unscaledTime();
    _startPosition = ContentPosition();
}

void PagedWorldList::OnEndDrag(const engine::PointerEventData&) {
    const engine::Vec2 now = ContentPosition();
    // Positive means towards the next page on both axes; the signs differ because stored positions
    // fall with the index horizontally and rise vertically.
    const float moved = _horizontal ? _startPosition.x - now.x : now.y - _startPosition.y;
    const bool quick = engine::Time::unscaledTime() - _timeStamp < fastSwipeThresholdTime;
    const float distance = std::abs(moved);
    // In the 1000-wide example, a drag from 1000 to 800 within 0.2 s moves 200 and goes to the
    // next page. Done slowly, it returns to page 0, which is 200 away against 467 for page 1.
    if (quick && distance > static_cast<float>(fastSwipeThresholdDistance) &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (moved > 0.0f)
            NextScreen();
        else
            PreviousScreen();
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

engine::Vec2 PagedWorldList::ContentPosition() const {
    const engine::RectTransform* container = _container.Get();
    return container ? container->anchoredPosition : engine::Vec2(0.0f);
}

void PagedWorldList::SetContentPosition(const engine::Vec2& position) {
    if (engine::ScrollView* view = _scrollRectComponent.Get())
        view->SetContentPosition(position);
    else if (engine::RectTransform* container = _container.Get())
        container->anchoredPosition = position;
}

}  // namespace game
