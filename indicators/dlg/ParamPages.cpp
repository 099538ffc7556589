// The table of parameter pages: for each indicator with parameters its template and, in the
// order of the indicator's parameters, the controls that edit them.
#include "indicators/dlg/ParamDlg.h"

namespace {

using K = param_kind_t;

// The parameter of an indicator class as an untyped pointer for the table.
#define P(Cls, member) [](CTechnique* p) -> void* { return &static_cast<Cls*>(p)->member; }
// The seven values fill param_field_t by position: kind, control, second control, count, marked
// value, other value, accessor. A single edit needs only the first two and the accessor, so the
// rest stay 0. The member must be an int: the table keeps an untyped pointer, and the compiler
// cannot check the kind against it.
#define INT(ctl, Cls, member) param_field_t{K::Int, ctl, 0, 0, 0, 0, P(Cls, member)}
// The member behind a Real or Real3 field must be a double; the kind is the row's only record of
// its type.
#define REAL(ctl, Cls, member) param_field_t{K::Real, ctl, 0, 0, 0, 0, P(Cls, member)}
#define REAL3(ctl, Cls, member) param_field_t{K::Real3, ctl, 0, 0, 0, 0, P(Cls, member)}
// The parameter holds the intensity value itself, such as -10, and not the position of the item in
// the combo box.
#define INTENSITY(ctl, Cls, member) param_field_t{K::Intensity, ctl, 0, 0, 0, 0, P(Cls, member)}
// A radio pair; the marked button (first or second) stands for nMarked, the other for nOther.
#define RADIO(first, second, bFirstMarked, nMarked, nOther, Cls, member)                                           \
    param_field_t{K::Radio, first, second, bFirstMarked, nMarked, nOther, P(Cls, member)}
// The row keeps the first check box, the first edit and the slot count, not an id per slot: MA
// gives 2425, 2413 and 4. The class must call its list m_adwPeriods, because the macro takes no
// member name.
#define CHECKS(firstCheck, firstEdit, n, Cls) param_field_t{K::CheckList, firstCheck, firstEdit, n, 0, 0, P(Cls, m_adwPeriods)}
// The first edit goes into nCtrl here, while a check list keeps its first edit in nCtrl2, so the
// kind has to be known before either id is used.
#define EDITS(firstEdit, n, Cls) param_field_t{K::EditList, firstEdit, 0, n, 0, 0, P(Cls, m_adwPeriods)}

// Expands to two fields, so one entry in a PAGE row binds two controls to two parameters. The ids
// are passed in because their roles differ between templates: 2419 is the strong buy box of MA but
// the plain buy box of BBI.
#define BUY_SELL(buy, sell, Cls) INTENSITY(buy, Cls, m_nBuyIntensity), INTENSITY(sell, Cls, m_nSellIntensity)
#define STRONG(buy, sell, Cls) INTENSITY(buy, Cls, m_nStrongBuyIntensity), INTENSITY(sell, Cls, m_nStrongSellIntensity)
// Fits only the templates whose period edit is 2408. NVI has its m_nPeriod at 2451 and therefore
// uses INT.
#define PERIOD(Cls) INT(2408, Cls, m_nPeriod)

// The cast is unchecked, so the set's member with this id must really be a C##Name. The lambda
// captures nothing, which lets it convert to the plain function pointer pfnMake. The caller owns
// the new page.
#define MAKE(Name, nId) [](CTechniqueSet& s) -> CParamDlg* { return new C##Name##Dlg(static_cast<C##Name*>(s.GetTechById(nId))); }
// The template comes from the page class, but the id is written both here and in
// TRELLIS_PARAM_PAGES, and the two must agree: FindParamPage searches this one, while the page's
// constructor passes on the other. Without fields, as in PAGE(PV, 5), the vector is empty. 36BIAS
// works as a name because it is only used pasted after a C.
#define PAGE(Name, nId, ...) param_page_t{nId, C##Name##Dlg::IDD, {__VA_ARGS__}, MAKE(Name, nId)}

std::vector<param_page_t> BuildPages()
{
    // Nothing sorts the rows, so a new one has to go in at its place for ParamPages to stay in id
    // order. In the radio entries the third argument picks the marked button: MA's 0 makes the
    // second button, 2424, stand for 2 and 2423 for 1, while SAR's 1 makes the first button, 2435,
    // stand for 1 and 2436 for 0.
    return {
        PAGE(MA, 1, RADIO(2423, 2424, 0, 2, 1, CMA, m_nMAType), CHECKS(2425, 2413, 4, CMA), STRONG(2419, 2420, CMA),
             BUY_SELL(2421, 2422, CMA)),
        PAGE(MA2, 2, RADIO(2423, 2424, 0, 2, 1, CMA2, m_nMAType), CHECKS(2425, 2413, 6, CMA2), STRONG(2419, 2420, CMA2),
             BUY_SELL(2421, 2422, CMA2)),
        PAGE(BBI, 3, INT(2413, CBBI, m_nPeriod1), INT(2414, CBBI, m_nPeriod2), INT(2415, CBBI, m_nPeriod3),
             INT(2416, CBBI, m_nPeriod4), BUY_SELL(2419, 2420, CBBI)),
        PAGE(BOLL, 4, REAL(2431, CBOLL, m_dUpperFactor), REAL(2432, CBOLL, m_dLowerFactor), PERIOD(CBOLL),
             BUY_SELL(2433, 2434, CBOLL)),
        PAGE(PV, 5),
        PAGE(SAR, 6, PERIOD(CSAR), RADIO(2435, 2436, 1, 1, 0, CSAR, m_nInitialTrend), REAL(2437, CSAR, m_dAccelStep),
             REAL(2438, CSAR, m_dAccelMax), BUY_SELL(2439, 2440, CSAR)),
        PAGE(CW, 8, REAL(2443, CCW, m_dTurnoverRatio)),
        PAGE(MIKE, 9, PERIOD(CMIKE)),
        PAGE(MACD, 12, INT(2444, CMACD, m_nShortPeriod), INT(2445, CMACD, m_nLongPeriod), INT(2446, CMACD, m_nSignalPeriod),
             STRONG(2447, 2448, CMACD), BUY_SELL(2419, 2420, CMACD)),
        PAGE(PSY, 13, PERIOD(CPSY), BUY_SELL(2449, 2450, CPSY)),
        PAGE(VOLUME, 14, CHECKS(2425, 2413, 4, CVOLUME), STRONG(2447, 2448, CVOLUME), BUY_SELL(2421, 2422, CVOLUME)),
        PAGE(NVI, 15, INT(2451, CNVI, m_nPeriod), BUY_SELL(2419, 2420, CNVI)),
        PAGE(PVI, 16, INT(2451, CPVI, m_nPeriod), BUY_SELL(2419, 2420, CPVI)),
        PAGE(VR, 17, PERIOD(CVR), BUY_SELL(2421, 2422, CVR)),
        PAGE(VROC, 18, PERIOD(CVROC), INT(2451, CVROC, m_nAvgPeriod), BUY_SELL(2447, 2448, CVROC)),
        PAGE(OBV, 19, BUY_SELL(2447, 2448, COBV)),
        PAGE(MOBV, 20, INT(2413, CMOBV, m_nShortPeriod), INT(2414, CMOBV, m_nLongPeriod),
             INTENSITY(2419, CMOBV, m_nCrossBuyIntensity), INTENSITY(2420, CMOBV, m_nCrossSellIntensity)),
        PAGE(MFI, 21, PERIOD(CMFI), BUY_SELL(2421, 2422, CMFI)),
        PAGE(VMACD, 22, INT(2444, CVMACD, m_nShortPeriod), INT(2445, CVMACD, m_nLongPeriod),
             INT(2446, CVMACD, m_nSignalPeriod), STRONG(2447, 2448, CVMACD), BUY_SELL(2419, 2420, CVMACD)),
        PAGE(WVAD, 23, PERIOD(CWVAD), BUY_SELL(2421, 2422, CWVAD)),
        PAGE(EMV, 24, PERIOD(CEMV), INT(2451, CEMV, m_nAvgPeriod), BUY_SELL(2419, 2420, CEMV)),
        PAGE(VRSI, 25, PERIOD(CVRSI), STRONG(2447, 2448, CVRSI), BUY_SELL(2449, 2450, CVRSI)),
        PAGE(NVRSI, 26, PERIOD(CNVRSI), STRONG(2447, 2448, CNVRSI), BUY_SELL(2449, 2450, CNVRSI)),
        PAGE(AD, 27, PERIOD(CAD)),
        PAGE(CI, 28),
        PAGE(KDJ, 30, INT(2454, CKDJ, m_nPeriod), INT(2455, CKDJ, m_nKSmooth), INT(2456, CKDJ, m_nDSmooth),
             RADIO(2452, 2453, 0, 2, 1, CKDJ, m_nJMode), BUY_SELL(2419, 2420, CKDJ)),
        PAGE(R, 31, PERIOD(CR)),
        PAGE(RSI, 32, EDITS(2413, 3, CRSI), INTENSITY(2449, CRSI, m_nBuyIntensity), STRONG(2419, 2420, CRSI)),
        PAGE(BIAS, 33, PERIOD(CBIAS), BUY_SELL(2449, 2450, CBIAS)),
        PAGE(MTM, 34, PERIOD(CMTM), INT(2451, CMTM, m_nAvgPeriod), BUY_SELL(2419, 2420, CMTM)),
        PAGE(DMI, 35, INT(2413, CDMI, m_nPeriod), INT(2414, CDMI, m_nADXPeriod)),
        PAGE(ROC, 36, PERIOD(CROC), INT(2451, CROC, m_nAvgPeriod), BUY_SELL(2419, 2420, CROC)),
        PAGE(CCI, 37, PERIOD(CCCI), REAL3(2457, CCCI, m_dFactor), INT(2451, CCCI, m_nAvgPeriod), BUY_SELL(2419, 2420, CCCI)),
        PAGE(CV, 38, INT(2458, CCV, m_nPeriod), INT(2459, CCV, m_nShiftPeriod), BUY_SELL(2449, 2450, CCV)),
        PAGE(ARBR, 39, PERIOD(CARBR), STRONG(2419, 2420, CARBR), BUY_SELL(2449, 2450, CARBR)),
        PAGE(CR, 40, PERIOD(CCR), INT(2460, CCR, m_nMAPeriod1), INT(2461, CCR, m_nMAPeriod2), INT(2462, CCR, m_nMAPeriod3),
             INT(2463, CCR, m_nMAPeriod4), BUY_SELL(2449, 2450, CCR)),
        PAGE(OSC, 41, PERIOD(COSC), INT(2451, COSC, m_nAvgPeriod), BUY_SELL(2419, 2420, COSC)),
        PAGE(UOS, 42, INT(2413, CUOS, m_nPeriod1), INT(2414, CUOS, m_nPeriod2), INT(2415, CUOS, m_nPeriod3),
             INT(2451, CUOS, m_nAvgPeriod), BUY_SELL(2419, 2420, CUOS)),
        PAGE(MAOSC, 43, INT(2413, CMAOSC, m_nShortPeriod), INT(2414, CMAOSC, m_nLongPeriod),
             INT(2451, CMAOSC, m_nAvgPeriod), BUY_SELL(2419, 2420, CMAOSC)),
        PAGE(36BIAS, 44, BUY_SELL(2449, 2450, C36BIAS)),
        PAGE(DPO, 45, PERIOD(CDPO), INT(2451, CDPO, m_nAvgPeriod), BUY_SELL(2419, 2420, CDPO)),
        PAGE(KST, 46, EDITS(2413, 4, CKST), INT(2451, CKST, m_nAvgPeriod), BUY_SELL(2419, 2420, CKST)),
        PAGE(REI, 50, PERIOD(CREI), BUY_SELL(2421, 2422, CREI)),
        PAGE(DMKI, 51, PERIOD(CDMKI), BUY_SELL(2449, 2450, CDMKI)),
        PAGE(PCNT, 52, INT(2451, CPCNT, m_nAvgPeriod), BUY_SELL(2419, 2420, CPCNT)),
        PAGE(HLC, 53, PERIOD(CHLC), INT(2451, CHLC, m_nAvgPeriod), BUY_SELL(2419, 2420, CHLC)),
        PAGE(CDP, 54),
        PAGE(ASI, 55, PERIOD(CASI), BUY_SELL(2447, 2448, CASI)),
        PAGE(ATR, 56, PERIOD(CATR), BUY_SELL(2449, 2450, CATR)),
        PAGE(CYO, 57, BUY_SELL(2419, 2420, CCYO)),
        PAGE(DCYO, 58, BUY_SELL(2419, 2420, CDCYO)),
        PAGE(DPER, 60, BUY_SELL(2419, 2420, CDPER)),
        PAGE(DKBY, 68, PERIOD(CDKBY)),
        PAGE(CJJGX, 69, PERIOD(CCJJGX)),
        PAGE(JGX, 70, PERIOD(CJGX)),
        PAGE(DHX, 71, PERIOD(CDHX)),
        PAGE(ZHX, 72, PERIOD(CZHX)),
        PAGE(SHX, 73, PERIOD(CSHX)),
    };
}

} // namespace

const std::vector<param_page_t>& ParamPages()
{
    // Built on the first call and never changed afterwards, so references and row pointers taken
    // from it stay valid until the program's static objects are destroyed.
    static const std::vector<param_page_t> s_pages = BuildPages();
    return s_pages;
}

const param_page_t* FindParamPage(int nTechId)
{
    // The loop variable must stay a reference: the address returned is that of the table's own
    // row, and a copy would be gone after the return. If two rows had the same id, the first would
    // win.
    for (const param_page_t& page : ParamPages())
        if (page.nTechId == nTechId)
            return &page;
    // Ids such as 7, 29 or 74 have no row, and neither has 0, which the chooser's tree gives to
    // its category nodes.
    return nullptr;
}
