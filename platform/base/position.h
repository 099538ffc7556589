// POSITION: the place of an element in an MFC list or of a selected item in a list view, as the
// iteration functions hand it out; NULL marks the end.
#pragma once

struct TrellisPositionTag;
using POSITION = TrellisPositionTag*;
