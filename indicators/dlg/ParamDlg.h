// The parameter pages of the indicator chooser: one small child dialog per indicator with
// parameters, editing that indicator of the user profile's set in place.
//
// Every page is described by one row of a table (ParamPages.cpp): its indicator, its template and
// its controls, each bound to one parameter. CTablePage does the loading and committing for every
// row; the page classes (CBOLLDlg edits a CBOLL) only name their indicator class and template.
//
// A commit is all or nothing: a text that is no integer, a factor that is no plain decimal number
// or values the indicator refuses leave every parameter as it was and answer FALSE.
#pragma once

#include "indicators/TechniqueSet.h"
#include "platform/mfc.h"

#include <memory>
#include <vector>

// Control ids every page has.
enum : UINT {
    IDC_PARAM_UNUSED = 2410,   // a button without effect
    IDC_PARAM_DEFAULTS = 2409, // the indicator's defaults
    IDC_PARAM_TITLE = 2411,
};

// The seven signal intensities, each item's data its value (15, 10, 5, 0, -5, -10, -15).
class CIntensityComboBox : public CComboBox {
public:
    BOOL FillChoices();
    // Selects the first item of that value; FALSE (selection unchanged) when none has it.
    BOOL SelectValue(int nValue);
    // The selected item's value; 0 without a selection or for data outside -15..15.
    int GetSelectedValue() const;
};

class CParamDlg : public CDialog {
public:
    CParamDlg(UINT nIDTemplate, CTechnique* pTech);
    // Load (bSave FALSE, TRUE) or commit (bSave TRUE, whether the indicator took the values).
    virtual BOOL ExchangeParams(BOOL bSave);
    // Whether the last commit stopped at the prompt of a text that is no integer: the user has
    // been told of the mistake already.
    BOOL PromptedOnCommit() const { return m_bPromptedOnCommit; }

    CButton m_btnUnused;
    CButton m_btnDefaults;
    CTechnique* m_pTech; // a member of the profile's set; not owned

protected:
    BOOL m_bPromptedOnCommit = FALSE;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
    afx_msg void OnDefaultParams();
    afx_msg void OnUnused() {}

    DECLARE_MESSAGE_MAP()
};

enum class param_kind_t {
    Int,       // an integer edit
    Real,      // a real-valued edit, two decimals
    Real3,     // a real-valued edit, three decimals
    Intensity, // an intensity combo box
    Radio,     // a radio pair
    CheckList, // a period list of check boxes with their edits
    EditList,  // a period list of edits, 0 leaves a slot out
};

// One control of a page and the parameter it edits.
struct param_field_t {
    param_kind_t kind;
    int nCtrl;        // the control; radios: the first button; lists: the first check box or edit
    int nCtrl2;       // radios: the second button; check lists: the first edit
    int nCount;       // lists: the slots; radios: 1 when the first button stands for nMarked
    int nMarked;      // radios: the value of the marked button
    int nOther;       // radios: the value of the other one
    void* (*pfnParam)(CTechnique*); // the parameter: int, double or CSPDWordArray
};

// One page: the indicator id, the template and the controls.
struct param_page_t {
    int nTechId;
    UINT nTemplate;
    std::vector<param_field_t> fields;
    CParamDlg* (*pfnMake)(CTechniqueSet&); // a new page for the set's member
};

// The pages by indicator id; NULL for an id without one.
const param_page_t* FindParamPage(int nTechId);
// Every page, in id order.
const std::vector<param_page_t>& ParamPages();

class CTablePage : public CParamDlg {
public:
    CTablePage(UINT nIDTemplate, CTechnique* pTech, int nTechId);
    BOOL ExchangeParams(BOOL bSave) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The dialog-data copy of one field: integers, check states and texts per slot.
    struct slot_t {
        std::vector<int> ints;
        std::vector<int> checks;
        CString text;
        std::unique_ptr<CIntensityComboBox> combo;
    };
    void Load();
    BOOL Commit();

    const param_page_t* m_pPage;
    std::vector<slot_t> m_slots;
    CStatic m_title;
};

// The page classes: one per indicator with parameters, named after its indicator class.
#define TRELLIS_PARAM_PAGES(X)                                                                                     \
    X(MA, 1, 2302) X(MA2, 2, 2303) X(BBI, 3, 2304) X(BOLL, 4, 2305) X(PV, 5, 2306) X(SAR, 6, 2307) X(CW, 8, 2309)  \
    X(MIKE, 9, 2326) X(MACD, 12, 2325) X(PSY, 13, 2327) X(VOLUME, 14, 2328) X(NVI, 15, 2329) X(PVI, 16, 2340)     \
    X(VR, 17, 2341) X(VROC, 18, 2342) X(OBV, 19, 2343) X(MOBV, 20, 2344) X(MFI, 21, 2345) X(VMACD, 22, 2346)      \
    X(WVAD, 23, 2347) X(EMV, 24, 2348) X(VRSI, 25, 2349) X(NVRSI, 26, 2350) X(AD, 27, 2351) X(CI, 28, 2352)       \
    X(KDJ, 30, 2353) X(R, 31, 2354) X(RSI, 32, 2355) X(BIAS, 33, 2356) X(MTM, 34, 2357) X(DMI, 35, 2358)          \
    X(ROC, 36, 2359) X(CCI, 37, 2360) X(CV, 38, 2361) X(ARBR, 39, 2362) X(CR, 40, 2363) X(OSC, 41, 2364)          \
    X(UOS, 42, 2365) X(MAOSC, 43, 2366) X(36BIAS, 44, 2367) X(DPO, 45, 2368) X(KST, 46, 2369) X(REI, 50, 2370)    \
    X(DMKI, 51, 2371) X(PCNT, 52, 2372) X(HLC, 53, 2373) X(CDP, 54, 2374) X(ASI, 55, 2375) X(ATR, 56, 2376)       \
    X(CYO, 57, 2379) X(DCYO, 58, 2380) X(DPER, 60, 2382) X(DKBY, 68, 2383) X(CJJGX, 69, 2384) X(JGX, 70, 2385)    \
    X(DHX, 71, 2386) X(ZHX, 72, 2387) X(SHX, 73, 2388)

#define TRELLIS_DECLARE_PARAM_PAGE(Name, nId, nTemplate)                                                           \
    class C##Name##Dlg : public CTablePage {                                                                       \
    public:                                                                                                        \
        enum { IDD = nTemplate };                                                                                  \
        explicit C##Name##Dlg(C##Name* pTech) : CTablePage(IDD, pTech, nId) {}                                     \
    };
TRELLIS_PARAM_PAGES(TRELLIS_DECLARE_PARAM_PAGE)
#undef TRELLIS_DECLARE_PARAM_PAGE
