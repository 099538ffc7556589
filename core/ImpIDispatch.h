// The window.external object that embedded web pages call.
#pragma once

// Kept by the module object for the library's lifetime; the reference count serves the
// automation protocol only, and Release never deletes the object.
class CImpIDispatch {
public:
    // FIXME: the automation interface (QueryInterface, GetIDsOfNames, Invoke) comes with the
    // embedded browser.
    int AddRef() { return ++m_nRef; }
    int Release() { return --m_nRef; }
    int GetRefCount() const { return m_nRef; }

private:
    int m_nRef = 0;
};
