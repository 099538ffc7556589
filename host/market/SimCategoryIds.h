// Category ids of the simulated market's category tree.
#pragma once

namespace simmarket {

enum : int {
    CATEGORY_HS_A = 110001, // all Shanghai and Shenzhen A shares
    CATEGORY_SH_A = 110002,
    CATEGORY_SZ_A = 110003,
    CATEGORY_SH_B = 110004,
    CATEGORY_SZ_B = 110005,
    CATEGORY_SME = 110006,     // Shenzhen 002 board
    CATEGORY_CHINEXT = 110007, // Shenzhen 300 board
    CATEGORY_STAR = 110008,    // Shanghai 688 board
    CATEGORY_INDEX = 990001,   // the market indices
    CATEGORY_SECTOR_INDEX = 990002,
    CATEGORY_OWN = 999999, // the user's own stocks
    CATEGORY_SECTORS = 97, // the sector group, whose children are the sector classes
};

} // namespace simmarket
