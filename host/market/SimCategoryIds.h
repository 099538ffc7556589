// Category ids of the simulated market's category tree: the ids the library's lists, rankings and
// pages name.
#pragma once

namespace simmarket {

enum : int {
    CATEGORY_SH_ALL = 100002, // every stock of Shanghai (the composite index's list)
    CATEGORY_SZ_ALL = 100003, // every stock of Shenzhen (the component index's list)
    CATEGORY_HS_A = 110001,   // all Shanghai and Shenzhen A shares
    CATEGORY_SH_A = 110002,
    CATEGORY_SZ_A = 110003,
    CATEGORY_SME = 110004,     // Shenzhen 002 board
    CATEGORY_CHINEXT = 110005, // Shenzhen 300 board
    CATEGORY_STAR = 110006,    // Shanghai 688 board
    CATEGORY_HS_B = 120001,
    CATEGORY_SH_B = 120002,
    CATEGORY_SZ_B = 120003,
    CATEGORY_CHINEXT_SECTOR = 520551, // the 300 board as the rankings menus name it
    CATEGORY_INDEX = 990001,          // the market indices
    CATEGORY_SECTOR_INDEX = 990002,   // every sector index
    CATEGORY_OWN = 999999,            // the user's own stocks
    CATEGORY_SECTORS = 97,            // the sector group, whose children are the sector classes
};

// Sector classes are categories from 900000 up, whose members are their sectors' indices: the
// lists ask for the statistics of a class as the group id % 10000.
constexpr int SectorGroupOf(int nCategory) { return nCategory % 10000; }

} // namespace simmarket
