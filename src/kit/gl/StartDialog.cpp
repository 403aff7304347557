// The start dialog's window, controls and event handling.
#include "gl/StartDialog.h"

#include <SDL.h>
#include <cstdio>
#include <vector>

#include "core/Fonts.h"
#include "gl/Shapes.h"
#include "gl/SpriteBatch.h"
#include "gl/TextureCache.h"
#include "gl/VideoStart.h"

namespace kit::gl {

namespace {

// Shows a small window that asks for full screen or a window and waits for start or exit. Run
// opens it, then alternates between drawing everything and handling events until outcome_ leaves
// Open, closes it and reports the answer. Keys and clicks both lead to Activate, which changes
// windowed_ or outcome_; Draw shows windowed_ and focus_ on its next pass. Bounds gives the same
// rectangles to drawing and to hit testing, so the two cannot drift apart.
constexpr int kWidth = 320, kHeight = 200;
constexpr Area kArea{static_cast<float>(kWidth), static_cast<float>(kHeight)};
constexpr int kFontSize = 13;
constexpr Color kFace = 0xF0F0F0, kInk = 0x000000, kShadow = 0xA0A0A0, kButton = 0xE1E1E1,
                kDefaultBorder = 0x0078D7, kFocus = 0x0078D7, kWhite = 0xFFFFFF;

// Splits a 0xRRGGBB colour into bytes: 0x0078D7 gives 0, 120, 215. Alpha keeps its default of 255,
// so the paint is opaque.
Vertex2D Ink(Color color) {
    Vertex2D paint;
    paint.r = static_cast<uint8_t>((color >> 16) & 0xFF);
    paint.g = static_cast<uint8_t>((color >> 8) & 0xFF);
    paint.b = static_cast<uint8_t>(color & 0xFF);
    return paint;
}

} // namespace

StartDialog::StartDialog(const StartDialogText& text, bool log) : text_(text), log_(log) {}

StartDialog::~StartDialog() {
    Close();
}

// The rectangles must not overlap, since HandleClick takes the first one that contains the point.
// The default case stands for ExitButton.
StartDialog::Rect StartDialog::Bounds(Control control) {
    // The layout of the original dialog, in its dialog units doubled.
    switch (control) {
    case FullScreenRadio:
        return {84, 60, 180, 20};
    case WindowRadio:
        return {84, 96, 150, 20};
    case StartButton:
        return {48, 148, 100, 28};
    default:
        return {168, 148, 100, 28};
    }
}

bool StartDialog::Open() {
    if (!StartVideo()) return false;
    videoStarted_ = true;
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(text_.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                               kHeight, SDL_WINDOW_OPENGL);
    if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
    // This one test covers both failures, because context_ stays null when there is no window.
    if (context_ == nullptr) {
        std::fprintf(stderr, "kit: the start dialog has no OpenGL 3.3 window: %s\n", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    textures_ = std::make_unique<TextureCache>();
    batch_ = std::make_unique<SpriteBatch>();
    if (!batch_->Init()) {
        std::fprintf(stderr, "kit: the start dialog could not set up its drawing\n");
        Close();
        return false;
    }
    font_ = core::Fonts().Create("", kFontSize, -1, FontType::AntiAliased);
    // Set once, as the context is the dialog's own and its flushes all use the default,
    // non-premultiplied output.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SDL_RaiseWindow(window_);
    return true;
}

// Each step tests its handle and then resets it, so Close can undo a half-finished Open, and the
// destructor's call after Run finds nothing left to do.
void StartDialog::Close() {
    if (font_ >= 0) core::Fonts().Delete(font_);
    font_ = -1;
    if (context_ != nullptr) {
        // The batch deletes its GL objects in its destructor, so the context must be current and
        // still exist when it is reset.
        SDL_GL_MakeCurrent(window_, context_);
        batch_.reset();
        textures_.reset();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        // Let the window manager see the dialog go before the game window appears.
        SDL_PumpEvents();
    }
    if (videoStarted_) StopVideo();
    videoStarted_ = false;
}

// Nothing sets outcome_ back to Open, so an object serves for one answer. *windowMode is written
// only when the result is 1.
int StartDialog::Run(int* windowMode) {
    if (!Open()) return -1;
    while (outcome_ == Outcome::Open) {
        Draw();
        SDL_Event event;
        // Without input the wait ends after 100 ms and the dialog is drawn again, so a window that
        // was covered recovers by itself.
        if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
        HandleEvent(event);
        // Queued events are all handled before the next drawing, so a burst costs one redraw. The
        // loop stops at the first answer, so a later event cannot change it.
        while (outcome_ == Outcome::Open && SDL_PollEvent(&event))
            HandleEvent(event);
    }
    Close();
    if (outcome_ != Outcome::Start) return 0;
    if (windowMode != nullptr) *windowMode = windowed_ ? 1 : 0;
    return 1;
}

void StartDialog::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        outcome_ = Outcome::Exit;
        break;
    case SDL_WINDOWEVENT:
        // SDL sends SDL_QUIT when the last window closes, so the window's own close request is
        // handled too.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) outcome_ = Outcome::Exit;
        break;
    case SDL_KEYDOWN:
        HandleKey(event.key.keysym.sym, (event.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) HandleClick(event.button.x, event.button.y);
        break;
    default:
        break;
    }
}

void StartDialog::HandleKey(int key, bool shift) {
    switch (key) {
    case SDLK_ESCAPE:
        outcome_ = Outcome::Exit;
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Enter starts from any control but the exit button, even from a radio button; Space acts
        // on the focused control itself.
        Activate(focus_ == ExitButton ? ExitButton : StartButton);
        break;
    case SDLK_SPACE:
        Activate(static_cast<Control>(focus_));
        break;
    case SDLK_TAB:
        MoveFocus(shift ? -1 : 1);
        break;
    case SDLK_DOWN:
    case SDLK_RIGHT:
        MoveFocus(1);
        break;
    case SDLK_UP:
    case SDLK_LEFT:
        MoveFocus(-1);
        break;
    default:
        break;
    }
}

// Acts on the press, not the release. Focus moves to the control before it is activated, and a
// click outside the controls changes nothing.
void StartDialog::HandleClick(int x, int y) {
    for (int control = 0; control < ControlCount; ++control) {
        if (!Bounds(static_cast<Control>(control)).Contains(x, y)) continue;
        focus_ = control;
        Activate(static_cast<Control>(control));
        return;
    }
}

void StartDialog::Activate(Control control) {
    switch (control) {
    case FullScreenRadio:
        windowed_ = false;
        break;
    case WindowRadio:
        windowed_ = true;
        break;
    case StartButton:
        outcome_ = Outcome::Start;
        break;
    default:
        outcome_ = Outcome::Exit;
        break;
    }
}

void StartDialog::MoveFocus(int step) {
    // Adding ControlCount keeps the left side of % from going negative: from 0, a step of -1 gives
    // (0 - 1 + 4) % 4 = 3, the exit button.
    focus_ = (focus_ + step + ControlCount) % ControlCount;
}

void StartDialog::Draw() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(((kFace >> 16) & 0xFF) / 255.0f, ((kFace >> 8) & 0xFF) / 255.0f, (kFace & 0xFF) / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawGroupBox();
    DrawRadio(FullScreenRadio, text_.fullScreen);
    DrawRadio(WindowRadio, text_.window);
    DrawButton(StartButton, text_.start);
    DrawButton(ExitButton, text_.exit);
    SDL_GL_SwapWindow(window_);
    // Set after the first full pass, which stops Note from logging on later ones.
    drawn_ = true;
}

// A text fits its space when the printed start is not below spaceLeft and the end is not above
// spaceRight.
void StartDialog::Note(const std::string& text, int x, int spaceLeft, int spaceRight) {
    if (!log_ || drawn_) return;
    const int right = x + core::Fonts().TextWidth(font_, text);
    std::fprintf(stderr, "kit: start dialog: \"%s\" from x %d to %d within %d to %d\n", text.c_str(), x,
                 right, spaceLeft, spaceRight);
}

void StartDialog::FlushShapes() {
    // False for topRowFirst, because the target is the window's own framebuffer.
    batch_->FlushShapes(kWidth, kHeight, false);
}

// Flushes after each glyph, as each quad names its own texture. Shapes must be flushed before this
// is called, or they would be drawn with the first glyph's texture.
void StartDialog::DrawLabel(const std::string& text, int x, int y, Color color) {
    std::vector<core::GlyphQuad> quads;
    core::Fonts().Layout(font_, text, quads);
    for (const core::GlyphQuad& quad : quads) {
        const GlTexture* texture = textures_->Resolve(quad.texture);
        if (texture == nullptr || quad.edge) continue;
        const ImageCell cell{static_cast<float>(quad.srcX), static_cast<float>(quad.srcY),
                             static_cast<float>(quad.w), static_cast<float>(quad.h)};
        const float gx = static_cast<float>(x + quad.dstX), gy = static_cast<float>(y + quad.dstY);
        AddImageRect(*batch_, cell, gx, gy, gx + cell.w, gy + cell.h, Ink(color));
        batch_->Flush(texture->texture, texture->w, texture->h, kWidth, kHeight, false);
    }
}

void StartDialog::DrawGroupBox() {
    const int x = 48, y = 24, w = 216, h = 108;
    AddRectOutline(*batch_, x, y, x + w, y + h, Ink(kShadow));
    const int labelW = core::Fonts().TextWidth(font_, text_.group);
    const int lineH = core::Fonts().LineHeight(font_);
    // Painted after the outline, this strip in the face colour cuts a gap into the top edge for
    // the label, with 3 pixels to spare on either side of the text.
    AddFilledRect(*batch_, x + 6, y - 1, x + 12 + labelW, y + 1, Ink(kFace));
    FlushShapes();
    DrawLabel(text_.group, x + 9, y - lineH / 2, kInk);
    Note(text_.group, x + 9, x, x + w);
}

void StartDialog::DrawRadio(Control control, const std::string& label) {
    const Rect box = Bounds(control);
    // With radius 6.5 the circle spans box.x + 1 to box.x + 14, clear of the focus outline that
    // starts at box.x + 18.
    const float cx = static_cast<float>(box.x) + 7.5f, cy = static_cast<float>(box.y + box.h / 2);
    AddCircle(*batch_, cx, cy, 6.5f, true, 1, Ink(kWhite), kArea);
    AddCircle(*batch_, cx, cy, 6.5f, false, 1, Ink(kInk), kArea);
    // Holds for exactly one of the two radio buttons: with windowed_ false, WindowRadio gives true
    // == false and FullScreenRadio gives false == false.
    const bool chosen = (control == WindowRadio) == windowed_;
    if (chosen) AddCircle(*batch_, cx, cy, 3.5f, true, 1, Ink(kInk), kArea);
    if (focus_ == control)
        AddRectOutline(*batch_, box.x + 18, box.y, box.x + box.w, box.y + box.h, Ink(kFocus));
    FlushShapes();
    DrawLabel(label, box.x + 22, box.y + (box.h - core::Fonts().LineHeight(font_)) / 2, kInk);
    Note(label, box.x + 22, box.x, box.x + box.w);
}

void StartDialog::DrawButton(Control control, const std::string& label) {
    const Rect box = Bounds(control);
    AddFilledRect(*batch_, box.x, box.y, box.x + box.w, box.y + box.h, Ink(kButton));
    const bool isDefault = control == StartButton;
    AddRectOutline(*batch_, box.x, box.y, box.x + box.w, box.y + box.h,
                   Ink(isDefault ? kDefaultBorder : kShadow));
    // A second outline one pixel further in makes the default button's border two pixels thick.
    if (isDefault)
        AddRectOutline(*batch_, box.x + 1, box.y + 1, box.x + box.w - 1, box.y + box.h - 1,
                       Ink(kDefaultBorder));
    if (focus_ == control)
        AddRectOutline(*batch_, box.x + 4, box.y + 4, box.x + box.w - 4, box.y + box.h - 4, Ink(kFocus));
    FlushShapes();
    const int labelW = core::Fonts().TextWidth(font_, label);
    // Centres the label: one 40 wide in a button 100 wide starts 30 pixels in. A label wider than
    // the button runs over on both sides.
    DrawLabel(label, box.x + (box.w - labelW) / 2, box.y + (box.h - core::Fonts().LineHeight(font_)) / 2,
              kInk);
    Note(label, box.x + (box.w - labelW) / 2, box.x, box.x + box.w);
}

} // namespace kit::gl
