/*
 * Converts the text of a style attribute to its bits. ParseStyle cuts the text at the bars, Trim
 * strips the pieces, ParseOne finds a piece in kStyles or reads it as a number, and the values are
 * ORed together. The first bad piece ends the parse without a result. Nothing is kept between
 * calls; the table is constant.
 */
#include "platform/res/StyleNames.h"

#include "platform/wnd/winconst.h"

#include <charconv>
#include <cstring>
#include <utility>

namespace plat::detail {
namespace {

// The # takes the name as written, before macro expansion, so the text and the value come from one
// spelling and cannot drift apart.
#define TRELLIS_STYLE(name) {#name, static_cast<DWORD>(name)}
// Window, extended, dialog and control styles share this one table, so a name is accepted
// whichever style attribute it appears in. A name missing here is refused by ParseStyle, though
// its number would still work.
constexpr std::pair<const char*, DWORD> kStyles[] = {
    TRELLIS_STYLE(WS_OVERLAPPED), TRELLIS_STYLE(WS_POPUP), TRELLIS_STYLE(WS_CHILD), TRELLIS_STYLE(WS_MINIMIZE),
    TRELLIS_STYLE(WS_VISIBLE), TRELLIS_STYLE(WS_DISABLED), TRELLIS_STYLE(WS_CLIPSIBLINGS),
    TRELLIS_STYLE(WS_CLIPCHILDREN), TRELLIS_STYLE(WS_MAXIMIZE), TRELLIS_STYLE(WS_CAPTION), TRELLIS_STYLE(WS_BORDER),
    TRELLIS_STYLE(WS_DLGFRAME), TRELLIS_STYLE(WS_VSCROLL), TRELLIS_STYLE(WS_HSCROLL), TRELLIS_STYLE(WS_SYSMENU),
    TRELLIS_STYLE(WS_THICKFRAME), TRELLIS_STYLE(WS_GROUP), TRELLIS_STYLE(WS_TABSTOP), TRELLIS_STYLE(WS_MINIMIZEBOX),
    TRELLIS_STYLE(WS_MAXIMIZEBOX), TRELLIS_STYLE(WS_OVERLAPPEDWINDOW), TRELLIS_STYLE(WS_POPUPWINDOW),
    TRELLIS_STYLE(WS_EX_DLGMODALFRAME), TRELLIS_STYLE(WS_EX_TOPMOST), TRELLIS_STYLE(WS_EX_TRANSPARENT),
    TRELLIS_STYLE(WS_EX_TOOLWINDOW), TRELLIS_STYLE(WS_EX_WINDOWEDGE), TRELLIS_STYLE(WS_EX_CLIENTEDGE),
    TRELLIS_STYLE(WS_EX_STATICEDGE), TRELLIS_STYLE(WS_EX_CONTROLPARENT), TRELLIS_STYLE(WS_EX_APPWINDOW),
    TRELLIS_STYLE(DS_MODALFRAME), TRELLIS_STYLE(DS_SETFONT), TRELLIS_STYLE(DS_3DLOOK), TRELLIS_STYLE(DS_FIXEDSYS),
    TRELLIS_STYLE(DS_CONTROL), TRELLIS_STYLE(DS_CENTER), TRELLIS_STYLE(DS_SHELLFONT), TRELLIS_STYLE(DS_ABSALIGN),
    TRELLIS_STYLE(BS_PUSHBUTTON), TRELLIS_STYLE(BS_DEFPUSHBUTTON), TRELLIS_STYLE(BS_CHECKBOX),
    TRELLIS_STYLE(BS_AUTOCHECKBOX), TRELLIS_STYLE(BS_RADIOBUTTON), TRELLIS_STYLE(BS_AUTORADIOBUTTON),
    TRELLIS_STYLE(BS_GROUPBOX), TRELLIS_STYLE(BS_OWNERDRAW), TRELLIS_STYLE(BS_FLAT), TRELLIS_STYLE(BS_BITMAP),
    TRELLIS_STYLE(SS_LEFT), TRELLIS_STYLE(SS_CENTER), TRELLIS_STYLE(SS_RIGHT), TRELLIS_STYLE(SS_ICON),
    TRELLIS_STYLE(SS_BLACKRECT), TRELLIS_STYLE(SS_OWNERDRAW), TRELLIS_STYLE(SS_BITMAP), TRELLIS_STYLE(SS_NOTIFY),
    TRELLIS_STYLE(SS_CENTERIMAGE), TRELLIS_STYLE(SS_SUNKEN), TRELLIS_STYLE(ES_LEFT), TRELLIS_STYLE(ES_CENTER),
    TRELLIS_STYLE(ES_RIGHT), TRELLIS_STYLE(ES_MULTILINE), TRELLIS_STYLE(ES_PASSWORD), TRELLIS_STYLE(ES_AUTOVSCROLL),
    TRELLIS_STYLE(ES_AUTOHSCROLL), TRELLIS_STYLE(ES_READONLY), TRELLIS_STYLE(ES_WANTRETURN), TRELLIS_STYLE(ES_NUMBER),
};
#undef TRELLIS_STYLE

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks comes back empty, which ParseStyle relies on to spot a missing
    // word.
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::optional<DWORD> ParseOne(const std::string& word)
{
    // The match is exact and case-sensitive; a word that matches no name falls through to the
    // number reading.
    for (const auto& [name, value] : kStyles)
        if (word == name)
            return value;
    int base = 10;
    std::string_view digits(word);
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    DWORD value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // Leftover characters or a value too large for DWORD refuse the word, and so does a sign,
    // since the type is unsigned.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<DWORD> ParseStyle(const std::string& text, std::string* pBad)
{
    DWORD style = 0;
    std::size_t start = 0;
    // The <= gives a trailing bar one more round: in "A|" start becomes 2, equal to the size, and
    // the empty piece is then caught.
    while (start <= text.size()) {
        const std::size_t bar = text.find('|', start);
        const std::string word = Trim(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (!word.empty()) {
            const auto value = ParseOne(word);
            if (!value) {
                if (pBad)
                    *pBad = word;
                return std::nullopt;
            }
            // With OR, a repeated style changes nothing, and "1 | 2" gives 3.
            style |= *value;
        } else if (bar != std::string::npos || start > 0) {
            if (pBad)
                *pBad = "(empty)";
            return std::nullopt; // "A | | B" or a dangling bar
        }
        // Empty or blank text gets here on the first round with style still 0, as it has no bar
        // and start is 0.
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return style;
}

} // namespace plat::detail
