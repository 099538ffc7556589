// qnUpdate as the tests build it: the installed program, plus hooks that stop it at chosen steps
// of an update, taken from the environment. The installed program has none of them.
//
//   QNUPDATE_TEST_KILL_AFTER_RENAMES=N    SIGKILL (as a crash or a power cut would stop it) right
//                                         after the N-th rename of the change (0: once the client
//                                         has ended, before the first)
//   QNUPDATE_TEST_STOP_AFTER_RENAMES=N    SIGSTOP there instead: the test lets it go on (SIGCONT)
//   QNUPDATE_TEST_KILL_IN_JOURNAL_WRITE=N SIGKILL in the N-th write of the journal, once its new
//                                         text is written and before it takes the journal's name
#include "updater/UpdateTransaction.h"
#include "updater/qnUpdateApp.h"
#include "updater/qnUpdateMain.h"

#include <csignal>
#include <cstdlib>

namespace {

CqnUpdateApp theApp;

int g_nKillAfterRenames = -1;
int g_nStopAfterRenames = -1;
int g_nKillInJournalWrite = -1;

// The number a hook is set to; -1 when it is not set.
int FromEnvironment(const char* szName)
{
    const char* value = std::getenv(szName);
    return value && *value ? std::atoi(value) : -1;
}

void AfterRename(int nRenamed)
{
    if (nRenamed == g_nKillAfterRenames)
        std::raise(SIGKILL);
    if (nRenamed == g_nStopAfterRenames)
        std::raise(SIGSTOP);
}

void InJournalWrite(int nWrite)
{
    if (nWrite == g_nKillInJournalWrite)
        std::raise(SIGKILL);
}

} // namespace

int main(int argc, char** argv)
{
    g_nKillAfterRenames = FromEnvironment("QNUPDATE_TEST_KILL_AFTER_RENAMES");
    g_nStopAfterRenames = FromEnvironment("QNUPDATE_TEST_STOP_AFTER_RENAMES");
    g_nKillInJournalWrite = FromEnvironment("QNUPDATE_TEST_KILL_IN_JOURNAL_WRITE");
    if (g_nKillAfterRenames >= 0 || g_nStopAfterRenames >= 0)
        g_pfnAfterUpdateRename = AfterRename;
    if (g_nKillInJournalWrite > 0)
        g_pfnInJournalWrite = InJournalWrite;
    return QnUpdateMain(argc, argv);
}
