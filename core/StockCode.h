// An entry of the host's code table.
#pragma once

#include <string>

// The layout the code-table library fixes: seven narrow strings and one int in this order. The
// four category texts hold decimal category ids (the category names come from the host's
// category manager). Texts are ANSI (GBK).
struct stkcode_t {
    std::string m_strCode;     // six-character code
    int m_nMarket = 0;         // market code of stockkey_t as an int
    std::string m_strName;     // stock name
    std::string m_strSpell;    // initials of the name, for the keyboard fairy
    std::string m_strIndustry; // industry category id
    std::string m_strRegion;   // region category id
    std::string m_strConcept;  // concept category id
    std::string m_strHolders;  // heavy-holders category id
};
