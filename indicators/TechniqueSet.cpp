/*
 * Looks after a set of indicators as a whole: finds one by id, resets or releases them all, stores
 * or loads their parameters, and copies one indicator's parameters between sets. The list of
 * parameters lives in VisitParams, which hands a member and its fields to a visitor. Serialize
 * visits once with a CParamArchiver that moves the fields to or from the archive; CopyParamsFrom
 * visits twice, first the source to collect values, then the target to assign them. Values carry
 * no names on either path, so both depend on the fixed visiting order. Members is a separate list
 * that pairs ids with objects.
 */
#include "indicators/TechniqueSet.h"

#include "outside/tallybase/SPArchive.h"

#include <type_traits>
#include <variant>
#include <vector>

namespace {

// Reserved values after the parameters of profile.set.
constexpr int kReservedValues = 200;
// Written on a store; on a load it is only the start value of a variable that the archive reads
// into.
constexpr DWORD kReservedValue = 0xFFFFFFFFu;

// A parameter that sets copy between them but that profile.set does not hold.
template <typename T>
struct NotStored {
    // A reference, so a wrapper passed by value still reads and writes the set's own field.
    T& value;
};
template <typename T>
NotStored(T&) -> NotStored<T>;

// Together with the overload below it turns plain and wrapped fields alike into a reference to the
// value itself, so CParamValue needs no case for NotStored.
template <typename T>
T& ParamRef(T& field)
{
    return field;
}
// Chosen for a wrapped field because it is the more specialised template; the one above would
// return the wrapper instead of the value in it.
template <typename T>
T& ParamRef(NotStored<T> field)
{
    return field.value;
}

// Callers must decay the type first: NotStored<int>& does not match the specialisation below and
// would count as stored.
template <typename T>
constexpr bool kIsStored = true;
template <typename T>
constexpr bool kIsStored<NotStored<T>> = false;

// One parameter's value, for copying a member's parameters from one set to another.
class CParamValue {
public:
    template <typename Field>
    static CParamValue Of(Field&& field)
    {
        CParamValue v;
        const auto& value = ParamRef(field);
        using T = std::decay_t<decltype(value)>;
        // The array becomes a vector of its elements, so the variant holds a copy independent of
        // the set; an empty array gives an empty vector.
        if constexpr (std::is_same_v<T, CSPDWordArray>)
            v.m_value = std::vector<DWORD>(value.GetData(), value.GetData() + value.GetSize());
        else
            v.m_value = value;
        return v;
    }
    // Writes the value into the field of the same kind; TRUE when the field changed.
    template <typename Field>
    BOOL AssignTo(Field&& field) const
    {
        auto& target = ParamRef(field);
        using T = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<T, CSPDWordArray>) {
            // std::get throws std::bad_variant_access when the kind held is not the field's, so
            // values must be assigned in the order in which they were collected.
            const auto& source = std::get<std::vector<DWORD>>(m_value);
            // Length and content both count: {5, 10} against {5, 10, 20} is a change, while equal
            // arrays are left untouched.
            if (std::vector<DWORD>(target.GetData(), target.GetData() + target.GetSize()) == source)
                return FALSE;
            // Sized before the elements are written, so a longer target loses its surplus and a
            // shorter one has room for every index.
            target.SetSize(static_cast<int>(source.size()));
            for (std::size_t i = 0; i < source.size(); ++i)
                target[static_cast<int>(i)] = source[i];
            return TRUE;
        } else {
            const T source = std::get<T>(m_value);
            // An exact comparison, for doubles too; a NaN is unequal to itself and therefore
            // reports a change on every copy.
            if (target == source)
                return FALSE;
            target = source;
            return TRUE;
        }
    }

private:
    // AssignTo asks for the field's exact type, so a parameter of a further type needs an
    // alternative of its own here.
    std::variant<int, double, std::vector<DWORD>> m_value;
};

// Stores or loads the parameters of one member after another in the archive's direction.
class CParamArchiver {
public:
    explicit CParamArchiver(CSPArchive& ar) : m_ar(ar) {}

    // The stored parameters of one member, in this order; a member without stored ones is passed
    // over. Once a load has run out of data this member and every later one get their defaults
    // instead.
    template <typename... Fields>
    void Member(CTechnique& tech, Fields&&... fields)
    {
        // Tested before m_bBroken, so a member with nothing stored keeps its parameters even after
        // the load has broken off.
        if (!(kIsStored<std::decay_t<Fields>> || ...))
            return;
        if (m_bBroken) {
            tech.LoadDefaultParams();
            return;
        }
        (Field(fields), ...);
        // Looked at after the whole member, whose fields may by then be partly loaded; the
        // defaults go over them. If the data end inside m_boll, then m_ma, m_ma2 and m_bbi keep
        // what was loaded, while m_boll and the later members with stored parameters get defaults.
        if (m_ar.IsLoading() && !m_ar.IsOk()) {
            TRACE(L"CTechniqueSet: the indicator parameters end early; the rest are the defaults\n");
            m_bBroken = true;
            tech.LoadDefaultParams();
        }
    }
    void Reserved()
    {
        // A load must run through the same count to leave the archive behind the block; the values
        // read are dropped without a comparison.
        for (int k = 0; k < kReservedValues; ++k) {
            DWORD dw = kReservedValue;
            Field(dw);
        }
    }

private:
    // Does nothing but is needed: Member calls Field for its wrapped fields too, and a member such
    // as m_dmi mixes both kinds. Here the wrapped ones drop out.
    template <typename T>
    void Field(NotStored<T>)
    {
    }
    // The field's own type picks the archive operator, so changing a parameter's type changes what
    // is stored in its place.
    template <typename T>
    void Field(T& value)
    {
        if (m_ar.IsLoading())
            m_ar >> value;
        else
            m_ar << value;
    }
    // As a non-template it is preferred to Field(T&) for this type; the array handles both
    // directions itself.
    void Field(CSPDWordArray& periods) { periods.Serialize(m_ar); }

    CSPArchive& m_ar;
    // Never cleared once set, so an archiver serves a single pass over a set.
    bool m_bBroken = false;
};

// Every parameter of every member that has one, as v(member, fields...), in the order of the
// parameter block of profile.set; fields wrapped in NotStored are copied between sets but not
// stored. CPV, CCI, CCDP, CZJX, CZJC and the fundamental members have no parameters.
template <typename Set, typename Visitor>
void VisitParams(Set& s, Visitor&& v)
{
    // The order of the fields within a call is the storage order as well. No name or tag is
    // written, so swapping, adding or removing a stored field or a call makes existing data load
    // into the wrong parameters.
    v(s.m_ma, s.m_ma.m_nMAType, s.m_ma.m_adwPeriods, s.m_ma.m_nStrongBuyIntensity, s.m_ma.m_nStrongSellIntensity,
             s.m_ma.m_nBuyIntensity, s.m_ma.m_nSellIntensity);
    v(s.m_ma2, s.m_ma2.m_nMAType, s.m_ma2.m_adwPeriods, s.m_ma2.m_nStrongBuyIntensity, s.m_ma2.m_nStrongSellIntensity,
             s.m_ma2.m_nBuyIntensity, s.m_ma2.m_nSellIntensity);
    v(s.m_bbi, s.m_bbi.m_nPeriod1, s.m_bbi.m_nPeriod2, s.m_bbi.m_nPeriod3, s.m_bbi.m_nPeriod4, s.m_bbi.m_nBuyIntensity,
             s.m_bbi.m_nSellIntensity);
    // The factors precede the period here, whereas m_sar below has its period and initial trend
    // before its two acceleration values.
    v(s.m_boll, s.m_boll.m_dUpperFactor, s.m_boll.m_dLowerFactor, s.m_boll.m_nPeriod, s.m_boll.m_nBuyIntensity,
             s.m_boll.m_nSellIntensity);
    v(s.m_sar, s.m_sar.m_nPeriod, s.m_sar.m_nInitialTrend, s.m_sar.m_dAccelStep, s.m_sar.m_dAccelMax,
             s.m_sar.m_nBuyIntensity, s.m_sar.m_nSellIntensity);
    v(s.m_cw, s.m_cw.m_dTurnoverRatio);
    v(s.m_macd, s.m_macd.m_nShortPeriod, s.m_macd.m_nLongPeriod, s.m_macd.m_nSignalPeriod,
             s.m_macd.m_nStrongBuyIntensity, s.m_macd.m_nStrongSellIntensity, s.m_macd.m_nBuyIntensity,
             s.m_macd.m_nSellIntensity);
    v(s.m_mike, s.m_mike.m_nPeriod);
    v(s.m_psy, s.m_psy.m_nPeriod, s.m_psy.m_nBuyIntensity, s.m_psy.m_nSellIntensity);
    v(s.m_volume, s.m_volume.m_adwPeriods, s.m_volume.m_nStrongBuyIntensity, s.m_volume.m_nStrongSellIntensity,
             s.m_volume.m_nBuyIntensity, s.m_volume.m_nSellIntensity);
    v(s.m_nvi, s.m_nvi.m_nPeriod, s.m_nvi.m_nBuyIntensity, s.m_nvi.m_nSellIntensity);
    v(s.m_pvi, s.m_pvi.m_nPeriod, s.m_pvi.m_nBuyIntensity, s.m_pvi.m_nSellIntensity);
    v(s.m_vr, s.m_vr.m_nPeriod, s.m_vr.m_nBuyIntensity, s.m_vr.m_nSellIntensity);
    v(s.m_vroc, s.m_vroc.m_nPeriod, s.m_vroc.m_nAvgPeriod, s.m_vroc.m_nBuyIntensity, s.m_vroc.m_nSellIntensity);
    v(s.m_obv, s.m_obv.m_nBuyIntensity, s.m_obv.m_nSellIntensity);
    // Only MOBV's own four are stored; the intensities it inherits from OBV are not.
    v(s.m_mobv, s.m_mobv.m_nShortPeriod, s.m_mobv.m_nLongPeriod, s.m_mobv.m_nCrossBuyIntensity,
             s.m_mobv.m_nCrossSellIntensity,
      NotStored(s.m_mobv.m_nBuyIntensity), NotStored(s.m_mobv.m_nSellIntensity));
    v(s.m_mfi, s.m_mfi.m_nPeriod, s.m_mfi.m_nBuyIntensity, s.m_mfi.m_nSellIntensity);
    v(s.m_vmacd, s.m_vmacd.m_nShortPeriod, s.m_vmacd.m_nLongPeriod, s.m_vmacd.m_nSignalPeriod,
             s.m_vmacd.m_nStrongBuyIntensity, s.m_vmacd.m_nStrongSellIntensity, s.m_vmacd.m_nBuyIntensity,
             s.m_vmacd.m_nSellIntensity);
    v(s.m_wvad, s.m_wvad.m_nPeriod, s.m_wvad.m_nBuyIntensity, s.m_wvad.m_nSellIntensity);
    v(s.m_emv, s.m_emv.m_nPeriod, s.m_emv.m_nAvgPeriod, s.m_emv.m_nBuyIntensity, s.m_emv.m_nSellIntensity);
    v(s.m_vrsi, s.m_vrsi.m_nPeriod, s.m_vrsi.m_nStrongBuyIntensity, s.m_vrsi.m_nStrongSellIntensity,
             s.m_vrsi.m_nBuyIntensity, s.m_vrsi.m_nSellIntensity);
    v(s.m_nvrsi, s.m_nvrsi.m_nPeriod, s.m_nvrsi.m_nStrongBuyIntensity, s.m_nvrsi.m_nStrongSellIntensity,
             s.m_nvrsi.m_nBuyIntensity, s.m_nvrsi.m_nSellIntensity);
    v(s.m_ad, s.m_ad.m_nPeriod);
    v(s.m_mass, s.m_mass.m_nPeriod1, s.m_mass.m_nPeriod2, s.m_mass.m_nPeriod3);
    v(s.m_kdj, s.m_kdj.m_nPeriod, s.m_kdj.m_nKSmooth, s.m_kdj.m_nDSmooth, s.m_kdj.m_nJMode, s.m_kdj.m_nBuyIntensity,
             s.m_kdj.m_nSellIntensity);
    v(s.m_r, s.m_r.m_nPeriod);
    // Unlike its neighbours it lists the plain buy intensity before the strong one, and a strong
    // sell intensity without a plain one.
    v(s.m_rsi, s.m_rsi.m_adwPeriods, s.m_rsi.m_nBuyIntensity, s.m_rsi.m_nStrongBuyIntensity,
             s.m_rsi.m_nStrongSellIntensity);
    v(s.m_bias, s.m_bias.m_nPeriod, s.m_bias.m_nBuyIntensity, s.m_bias.m_nSellIntensity);
    v(s.m_mtm, s.m_mtm.m_nPeriod, s.m_mtm.m_nAvgPeriod, s.m_mtm.m_nBuyIntensity, s.m_mtm.m_nSellIntensity);
    // Only DMI's period is stored; its ADX period is not.
    v(s.m_dmi, s.m_dmi.m_nPeriod, NotStored(s.m_dmi.m_nADXPeriod));
    v(s.m_roc, s.m_roc.m_nPeriod, s.m_roc.m_nAvgPeriod, s.m_roc.m_nBuyIntensity, s.m_roc.m_nSellIntensity);
    // This object is a CCCI. The class CCI, named above as having no parameters, is that of m_ci,
    // which is not visited.
    v(s.m_cci, s.m_cci.m_nPeriod, s.m_cci.m_dFactor, s.m_cci.m_nAvgPeriod, s.m_cci.m_nBuyIntensity,
             s.m_cci.m_nSellIntensity);
    v(s.m_cv, s.m_cv.m_nPeriod, s.m_cv.m_nShiftPeriod, s.m_cv.m_nBuyIntensity, s.m_cv.m_nSellIntensity);
    v(s.m_arbr, s.m_arbr.m_nPeriod, s.m_arbr.m_nStrongBuyIntensity, s.m_arbr.m_nStrongSellIntensity,
             s.m_arbr.m_nBuyIntensity, s.m_arbr.m_nSellIntensity);
    v(s.m_cr, s.m_cr.m_nPeriod, s.m_cr.m_nMAPeriod1, s.m_cr.m_nMAPeriod2, s.m_cr.m_nMAPeriod3, s.m_cr.m_nMAPeriod4,
             s.m_cr.m_nBuyIntensity, s.m_cr.m_nSellIntensity);
    v(s.m_osc, s.m_osc.m_nPeriod, s.m_osc.m_nAvgPeriod, s.m_osc.m_nBuyIntensity, s.m_osc.m_nSellIntensity);
    v(s.m_uos, s.m_uos.m_nPeriod1, s.m_uos.m_nPeriod2, s.m_uos.m_nPeriod3, s.m_uos.m_nAvgPeriod,
             s.m_uos.m_nBuyIntensity, s.m_uos.m_nSellIntensity);
    v(s.m_maosc, s.m_maosc.m_nShortPeriod, s.m_maosc.m_nLongPeriod, s.m_maosc.m_nAvgPeriod,
             s.m_maosc.m_nBuyIntensity, s.m_maosc.m_nSellIntensity);
    v(s.m_36bias, s.m_36bias.m_nBuyIntensity, s.m_36bias.m_nSellIntensity);
    v(s.m_dpo, s.m_dpo.m_nPeriod, s.m_dpo.m_nAvgPeriod, s.m_dpo.m_nBuyIntensity, s.m_dpo.m_nSellIntensity);
    v(s.m_kst, s.m_kst.m_adwPeriods, s.m_kst.m_nAvgPeriod, s.m_kst.m_nBuyIntensity, s.m_kst.m_nSellIntensity);
    v(s.m_kd, s.m_kd.m_nPeriod, s.m_kd.m_nKSmooth, s.m_kd.m_nDSmooth, s.m_kd.m_nBuyIntensity, s.m_kd.m_nSellIntensity);
    v(s.m_dma, s.m_dma.m_nShortPeriod, s.m_dma.m_nLongPeriod, s.m_dma.m_nAvgPeriod);
    v(s.m_trix, s.m_trix.m_nPeriod, s.m_trix.m_nAvgPeriod);
    v(s.m_rei, s.m_rei.m_nPeriod, s.m_rei.m_nBuyIntensity, s.m_rei.m_nSellIntensity);
    v(s.m_dmki, s.m_dmki.m_nPeriod, s.m_dmki.m_nBuyIntensity, s.m_dmki.m_nSellIntensity);
    v(s.m_pcnt, s.m_pcnt.m_nAvgPeriod, s.m_pcnt.m_nBuyIntensity, s.m_pcnt.m_nSellIntensity);
    v(s.m_hlc, s.m_hlc.m_nPeriod, s.m_hlc.m_nAvgPeriod, s.m_hlc.m_nBuyIntensity, s.m_hlc.m_nSellIntensity);
    v(s.m_asi, s.m_asi.m_nPeriod, s.m_asi.m_nBuyIntensity, s.m_asi.m_nSellIntensity);
    v(s.m_atr, s.m_atr.m_nPeriod, s.m_atr.m_nBuyIntensity, s.m_atr.m_nSellIntensity);
    v(s.m_cyo, s.m_cyo.m_adwPeriods, s.m_cyo.m_nAvgPeriod, s.m_cyo.m_nBuyIntensity, s.m_cyo.m_nSellIntensity);
    v(s.m_dcyo, s.m_dcyo.m_adwPeriods, s.m_dcyo.m_nAvgPeriod, s.m_dcyo.m_nBuyIntensity, s.m_dcyo.m_nSellIntensity);
    v(s.m_dper, s.m_dper.m_nPeriod, s.m_dper.m_nAvgPeriod, s.m_dper.m_nMAPeriod, s.m_dper.m_nBuyIntensity,
             s.m_dper.m_nSellIntensity);
    // Two groups in one member: seven values for the CR part, then five for the KD part.
    v(s.m_cckk, s.m_cckk.m_nCRPeriod, s.m_cckk.m_nMAPeriod1, s.m_cckk.m_nMAPeriod2, s.m_cckk.m_nMAPeriod3,
             s.m_cckk.m_nMAPeriod4, s.m_cckk.m_nCRBuyIntensity, s.m_cckk.m_nCRSellIntensity, s.m_cckk.m_nKDPeriod,
             s.m_cckk.m_nKSmooth, s.m_cckk.m_nDSmooth, s.m_cckk.m_nKDBuyIntensity, s.m_cckk.m_nKDSellIntensity);
    // The close period first, then the amount period, the EMA period and the weight.
    v(s.m_dpsm, s.m_dpsm.m_nClosePeriod, s.m_dpsm.m_nAmountPeriod, s.m_dpsm.m_nEMAPeriod, s.m_dpsm.m_nAmountWeight);
    // The fund-flow members are not stored at all.
    v(s.m_zjl, NotStored(s.m_zjl.m_nShortPeriod), NotStored(s.m_zjl.m_nLongPeriod));
    v(s.m_zjqd, NotStored(s.m_zjqd.m_nShortPeriod), NotStored(s.m_zjqd.m_nLongPeriod));
    v(s.m_ddld, NotStored(s.m_ddld.m_nPeriod), NotStored(s.m_ddld.m_nShortPeriod), NotStored(s.m_ddld.m_nLongPeriod));
    v(s.m_zjtd, NotStored(s.m_zjtd.m_nPeriod));
    v(s.m_zlcmjzd, NotStored(s.m_zlcmjzd.m_nPeriod));
    v(s.m_dkby, NotStored(s.m_dkby.m_nPeriod));
    v(s.m_cjjgx, NotStored(s.m_cjjgx.m_nPeriod));
    v(s.m_jgx, NotStored(s.m_jgx.m_nPeriod));
    v(s.m_dhx, NotStored(s.m_dhx.m_nPeriod));
    v(s.m_zhx, NotStored(s.m_zhx.m_nPeriod));
    v(s.m_shx, NotStored(s.m_shx.m_nPeriod));
}

} // namespace

// Builds the table anew at each call, with pointers into this very set; they are valid as long as
// the set lives.
std::array<CTechniqueSet::Member, 74> CTechniqueSet::Members()
{
    // The size must match the number of entries: with too few, the rest would be null pointers
    // that the loops below dereference. The ids are not ascending (12 stands before 9, and 10 and
    // 11 close the list), so an id cannot serve as an index.
    return {{{1, &m_ma},       {2, &m_ma2},      {3, &m_bbi},      {4, &m_boll},      {5, &m_pv},
             {6, &m_sar},      {8, &m_cw},       {12, &m_macd},    {9, &m_mike},      {13, &m_psy},
             {14, &m_volume},  {15, &m_nvi},     {16, &m_pvi},     {17, &m_vr},       {18, &m_vroc},
             {19, &m_obv},     {20, &m_mobv},    {21, &m_mfi},     {22, &m_vmacd},    {23, &m_wvad},
             {24, &m_emv},     {25, &m_vrsi},    {26, &m_nvrsi},   {27, &m_ad},       {28, &m_ci},
             {29, &m_mass},    {30, &m_kdj},     {31, &m_r},       {32, &m_rsi},      {33, &m_bias},
             {34, &m_mtm},     {35, &m_dmi},     {36, &m_roc},     {37, &m_cci},      {38, &m_cv},
             {39, &m_arbr},    {40, &m_cr},      {41, &m_osc},     {42, &m_uos},      {43, &m_maosc},
             {44, &m_36bias},  {45, &m_dpo},     {46, &m_kst},     {47, &m_kd},       {48, &m_dma},
             {49, &m_trix},    {50, &m_rei},     {51, &m_dmki},    {52, &m_pcnt},     {53, &m_hlc},
             {54, &m_cdp},     {55, &m_asi},     {56, &m_atr},     {57, &m_cyo},      {58, &m_dcyo},
             {60, &m_dper},    {61, &m_zjl},     {62, &m_zjqd},    {63, &m_zjx},      {64, &m_ddld},
             {65, &m_zjtd},    {66, &m_zjc},     {67, &m_zlcmjzd}, {68, &m_dkby},     {69, &m_cjjgx},
             {70, &m_jgx},     {71, &m_dhx},     {72, &m_zhx},     {73, &m_shx},      {74, &m_sylsjl},
             {75, &m_hslzjlx}, {76, &m_cckk},    {10, &m_zlzc},    {11, &m_dpsm}}};
}

void CTechniqueSet::ReleaseAllCaches()
{
    for (const Member& m : Members())
        m.pTech->ReleaseCache();
}

// Releases no cache itself; ReleaseAllCaches is the separate step for that.
void CTechniqueSet::LoadAllDefaults()
{
    for (const Member& m : Members())
        m.pTech->LoadDefaultParams();
}

// A linear search over the table. The pointer stays the set's property and must not be deleted.
CTechnique* CTechniqueSet::GetTechById(int nTechId)
{
    for (const Member& m : Members())
        if (m.nTechId == nTechId)
            return m.pTech;
    return nullptr;
}

void CTechniqueSet::Serialize(CSPArchive& ar)
{
    // A fresh archiver for each call, so a load that broke off does not affect the next one.
    CParamArchiver a(ar);
    VisitParams(*this, [&a](CTechnique& tech, auto&&... fields) { a.Member(tech, fields...); });
    a.Reserved();
}

BOOL CTechniqueSet::CopyParamsFrom(const CTechniqueSet& from, int nTechId)
{
    CTechnique* pTarget = GetTechById(nTechId);
    if (!pTarget)
        return FALSE;
    // Reading through the visitor needs a non-const set; nothing of `from` is written.
    CTechniqueSet& source = const_cast<CTechniqueSet&>(from);
    const CTechnique* pSource = source.GetTechById(nTechId);
    // All values are taken before the first is assigned, so copying a set onto itself changes
    // nothing and answers FALSE.
    std::vector<CParamValue> values;
    VisitParams(source, [&](CTechnique& tech, auto&&... fields) {
        // The address picks out the one member wanted. Id 35 collects two values, the period and
        // the ADX period of m_dmi; id 5 collects none, as m_pv is not visited, and the answer is
        // FALSE.
        if (&tech == pSource)
            (values.push_back(CParamValue::Of(fields)), ...);
    });
    BOOL bChanged = FALSE;
    std::size_t k = 0;
    VisitParams(*this, [&](CTechnique& tech, auto&&... fields) {
        // The fold runs from left to right, so k follows the order of collection, and |= does not
        // stop at the first change, so the remaining fields are assigned too.
        if (&tech == pTarget)
            ((bChanged |= values[k++].AssignTo(fields)), ...);
    });
    // Lines cached under the old parameters no longer fit; when nothing changed, the cache is
    // kept.
    if (bChanged)
        pTarget->ReleaseCache();
    return bChanged;
}
