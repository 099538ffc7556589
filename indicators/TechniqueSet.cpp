#include "indicators/TechniqueSet.h"

#include "outside/tallybase/SPArchive.h"

namespace {

// Reserved values after the parameters of profile.set.
constexpr int kReservedValues = 200;
constexpr DWORD kReservedValue = 0xFFFFFFFFu;

// Stores or loads the parameters of one member after another in the archive's direction.
class CParamArchiver {
public:
    explicit CParamArchiver(CSPArchive& ar) : m_ar(ar) {}

    // The given parameters of one member, in this order. Once a load has run out of data this
    // member and every later one get their defaults instead.
    template <typename... Fields>
    void Member(CTechnique& tech, Fields&... fields)
    {
        if (m_bBroken) {
            tech.LoadDefaultParams();
            return;
        }
        (Field(fields), ...);
        if (m_ar.IsLoading() && !m_ar.IsOk()) {
            TRACE(L"CTechniqueSet: the indicator parameters end early; the rest are the defaults\n");
            m_bBroken = true;
            tech.LoadDefaultParams();
        }
    }
    void Reserved()
    {
        for (int k = 0; k < kReservedValues; ++k) {
            DWORD dw = kReservedValue;
            Field(dw);
        }
    }

private:
    template <typename T>
    void Field(T& value)
    {
        if (m_ar.IsLoading())
            m_ar >> value;
        else
            m_ar << value;
    }
    void Field(CSPDWordArray& periods) { periods.Serialize(m_ar); }

    CSPArchive& m_ar;
    bool m_bBroken = false;
};

} // namespace

std::array<CTechniqueSet::Member, 74> CTechniqueSet::Members()
{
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

void CTechniqueSet::LoadAllDefaults()
{
    for (const Member& m : Members())
        m.pTech->LoadDefaultParams();
}

CTechnique* CTechniqueSet::GetTechById(int nTechId)
{
    for (const Member& m : Members())
        if (m.nTechId == nTechId)
            return m.pTech;
    return nullptr;
}

void CTechniqueSet::Serialize(CSPArchive& ar)
{
    CParamArchiver a(ar);
    a.Member(m_ma, m_ma.m_nMAType, m_ma.m_adwPeriods, m_ma.m_nStrongBuyIntensity, m_ma.m_nStrongSellIntensity,
             m_ma.m_nBuyIntensity, m_ma.m_nSellIntensity);
    a.Member(m_ma2, m_ma2.m_nMAType, m_ma2.m_adwPeriods, m_ma2.m_nStrongBuyIntensity, m_ma2.m_nStrongSellIntensity,
             m_ma2.m_nBuyIntensity, m_ma2.m_nSellIntensity);
    a.Member(m_bbi, m_bbi.m_nPeriod1, m_bbi.m_nPeriod2, m_bbi.m_nPeriod3, m_bbi.m_nPeriod4, m_bbi.m_nBuyIntensity,
             m_bbi.m_nSellIntensity);
    a.Member(m_boll, m_boll.m_dUpperFactor, m_boll.m_dLowerFactor, m_boll.m_nPeriod, m_boll.m_nBuyIntensity,
             m_boll.m_nSellIntensity);
    a.Member(m_sar, m_sar.m_nPeriod, m_sar.m_nInitialTrend, m_sar.m_dAccelStep, m_sar.m_dAccelMax,
             m_sar.m_nBuyIntensity, m_sar.m_nSellIntensity);
    a.Member(m_cw, m_cw.m_dTurnoverRatio);
    a.Member(m_macd, m_macd.m_nShortPeriod, m_macd.m_nLongPeriod, m_macd.m_nSignalPeriod,
             m_macd.m_nStrongBuyIntensity, m_macd.m_nStrongSellIntensity, m_macd.m_nBuyIntensity,
             m_macd.m_nSellIntensity);
    a.Member(m_mike, m_mike.m_nPeriod);
    a.Member(m_psy, m_psy.m_nPeriod, m_psy.m_nBuyIntensity, m_psy.m_nSellIntensity);
    a.Member(m_volume, m_volume.m_adwPeriods, m_volume.m_nStrongBuyIntensity, m_volume.m_nStrongSellIntensity,
             m_volume.m_nBuyIntensity, m_volume.m_nSellIntensity);
    a.Member(m_nvi, m_nvi.m_nPeriod, m_nvi.m_nBuyIntensity, m_nvi.m_nSellIntensity);
    a.Member(m_pvi, m_pvi.m_nPeriod, m_pvi.m_nBuyIntensity, m_pvi.m_nSellIntensity);
    a.Member(m_vr, m_vr.m_nPeriod, m_vr.m_nBuyIntensity, m_vr.m_nSellIntensity);
    a.Member(m_vroc, m_vroc.m_nPeriod, m_vroc.m_nAvgPeriod, m_vroc.m_nBuyIntensity, m_vroc.m_nSellIntensity);
    a.Member(m_obv, m_obv.m_nBuyIntensity, m_obv.m_nSellIntensity);
    // Only MOBV's own four; the intensities it inherits from OBV are not stored.
    a.Member(m_mobv, m_mobv.m_nShortPeriod, m_mobv.m_nLongPeriod, m_mobv.m_nCrossBuyIntensity,
             m_mobv.m_nCrossSellIntensity);
    a.Member(m_mfi, m_mfi.m_nPeriod, m_mfi.m_nBuyIntensity, m_mfi.m_nSellIntensity);
    a.Member(m_vmacd, m_vmacd.m_nShortPeriod, m_vmacd.m_nLongPeriod, m_vmacd.m_nSignalPeriod,
             m_vmacd.m_nStrongBuyIntensity, m_vmacd.m_nStrongSellIntensity, m_vmacd.m_nBuyIntensity,
             m_vmacd.m_nSellIntensity);
    a.Member(m_wvad, m_wvad.m_nPeriod, m_wvad.m_nBuyIntensity, m_wvad.m_nSellIntensity);
    a.Member(m_emv, m_emv.m_nPeriod, m_emv.m_nAvgPeriod, m_emv.m_nBuyIntensity, m_emv.m_nSellIntensity);
    a.Member(m_vrsi, m_vrsi.m_nPeriod, m_vrsi.m_nStrongBuyIntensity, m_vrsi.m_nStrongSellIntensity,
             m_vrsi.m_nBuyIntensity, m_vrsi.m_nSellIntensity);
    a.Member(m_nvrsi, m_nvrsi.m_nPeriod, m_nvrsi.m_nStrongBuyIntensity, m_nvrsi.m_nStrongSellIntensity,
             m_nvrsi.m_nBuyIntensity, m_nvrsi.m_nSellIntensity);
    a.Member(m_ad, m_ad.m_nPeriod);
    a.Member(m_mass, m_mass.m_nPeriod1, m_mass.m_nPeriod2, m_mass.m_nPeriod3);
    a.Member(m_kdj, m_kdj.m_nPeriod, m_kdj.m_nKSmooth, m_kdj.m_nDSmooth, m_kdj.m_nJMode, m_kdj.m_nBuyIntensity,
             m_kdj.m_nSellIntensity);
    a.Member(m_r, m_r.m_nPeriod);
    a.Member(m_rsi, m_rsi.m_adwPeriods, m_rsi.m_nBuyIntensity, m_rsi.m_nStrongBuyIntensity,
             m_rsi.m_nStrongSellIntensity);
    a.Member(m_bias, m_bias.m_nPeriod, m_bias.m_nBuyIntensity, m_bias.m_nSellIntensity);
    a.Member(m_mtm, m_mtm.m_nPeriod, m_mtm.m_nAvgPeriod, m_mtm.m_nBuyIntensity, m_mtm.m_nSellIntensity);
    // Only DMI's period; its ADX period is not stored.
    a.Member(m_dmi, m_dmi.m_nPeriod);
    a.Member(m_roc, m_roc.m_nPeriod, m_roc.m_nAvgPeriod, m_roc.m_nBuyIntensity, m_roc.m_nSellIntensity);
    a.Member(m_cci, m_cci.m_nPeriod, m_cci.m_dFactor, m_cci.m_nAvgPeriod, m_cci.m_nBuyIntensity,
             m_cci.m_nSellIntensity);
    a.Member(m_cv, m_cv.m_nPeriod, m_cv.m_nShiftPeriod, m_cv.m_nBuyIntensity, m_cv.m_nSellIntensity);
    a.Member(m_arbr, m_arbr.m_nPeriod, m_arbr.m_nStrongBuyIntensity, m_arbr.m_nStrongSellIntensity,
             m_arbr.m_nBuyIntensity, m_arbr.m_nSellIntensity);
    a.Member(m_cr, m_cr.m_nPeriod, m_cr.m_nMAPeriod1, m_cr.m_nMAPeriod2, m_cr.m_nMAPeriod3, m_cr.m_nMAPeriod4,
             m_cr.m_nBuyIntensity, m_cr.m_nSellIntensity);
    a.Member(m_osc, m_osc.m_nPeriod, m_osc.m_nAvgPeriod, m_osc.m_nBuyIntensity, m_osc.m_nSellIntensity);
    a.Member(m_uos, m_uos.m_nPeriod1, m_uos.m_nPeriod2, m_uos.m_nPeriod3, m_uos.m_nAvgPeriod,
             m_uos.m_nBuyIntensity, m_uos.m_nSellIntensity);
    a.Member(m_maosc, m_maosc.m_nShortPeriod, m_maosc.m_nLongPeriod, m_maosc.m_nAvgPeriod,
             m_maosc.m_nBuyIntensity, m_maosc.m_nSellIntensity);
    a.Member(m_36bias, m_36bias.m_nBuyIntensity, m_36bias.m_nSellIntensity);
    a.Member(m_dpo, m_dpo.m_nPeriod, m_dpo.m_nAvgPeriod, m_dpo.m_nBuyIntensity, m_dpo.m_nSellIntensity);
    a.Member(m_kst, m_kst.m_adwPeriods, m_kst.m_nAvgPeriod, m_kst.m_nBuyIntensity, m_kst.m_nSellIntensity);
    a.Member(m_kd, m_kd.m_nPeriod, m_kd.m_nKSmooth, m_kd.m_nDSmooth, m_kd.m_nBuyIntensity, m_kd.m_nSellIntensity);
    a.Member(m_dma, m_dma.m_nShortPeriod, m_dma.m_nLongPeriod, m_dma.m_nAvgPeriod);
    a.Member(m_trix, m_trix.m_nPeriod, m_trix.m_nAvgPeriod);
    a.Member(m_rei, m_rei.m_nPeriod, m_rei.m_nBuyIntensity, m_rei.m_nSellIntensity);
    a.Member(m_dmki, m_dmki.m_nPeriod, m_dmki.m_nBuyIntensity, m_dmki.m_nSellIntensity);
    a.Member(m_pcnt, m_pcnt.m_nAvgPeriod, m_pcnt.m_nBuyIntensity, m_pcnt.m_nSellIntensity);
    a.Member(m_hlc, m_hlc.m_nPeriod, m_hlc.m_nAvgPeriod, m_hlc.m_nBuyIntensity, m_hlc.m_nSellIntensity);
    a.Member(m_asi, m_asi.m_nPeriod, m_asi.m_nBuyIntensity, m_asi.m_nSellIntensity);
    a.Member(m_atr, m_atr.m_nPeriod, m_atr.m_nBuyIntensity, m_atr.m_nSellIntensity);
    a.Member(m_cyo, m_cyo.m_adwPeriods, m_cyo.m_nAvgPeriod, m_cyo.m_nBuyIntensity, m_cyo.m_nSellIntensity);
    a.Member(m_dcyo, m_dcyo.m_adwPeriods, m_dcyo.m_nAvgPeriod, m_dcyo.m_nBuyIntensity, m_dcyo.m_nSellIntensity);
    a.Member(m_dper, m_dper.m_nPeriod, m_dper.m_nAvgPeriod, m_dper.m_nMAPeriod, m_dper.m_nBuyIntensity,
             m_dper.m_nSellIntensity);
    a.Member(m_cckk, m_cckk.m_nCRPeriod, m_cckk.m_nMAPeriod1, m_cckk.m_nMAPeriod2, m_cckk.m_nMAPeriod3,
             m_cckk.m_nMAPeriod4, m_cckk.m_nCRBuyIntensity, m_cckk.m_nCRSellIntensity, m_cckk.m_nKDPeriod,
             m_cckk.m_nKSmooth, m_cckk.m_nDSmooth, m_cckk.m_nKDBuyIntensity, m_cckk.m_nKDSellIntensity);
    // The close period first, then the amount period, the EMA period and the weight.
    a.Member(m_dpsm, m_dpsm.m_nClosePeriod, m_dpsm.m_nAmountPeriod, m_dpsm.m_nEMAPeriod, m_dpsm.m_nAmountWeight);
    a.Reserved();
}
