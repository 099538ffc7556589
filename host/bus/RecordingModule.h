// A host module ("MAIN", "QUICKPICK") that records what the library sends it, copies the
// payloads it understands (they are valid only during the call) and can log each message.
#pragma once

#include "core/HostInterfaces.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CRecordingModule : public IMsgCallBack {
public:
    struct Message {
        UINT nMsgId = 0;
        int nLength = 0;
        int nFlag = 0;
        int nArg1 = 0;
        int nArg2 = 0;
        const void* pPayload = nullptr; // the pointer as received; not valid after the call
        std::string bytes;              // a copy of the payload for the records we know
    };

    explicit CRecordingModule(std::string strName) : m_strName(std::move(strName)) {}

    int OnMsg(int nArg1, int nArg2, void* pPayload, int nLength, UINT nMsgId, int nFlag) override;
    void SetMsgCenter(IMsgCenter*) override {}
    void SetHostContext(void*) override {}
    void SetModuleManager(IModuleMgr*) override {}

    // The answer given to a message id (default 0; "MAIN" answers 4110 with 1).
    void SetAnswer(UINT nMsgId, int nAnswer);
    // Called with a one-line description of every message received.
    void SetLogger(std::function<void(const std::string&)> logger) { m_logger = std::move(logger); }

    const std::string& Name() const { return m_strName; }
    const std::vector<Message>& Messages() const { return m_vecMessages; }
    // Messages of one id, in order.
    std::vector<Message> MessagesOf(UINT nMsgId) const;
    void Clear() { m_vecMessages.clear(); }

private:
    std::string Describe(const Message& msg) const;

    std::string m_strName;
    std::vector<Message> m_vecMessages;
    std::vector<std::pair<UINT, int>> m_vecAnswers;
    std::function<void(const std::string&)> m_logger;
};
