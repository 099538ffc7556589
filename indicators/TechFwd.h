// Forward declarations of the indicator classes, for headers that only hold pointers or
// references to them.
#pragma once

class CTechnique;
class CPeriodSignalTechnique;
class CAveragedLineTechnique;
class CPeriodListTechnique;

// Main chart: price range, overlays and volume.
class CKLine;
class CMABase;
class CMA;
class CMA2;
class CVOLUME;
class CBBI;
class CBOLL;
class CPV;
class CSAR;
class CMIKE;

// MACD and trend.
class CMACD;
class CVMACD;
class CPSY;
class CDMA;
class CTRIX;

// Stochastic and strength oscillators.
class CKDJ;
class CKD;
class CR;
class CRSI;
class CDMI;
class CARBR;
class CCR;

// Momentum and deviation oscillators.
class CBIAS;
class C36BIAS;
class CMTM;
class CROC;
class CCCI;
class CCV;
class COSC;
class CUOS;
class CMAOSC;
class CDPO;
class CKST;

// Volume.
class CNVI;
class CPVI;
class COBV;
class CMOBV;
class CVR;
class CVROC;
class CMFI;
class CWVAD;
class CEMV;
class CVRSI;
class CNVRSI;
class CAD;
class CCI;
class CMASS;

// Other classic indicators.
class CREI;
class CDMKI;
class CPCNT;
class CHLC;
class CCDP;
class CASI;
class CATR;
class CCYO;
class CDCYO;
class CDPER;

// Chip distribution.
class CCW;

// Fund flow.
class CFundFlowTechnique;
class CFlowPeriodTechnique;
class CFlowAverageTechnique;
class CClassFlowTechnique;
class CZJL;
class CZJQD;
class CZJX;
class CDDLD;
class CZJTD;
class CZJC;
class CZLCMJZD;
class CDKBY;
class CCJJGX;
class CJGX;
class CDHX;
class CZHX;
class CSHX;

// Fundamental and special indicators.
class CSYLSJL;
class CHSLZJLX;
class CCCKK;
class CDPSM;
class CZLZC;

// The set of one object of every class.
class CTechniqueSet;
