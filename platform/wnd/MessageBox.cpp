// Message boxes: a small modal dialog with the icon asked for, the text and its buttons, the
// default one (MB_DEFBUTTONn) holding the keyboard; answered by a button (with the mouse, Enter,
// Space on the button with the focus, Esc as the close box) or by the modal hook.
#include "platform/base/debug.h"
#include "platform/res/Resources.h"
#include "platform/wnd/ModalHook.h"
#include "platform/wnd/ModalLoop.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constexpr LPCWSTR kBoxClass = L"TrellisMessageBox";
// Both ids survive the LOWORD in BoxProc and lie apart from the button ids, so the text and icon
// can be told from answers.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;
constexpr int kButtonWidth = 80, kButtonHeight = 26, kMargin = 12, kBoxWidth = 360, kBoxHeight = 150, kIconSize = 32;

// The buttons of one box type: ids run from left to right, and nCancel is the answer for Esc, the
// close box and a negative modal result.
struct Buttons {
    std::vector<int> ids;
    int nCancel;
};

// A type without a case gets a lone OK, which is then its cancel answer too. Where a set has no
// IDCANCEL another id stands in: closing an MB_YESNO box answers IDNO.
Buttons ButtonsOf(UINT uType)
{
    switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, IDCANCEL}, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, IDRETRY, IDIGNORE}, IDABORT};
    case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, IDCANCEL};
    case MB_YESNO: return {{IDYES, IDNO}, IDNO};
    case MB_RETRYCANCEL: return {{IDRETRY, IDCANCEL}, IDCANCEL};
    default: return {{IDOK}, IDOK};
    }
}

LPCWSTR ButtonText(int nId)
{
    switch (nId) {
    case IDOK: return L"确定";
    case IDCANCEL: return L"取消";
    case IDABORT: return L"中止";
    case IDRETRY: return L"重试";
    case IDIGNORE: return L"忽略";
    case IDYES: return L"是";
    case IDNO: return L"否";
    default: return L"";
    }
}

// The system icon of the MB_ICON* part of the type; NULL for none.
HICON IconOf(UINT uType)
{
    switch (uType & MB_ICONMASK) {
    case MB_ICONHAND: return LoadIcon(nullptr, IDI_HAND);
    case MB_ICONQUESTION: return LoadIcon(nullptr, IDI_QUESTION);
    case MB_ICONEXCLAMATION: return LoadIcon(nullptr, IDI_EXCLAMATION);
    case MB_ICONASTERISK: return LoadIcon(nullptr, IDI_ASTERISK);
    default: return nullptr;
    }
}

// MessageBox keeps the cancel answer in the window's user data, so BoxProc needs no global and
// boxes open at the same time don't mix.
int CancelIdOf(HWND hBox) { return static_cast<int>(GetWindowLongPtr(hBox, GWLP_USERDATA)); }

LRESULT BoxProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int nId = LOWORD(wParam);
        // GetDlgItem finds only ids of the box's own children, which limits answers to the buttons
        // shown; the text and icon are children too, so they are ruled out by id. In an MB_YESNO
        // box IDCANCEL finds no child and ends below as IDNO.
        if (nId != kTextId && nId != kIconId && GetDlgItem(hWnd, nId)) {
            EndDialog(hWnd, nId);
        } else if (nId == IDCANCEL) {
            EndDialog(hWnd, CancelIdOf(hWnd)); // Esc: as the close box
        } else {
            TRACE(L"MessageBox: the answer %d is not one of its buttons; taken as a cancel\n", nId);
            EndDialog(hWnd, CancelIdOf(hWnd));
        }
        return 0;
    }
    case WM_CLOSE:
        EndDialog(hWnd, CancelIdOf(hWnd));
        return 0;
    default:
        return DefDlgProc(hWnd, message, wParam, lParam);
    }
}

void RegisterBoxClass()
{
    // A class name can be registered only once, so later boxes, on whatever thread, skip this.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = BoxProc;
        wc.lpszClassName = kBoxClass;
        RegisterClass(&wc);
    });
}

} // namespace

int MessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    RegisterBoxClass();
    HWND hOwner = hWnd ? GetAncestor(hWnd, GA_ROOT) : GetActiveWindow();
    const Buttons buttons = ButtonsOf(uType);
    RECT rc{0, 0, kBoxWidth, kBoxHeight};
    if (hOwner)
        GetWindowRect(hOwner, &rc);
    // Centres the box on the owner: one spanning 100 to 900 gives x = (1000 - 360) / 2 = 320.
    // Without an owner rc has the box's own size and the result is 0, 0; negative positions are
    // raised to 0 below.
    const int x = (rc.left + rc.right - kBoxWidth) / 2, y = (rc.top + rc.bottom - kBoxHeight) / 2;
    HWND hBox = CreateWindowEx(WS_EX_DLGMODALFRAME, kBoxClass, lpCaption ? lpCaption : L"错误",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, std::max(0, x), std::max(0, y), kBoxWidth,
                               kBoxHeight, hOwner, nullptr, nullptr, nullptr);
    // 0 is no button id, so a caller can tell this failure from an answer.
    if (!hBox)
        return 0;
    // Must come before the modal loop, since BoxProc reads the cancel answer from here.
    SetWindowLongPtr(hBox, GWLP_USERDATA, buttons.nCancel);
    RECT client;
    GetClientRect(hBox, &client);
    int nTextLeft = kMargin;
    if (const HICON hIcon = IconOf(uType)) {
        const HWND hIconCtl = CreateWindowEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_ICON, kMargin, kMargin, kIconSize,
                                             kIconSize, hBox, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kIconId)), nullptr,
                                             nullptr);
        SendMessage(hIconCtl, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
        // With an icon the text starts at 12 + 32 + 12 = 56 instead of 12.
        nTextLeft += kIconSize + kMargin;
    }
    CreateWindowEx(0, L"Static", lpText ? lpText : L"", WS_CHILD | WS_VISIBLE, nTextLeft, kMargin,
                   client.right - nTextLeft - kMargin, client.bottom - 3 * kMargin - kButtonHeight, hBox,
                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTextId)), nullptr, nullptr);
    const int n = static_cast<int>(buttons.ids.size());
    // MB_DEFBUTTONn names the default button; one past the buttons there are means the first.
    int nDefault = static_cast<int>((uType & MB_DEFMASK) >> 8);
    // MB_DEFBUTTON3 gives index 2: the third button of MB_YESNOCANCEL, but past the two of
    // MB_YESNO, where Yes becomes the default.
    if (nDefault >= n)
        nDefault = 0;
    // The row ends one margin from the right edge: two buttons take 2 * 80 + 12 = 172, so the
    // first starts at client.right - 184.
    int bx = client.right - kMargin - n * kButtonWidth - (n - 1) * kMargin;
    HWND hDefault = nullptr;
    for (int i = 0; i < n; ++i) {
        const int nId = buttons.ids[static_cast<std::size_t>(i)];
        const HWND hButton = CreateWindowEx(0, L"Button", ButtonText(nId),
                                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == nDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                            bx, client.bottom - kMargin - kButtonHeight, kButtonWidth, kButtonHeight, hBox,
                                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId)), nullptr, nullptr);
        if (i == nDefault)
            hDefault = hButton;
        bx += kButtonWidth + kMargin;
    }
    // The default button has the keyboard once the box shows.
    if (hDefault)
        SetFocus(hDefault);
    plat::ModalRequest request;
    request.kind = plat::ModalKind::MessageBox;
    request.hWnd = hBox;
    request.strText = lpText ? lpText : L"";
    // A null caption goes into the request as empty, though the title bar shows the default one.
    request.strCaption = lpCaption ? lpCaption : L"";
    request.nType = uType;
    const INT_PTR result = plat::detail::RunModalDialog(hBox, hOwner, request, buttons.nCancel);
    return result < 0 ? buttons.nCancel : static_cast<int>(result);
}
