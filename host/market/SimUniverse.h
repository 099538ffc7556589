// The securities of the simulated market: A and B shares of both exchanges across their boards,
// the market indices and the sector indices, with names, share capital and sector memberships.
#pragma once

#include "core/StockKey.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace simmarket {

enum class SecurityKind { AShare, BShare, Index, Sector };

// One sector of the sector tree: an index of market CNBI whose code is its category id.
struct CSimSector {
    int nId = 0;          // category id, also the number of its CNBI code
    int nClass = 0;       // category id of its class (industry, region, concept, heavy holders)
    std::string strName;  // UTF-8
    std::vector<int> members; // indices into the universe's securities
};

struct CSimSecurity {
    stockkey_t key{};
    SecurityKind kind = SecurityKind::AShare;
    std::string strName;  // UTF-8
    std::string strSpell; // initials of the name
    double dBasePrice = 10.0;  // close before the first simulated day
    bool bSteadyLevel = false; // the price keeps to the base level over the years (no slow trend)
    int nSpecialTreatment = 0; // 1 ST, 2 *ST: the daily limit is 5%
    double dVolatility = 0.02; // daily
    double dLimit = 0.10;      // daily price limit as a fraction (0 = none)
    double dShares = 0;        // total shares
    double dTradable = 0;      // tradable A or B shares
    int nListDate = 0;         // YYYYMMDD
    int nDecimals = 2;
    int nIndustry = 0, nRegion = 0, nConcept = 0, nHolders = 0; // sector ids, 0 none
    std::vector<int> members;  // a market index's member stocks (indices into the universe)
};

class CSimUniverse {
public:
    explicit CSimUniverse(std::uint64_t seed);

    const std::vector<CSimSecurity>& Securities() const { return m_securities; }
    const std::vector<CSimSector>& Sectors() const { return m_sectors; }
    // Index of the security, or -1. The market 0 or WNKU matches any market.
    int Find(DWORD dwMarket, const char* szCode) const;
    const CSimSecurity* Get(int nIndex) const;
    const CSimSector* FindSector(int nId) const;
    // Sector classes: id and UTF-8 name, in their order under the sector group.
    static const std::vector<std::pair<int, std::string>>& SectorClasses();

private:
    void AddSecurity(CSimSecurity security);
    // The member stocks of the market indices: an exchange's shares, a board, the largest.
    void AddIndexMembers();
    std::vector<CSimSecurity> m_securities;
    std::vector<CSimSector> m_sectors;
    std::map<std::pair<DWORD, std::string>, int> m_index;
};

// The price limit of a board on a day: 5% for ST and *ST stocks, 20% for the STAR market and for
// ChiNext from 2020-08-24, 10% for the other A shares and B shares, none for indices.
double DailyLimitOf(const CSimSecurity& security, int nDay);

} // namespace simmarket
