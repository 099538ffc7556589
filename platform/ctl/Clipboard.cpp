// The clipboard of the process: blocks of global memory by format, owned by the clipboard once
// set. Text set in one of CF_TEXT (GBK) and CF_UNICODETEXT is offered in the other as well,
// converted when first asked for, as Windows does.
#include "platform/ctl/Clipboard.h"
#include "platform/ctl/DesktopClipboard.h"

#include "platform/base/debug.h"
#include "platform/base/textcodec.h"
#include "platform/wnd/winuser.h"

#include <cstring>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Everything the clipboard functions share. The fields are read and written with lock held;
// helpers ending in Locked expect the caller to hold it.
struct ClipboardState {
    std::mutex lock;
    bool bOpen = false;
    // Opening is tied to a thread, not to a window; meaningful just while bOpen is set.
    std::thread::id opener;
    // Window given to OpenClipboard; it becomes hOwner when the clipboard is emptied.
    HWND hOpener = nullptr;
    HWND hOwner = nullptr;
    // At most one block per format. Converted text is stored here too, beside its source.
    std::map<UINT, HGLOBAL> data;
    plat::DesktopClipboard desktop;
    bool bTextChanged = false;       // text was set while open: the desktop's clipboard takes it at the close
    std::optional<std::wstring> lastDesktopText; // what the desktop's clipboard held when last seen or set
};

ClipboardState& State()
{
    static ClipboardState* state = new ClipboardState; // outlives static destruction
    return *state;
}

// Call with the lock held. The functions that read or change data on behalf of a caller check this
// first.
bool OpenedByCaller(const ClipboardState& s) { return s.bOpen && s.opener == std::this_thread::get_id(); }

bool IsTextFormat(UINT f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }

// The text of a block of the given format, up to its first terminator and never past its end.
std::wstring ReadText(HGLOBAL h, UINT format)
{
    const std::size_t size = GlobalSize(h);
    const auto* p = static_cast<const char*>(GlobalLock(h));
    std::wstring text;
    if (p) {
        if (format == CF_UNICODETEXT) {
            // Counts whole characters; a trailing partial one is ignored. The loop tests len
            // before reading, so a block without a terminator ends at its size.
            const std::size_t n = size / sizeof(wchar_t);
            const auto* w = reinterpret_cast<const wchar_t*>(p);
            std::size_t len = 0;
            while (len < n && w[len])
                ++len;
            text.assign(w, len);
        } else {
            // CF_OEMTEXT is decoded as GBK just like CF_TEXT.
            text = plat::GbkToWide(std::string(p, strnlen(p, size)));
        }
    }
    GlobalUnlock(h);
    return text;
}

// Copies the bytes into a new movable block that the caller owns. A failed allocation comes back
// as null.
HGLOBAL MakeBlock(const void* bytes, std::size_t size)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* p = GlobalLock(h)) {
        std::memcpy(p, bytes, size);
        GlobalUnlock(h);
    }
    return h;
}

// The terminator is part of the block, hence the + 1: "AB" takes 3 bytes as CF_TEXT and 3 wide
// characters as CF_UNICODETEXT.
HGLOBAL MakeTextBlock(const std::wstring& text, UINT format)
{
    if (format == CF_UNICODETEXT)
        return MakeBlock(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    const std::string bytes = plat::WideToGbk(text);
    return MakeBlock(bytes.c_str(), bytes.size() + 1);
}

// The block of a text format, converted from the other text format when only that one is held.
HGLOBAL TextBlockLocked(ClipboardState& s, UINT format)
{
    if (auto it = s.data.find(format); it != s.data.end())
        return it->second;
    // Unicode is tried first as the source because GBK cannot hold every character.
    for (UINT other : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
        if (other == format)
            continue;
        if (auto it = s.data.find(other); it != s.data.end()) {
            HGLOBAL h = MakeTextBlock(ReadText(it->second, other), format);
            // Storing the conversion gives it an owner and lets a second request return the same
            // handle.
            s.data[format] = h;
            return h;
        }
    }
    return nullptr;
}

// Drops the three text formats together, so that no conversion of older text survives beside new
// text.
void FreeTextLocked(ClipboardState& s)
{
    for (UINT f : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT})
        if (auto it = s.data.find(f); it != s.data.end()) {
            GlobalFree(it->second);
            s.data.erase(it);
        }
}

// Text another program put on the desktop's clipboard since it was last seen replaces the
// clipboard's contents. The desktop is asked without the lock held.
void TakeDesktopText(ClipboardState& s)
{
    // Copied under the lock so that SetDesktopClipboard can replace the original during the call.
    // The mutex is not recursive: a callback that came back into the clipboard with the lock held
    // would deadlock.
    std::function<std::optional<std::wstring>()> get;
    {
        std::lock_guard guard(s.lock);
        get = s.desktop.getText;
    }
    if (!get)
        return;
    const std::optional<std::wstring> text = get();
    std::lock_guard guard(s.lock);
    // Nothing changes when the desktop has no text, empty text, or text already seen. The last
    // test matters for our own text: taking it back would wipe the other formats set with it. The
    // open state is checked now because another thread may have opened the clipboard during the
    // call.
    if (!text || text->empty() || text == s.lastDesktopText || (s.bOpen && !OpenedByCaller(s)))
        return;
    s.lastDesktopText = text;
    for (auto& [format, h] : s.data)
        GlobalFree(h);
    s.data.clear();
    // The contents now come from another program, so no window of this process owns them.
    s.hOwner = nullptr;
    s.data[CF_UNICODETEXT] = MakeTextBlock(*text, CF_UNICODETEXT);
}

} // namespace

namespace plat {

void SetDesktopClipboard(DesktopClipboard desktop)
{
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    s.desktop = std::move(desktop);
    // What the former desktop held says nothing about the new one, so its text counts as unseen.
    s.lastDesktopText.reset();
}

} // namespace plat

// Fails while another thread has the clipboard open. The same thread may open it again, which
// replaces the opener window; openings are not counted, so one CloseClipboard ends them.
BOOL OpenClipboard(HWND hWndNewOwner)
{
    ClipboardState& s = State();
    {
        std::lock_guard guard(s.lock);
        // Early refusal, so that the desktop is not asked in vain. The test is repeated below
        // because the lock is released in between.
        if (s.bOpen && s.opener != std::this_thread::get_id())
            return FALSE;
    }
    TakeDesktopText(s);
    std::lock_guard guard(s.lock);
    if (s.bOpen && s.opener != std::this_thread::get_id())
        return FALSE;
    s.bOpen = true;
    s.opener = std::this_thread::get_id();
    s.hOpener = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& s = State();
    std::function<void(const std::wstring&)> set;
    std::wstring text;
    {
        std::lock_guard guard(s.lock);
        if (!OpenedByCaller(s))
            return FALSE;
        s.bOpen = false;
        s.hOpener = nullptr;
        // Only newly set text goes to the desktop. Text taken from it does not set bTextChanged
        // and is not sent back.
        if (s.bTextChanged && s.desktop.setText)
            if (HGLOBAL h = TextBlockLocked(s, CF_UNICODETEXT)) {
                text = ReadText(h, CF_UNICODETEXT);
                set = s.desktop.setText;
                // Recorded before the desktop is told, so the next TakeDesktopText recognises this
                // text as already known.
                s.lastDesktopText = text;
            }
        s.bTextChanged = false;
    }
    // Called after the lock is released, for the same reason as the getter in TakeDesktopText.
    if (set)
        set(text);
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (!OpenedByCaller(s))
        return FALSE;
    for (auto& [format, h] : s.data)
        GlobalFree(h);
    s.data.clear();
    // Ownership changes here, not on opening. An opener of null leaves the clipboard without an
    // owner.
    s.hOwner = s.hOpener;
    return TRUE;
}

// On success the clipboard owns hMem and the caller must not free it; on a null result it still
// belongs to the caller.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (!OpenedByCaller(s)) {
        TRACE(L"SetClipboardData: the clipboard is not open\n");
        return nullptr;
    }
    if (!hMem || GlobalSize(hMem) == 0) {
        TRACE(L"SetClipboardData: format %u without data is not kept\n", uFormat);
        return nullptr;
    }
    // New text replaces the conversions made from earlier text.
    if (IsTextFormat(uFormat)) {
        // Setting CF_TEXT after CF_UNICODETEXT therefore discards the Unicode block, and a later
        // Unicode request is converted from the new bytes.
        FreeTextLocked(s);
        s.bTextChanged = true;
    }
    if (auto it = s.data.find(uFormat); it != s.data.end())
        GlobalFree(it->second);
    s.data[uFormat] = hMem;
    return hMem;
}

// The handle stays the clipboard's: the caller must not free it, and should copy the contents
// before closing. Asking for a text format may add a converted block to data.
HANDLE GetClipboardData(UINT uFormat)
{
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    if (!OpenedByCaller(s))
        return nullptr;
    if (IsTextFormat(uFormat))
        return TextBlockLocked(s, uFormat);
    auto it = s.data.find(uFormat);
    return it == s.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    ClipboardState& s = State();
    // Done before taking the lock, as TakeDesktopText locks for itself.
    if (IsTextFormat(format))
        TakeDesktopText(s);
    std::lock_guard guard(s.lock);
    if (s.data.count(format))
        return TRUE;
    // Any one text format is enough for the other two, since TextBlockLocked can convert; nothing
    // is converted here.
    if (IsTextFormat(format))
        for (UINT f : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT})
            if (s.data.count(f))
                return TRUE;
    return FALSE;
}

// Counts stored blocks: Unicode text alone is 1, and becomes 2 once CF_TEXT has been requested.
int CountClipboardFormats()
{
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    return static_cast<int>(s.data.size());
}

HWND GetClipboardOwner()
{
    ClipboardState& s = State();
    std::lock_guard guard(s.lock);
    // The owner may have been destroyed since it emptied the clipboard.
    return IsWindow(s.hOwner) ? s.hOwner : nullptr;
}

namespace plat {

// Replaces the entire contents, not just the text. Emptying makes hOwner the owner, and closing
// passes the text to the desktop.
bool SetClipboardText(const std::wstring& text, HWND hOwner)
{
    if (!OpenClipboard(hOwner))
        return false;
    EmptyClipboard();
    const bool bOk = SetClipboardData(CF_UNICODETEXT, MakeTextBlock(text, CF_UNICODETEXT)) != nullptr;
    CloseClipboard();
    return bOk;
}

// No value when another thread has the clipboard open or no text is held. The text is copied
// before closing, while other threads still cannot replace the block.
std::optional<std::wstring> GetClipboardText()
{
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (HGLOBAL h = GetClipboardData(CF_UNICODETEXT))
        text = ReadText(h, CF_UNICODETEXT);
    CloseClipboard();
    return text;
}

// Returns the CF_TEXT bytes as they were set, without a round trip through Unicode, or a GBK
// conversion if the text was set as Unicode.
std::optional<std::string> GetClipboardAnsiBytes()
{
    if (!OpenClipboard(nullptr))
        return std::nullopt;
    std::optional<std::string> bytes;
    if (HGLOBAL h = GetClipboardData(CF_TEXT)) {
        const auto* p = static_cast<const char*>(GlobalLock(h));
        // The block size bounds the search, as a block set by a caller need not have a terminator.
        bytes = std::string(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return bytes;
}

// Does nothing if another thread has the clipboard open. lastDesktopText is kept, so unchanged
// desktop text is not taken in again at the next opening.
void ClearClipboard()
{
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

} // namespace plat
