// libFuzzer target of the animation file reader's text rules: any byte
// sequence must give frame lines (never a crash, a hang or undefined
// behaviour), and every frame line must satisfy the rules.
// Built on demand by tools/fuzz_animation_file.sh, not by the normal build.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/graphics/gx_animation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& line : GX_ANIMATION::parse_frame_lines(text)) {
        const std::string& path = line.first();
        // A path is never empty and never holds a line end or a blank.
        if (path.empty() || path.find_first_of(" \r\n") != std::string::npos) std::abort();
    }
    return 0;
}
