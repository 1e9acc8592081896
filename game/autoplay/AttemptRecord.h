#pragma once
#include <string>
#include <vector>

namespace game {

/// One level attempt that reached an end, as the bot reports it. World and level are zero-based.
struct AttemptRecord {
    int world = 0;
    int level = 0;
    std::string mode;  // "hearts" or "stars"
    int stars = 0;
    float score = 0.0f;
    float maxScore = 0.0f;
    int failReason = -1;
    int delivered = 0;
    int hearts = 0;
    double gameSeconds = 0.0;

    /// The report: a JSON array with one object per attempt.
    static std::string ToJson(const std::vector<AttemptRecord>& attempts);
    /// The log line of one attempt.
    std::string LogLine() const;
};

}  // namespace game
