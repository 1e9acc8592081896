#pragma once

#include <string>

#include "game/models/ProgressTable.h"

namespace game {

/// Joins the progress of two session records (this device's and the cloud copy) at sign-in, so that
/// progress made on either is kept.
class ProgressMerge {
public:
    /// Changes `into` in place: every world and level of either table, unlocked when unlocked in
    /// either, with the higher star count, skipped when skipped in either. Levels are matched by
    /// their position in the world's list. Fit the result to the definitions afterwards.
    static void Merge(ProgressTable& into, const ProgressTable& other);

    /// Joins two session documents (two versions of the cloud copy): the progress of both, the
    /// consent and version of `preferred`. A document that does not read as a session adds nothing;
    /// when neither reads, `preferred` is returned as it is.
    static std::string MergeDocuments(const std::string& preferred, const std::string& other);
};

}  // namespace game
