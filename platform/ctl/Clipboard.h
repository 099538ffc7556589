// Text on the clipboard in one call, for the controls' copy and paste and for tests.
#pragma once

#include "platform/wnd/winuser.h"

#include <optional>
#include <string>

namespace plat {

// Empties the clipboard and puts the text on it (offered as CF_UNICODETEXT and CF_TEXT); false
// when another thread has the clipboard open.
bool SetClipboardText(const std::wstring& text, HWND hOwner = nullptr);
// The clipboard's text, converted from CF_TEXT when it holds only that; nullopt without text.
std::optional<std::wstring> GetClipboardText();
// The CF_TEXT bytes (GBK, without the terminator); nullopt without text.
std::optional<std::string> GetClipboardAnsiBytes();
// Empties the clipboard (tests start from an empty one).
void ClearClipboard();

} // namespace plat
