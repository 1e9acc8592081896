#pragma once
#include <stdexcept>
#include <string>

namespace game {

/// A definition file breaks a rule the game relies on. Start-up turns it into exit code 2 (and a
/// message box when windowed). The message names the file, the record and the rule, in that order.
class DefinitionError : public std::runtime_error {
public:
    DefinitionError(std::string file, std::string record, std::string rule)
        : std::runtime_error(Compose(file, record, rule)),
          file(std::move(file)),
          record(std::move(record)),
          rule(std::move(rule)) {}

    std::string file;
    std::string record;
    std::string rule;

private:
    static std::string Compose(const std::string& file, const std::string& record, const std::string& rule) {
        std::string text = file.empty() ? std::string("definitions") : file;
        if (!record.empty()) text += ": " + record;
        return text + ": " + rule;
    }
};

}  // namespace game
