// The latest value or signal of an indicator at the newest bar of a series, for the web pages
// that show indicator readings of the current stock. Each probe computes on a temporary
// indicator with its class's default parameters (the user's parameters do not enter), bound to
// the given data and without a cache; no state survives a call. A NULL data pointer answers
// FALSE (0) at once; an empty series has no last bar and fails. Outputs are written only when
// the computation succeeds.
#pragma once

#include "outside/tallybase/Tallybase.h"

// K, D and J of KDJ at the last bar (at least 9 bars).
BOOL CalcLatestKDJ(CKData* pKData, double* pK, double* pD, double* pJ);
// KDJ's signal at the last bar, its reason through pnReason (NULL allowed).
int SignalLatestKDJ(CKData* pKData, int* pnReason);
// DIF and DEA of MACD at the last bar; any bar has them.
BOOL CalcLatestMACD(CKData* pKData, double* pDIF, double* pDEA);
// MACD's signal at the last bar, its reason through pnReason (NULL allowed).
int SignalLatestMACD(CKData* pKData, int* pnReason);
// BIAS of period 6 at the last bar (at least 6 bars).
BOOL CalcLatestBIAS6(CKData* pKData, double* pdValue);
// MIKE of period 12 at the last bar: line 3 (weak resistance) and line 4 (weak support).
BOOL CalcLatestMIKE(CKData* pKData, double* pdLine3, double* pdLine4);
// The big-order test of DDLD at the last fund-flow record; the state (0 or 1) through pnState
// (NULL allowed) and as the result.
BOOL SignalLatestDDLD(CFundFlowData* pFundFlow, int* pnState);
