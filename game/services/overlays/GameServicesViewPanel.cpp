/*
 * Lists the achievements or leaderboards of the game services in a fixed set of reusable rows.
 * LateUpdate polls which view is open, has Fill read the store when that view changes, and then
 * shows or hides the panel. Fill turns records into name and value texts and spreads them over the
 * rows Build created. The close button only tells the service, and the panel follows on a later
 * LateUpdate.
 */
#include "game/services/overlays/GameServicesViewPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameServicesGlue.h"
#include "platform/PlatformServices.h"
#include "game/services/overlays/OverlayControls.h"
#include "platform/GameServices.h"

namespace game {

namespace {
constexpr engine::Color kStripe = engine::Color::Hex(0x3A2E5C).WithAlpha(0.08f);
constexpr engine::Color kValue = engine::Color::Hex(0xE0662F);
constexpr float kRowHeight = 120.0f;
// Rows hang downwards from here: the eighth starts at -230 - 7 × 120 = -1070 and ends at -1190,
// inside the 1500-unit sheet.
constexpr float kListTop = -230.0f;  // below the title, from the panel's top edge

// Rounds to the nearest whole number, halves upwards for positive values: 66.6 gives "67%" and
// 99.5 already gives "100%".
std::string PercentText(double percent) { return std::to_string(static_cast<int>(std::lround(percent))) + "%"; }

// A positive step count takes precedence over the percentage: 1 gives "1 step", 3 gives "3 steps".
// A record with 0 steps shows its percent instead.
std::string AchievementValue(const platform::AchievementRecord& record) {
    if (record.steps > 0) return std::to_string(record.steps) + (record.steps == 1 ? " step" : " steps");
    return PercentText(record.percent);
}

std::string LeaderboardValue(const platform::LeaderboardRecord& record) {
    return "best " + std::to_string(record.best) + "   last " + std::to_string(record.last);
}
}  // namespace

GameServicesViewPanel* GameServicesViewPanel::Create(engine::Transform& canvas, platform::GameServices& services) {
    engine::RectTransform* root = OverlayControls::Element(canvas, "GameServicesView");
    root->Stretch();
    auto* view = root->gameObject()->AddComponent<GameServicesViewPanel>();
    view->_services = &services;
    view->Build();
    return view;
}

// Works in a fixed order: the configured constant replaces the id if there is one, then the prefix
// goes, then underscores become spaces, then the first letter is raised. "leaderboard_total_stars"
// becomes "Total stars". Without `ids` the same clean-up is applied to the raw id.
std::string GameServicesViewPanel::DisplayName(const std::string& id, const platform::GameServicesIds* ids) {
    // The stores hold the account's identifiers; the configuration knows their constant names.
    std::string name = id;
    if (ids)
        if (auto constant = ids->NameOf(id)) name = *constant;
    // Has to run before the underscores are replaced, since both prefixes end in one. Searching
    // backwards from position 0 matches only at the very start of the name.
    for (const char* prefix : {"achievement_", "leaderboard_"})
        if (name.rfind(prefix, 0) == 0) name.erase(0, std::string(prefix).size());
    for (char& c : name)
        if (c == '_') c = ' ';
    // Only a to z is raised, so a name that starts with a digit, as in "10 cargo stacked", stays
    // as it is. The empty check covers an id that consisted of the prefix alone.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

void GameServicesViewPanel::Build() {
    engine::Image* dim = OverlayControls::Backdrop(transform(), "Dim", OverlayControls::kShade.WithAlpha(0.6f));
    _panel = dim->gameObject();
    engine::Image* box = OverlayControls::Panel(dim->transform(), "Sheet", OverlayControls::kPaper);
    box->rectTransform().Place({0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 1500.0f});
    engine::Transform& sheet = box->transform();

    _title = OverlayControls::Label(sheet, "Title", "", 88.0f, OverlayControls::kInk);
    _title->rectTransform().Place({0.5f, 1.0f}, {0.0f, -60.0f}, {700.0f, 120.0f});
    _close = OverlayControls::TextButton(sheet, "Close", "ButtonOrange", "X");
    _close->rectTransform().Place({1.0f, 1.0f}, {-40.0f, -40.0f}, {140.0f, 140.0f});
    _close->onClick.Add(this, &GameServicesViewPanel::OnClose);

    engine::RectTransform* list = OverlayControls::Element(sheet, "List");
    list->Stretch();
    // Rows are created once and in order, so _rows[i] is the i-th row from the top; Fill and
    // SetRow index by that and need all kRows of them.
    for (int i = 0; i < kRows; ++i) BuildRow(list->transform(), i);
    _empty = OverlayControls::Label(sheet, "Empty", "Nothing here yet: play a level!", 56.0f, OverlayControls::kInk);
    _empty->rectTransform().Place({0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 120.0f});
    _panel->SetActive(false);
}

void GameServicesViewPanel::BuildRow(engine::Transform& list, int index) {
    auto* stripe = OverlayControls::Element(list, "Row")->gameObject()->AddComponent<engine::Image>();
    // Odd rows get the same image at zero alpha, which gives the alternating bands while every row
    // keeps the same structure.
    stripe->color = index % 2 == 0 ? kStripe : kStripe.WithAlpha(0.0f);
    stripe->raycastTarget = false;
    // Anchored to both ends of the top edge, so the width follows the list: sizeDelta.x of -80
    // makes a row 880 wide in the 960-unit sheet, 40 units in from each side. Row 2 has its top at
    // -230 - 240 = -470.
    stripe->rectTransform().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    stripe->rectTransform().pivot = {0.5f, 1.0f};
    stripe->rectTransform().anchoredPosition = {0.0f, kListTop - index * kRowHeight};
    stripe->rectTransform().sizeDelta = {-80.0f, kRowHeight};
    Row row;
    row.object = stripe->gameObject();
    row.name = OverlayControls::Label(stripe->transform(), "Name", "", 50.0f, OverlayControls::kInk);
    row.name->horizontalAlignment = engine::HorizontalAlignment::Left;
    row.name->wrap = false;
    row.name->rectTransform().Place({0.0f, 0.5f}, {30.0f, 0.0f}, {520.0f, kRowHeight});
    row.value = OverlayControls::Label(stripe->transform(), "Value", "", 50.0f, kValue);
    row.value->horizontalAlignment = engine::HorizontalAlignment::Right;
    row.value->wrap = false;
    row.value->rectTransform().Place({1.0f, 0.5f}, {-30.0f, 0.0f}, {340.0f, kRowHeight});
    _rows.push_back(row);
}

// The list is refilled only when the open view differs from the one last seen, so records that
// change while a view stays open are not picked up. Closing stores None here, which makes
// reopening the same view read the store again.
void GameServicesViewPanel::LateUpdate() {
    const platform::GameServicesView view = _services->OpenView();
    const bool open = view != platform::GameServicesView::None;
    if (open && static_cast<int>(view) != _shownView) Fill(view);
    _shownView = static_cast<int>(view);
    // Comes after Fill, so the panel does not appear with the rows of the previous view.
    if (_panel->activeSelf() != open) _panel->SetActive(open);
}

void GameServicesViewPanel::Fill(platform::GameServicesView view) {
    std::vector<std::pair<std::string, std::string>> lines;
    const platform::PlatformServices* installed = GameServicesGlue::services();
    // Null when no platform services are installed; DisplayName then works from the raw ids.
    const platform::GameServicesIds* ids = installed ? &installed->gameServicesIds : nullptr;
    if (view == platform::GameServicesView::Achievements) {
        _title->text = "Achievements";
        for (const platform::AchievementRecord& record : _services->ListAchievements())
            lines.emplace_back(DisplayName(record.id, ids), AchievementValue(record));
    } else {
        _title->text = "Leaderboard";
        for (const platform::LeaderboardRecord& record : _services->ListLeaderboards())
            lines.emplace_back(DisplayName(record.id, ids), LeaderboardValue(record));
    }
    const int total = static_cast<int>(lines.size());
    // The last row gives up its own record for the summary, hence the + 1: with 11 records rows 0
    // to 6 show seven of them and the eighth reads "+ 4 more".
    if (total > kRows) lines[kRows - 1] = {"+ " + std::to_string(total - kRows + 1) + " more", ""};
    // Rows past the end are hidden but keep their old texts, so a reader has to check activeSelf
    // before using them, as Rows does.
    for (int i = 0; i < kRows; ++i) {
        if (i < total) SetRow(i, lines[i].first, lines[i].second);
        _rows[i].object->SetActive(i < total);
    }
    _empty->gameObject()->SetActive(total == 0);
}

void GameServicesViewPanel::SetRow(int index, const std::string& name, const std::string& value) {
    _rows[index].name->text = name;
    _rows[index].value->text = value;
}

bool GameServicesViewPanel::isShown() const { return _panel->activeSelf(); }

const std::string& GameServicesViewPanel::title() const { return _title->text; }

std::vector<std::pair<std::string, std::string>> GameServicesViewPanel::Rows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Row& row : _rows)
        if (row.object->activeSelf()) rows.emplace_back(row.name->text, row.value->text);
    return rows;
}

// Leaves the panel alone; LateUpdate hides it once OpenView reports None.
void GameServicesViewPanel::OnClose() { _services->CloseView(); }

}  // namespace game
