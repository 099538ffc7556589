#include "host/app/HostSession.h"
#include "host/app/Presenter.h"

#include "platform/gdi/Surface.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/MessageLoop.h"
#include "platform/wnd/winuser.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

// The virtual key of an SDL key, 0 for keys the library never looks at.
UINT VirtualKeyOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    default:
        return 0;
    }
}

plat::MouseButton ButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT:
        return plat::MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return plat::MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return plat::MouseButton::Middle;
    default:
        return plat::MouseButton::None;
    }
}

UINT KeyFlags()
{
    const SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) ? MK_SHIFT : 0u) | ((mod & KMOD_CTRL) ? MK_CONTROL : 0u);
}

// Owns the SDL window and its texture.
class SdlWindow {
public:
    bool Open(int nWidth, int nHeight)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return Fail("SDL_Init");
        m_bInit = true;
        // Without a display SDL falls back to a driver that draws nowhere: the window would run
        // unseen for ever.
        const char* szDriver = SDL_GetCurrentVideoDriver();
        const std::string strDriver = szDriver ? szDriver : "";
        if (strDriver.empty() || strDriver == "offscreen" || strDriver == "dummy") {
            std::fprintf(stderr,
                         "trellis-host: --window needs a display, and SDL found none (video driver \"%s\"); "
                         "use --snapshot FILE to write a picture of the window instead\n",
                         strDriver.c_str());
            return false;
        }
        m_pWindow = SDL_CreateWindow("Trellis", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, nWidth, nHeight, 0);
        if (!m_pWindow)
            return Fail("SDL_CreateWindow");
        m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, 0);
        if (!m_pRenderer)
            return Fail("SDL_CreateRenderer");
        m_pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, nWidth, nHeight);
        if (!m_pTexture)
            return Fail("SDL_CreateTexture");
        SDL_StartTextInput();
        return true;
    }
    ~SdlWindow()
    {
        if (m_pTexture)
            SDL_DestroyTexture(m_pTexture);
        if (m_pRenderer)
            SDL_DestroyRenderer(m_pRenderer);
        if (m_pWindow)
            SDL_DestroyWindow(m_pWindow);
        if (m_bInit)
            SDL_Quit();
    }
    // Shows the surface; its pixels (0x00RRGGBB) are the texture's format.
    void Present(const plat::Surface& surface)
    {
        SDL_UpdateTexture(m_pTexture, nullptr, surface.Pixels().data(), surface.Width() * 4);
        SDL_RenderClear(m_pRenderer);
        SDL_RenderCopy(m_pRenderer, m_pTexture, nullptr, nullptr);
        SDL_RenderPresent(m_pRenderer);
    }

private:
    bool Fail(const char* what)
    {
        std::fprintf(stderr, "trellis-host: %s failed: %s\n", what, SDL_GetError());
        return false;
    }
    bool m_bInit = false;
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    SDL_Texture* m_pTexture = nullptr;
};

// The text a key types that SDL reports only as a key.
wchar_t ControlCharOf(UINT vk)
{
    switch (vk) {
    case VK_RETURN: return L'\r';
    case VK_TAB: return L'\t';
    case VK_BACK: return 0x08;
    case VK_ESCAPE: return 0x1B;
    default: return 0;
    }
}

// One round of the presenter: the input waiting, then the screen. Dialogs, menus and drop-down
// lists run loops of their own; they call this between their messages, so the window keeps
// answering while they are open.
struct Presenter {
    SdlWindow* pWindow = nullptr;
    HWND hTop = nullptr;
    bool bQuit = false;
    plat::Surface screen;

    void Round()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                bQuit = true;
                // A nested loop ends with the window: the quit reaches every loop in turn.
                PostQuitMessage(0);
                break;
            case SDL_MOUSEMOTION:
                plat::SendScreenMouseInput(plat::MouseAction::Move, plat::MouseButton::None, POINT{e.motion.x, e.motion.y},
                                           KeyFlags() | ((e.motion.state & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0u));
                break;
            case SDL_MOUSEBUTTONDOWN:
                plat::SendScreenMouseInput(e.button.clicks >= 2 ? plat::MouseAction::DoubleClick : plat::MouseAction::Down,
                                           ButtonOf(e.button.button), POINT{e.button.x, e.button.y}, KeyFlags());
                break;
            case SDL_MOUSEBUTTONUP:
                plat::SendScreenMouseInput(plat::MouseAction::Up, ButtonOf(e.button.button), POINT{e.button.x, e.button.y},
                                           KeyFlags());
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                plat::SendScreenMouseInput(plat::MouseAction::Wheel, plat::MouseButton::None, POINT{x, y}, KeyFlags(),
                                           e.wheel.y * WHEEL_DELTA);
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                    plat::SendScreenMouseInput(plat::MouseAction::Move, plat::MouseButton::None, POINT{-1, -1});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const UINT vk = VirtualKeyOf(e.key.keysym.sym))
                    plat::SendKeyInput(hTop, vk, e.type == SDL_KEYDOWN, e.type == SDL_KEYDOWN ? ControlCharOf(vk) : 0);
                break;
            case SDL_TEXTINPUT:
                for (wchar_t ch : plat::Utf8ToWide(e.text.text))
                    plat::SendKeyInput(hTop, 0, true, ch);
                break;
            default:
                break;
            }
        }
        plat::PumpUntilIdle();
        plat::ComposeScreen(hTop, screen);
        pWindow->Present(screen);
        SDL_Delay(15);
    }
};

Presenter* g_presenter = nullptr;

void NestedRound()
{
    if (g_presenter && !g_presenter->bQuit)
        g_presenter->Round();
}

} // namespace

int RunInteractive(CHostSession& session, const std::function<void()>& onShown)
{
    const HWND hTop = session.Frame();
    RECT rc;
    GetClientRect(hTop, &rc);
    SdlWindow window;
    if (!window.Open(rc.right, rc.bottom))
        return 1;
    Presenter presenter;
    presenter.pWindow = &window;
    presenter.hTop = hTop;
    g_presenter = &presenter;
    plat::SetNestedLoopIdle(NestedRound);
    presenter.Round();
    if (onShown)
        onShown();
    while (!presenter.bQuit)
        presenter.Round();
    plat::SetNestedLoopIdle(nullptr);
    g_presenter = nullptr;
    return 0;
}
