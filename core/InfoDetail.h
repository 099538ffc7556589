// A typed cell value of a list column, the key of a list's local sort.
#pragma once

#include "platform/base/cstring.h"

class InfoDetail {
public:
    // The kinds of m_nKind.
    enum : int { KIND_NONE = -1, KIND_INT = 0, KIND_DOUBLE = 1, KIND_FLOAT = 2, KIND_TEXT = 3 };

    virtual ~InfoDetail() = default;

    int m_nColumn = 0;          // the column id it was filled for
    int m_nKind = KIND_NONE;    // which of the values below holds the cell's value
    int m_nValue = 0;           // KIND_INT
    double m_dValue = 0.0;      // KIND_DOUBLE
    float m_fValue = 0.0f;      // KIND_FLOAT
    CString m_strValue;         // KIND_TEXT
};
