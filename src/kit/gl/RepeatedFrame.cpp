// Repeated frames. Only frames that start by clearing the back buffer and draw nothing else
// anywhere qualify: an off-screen image drawn into may hold anything afterwards, and a back
// buffer that isn't cleared first would be drawn over twice.
#include "gl/RepeatedFrame.h"

#include <cstring>

#include "core/Models.h"

namespace kit::gl {

namespace {

// Each submitted draw is copied, with its camera and model data, into current_ and compared with
// the draw at the same index of last_. While they match, only held_ grows; the first mismatch
// sends the held draws on in order, and later ones follow at once, so the sink sees submission
// order either way. EndFrame settles whatever is still held and makes this frame's list the one
// the next is measured against, so it has to follow the last draw of each frame.
bool SameVec(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Compares bytes, so 0.0 and -0.0 count as different; that costs no more than a redraw.
bool SameMatrix(const Matrix& a, const Matrix& b) {
    return std::memcmp(a.m, b.m, sizeof(a.m)) == 0;
}

bool SameCamera(const core::Camera& a, const core::Camera& b) {
    return SameVec(a.position, b.position) && SameVec(a.target, b.target) && SameVec(a.up, b.up) &&
           a.fov == b.fov && a.nearZ == b.nearZ && a.farZ == b.farZ && a.screenW == b.screenW &&
           a.screenH == b.screenH;
}

bool SameRecord(const DrawRecord& a, const DrawRecord& b) {
    return a.kind == b.kind && a.handle == b.handle && a.target == b.target && a.blend == b.blend &&
           a.blendParam == b.blendParam && a.transparent == b.transparent && a.filled == b.filled &&
           a.thickness == b.thickness && a.color == b.color && a.color2 == b.color2 && a.x1 == b.x1 &&
           a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.scale == b.scale && a.angle == b.angle &&
           SameVec(a.a, b.a) && SameVec(a.b, b.b) && SameVec(a.c, b.c) && a.radius == b.radius &&
           a.divisions == b.divisions && a.fading == b.fading && a.reduced == b.reduced && a.text == b.text;
}

// The camera is compared only for being there at all: an unchanged pointer may lead to changed
// values, so Same compares the copies.
bool SameState(const RenderState& a, const RenderState& b) {
    return a.blend == b.blend && a.blendParam == b.blendParam && a.target == b.target &&
           a.clearColor == b.clearColor && a.bilinear == b.bilinear && a.zBuffer == b.zBuffer &&
           a.zWrite == b.zWrite && (a.camera == nullptr) == (b.camera == nullptr);
}

bool ThreeD(DrawKind kind) {
    return kind == DrawKind::Line3D || kind == DrawKind::Triangle3D || kind == DrawKind::Sphere3D ||
           kind == DrawKind::Model;
}

} // namespace

void RepeatedFrame::Submit(const DrawRecord& record, const RenderState& state) {
    // Posing a model again would overwrite the vertices a held draw of it still needs.
    if (record.kind == DrawKind::Model && HoldsModel(record.handle)) {
        // held_ then stays 0 until the flip, so a frame that draws one model twice is never
        // reported as repeated.
        repeating_ = false;
        ReleaseHeld();
    }
    Draw& draw = current_.emplace_back();
    draw.record = record;
    draw.state = state;
    // From here on the pointer in state is only tested for null; Same and Pass read this copy.
    if (state.camera != nullptr) draw.camera = *state.camera;
    draw.model = core::ModelDrawData{};
    if (record.kind == DrawKind::Model) {
        if (const core::ModelDrawData* model = core::Models().PrepareDraw(record.handle)) draw.model = *model;
    }
    const size_t index = current_.size() - 1;
    if (repeating_) {
        // The size test catches a frame that runs longer: after three matching draws against a
        // last_ of three, the fourth has index 3, so the three are released and the fourth
        // follows.
        if (index < last_.size() && Repeatable(draw, index == 0) && Same(last_[index], draw)) {
            ++held_;
            return;
        }
        repeating_ = false;
        ReleaseHeld();
    }
    Pass(current_[index]);
}

bool RepeatedFrame::EndFrame(bool mayRepeat) {
    // A frame that stops short matches all the way too, so the sizes must agree: three draws
    // against a last_ of five are released and drawn.
    const bool repeated = mayRepeat && repeating_ && !current_.empty() && current_.size() == last_.size();
    if (!repeated) ReleaseHeld();
    held_ = 0;
    std::swap(last_, current_);
    current_.clear();
    repeating_ = true;
    return repeated;
}

// Testing the new draw is enough, since Same then demands the same target, kind and instance of
// the old one.
bool RepeatedFrame::Repeatable(const Draw& draw, bool first) {
    if (draw.state.target != kBackBuffer) return false;
    if (first && draw.record.kind != DrawKind::Clear) return false;
    return draw.record.kind != DrawKind::Model || draw.model.instanceId != 0;
}

bool RepeatedFrame::Same(const Draw& a, const Draw& b) {
    if (!SameRecord(a.record, b.record) || !SameState(a.state, b.state)) return false;
    if (ThreeD(a.record.kind) && !SameCamera(a.camera, b.camera)) return false;
    if (a.record.kind != DrawKind::Model) return true;
    return a.model.instanceId == b.model.instanceId && a.model.poseVersion == b.model.poseVersion &&
           SameMatrix(a.model.world, b.model.world) && a.model.opacity == b.model.opacity;
}

bool RepeatedFrame::HoldsModel(int model) const {
    for (size_t i = 0; i < held_; ++i) {
        if (current_[i].record.kind == DrawKind::Model && current_[i].record.handle == model) return true;
    }
    return false;
}

void RepeatedFrame::ReleaseHeld() {
    // During Submit the newest draw is already in current_ but not counted in held_, so Submit
    // passes it on afterwards.
    for (size_t i = 0; i < held_; ++i)
        Pass(current_[i]);
    held_ = 0;
}

void RepeatedFrame::Pass(const Draw& draw) {
    RenderState state = draw.state;
    if (state.camera != nullptr) state.camera = &draw.camera;
    const bool model = draw.record.kind == DrawKind::Model;
    // A model deleted after its draw in the same frame has nothing left to draw.
    if (model && (draw.model.instanceId == 0 ||
                  core::Models().InstanceId(draw.record.handle) != draw.model.instanceId))
        return;
    draw_(draw.record, state, model ? &draw.model : nullptr);
}

} // namespace kit::gl
