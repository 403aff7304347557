// The headless backend: a virtual clock and a mixer advanced once per flip; draws leave no pixels.
#include "headless/HeadlessBackend.h"

#include <cstdio>

#include "core/Mixer.h"
#include "core/TextureStore.h"

namespace kit {
namespace {

constexpr int64_t kFrameMicros = 16800;
// 44,100 Hz x 16.8 ms, rounded: what a device would have played during one frame.
constexpr int kFrameSamples = 741;

} // namespace

int HeadlessBackend::Init(const Config& config) {
    clockMicros_ = 0;
    fullScreen_ = !config.windowed;
    return 0;
}

void HeadlessBackend::Shutdown() {}

int HeadlessBackend::ProcessMessages() {
    return 0;
}

void HeadlessBackend::SetKeepRunningInactive(bool) {}

bool HeadlessBackend::DeviceKeyDown(Key) {
    return false;
}

bool HeadlessBackend::RawKeyDown(RawKey) {
    return false;
}

bool HeadlessBackend::RawKeyPressed(RawKey) {
    return false;
}

int64_t HeadlessBackend::NowMicros() {
    return clockMicros_;
}

void HeadlessBackend::Submit(const DrawRecord&, const RenderState&) {}

void HeadlessBackend::Flip(const RenderState&) {
    clockMicros_ += kFrameMicros;
    core::Textures().TakeRemoved(); // no copies of the pictures to let go
    std::lock_guard<std::mutex> lock(audioMutex_);
    // Nobody hears it, so the voices move on without a sample being decoded or mixed.
    core::Sounds().Advance(kFrameSamples);
}

int HeadlessBackend::RequestScreenshot(const std::string& path) {
    std::fprintf(stderr, "zentrova: no screenshot of %s: the headless backend draws no pixels\n",
                 path.c_str());
    return -1;
}

void HeadlessBackend::LockAudio() {
    audioMutex_.lock();
}

void HeadlessBackend::UnlockAudio() {
    audioMutex_.unlock();
}

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace kit
