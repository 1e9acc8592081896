// The session reader's promise: any bytes give a session or "not a session", never a crash; a
// session read back from its own document is the same session.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/app/SessionDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto session = game::SessionDocument::Read(text);
    if (!session) return 0;
    const std::string written = game::SessionDocument::Write(*session);
    const auto again = game::SessionDocument::Read(written);
    if (!again || game::SessionDocument::Write(*again) != written || *again->progress != *session->progress ||
        again->version != session->version || again->privacyPolicyAgreed != session->privacyPolicyAgreed)
        std::abort();
    return 0;
}
