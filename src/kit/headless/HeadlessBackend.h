// The headless backend: no window and no device. Its clock and the mixer advance by one frame
// time per flip, so a run computes exactly what a real run would, only as fast as it can.
#pragma once

#include <mutex>

#include "Backend.h"

namespace kit {

class HeadlessBackend : public Backend {
public:
    int Init(const Config& config) override;
    void Shutdown() override;
    int ProcessMessages() override;
    void SetKeepRunningInactive(bool keepRunning) override;
    bool DeviceKeyDown(Key key) override;
    bool RawKeyDown(RawKey key) override;
    bool RawKeyPressed(RawKey key) override;
    int64_t NowMicros() override;
    void Submit(const DrawRecord& record, const RenderState& state) override;
    void Flip(const RenderState& state) override;
    int RequestScreenshot(const std::string& path) override;
    void LockAudio() override;
    void UnlockAudio() override;

private:
    int64_t clockMicros_ = 0;
    std::mutex audioMutex_;
};

} // namespace kit
