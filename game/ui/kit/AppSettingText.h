#pragma once
#include <string>

namespace game {

/// The string setting `key` of config/app.json (the web addresses the views open); empty, with a
/// log line, when it is missing or the file cannot be read.
std::string AppSettingText(const char* key);

}  // namespace game
