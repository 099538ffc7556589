#include "updater/DesktopBox.h"

#include "platform/base/textcodec.h"
#include "platform/gdi/Surface.h"
#include "platform/mfc.h"
#include "platform/wnd/Composition.h"
#include "platform/wnd/Input.h"
#include "platform/wnd/ModalHook.h"
#include "platform/wnd/OutsideWait.h"
#include "platform/wnd/SdlKeys.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

BOOL g_bOnDesktop = FALSE;

// Whether a message box answers to the key: the keys of a dialog's buttons.
bool IsBoxKey(UINT vk)
{
    return vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_SPACE || vk == VK_LEFT || vk == VK_RIGHT;
}

// One box on the desktop: a window of the box's size showing the box's pixels, whose mouse and
// keys go to the box. It runs inside the box's modal loop as that loop's idle step.
class CBoxScreen {
public:
    ~CBoxScreen() { plat::SetQueueWaker({}); }

    // Opens the desktop's window for the box; FALSE when there is no desktop to show it on.
    BOOL Open(HWND hBox, const std::wstring& strCaption)
    {
        m_hBox = hBox;
        GetWindowRect(hBox, &m_rcBox);
        const int nWidth = m_rcBox.right - m_rcBox.left, nHeight = m_rcBox.bottom - m_rcBox.top;
        if (nWidth <= 0 || nHeight <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0)
            return FALSE;
        m_video.bInit = true;
        // Without a display SDL falls back to a driver that shows nothing: the box would wait
        // for an answer nobody can give.
        const std::string strDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (strDriver.empty() || strDriver == "offscreen" || strDriver == "dummy")
            return FALSE;
        m_pWindow.reset(SDL_CreateWindow(plat::WideToUtf8(strCaption).c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, nWidth, nHeight, 0));
        if (m_pWindow)
            m_pRenderer.reset(SDL_CreateRenderer(m_pWindow.get(), -1, SDL_RENDERER_SOFTWARE));
        if (m_pRenderer)
            m_pTexture.reset(SDL_CreateTexture(m_pRenderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                               nWidth, nHeight));
        if (!m_pTexture)
            return FALSE;
        m_screen.Resize(nWidth, nHeight);
        m_nWakeEvent = SDL_RegisterEvents(1);
        if (m_nWakeEvent != static_cast<Uint32>(-1))
            plat::SetQueueWaker([nType = m_nWakeEvent] {
                SDL_Event wake{};
                wake.type = nType;
                SDL_PushEvent(&wake);
            });
        return TRUE;
    }

    // Takes the input waiting, shows the box when it changed, then sleeps until input or work
    // for the box's thread wakes it.
    void Step()
    {
        for (SDL_Event e; SDL_PollEvent(&e);)
            Handle(e);
        if (plat::ScreenRevision() != m_nShown) {
            plat::ComposeScreen(m_screen, POINT{m_rcBox.left, m_rcBox.top});
            m_nShown = plat::ScreenRevision();
            SDL_UpdateTexture(m_pTexture.get(), nullptr, m_screen.Pixels().data(), m_screen.Width() * 4);
            SDL_RenderCopy(m_pRenderer.get(), m_pTexture.get(), nullptr, nullptr);
            SDL_RenderPresent(m_pRenderer.get());
        }
        if (!plat::ArmQueueWaker())
            return;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, plat::MillisecondsToNextTimer()) && e.type != m_nWakeEvent)
            Handle(e);
        plat::DisarmQueueWaker();
    }

private:
    void Handle(const SDL_Event& e)
    {
        const auto at = [&](int x, int y) { return POINT{m_rcBox.left + x, m_rcBox.top + y}; };
        switch (e.type) {
        case SDL_QUIT:
            // The desktop's close button closes the box, as its own caption button would.
            PostMessage(m_hBox, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                m_nShown = 0;
            break;
        case SDL_MOUSEMOTION:
            plat::PostScreenMouseInput(plat::MouseAction::Move, plat::MouseButton::None, at(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                plat::PostScreenMouseInput(e.type == SDL_MOUSEBUTTONDOWN ? plat::MouseAction::Down : plat::MouseAction::Up,
                                           plat::MouseButton::Left, at(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const UINT vk = plat::VirtualKeyOfSdl(e.key.keysym.sym); IsBoxKey(vk)) {
                // The box's keys are a dialog's: Enter presses its default button, Esc cancels,
                // Tab and the arrows move between its buttons, Space presses the one in focus.
                const HWND hFocus = GetFocus();
                MSG msg{};
                msg.hwnd = hFocus && (hFocus == m_hBox || IsChild(m_hBox, hFocus)) ? hFocus : m_hBox;
                msg.message = e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP;
                msg.wParam = vk;
                IsDialogMessage(m_hBox, &msg);
            }
            break;
        default:
            break;
        }
    }

    // SDL's video, ended after the window it holds.
    struct video_t {
        bool bInit = false;
        ~video_t()
        {
            if (bInit)
                SDL_Quit();
        }
    };

    HWND m_hBox = nullptr;
    RECT m_rcBox{};
    video_t m_video;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> m_pWindow{nullptr, SDL_DestroyWindow};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> m_pRenderer{nullptr, SDL_DestroyRenderer};
    std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> m_pTexture{nullptr, SDL_DestroyTexture};
    plat::Surface m_screen;
    std::uint64_t m_nShown = 0;
    Uint32 m_nWakeEvent = static_cast<Uint32>(-1);
};

} // namespace

void ShowBoxesOnDesktop(BOOL bShow) { g_bOnDesktop = bShow; }

int UpdaterMessageBox(const CString& strText, UINT nType)
{
    if (!g_bOnDesktop)
        return AfxMessageBox(strText, nType);
    std::unique_ptr<CBoxScreen> pScreen;
    // The box is shown once it exists; where no desktop shows it, it gets its default answer.
    plat::ScopedModalHook hook([&](const plat::ModalRequest& request) {
        if (request.kind != plat::ModalKind::MessageBox)
            return 0;
        pScreen = std::make_unique<CBoxScreen>();
        if (!pScreen->Open(request.hWnd, request.strCaption)) {
            pScreen.reset();
            return 0;
        }
        return plat::kModalNoAnswer;
    });
    const plat::ModalIdle previous = plat::GetModalIdle();
    plat::SetModalIdle([&] {
        if (pScreen)
            pScreen->Step();
    });
    const int nAnswer = AfxMessageBox(strText, nType);
    plat::SetModalIdle(previous);
    return nAnswer;
}
