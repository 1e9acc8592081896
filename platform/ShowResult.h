#pragma once
#include <optional>
#include <string_view>

namespace platform {

/// How an advertisement ended, as the advertising SDK reports it to its listeners.
enum class ShowResult { Failed, Skipped, Finished };

/// "failed", "skipped" or "finished"; anything else is no result.
std::optional<ShowResult> ParseShowResult(std::string_view text);
std::string_view ShowResultName(ShowResult result);

}  // namespace platform
