/*
 * Turns finished level attempts into text: an indented JSON array for the report and a single line
 * for the log. Both give world and level zero-based, so the level written 1-1 in the --levels
 * option appears as world 0, level 0.
 */
#include "game/autoplay/AttemptRecord.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace game {

std::string AttemptRecord::ToJson(const std::vector<AttemptRecord>& attempts) {
    // Starting from an explicit array makes an empty list come out as [] rather than null.
    nlohmann::json report = nlohmann::json::array();
    for (const AttemptRecord& a : attempts) {
        report.push_back({{"world", a.world},
                          {"level", a.level},
                          {"mode", a.mode},
                          {"stars", a.stars},
                          {"score", a.score},
                          {"maxScore", a.maxScore},
                          {"failReason", a.failReason},
                          {"delivered", a.delivered},
                          {"hearts", a.hearts},
                          {"gameSeconds", a.gameSeconds}});
    }
    return report.dump(2) + "\n";
}

std::string AttemptRecord::LogLine() const {
    char line[256];
    // Text beyond 255 characters is cut off, as the buffer also holds the terminator.
    std::snprintf(line, sizeof line,
                  "autoplay: world %d level %d (%s): %d stars, score %.1f of %.1f, failReason %d, delivered %d, "
                  "hearts %d, %.1f game s",
                  world, level, mode.c_str(), stars, score, maxScore, failReason, delivered, hearts, gameSeconds);
    return line;
}

}  // namespace game
