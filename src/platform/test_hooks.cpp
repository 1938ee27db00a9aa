// The test-facing queries, over the platform's private state.
#include "platform/test_hooks.hpp"

#include <filesystem>

#include "platform/impl.hpp"

namespace zp {

std::vector<std::string> sounding_tunes(Platform& pf) {
    std::vector<std::string> names;
    if (!pf.impl().mixer) return names;
    for (const std::string& path : pf.impl().mixer->sounding_tunes()) {
        names.push_back(std::filesystem::path(path).filename().string());
    }
    return names;
}

}  // namespace zp
