#include "host/app/HostSession.h"
#include "host/app/Presenter.h"

#include "platform/base/textcodec.h"
#include "platform/ctl/DesktopClipboard.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/Surface.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/MessageLoop.h"
#include "platform/wnd/ModalHook.h"
#include "platform/wnd/OutsideWait.h"
#include "platform/wnd/SdlKeys.h"
#include "platform/wnd/SystemParameters.h"
#include "platform/wnd/winuser.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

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

// The SDL cursor of a platform cursor: the system's own shapes for the system cursors, the
// picture (with its transparency and hot spot) for the host's.
class CursorShapes {
public:
    ~CursorShapes()
    {
        for (auto& [h, pCursor] : m_cursors)
            SDL_FreeCursor(pCursor);
    }
    void Show(HCURSOR hCursor)
    {
        if (hCursor == m_hShown)
            return;
        m_hShown = hCursor;
        if (!hCursor) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_ShowCursor(SDL_ENABLE);
        auto it = m_cursors.find(hCursor);
        if (it == m_cursors.end())
            it = m_cursors.emplace(hCursor, Make(hCursor)).first;
        if (it->second)
            SDL_SetCursor(it->second);
    }

private:
    static SDL_Cursor* Make(HCURSOR hCursor)
    {
        plat::IconImage image;
        if (!plat::GetIconImage(hCursor, &image))
            return nullptr;
        if (image.nSystemCursor)
            return SDL_CreateSystemCursor(SystemShape(image.nSystemCursor));
        if (image.color.Empty())
            return nullptr;
        std::vector<Uint32> argb(image.color.Pixels().size());
        for (std::size_t i = 0; i < argb.size(); ++i)
            argb[i] = (static_cast<Uint32>(image.alpha[i]) << 24) | image.color.Pixels()[i];
        SDL_Surface* pSurface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), image.color.Width(), image.color.Height(), 32,
                                                                   image.color.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!pSurface)
            return nullptr;
        SDL_Cursor* pCursor = SDL_CreateColorCursor(pSurface, image.ptHotspot.x, image.ptHotspot.y);
        SDL_FreeSurface(pSurface);
        return pCursor;
    }
    static SDL_SystemCursor SystemShape(int nId)
    {
        switch (nId) {
        case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
        case 32514: return SDL_SYSTEM_CURSOR_WAIT;
        case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
        case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
        case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
        case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
        case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
        case 32648: return SDL_SYSTEM_CURSOR_NO;
        case 32649: return SDL_SYSTEM_CURSOR_HAND;
        case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
        default: return SDL_SYSTEM_CURSOR_ARROW;
        }
    }

    std::map<HCURSOR, SDL_Cursor*> m_cursors;
    HCURSOR m_hShown = reinterpret_cast<HCURSOR>(-1);
};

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
        m_pWindow = SDL_CreateWindow("Trellis", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, nWidth, nHeight,
                                     SDL_WINDOW_RESIZABLE);
        if (!m_pWindow)
            return Fail("SDL_CreateWindow");
        SDL_SetWindowMinimumSize(m_pWindow, kMinWidth, kMinHeight);
        // The screen is drawn by the platform already: SDL only copies it, which its software
        // renderer does without the threads and the GL context a hardware one costs.
        m_pRenderer = SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_SOFTWARE);
        if (!m_pRenderer)
            return Fail("SDL_CreateRenderer");
        if (!Resize(nWidth, nHeight))
            return false;
        SDL_StartTextInput();
        return true;
    }
    // A texture of the window's new size, which the screen fills pixel for pixel.
    bool Resize(int nWidth, int nHeight)
    {
        if (m_pTexture)
            SDL_DestroyTexture(m_pTexture);
        m_pTexture = SDL_CreateTexture(m_pRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, nWidth, nHeight);
        return m_pTexture || Fail("SDL_CreateTexture");
    }
    static constexpr int kMinWidth = 200;
    static constexpr int kMinHeight = 150;
    ~SdlWindow()
    {
        m_cursors.reset();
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
    void ShowCursor(HCURSOR hCursor) { m_cursors->Show(hCursor); }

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
    std::unique_ptr<CursorShapes> m_cursors = std::make_unique<CursorShapes>();
};

// The SDL window shows the screen: the host's window at its origin and the library's top-level
// windows over it. Mouse input goes to whatever window is at the point, as on a desktop, so
// captions drag, borders size and caption buttons minimise, maximise, restore and close.
class InteractiveScreen {
public:
    explicit InteractiveScreen(HWND hTop) : m_hTop(hTop) {}

    bool Open()
    {
        RECT rc;
        GetWindowRect(m_hTop, &rc);
        m_screen.Resize(rc.right - rc.left, rc.bottom - rc.top);
        if (!m_window.Open(m_screen.Width(), m_screen.Height()))
            return false;
        InstallWaker();
        // Copy and paste reach the other programs of the desktop.
        plat::SetDesktopClipboard({[](const std::wstring& text) { SDL_SetClipboardText(plat::WideToUtf8(text).c_str()); },
                                   []() -> std::optional<std::wstring> {
                                       if (!SDL_HasClipboardText())
                                           return std::nullopt;
                                       char* szText = SDL_GetClipboardText();
                                       std::optional<std::wstring> text;
                                       if (szText && *szText)
                                           text = plat::Utf8ToWide(szText);
                                       SDL_free(szText);
                                       return text;
                                   }});
        return true;
    }
    ~InteractiveScreen()
    {
        plat::SetQueueWaker({});
        plat::SetDesktopClipboard({});
    }

    // One turn of the loop: queues the input waiting, lets the windows run (unless a modal loop
    // runs them), shows the screen when something changed on it, and then sleeps until input, a
    // message sent or posted, an invalidated window or a timer wakes the thread. False once the
    // user closed the window. The input takes its turn in the message queue: what a press posts
    // is handled before the release that follows it, and paints and timers come after the input.
    bool Step(bool bPump)
    {
        const bool bInput = TakeEvents();
        if (bPump)
            plat::PumpUntilIdle();
        Show();
        // A modal loop handles the input just queued before anything waits.
        if (m_bRunning && !(bInput && !bPump))
            Sleep();
        return m_bRunning;
    }

private:
    bool TakeEvents()
    {
        bool bAny = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            bAny = true;
            if (!Handle(e))
                m_bRunning = false;
        }
        return bAny;
    }
    // Shows the screen when something changed on it, at most once a frame: within a frame of the
    // last showing the change waits for the frame's end, so that a burst of the market's packets is
    // served one after the other instead of each waiting for a picture of the one before.
    void Show()
    {
        m_bChanged = plat::ScreenRevision() != m_nShown || m_bExposed;
        if (m_bChanged && FrameLeft() == 0) {
            std::fill(m_screen.Pixels().begin(), m_screen.Pixels().end(), 0u);
            plat::ComposeScreen(m_screen, POINT{0, 0});
            m_window.Present(m_screen);
            // Composing paints what still waited; the picture shown holds it.
            m_nShown = plat::ScreenRevision();
            m_nShownAt = SDL_GetTicks64();
            m_bExposed = false;
            m_bChanged = false;
        }
        m_window.ShowCursor(GetCursor());
    }
    // Milliseconds until the screen may be shown again.
    int FrameLeft() const
    {
        const Uint64 nSince = SDL_GetTicks64() - m_nShownAt;
        return nSince >= kFrameMs ? 0 : static_cast<int>(kFrameMs - nSince);
    }
    // Waits in SDL, whose wait the platform's queue interrupts with an event of its own, until
    // then or until the next timer, or the end of the frame when a change waits to be shown.
    void Sleep()
    {
        if (!plat::ArmQueueWaker())
            return;
        int nTimeout = plat::MillisecondsToNextTimer();
        if (m_bChanged)
            nTimeout = nTimeout < 0 ? FrameLeft() : std::min(nTimeout, FrameLeft());
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, nTimeout) && e.type != m_nWakeEvent && !Handle(e))
            m_bRunning = false;
        plat::DisarmQueueWaker();
    }
    void InstallWaker()
    {
        m_nWakeEvent = SDL_RegisterEvents(1);
        if (m_nWakeEvent == static_cast<Uint32>(-1))
            return;
        plat::SetQueueWaker([nType = m_nWakeEvent] {
            SDL_Event wake{};
            wake.type = nType;
            SDL_PushEvent(&wake);
        });
    }

    bool Handle(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEMOTION:
            plat::PostScreenMouseInput(plat::MouseAction::Move, plat::MouseButton::None, POINT{e.motion.x, e.motion.y},
                                       KeyFlags());
            break;
        case SDL_MOUSEBUTTONDOWN:
            plat::PostScreenMouseInput(e.button.clicks >= 2 ? plat::MouseAction::DoubleClick : plat::MouseAction::Down,
                                       ButtonOf(e.button.button), POINT{e.button.x, e.button.y}, KeyFlags());
            break;
        case SDL_MOUSEBUTTONUP:
            plat::PostScreenMouseInput(plat::MouseAction::Up, ButtonOf(e.button.button), POINT{e.button.x, e.button.y},
                                       KeyFlags());
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            plat::PostScreenMouseInput(plat::MouseAction::Wheel, plat::MouseButton::None, POINT{x, y}, KeyFlags(),
                                       e.wheel.y * WHEEL_DELTA);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                m_bExposed = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Resize(e.window.data1, e.window.data2);
            // The pointer left the screen: the window it was over hears of it (tool tips hide).
            if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                plat::PostScreenMouseInput(plat::MouseAction::Move, plat::MouseButton::None, POINT{-1, -1});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const UINT vk = plat::VirtualKeyOfSdl(e.key.keysym.sym))
                plat::PostKeyInput(m_hTop, vk, e.type == SDL_KEYDOWN, e.type == SDL_KEYDOWN ? ControlCharOf(vk) : 0);
            break;
        case SDL_TEXTINPUT:
            // Typed text arrives as characters alone, as from an input method.
            for (wchar_t ch : plat::Utf8ToWide(e.text.text))
                plat::PostKeyInput(m_hTop, 0, true, ch);
            break;
        default:
            break;
        }
        return true;
    }

    // The window's new size is the screen's: the host's window takes it, and its WM_SIZE lays the
    // main dialog and its views out again; maximised windows fill the new work area.
    void Resize(int nWidth, int nHeight)
    {
        if (nWidth <= 0 || nHeight <= 0 || (nWidth == m_screen.Width() && nHeight == m_screen.Height()))
            return;
        if (!m_window.Resize(nWidth, nHeight))
            return;
        m_screen.Resize(nWidth, nHeight);
        RECT rcScreen{0, 0, nWidth, nHeight};
        SystemParametersInfo(SPI_SETWORKAREA, 0, &rcScreen, 0);
        SetWindowPos(m_hTop, nullptr, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bExposed = true;
    }

    HWND m_hTop;
    SdlWindow m_window;
    plat::Surface m_screen;
    bool m_bRunning = true;
    bool m_bExposed = true;
    bool m_bChanged = true;      // the screen changed since it was last shown
    std::uint64_t m_nShown = 0;  // the screen revision last shown
    Uint64 m_nShownAt = 0;       // SDL ticks of the last showing
    static constexpr Uint64 kFrameMs = 15;
    Uint32 m_nWakeEvent = static_cast<Uint32>(-1);
};

} // namespace

int RunInteractive(CHostSession& session, const std::function<void()>& onShown)
{
    InteractiveScreen screen(session.Frame());
    if (!screen.Open())
        return 1;
    // Dialogs, message boxes and menus run loops of their own: the screen goes on inside them, and
    // closing the window ends them and then the program.
    plat::SetModalIdle([&] {
        if (!screen.Step(false))
            PostQuitMessage(0);
    });
    bool bRunning = screen.Step(true);
    if (bRunning && onShown)
        onShown();
    while (bRunning)
        bRunning = screen.Step(true);
    plat::SetModalIdle({});
    return 0;
}
