// The start dialog: a small window of its own with a group box, two radio buttons (full screen,
// window) and the start and exit buttons, drawn with GL and the kit's fonts.
#pragma once

#include <memory>

#include "kit.h"

struct SDL_Window;
union SDL_Event;

namespace kit::gl {

class SpriteBatch;
class TextureCache;

class StartDialog {
public:
    // With `log`, the first drawing says each text it drew on stderr (see kit.h).
    StartDialog(const StartDialogText& text, bool log);
    StartDialog(const StartDialog&) = delete;
    StartDialog& operator=(const StartDialog&) = delete;
    ~StartDialog();

    // 1 = start (with *windowMode 1 = window, 0 = full screen), 0 = exit or closed, -1 = it could
    // not open (one line on stderr says why).
    int Run(int* windowMode);

private:
    enum Control { FullScreenRadio, WindowRadio, StartButton, ExitButton, ControlCount };
    enum class Outcome { Open, Start, Exit };
    struct Rect {
        int x, y, w, h;
        bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    };

    bool Open();
    void Close();
    void HandleEvent(const SDL_Event& event);
    void HandleKey(int key, bool shift);
    void HandleClick(int x, int y);
    void Activate(Control control);
    void MoveFocus(int step);
    void Draw();
    void DrawGroupBox();
    void DrawRadio(Control control, const std::string& label);
    void DrawButton(Control control, const std::string& label);
    void DrawLabel(const std::string& text, int x, int y, Color color);
    void Note(const std::string& text, int x, int spaceLeft, int spaceRight);
    void FlushShapes();
    static Rect Bounds(Control control);

    StartDialogText text_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SpriteBatch> batch_;
    int font_ = -1;
    bool windowed_ = true;
    int focus_ = StartButton;
    Outcome outcome_ = Outcome::Open;
    bool videoStarted_ = false;
    bool log_ = false;
    bool drawn_ = false;
};

} // namespace kit::gl
