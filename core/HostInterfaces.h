// The host's side of the bus and its services, as the library calls them.
//
// These are abstract classes whose operations are called by virtual-table slot. Slots the
// library never calls are kept as placeholders with empty bodies, so that every operation sits
// at its slot; an implementation overrides only the operations listed.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <vector>

struct stockkey_t;
struct stkcode_t;

class IMsgCenter;
class IModuleMgr;

// Implemented by every module on the host's bus; the library implements it and calls the
// implementations of other modules.
class IMsgCallBack {
public:
    // Delivers a message. The payload belongs to the sender and is valid only during the call.
    // When the library sends, the first two arguments are 0 and the flag is 3.
    virtual int OnMsg(int nReserved1, int nReserved2, void* pPayload, int nLength, UINT nMsgId, int nFlag) = 0;
    virtual void SetMsgCenter(IMsgCenter* pCenter) = 0;
    virtual void SetHostContext(void* pContext) = 0;
    virtual void SetModuleManager(IModuleMgr* pMgr) = 0;

protected:
    ~IMsgCallBack() = default;
};

class IMsgCenter {
public:
    virtual void Reserved0() {}
    // After this the host delivers that message id to the subscriber's OnMsg.
    virtual void SubscribeMsg(UINT nMsgId) = 0;

protected:
    ~IMsgCenter() = default;
};

class IModuleMgr {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    // The module of that name ("MAIN", "QUICKPICK"), or NULL.
    virtual IMsgCallBack* FindModule(const char* szName) = 0;

protected:
    ~IModuleMgr() = default;
};

class ICategoryNode {
public:
    virtual int GetId() = 0;
    // ANSI (GBK) text.
    virtual const char* GetName() = 0;
    virtual void Reserved2() {}
    virtual void Reserved3() {}
    // Next node of the list started by GetFirstMember, or NULL.
    virtual ICategoryNode* GetNextMember() = 0;
    // Next sibling, or NULL.
    virtual ICategoryNode* GetNext() = 0;
    virtual ICategoryNode* GetFirstChild() = 0;
    virtual void Reserved7() {}
    virtual void Reserved8() {}
    virtual ICategoryNode* GetFirstMember() = 0;
    virtual bool HasStocks() = 0;
    // With a NULL buffer stores the needed length in *pnLength (the text without a terminator);
    // with a buffer of *pnLength bytes fills it with "\n"-separated tokens "SH600000",
    // "SZ000001", "BI500475" and terminates it when there is room.
    virtual void GetStockList(char* pBuffer, int* pnLength) = 0;

protected:
    ~ICategoryNode() = default;
};

class ICategoryMgr {
public:
    // Called once on a tree a list obtained from the data-request object, when the list goes.
    virtual void Release() {}
    virtual void Reserved1() {}
    // The root node, whose children are the top-level categories.
    virtual ICategoryNode* GetRoot() = 0;
    // The category of that id, or NULL.
    virtual ICategoryNode* GetCategory(int nId) = 0;

protected:
    ~ICategoryMgr() = default;
};

class IStkCodeTable {
public:
    virtual void Reserved0() {}
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual const stkcode_t* Find(const char* szCode, DWORD dwMarket) = 0;
    virtual const stkcode_t* FindByKey(stockkey_t key) = 0;

protected:
    ~IStkCodeTable() = default;
};

// The object of host message 4114: Release first, then the view id as its first member.
class IViewRequest {
public:
    virtual void Release() = 0;
    int m_nViewId = 0;
    // A web page's request (views 3110 and 21761..21778): the stock code, the page's base
    // address and the names of the values to compute for it; empty for other views.
    CString m_strCode;
    CString m_strUrl;
    std::vector<CString> m_listNames;

protected:
    ~IViewRequest() = default;
};
