// CTechniqueSet: one object of every indicator class except CKLine, in a fixed member order. The
// profile's set carries the user's parameters; every K-line engine holds a working set whose
// members it binds to its data and into which it copies the user's parameters before drawing.
// Code names the member it wants; GetTechById finds a member by catalogue id.
#pragma once

#include "indicators/ChipDistribution.h"
#include "indicators/FundFlowTechs.h"
#include "indicators/MacdTechs.h"
#include "indicators/MainChartTechs.h"
#include "indicators/MomentumTechs.h"
#include "indicators/OtherTechs.h"
#include "indicators/OverlayTechs.h"
#include "indicators/FundamentalTechs.h"
#include "indicators/StochasticTechs.h"
#include "indicators/VolumeFlowTechs.h"
#include "indicators/VolumeTrendTechs.h"

#include <array>

class CSPArchive;

class CTechniqueSet {
public:
    // Every member with its defaults, without data and without a cache.
    CTechniqueSet() = default;
    CTechniqueSet(const CTechniqueSet&) = delete;
    CTechniqueSet& operator=(const CTechniqueSet&) = delete;

    // ReleaseCache on every member, in member order.
    void ReleaseAllCaches();
    // LoadDefaultParams on every member.
    void LoadAllDefaults();
    // Stores or loads (the archive's direction) the parameter block of profile.set: the
    // parameters of the members that have stored ones, in member order, then 200 reserved
    // DWORDs 0xFFFFFFFF. The fund-flow and fundamental members (ids 61 to 75), CDMI's ADX
    // period and the intensities CMOBV inherits from COBV are not part of it. Loaded values are
    // not checked: an indicator replaces invalid ones by its defaults at its next computation.
    // A load that runs out of data keeps the members read in full and gives the member it broke
    // in, and every later one, its defaults.
    void Serialize(CSPArchive& ar);
    // The member of a catalogue id (1 to 76), NULL for 7, 59 and ids outside the catalogue.
    CTechnique* GetTechById(int nTechId);
    // Gives the member of nTechId every parameter of the same member of `from` (those that
    // profile.set does not hold as well) and releases its cache when any of them changed; answers
    // whether one did. FALSE for an id without a member.
    BOOL CopyParamsFrom(const CTechniqueSet& from, int nTechId);

    CMA m_ma;
    CMA2 m_ma2;
    CBBI m_bbi;
    CBOLL m_boll;
    CPV m_pv;
    CSAR m_sar;
    CCW m_cw;
    CMACD m_macd;
    CMIKE m_mike;
    CPSY m_psy;
    CVOLUME m_volume;
    CNVI m_nvi;
    CPVI m_pvi;
    CVR m_vr;
    CVROC m_vroc;
    COBV m_obv;
    CMOBV m_mobv;
    CMFI m_mfi;
    CVMACD m_vmacd;
    CWVAD m_wvad;
    CEMV m_emv;
    CVRSI m_vrsi;
    CNVRSI m_nvrsi;
    CAD m_ad;
    CCI m_ci;
    CMASS m_mass;
    CKDJ m_kdj;
    CR m_r;
    CRSI m_rsi;
    CBIAS m_bias;
    CMTM m_mtm;
    CDMI m_dmi;
    CROC m_roc;
    CCCI m_cci;
    CCV m_cv;
    CARBR m_arbr;
    CCR m_cr;
    COSC m_osc;
    CUOS m_uos;
    CMAOSC m_maosc;
    C36BIAS m_36bias;
    CDPO m_dpo;
    CKST m_kst;
    CKD m_kd;
    CDMA m_dma;
    CTRIX m_trix;
    CREI m_rei;
    CDMKI m_dmki;
    CPCNT m_pcnt;
    CHLC m_hlc;
    CCDP m_cdp;
    CASI m_asi;
    CATR m_atr;
    CCYO m_cyo;
    CDCYO m_dcyo;
    CDPER m_dper;
    CZJL m_zjl;
    CZJQD m_zjqd;
    CZJX m_zjx;
    CDDLD m_ddld;
    CZJTD m_zjtd;
    CZJC m_zjc;
    CZLCMJZD m_zlcmjzd;
    CDKBY m_dkby;
    CCJJGX m_cjjgx;
    CJGX m_jgx;
    CDHX m_dhx;
    CZHX m_zhx;
    CSHX m_shx;
    CSYLSJL m_sylsjl;
    CHSLZJLX m_hslzjlx;
    CCCKK m_cckk;
    CZLZC m_zlzc;
    CDPSM m_dpsm;

private:
    struct Member {
        int nTechId;
        CTechnique* pTech;
    };
    // Every member with its id, in member order.
    std::array<Member, 74> Members();
};
