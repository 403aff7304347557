// Spots a frame that draws exactly what the frame before it drew. Its draws are held back while
// they repeat the last frame's; when the frame ends still repeating, nothing needs drawing, since
// the back buffer still holds that very picture. The title, the pause screen and still pictures
// draw the same frame over and over, and a software renderer would redraw every pixel of it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Backend.h"
#include "core/ModelDraw.h"

namespace kit::gl {

class RepeatedFrame {
public:
    // A model is posed when its draw is submitted; the sink gets that pose, place and opacity
    // even when the draw reaches it later in the frame (nullptr for other draws).
    using Sink = std::function<void(const DrawRecord&, const RenderState&, const core::ModelDrawData*)>;

    // Draws that must be drawn go to `draw`, in the order they were submitted.
    explicit RepeatedFrame(Sink draw) : draw_(std::move(draw)) {}

    void Submit(const DrawRecord& record, const RenderState& state);
    // At the flip: true when the frame repeated the last one to the end and nothing was drawn.
    // Where the last picture can't be shown again as it is, a repeated frame is drawn all the same.
    bool EndFrame(bool mayRepeat);

private:
    struct Draw {
        DrawRecord record;
        RenderState state;
        core::Camera camera;       // what state.camera showed
        core::ModelDrawData model; // instanceId 0: not a model, or none to draw
    };

    static bool Repeatable(const Draw& draw, bool first);
    static bool Same(const Draw& a, const Draw& b);
    bool HoldsModel(int model) const;
    void ReleaseHeld();
    void Pass(const Draw& draw);

    Sink draw_;
    std::vector<Draw> last_, current_;
    size_t held_ = 0; // the first draws of this frame, so far identical to the last frame's
    bool repeating_ = true;
};

} // namespace kit::gl
