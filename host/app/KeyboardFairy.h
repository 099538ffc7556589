// The keyboard fairy of the host: typing a code, the initials of a name or a list code in the main
// window opens a small pop-up of the matches; arrows choose, Enter asks for the view, Esc or a
// click elsewhere closes it. The function keys go to the pages this market's clients give them.
#pragma once

#include "core/StockKey.h"
#include "platform/mfc.h"

#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace simmarket {
class CSimUniverse;
}

// What a choice of the fairy asks for: a view with a stock, or a view with a text.
struct FairyRequest {
    int nViewId = 0;
    std::string strStock; // "SH600000"; empty for a text request
    std::string strText;  // a list code
};

// One line of the pop-up.
struct FairyEntry {
    std::string strCode;    // what is typed: "600036", "61", "F6"
    std::wstring strName;   // the stock's name or the list's caption
    std::string strSpell;   // the initials of the name, upper case; empty for lists
    stockkey_t key{};       // zero for lists
    bool bIndex = false;    // a market or sector index: its pages are the index pages
    int nListViewId = 0;    // 3070 or 3100 for a list code
};

// The codes the fairy knows: every security of the market and the list codes.
class CFairyCatalog {
public:
    explicit CFairyCatalog(const simmarket::CSimUniverse& universe);
    // The entries matching the typed text, best first: the exact code, then codes and initials
    // beginning with it; at most nMax.
    std::vector<const FairyEntry*> Match(const std::string& strTyped, std::size_t nMax) const;

private:
    std::vector<FairyEntry> m_entries;
};

class CKeyboardFairy {
public:
    using Sender = std::function<void(const FairyRequest&)>;
    CKeyboardFairy(const simmarket::CSimUniverse& universe, HWND hFrame, Sender send);
    ~CKeyboardFairy();
    CKeyboardFairy(const CKeyboardFairy&) = delete;
    CKeyboardFairy& operator=(const CKeyboardFairy&) = delete;

    // The request a choice or a function key makes; false for keys the fairy leaves alone.
    bool RequestOfFunctionKey(UINT nKey, FairyRequest* pRequest) const;
    FairyRequest RequestOfEntry(const FairyEntry& entry) const;

    bool IsOpen() const;
    const std::string& Typed() const { return m_strTyped; }
    const std::vector<const FairyEntry*>& Matches() const { return m_matches; }
    int Selected() const { return m_nSelected; }

    // The hooks' work; public for the pop-up window.
    bool OnKey(UINT nMsg, WPARAM wParam);
    void OnMousePress(POINT ptScreen);
    void Choose(int nIndex);
    void Close();

private:
    class CPopup;
    bool TakesTyping() const;
    void Retype(std::string strTyped);
    void Move(int nDelta);
    void Send(const FairyRequest& request) const;

    CFairyCatalog m_catalog;
    HWND m_hFrame;
    Sender m_send;
    std::unique_ptr<CPopup> m_pPopup;
    std::string m_strTyped;
    std::vector<const FairyEntry*> m_matches;
    int m_nSelected = 0;
    HWND m_hFocusBefore = nullptr; // where the keyboard was when the pop-up opened
    std::bitset<256> m_takenKeys; // keys whose press was taken: their releases are taken too
};
