// Recording replays, and leaving the recording behind when the game crashes.
#include "app/ReplayRecorder.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "app/Replay.h"
#include "kit.h"

namespace {

// What the signal handler needs, set up before any signal can arrive; the handler only reads.
const CReplayRecorder* g_pCrashRecorder = nullptr;
char g_CrashPath[4096];
const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

void WriteReplayAndDie(int signal) {
    if (g_pCrashRecorder) {
        int fd = open(g_CrashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const std::string& text = g_pCrashRecorder->Text();
            size_t done = 0;
            while (done < text.size()) {
                ssize_t n = write(fd, text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += static_cast<size_t>(n);
            }
            close(fd);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

// The frame time is written in the fewest digits that read back as the same float ("0.0168"), so
// a run measured at 1/60 s replays at exactly 1/60 s and not at a rounded 0.0167.
CReplayRecorder::CReplayRecorder(float frameTime, std::optional<int> hiScore, CReplayRules rules) {
    // Room for a long session up front, so the text rarely moves while a signal might read it.
    text.reserve(1 << 20);
    char seconds[32];
    const std::to_chars_result written = std::to_chars(seconds, seconds + sizeof seconds, frameTime);
    // A run under the old title (a version 1 replay played and recorded again) stays version 1, so
    // its recording is played as it was played.
    text += "zentrova-replay " + std::to_string(rules.Menus ? CReplay::kVersion : 1) + "\n";
    text += "frame-time " + std::string(seconds, written.ptr) + "\n";
    if (hiScore.has_value()) {
        text += "hi-score " + std::to_string(*hiScore) + "\n";
    }
    if (rules.Continues != 0) {
        text += "continues " + std::to_string(rules.Continues) + "\n";
    }
    if (rules.Practice != 0) {
        text += "practice " + std::to_string(rules.Practice) + "\n";
    }
}

std::string CReplayRecorder::FinishedGameText(int frame, int score, const std::string& reached) const {
    std::string finished = text;
    if (lastKeys != 0) {
        finished += std::to_string(frame + 1) + "\n";
    }
    if (!reached.empty()) {
        finished += "final-reach " + reached + "\n";
    }
    return finished + "final-score " + std::to_string(score) + "\n";
}

CReplayRecorder::~CReplayRecorder() {
    if (g_pCrashRecorder == this) {
        for (int signal : kFatalSignals)
            std::signal(signal, SIG_DFL);
        g_pCrashRecorder = nullptr;
    }
}

void CReplayRecorder::Frame(int frame, uint32_t keys) {
    if (anyFrame && keys == lastKeys) return;
    anyFrame = true;
    lastKeys = keys;
    text += std::to_string(frame);
    for (int k = 0; k < static_cast<int>(kit::Key::Count); ++k) {
        if (keys & (1u << k)) {
            text += ' ';
            text += kit::KeyName(static_cast<kit::Key>(k));
        }
    }
    text += '\n';
}

void CReplayRecorder::Check(int frame, uint64_t hash) {
    char line[64];
    std::snprintf(line, sizeof line, "check %d %016llx\n", frame, static_cast<unsigned long long>(hash));
    text += line;
}

void CReplayRecorder::Mark(int frame, EReplayMark kind) {
    text += "mark " + std::to_string(frame) + " " + ReplayMarkName(kind) + "\n";
}

void CReplayRecorder::Typed(int frame, const std::string& name) {
    text += "typed " + std::to_string(frame) + " " + name + "\n";
}

bool CReplayRecorder::Save(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

void CReplayRecorder::SaveOnCrash(const std::string& path) {
    if (path.size() >= sizeof g_CrashPath) return;
    std::memcpy(g_CrashPath, path.c_str(), path.size() + 1);
    g_pCrashRecorder = this;
    for (int signal : kFatalSignals)
        std::signal(signal, WriteReplayAndDie);
}
