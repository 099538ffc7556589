/*
 * Acts as a module on the bus that records each message it gets, hands a one-line description to
 * the logger if one is set, and returns the answer set for the id, or 0. The message is recorded
 * before the logger runs and the answer is looked up, so the record does not depend on either.
 * Descriptions are made from the copied bytes and not through the payload pointer, so they do not
 * need the payload to be there still.
 */
#include "host/bus/RecordingModule.h"

#include "core/ModuleMessages.h"
#include "core/QuoteRecords.h"
#include "core/ViewRecords.h"

#include <cstdio>
#include <cstring>

int CRecordingModule::OnMsg(int nArg1, int nArg2, void* pPayload, int nLength, UINT nMsgId, int nFlag)
{
    Message msg;
    msg.nMsgId = nMsgId;
    msg.nLength = nLength;
    msg.nFlag = nFlag;
    msg.nArg1 = nArg1;
    msg.nArg2 = nArg2;
    // Kept as a pointer value only; what it points to may be gone once the call returns. The bytes
    // copied below are the part that stays readable.
    msg.pPayload = pPayload;
    // Copy what outlives the call: the current-view record and the three index quotes.
    if (pPayload && nMsgId == WM_MODULE_VIEW_CHANGED && nLength == static_cast<int>(sizeof(curview_t)))
        msg.bytes.assign(static_cast<const char*>(pPayload), sizeof(curview_t));
    else if (pPayload && nMsgId == WM_MODULE_INDEX_QUOTES && nLength == static_cast<int>(3 * sizeof(report_t)))
        msg.bytes.assign(static_cast<const char*>(pPayload), 3 * sizeof(report_t));
    m_vecMessages.push_back(msg);
    if (m_logger)
        m_logger(Describe(msg));
    // SetAnswer keeps one entry for an id, so the first match is the only one.
    for (const auto& [nId, nAnswer] : m_vecAnswers)
        if (nId == nMsgId)
            return nAnswer;
    return 0;
}

void CRecordingModule::SetAnswer(UINT nMsgId, int nAnswer)
{
    // An answer set again replaces the old one in place; a second entry would never be reached by
    // the search in OnMsg.
    for (auto& entry : m_vecAnswers)
        if (entry.first == nMsgId) {
            entry.second = nAnswer;
            return;
        }
    m_vecAnswers.emplace_back(nMsgId, nAnswer);
}

// The result holds copies, so it stays valid while further messages are recorded.
std::vector<CRecordingModule::Message> CRecordingModule::MessagesOf(UINT nMsgId) const
{
    std::vector<Message> out;
    for (const auto& msg : m_vecMessages)
        if (msg.nMsgId == nMsgId)
            out.push_back(msg);
    return out;
}

std::string CRecordingModule::Describe(const Message& msg) const
{
    char line[256];
    const char* szName = m_strName.c_str();
    // The bytes are filled only when the payload had the expected length. A message of this id
    // with another length has none and falls through to the general line at the end.
    if (msg.nMsgId == WM_MODULE_VIEW_CHANGED && msg.bytes.size() == sizeof(curview_t)) {
        curview_t view;
        // Copied out because the string's buffer promises no alignment for the record.
        std::memcpy(&view, msg.bytes.data(), sizeof view);
        // The market's four bytes are printed as characters; the fifth stays zero and ends the
        // string.
        char market[5] = {};
        std::memcpy(market, &view.dwMarket, 4);
        // The precision in %.6s ends the code after six characters even without a terminator, and
        // an empty market or code prints as a dash.
        std::snprintf(line, sizeof line, "%s: 4111 view changed: view %d, stock %s %.6s", szName, view.nViewId,
                      market[0] ? market : "-", view.szCode[0] ? view.szCode : "-");
    } else if (msg.nMsgId == WM_MODULE_INDEX_QUOTES && msg.bytes.size() == 3 * sizeof(report_t)) {
        // The reference indices' codes (at byte 4) and latest prices (at byte 52).
        std::string quotes;
        // Quotes of 000001 at 3000, 399001 at 10000 and an empty third record read "000001
        // 3000.00, 399001 10000.00, - 0.00".
        for (std::size_t i = 0; i < 3; ++i) {
            const char* p = msg.bytes.data() + i * sizeof(report_t);
            char code[7] = {};
            std::memcpy(code, p + 4, 6);
            float fPrice = 0;
            std::memcpy(&fPrice, p + 52, sizeof fPrice);
            char one[40];
            std::snprintf(one, sizeof one, "%s%s %.2f", i ? ", " : "", code[0] ? code : "-", fPrice);
            quotes += one;
        }
        std::snprintf(line, sizeof line, "%s: 4117 index quotes: %s", szName, quotes.c_str());
    } else if (msg.nMsgId == WM_MODULE_MAINWND_CREATED) {
        std::snprintf(line, sizeof line, "%s: 4110 main dialog created", szName);
    } else if (msg.nMsgId == WM_MODULE_NEWS_ARRIVED) {
        std::snprintf(line, sizeof line, "%s: 4116 news of the day arrived", szName);
    } else {
        std::snprintf(line, sizeof line, "%s: %u, %d bytes", szName, msg.nMsgId, msg.nLength);
    }
    return line;
}
