/*
 * Moves an indicator's parameters to and from the controls of a dialog page. The base page handles
 * the buttons and calls ExchangeParams, FALSE to show and TRUE to save; CTablePage does that work
 * from a table entry found by the indicator's id. Each table field has a kind, control ids and a
 * function giving the parameter's address, and the slot with the same index holds its value on the
 * way. Most values pass through the slots by MFC data exchange, while intensities and radio
 * buttons are read and set directly. A refused save puts the old parameters back, after which the
 * base OnOK loads the defaults.
 */
#include "indicators/dlg/ParamDlg.h"

#include "core/StockHelpers.h"
#include "core/TechCatalogue.h"

#include <cwchar>
#include <variant>

// --- Intensity choices ------------------------------------------------------------------------

namespace {
// GetSelectedValue turns anything outside -15 to 15 into 0, so a stronger choice added here needs
// that range widened too.
constexpr int kIntensities[] = {15, 10, 5, 0, -5, -10, -15};
} // namespace

BOOL CIntensityComboBox::FillChoices()
{
    // The list is emptied first, so filling it again does not double the entries.
    ResetContent();
    for (int nValue : kIntensities) {
        const int nItem = AddString(GetSignalText(nValue));
        // The value is tied to the index AddString returned, which in a sorted box need not be the
        // loop's position. Going through INT_PTR keeps the sign, so -5 reads back as -5.
        SetItemData(nItem, static_cast<DWORD_PTR>(static_cast<INT_PTR>(nValue)));
    }
    SelectValue(0);
    return TRUE;
}

// Looks the value up by item data, not by text. One that is not in the list, such as 7, returns
// FALSE and leaves the selection alone, which right after FillChoices is 0.
BOOL CIntensityComboBox::SelectValue(int nValue)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (static_cast<int>(static_cast<INT_PTR>(GetItemData(i))) == nValue) {
            SetCurSel(i);
            return TRUE;
        }
    }
    return FALSE;
}

int CIntensityComboBox::GetSelectedValue() const
{
    const int nSel = GetCurSel();
    // With nothing selected GetCurSel gives a negative index, which counts as intensity 0.
    if (nSel < 0)
        return 0;
    const INT_PTR nValue = static_cast<INT_PTR>(GetItemData(nSel));
    return nValue >= -15 && nValue <= 15 ? static_cast<int>(nValue) : 0;
}

// --- The page base ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CParamDlg, CDialog)
    ON_BN_CLICKED(IDC_PARAM_DEFAULTS, OnDefaultParams)
    ON_BN_CLICKED(IDC_PARAM_UNUSED, OnUnused)
END_MESSAGE_MAP()

CParamDlg::CParamDlg(UINT nIDTemplate, CTechnique* pTech) : CDialog(nIDTemplate), m_pTech(pTech) {}

// A page without parameters of its own reports success, so OnOK does not reset the indicator.
BOOL CParamDlg::ExchangeParams(BOOL) { return TRUE; }

void CParamDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARAM_UNUSED, m_btnUnused);
    DDX_Control(pDX, IDC_PARAM_DEFAULTS, m_btnDefaults);
}

BOOL CParamDlg::OnInitDialog()
{
    // This runs DoDataExchange, which attaches the control members. ExchangeParams may use them,
    // so it has to come after.
    CDialog::OnInitDialog();
    ExchangeParams(FALSE);
    return TRUE;
}

void CParamDlg::OnOK()
{
    // CDialog::OnOK is not called, so the page is hidden rather than ended, whether or not the
    // save succeeded.
    if (!ExchangeParams(TRUE) && m_pTech)
        m_pTech->LoadDefaultParams();
    // The chooser deletes the page next; a child page only leaves the screen.
    ShowWindow(SW_HIDE);
}

void CParamDlg::OnDefaultParams()
{
    // The indicator changes at once, without waiting for OK, and reloading the page drops whatever
    // was typed but not saved.
    if (m_pTech)
        m_pTech->LoadDefaultParams();
    ExchangeParams(FALSE);
}

// --- Pages from the table -----------------------------------------------------------------------

CTablePage::CTablePage(UINT nIDTemplate, CTechnique* pTech, int nTechId)
    : CParamDlg(nIDTemplate, pTech), m_pPage(FindParamPage(nTechId))
{
    // An id without a table entry leaves the page with no slots; DoDataExchange and ExchangeParams
    // test m_pPage before using it.
    if (!m_pPage)
        return;
    m_slots.resize(m_pPage->fields.size());
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const param_field_t& f = m_pPage->fields[i];
        slot_t& slot = m_slots[i];
        // A list field gets one int and one check per row, so nCount 5 makes five of each. Other
        // kinds get one, as their nCount is no row count: for radio pairs it is a flag.
        const int nCount = f.kind == param_kind_t::CheckList || f.kind == param_kind_t::EditList ? f.nCount : 1;
        slot.ints.assign(static_cast<std::size_t>(nCount), 0);
        slot.checks.assign(static_cast<std::size_t>(nCount), 0);
        if (f.kind == param_kind_t::Intensity)
            slot.combo = std::make_unique<CIntensityComboBox>();
    }
}

void CTablePage::DoDataExchange(CDataExchange* pDX)
{
    CParamDlg::DoDataExchange(pDX);
    if (!m_pPage)
        return;
    // Runs on loading and saving alike; DDX_Control attaches a control on the first pass and finds
    // it attached later. Load needs the combos and the title attached.
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].combo)
            DDX_Control(pDX, m_pPage->fields[i].nCtrl, *m_slots[i].combo);
    DDX_Control(pDX, IDC_PARAM_TITLE, m_title);
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const param_field_t& f = m_pPage->fields[i];
        slot_t& slot = m_slots[i];
        switch (f.kind) {
        case param_kind_t::CheckList:
            // The boxes have consecutive ids from nCtrl on and their edits from nCtrl2 on, so row
            // k is found by adding k.
            for (int k = 0; k < f.nCount; ++k)
                DDX_Check(pDX, f.nCtrl + k, slot.checks[static_cast<std::size_t>(k)]);
            for (int k = 0; k < f.nCount; ++k)
                DDX_Text(pDX, f.nCtrl2 + k, slot.ints[static_cast<std::size_t>(k)]);
            break;
        case param_kind_t::EditList:
            for (int k = 0; k < f.nCount; ++k)
                DDX_Text(pDX, f.nCtrl + k, slot.ints[static_cast<std::size_t>(k)]);
            break;
        case param_kind_t::Int: DDX_Text(pDX, f.nCtrl, slot.ints[0]); break;
        case param_kind_t::Real:
        // Real numbers are exchanged as text, which leaves judging and converting them to Commit.
        case param_kind_t::Real3: DDX_Text(pDX, f.nCtrl, slot.text); break;
        default: break;
        }
    }
}

BOOL CTablePage::ExchangeParams(BOOL bSave)
{
    if (!m_pTech || !m_pPage)
        return TRUE;
    // Done before saving too, so what Commit keeps for putting back has either passed the check or
    // is the defaults.
    if (!m_pTech->CheckParams())
        m_pTech->LoadDefaultParams();
    if (!bSave) {
        Load();
        return TRUE;
    }
    return Commit();
}

void CTablePage::Load()
{
    m_title.SetWindowText(GetTechTitle(m_pPage->nTechId));
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const param_field_t& f = m_pPage->fields[i];
        slot_t& slot = m_slots[i];
        // The pointer carries no type: the field's kind alone decides what it is cast to, so the
        // two must agree in the table.
        void* pParam = f.pfnParam(m_pTech);
        switch (f.kind) {
        case param_kind_t::Int: slot.ints[0] = *static_cast<int*>(pParam); break;
        // The page holds the rounded text, not the number: 1.234 shows as 1.23, and saving it
        // untouched stores 1.23.
        case param_kind_t::Real: slot.text.Format(L"%.2f", *static_cast<double*>(pParam)); break;
        case param_kind_t::Real3: slot.text.Format(L"%.3f", *static_cast<double*>(pParam)); break;
        case param_kind_t::Intensity:
            slot.combo->FillChoices();
            slot.combo->SelectValue(*static_cast<int*>(pParam));
            break;
        case param_kind_t::Radio: {
            // A non-zero nCount marks the first button of the pair, zero the second. Commit makes
            // the same choice and has to stay in step with this.
            const int nMarkedButton = f.nCount ? f.nCtrl : f.nCtrl2;
            const int nOtherButton = f.nCount ? f.nCtrl2 : f.nCtrl;
            const int nValue = *static_cast<int*>(pParam);
            // The first-marked pair (SAR's trend) marks every value but the other one.
            const bool bMarked = f.nCount ? nValue != f.nOther : nValue == f.nMarked;
            CheckRadioButton(f.nCtrl, f.nCtrl2, bMarked ? nMarkedButton : nOtherButton);
            break;
        }
        case param_kind_t::CheckList: {
            const CSPDWordArray& periods = *static_cast<CSPDWordArray*>(pParam);
            for (int k = 0; k < f.nCount; ++k) {
                const bool bSet = k < periods.GetSize();
                slot.checks[static_cast<std::size_t>(k)] = bSet ? 1 : 0;
                // The edit of a cleared box keeps what it held.
                if (bSet)
                    slot.ints[static_cast<std::size_t>(k)] = static_cast<int>(periods[k]);
            }
            break;
        }
        case param_kind_t::EditList: {
            const CSPDWordArray& periods = *static_cast<CSPDWordArray*>(pParam);
            // Rows past the end of the list show 0, which Commit skips when it builds the list
            // again.
            for (int k = 0; k < f.nCount; ++k)
                slot.ints[static_cast<std::size_t>(k)] = k < periods.GetSize() ? static_cast<int>(periods[k]) : 0;
            break;
        }
        }
    }
    UpdateData(FALSE);
}

namespace {

// A real-valued text the page takes: digits with one decimal point at most, white space only
// around them. The number ends at a blank or a second point, so "2 5" or "1.5.3" would be saved
// as a number the user never typed; a point alone is no number at all.
bool IsPlainDecimal(const CString& s)
{
    if (!IsNumericText(s))
        return false;
    CString number = s;
    number.Trim();
    int nPoints = 0, nDigits = 0;
    for (int i = 0; i < number.GetLength(); ++i) {
        if (number[i] == L'.')
            ++nPoints;
        else if (number[i] >= L'0' && number[i] <= L'9')
            ++nDigits;
        else
            return false; // white space inside the number
    }
    // "12." and ".5" pass, "." and "1.5.3" do not. A minus sign is neither digit nor point, so
    // negative numbers are refused in the loop.
    return nPoints <= 1 && nDigits > 0;
}

using saved_t = std::variant<int, double, std::vector<DWORD>>;

std::vector<DWORD> ListValues(const CSPDWordArray& a)
{
    std::vector<DWORD> v;
    for (int i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i]);
    return v;
}

} // namespace

BOOL CTablePage::Commit()
{
    // Texts that are no integers leave everything as it was; the exchange has told the user.
    m_bPromptedOnCommit = FALSE;
    if (!UpdateData(TRUE)) {
        // Set only when the data exchange failed, where MFC has shown its own message. The other
        // refusals below return with the flag FALSE.
        m_bPromptedOnCommit = TRUE;
        return FALSE;
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const param_kind_t kind = m_pPage->fields[i].kind;
        // All real texts are tested before the first parameter is written, so there is nothing to
        // put back yet.
        if ((kind == param_kind_t::Real || kind == param_kind_t::Real3) && !IsPlainDecimal(m_slots[i].text))
            return FALSE;
    }
    // What the indicator holds now, to put back when it refuses the new values.
    std::vector<saved_t> saved;
    // One entry per field, in table order, so that saved[i] belongs to fields[i] when the values
    // are put back. The type stored here also picks the cast used then.
    for (const param_field_t& f : m_pPage->fields) {
        void* pParam = f.pfnParam(m_pTech);
        switch (f.kind) {
        case param_kind_t::Real:
        case param_kind_t::Real3: saved.emplace_back(*static_cast<double*>(pParam)); break;
        case param_kind_t::CheckList:
        case param_kind_t::EditList: saved.emplace_back(ListValues(*static_cast<CSPDWordArray*>(pParam))); break;
        default: saved.emplace_back(*static_cast<int*>(pParam)); break;
        }
    }
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const param_field_t& f = m_pPage->fields[i];
        const slot_t& slot = m_slots[i];
        void* pParam = f.pfnParam(m_pTech);
        switch (f.kind) {
        case param_kind_t::Int: *static_cast<int*>(pParam) = slot.ints[0]; break;
        case param_kind_t::Real:
        // wcstod skips the blanks in front and stops at those behind, the only ones IsPlainDecimal
        // lets through.
        case param_kind_t::Real3: *static_cast<double*>(pParam) = std::wcstod(slot.text.GetString(), nullptr); break;
        case param_kind_t::Intensity: *static_cast<int*>(pParam) = slot.combo->GetSelectedValue(); break;
        case param_kind_t::Radio: {
            const int nMarkedButton = f.nCount ? f.nCtrl : f.nCtrl2;
            *static_cast<int*>(pParam) = IsDlgButtonChecked(nMarkedButton) ? f.nMarked : f.nOther;
            break;
        }
        case param_kind_t::CheckList: {
            CSPDWordArray& periods = *static_cast<CSPDWordArray*>(pParam);
            periods.RemoveAll();
            // Ticked rows close up: 5 in the first row and 20 in the third, with the second
            // cleared, give the list 5, 20, which Load then shows in the first two rows.
            for (int k = 0; k < f.nCount; ++k)
                if (slot.checks[static_cast<std::size_t>(k)])
                    periods.Add(static_cast<DWORD>(slot.ints[static_cast<std::size_t>(k)]));
            break;
        }
        case param_kind_t::EditList: {
            CSPDWordArray& periods = *static_cast<CSPDWordArray*>(pParam);
            periods.RemoveAll();
            // An edit of 0 or less means no entry, so 5, 0, 20 is saved as 5, 20.
            for (int k = 0; k < f.nCount; ++k)
                if (slot.ints[static_cast<std::size_t>(k)] > 0)
                    periods.Add(static_cast<DWORD>(slot.ints[static_cast<std::size_t>(k)]));
            break;
        }
        }
    }
    // Checked once all fields are written, so that the indicator judges the new values together
    // and not mixed with old ones.
    if (m_pTech->CheckParams())
        return TRUE;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        void* pParam = m_pPage->fields[i].pfnParam(m_pTech);
        if (const int* pn = std::get_if<int>(&saved[i])) {
            *static_cast<int*>(pParam) = *pn;
        } else if (const double* pd = std::get_if<double>(&saved[i])) {
            *static_cast<double*>(pParam) = *pd;
        } else {
            CSPDWordArray& periods = *static_cast<CSPDWordArray*>(pParam);
            periods.RemoveAll();
            for (DWORD dw : std::get<std::vector<DWORD>>(saved[i]))
                periods.Add(dw);
        }
    }
    return FALSE;
}
