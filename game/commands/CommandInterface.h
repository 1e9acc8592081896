#pragma once

namespace game {

/// A change of progress or score: make a fresh command, set its public fields, Call once.
class CommandInterface {
public:
    virtual ~CommandInterface() = default;
    virtual void Call() = 0;
};

}  // namespace game
