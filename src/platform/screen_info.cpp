#include "platform/screen_info.hpp"

#include "platform/impl.hpp"

namespace zp {

std::string renderer_name(Platform& pf) {
    if (pf.impl().shown) return "software";  // what SDL's software renderer draws into
    SDL_Renderer* r = pf.impl().renderer;
    SDL_RendererInfo info{};
    if (!r || pf.impl().mode == GraphicsMode::offscreen || SDL_GetRendererInfo(r, &info) != 0 || !info.name) return {};
    return info.name;
}

}  // namespace zp
