/*
 * Reports an error through SDL's simple message box.
 */
#include "engine/window/ErrorBox.h"

#include <SDL.h>

namespace engine {

bool ShowErrorBox(const std::string& title, const std::string& message) {
    // SDL returns 0 on success; null means no parent window.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace engine
