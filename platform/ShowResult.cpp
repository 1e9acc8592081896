/*
 * Maps the three outcomes to fixed words and back. Parsing is exact and case-sensitive, so
 * "Finished" gives no result.
 */
#include "platform/ShowResult.h"

namespace platform {

std::optional<ShowResult> ParseShowResult(std::string_view text) {
    if (text == "failed") return ShowResult::Failed;
    if (text == "skipped") return ShowResult::Skipped;
    if (text == "finished") return ShowResult::Finished;
    return std::nullopt;
}

std::string_view ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "failed";
}

}  // namespace platform
