/*
 * Turns the command line into one of three outcomes: the help text, a refusal, or one run of the
 * updater. Arguments are settled first, so help and refusal return before the box handling is
 * installed or the application started, and no update is begun. With no arguments, the message box
 * and modal handling is set up, then the application is started and stopped, and the value of the
 * stop becomes the exit status. The update's own work is done by the dialog, not here.
 */
#include "updater/qnUpdateMain.h"

#include "platform/wnd/CWinApp.h"
#include "platform/wnd/ModalHook.h"
#include "updater/DesktopBox.h"

#include <cstdio>
#include <cstring>

namespace {

// The text is kept in step with the code by hand: its 30 s is m_nLockWaitMs (30000 ms), and
// statuses 0 and 1 are EXIT_DONE and EXIT_FAILED of the dialog, while 2 comes from QnUpdateMain
// alone. As a raw string it needs no escapes for its quotes, but a closing parenthesis directly
// followed by a double quote would end it early.
constexpr const char* kHelp = R"(Usage: qnUpdate [--help]

Finishes an update of the client installed in qnUpdate's own folder (the folder of
its executable, whatever the current directory). The client starts it with no
arguments once the update has been downloaded. It reports on standard error and
shows no window, but for a message box when something stops the update (on the
desktop when there is one, else answered by itself), and works in this order:

  1. Reads UPDATENAME from UpdateInfo.ini.
  2. Reads every download once, into a copy of its own, and checks the bytes copied
     against the digests that UpdateInfo.ini.upd lists, and the signature over that
     list and its release number when UpdateInfo.ini sets PUBLICKEY: what is checked
     is what is installed, whatever becomes of the downloads meanwhile.
  3. When the update replaces UPDATENAME, asks the running client of this folder
     (and of this user) to end, and waits for it.
  4. Moves every checked copy over the file it replaces, the control file last, as
     one change: when a step fails, every file replaced so far is put back.
  5. Starts MAINNAME, read from the control file as replaced.

When the update is refused or fails, every file is as it was; the client it ended
is started again as it was (its arguments, folder and environment), or, when none
was ended and none runs, MAINNAME of the installed control file is started; and a
message box says why.

A run that was stopped midway is put back by the next run, which then updates again;
each step reaches the disk in an order a power cut cannot break, and a journal a
power cut damaged is undone from the backups the folder holds.
One run at a time updates the folder: a second run waits for the first up to 30 s,
then gives up with status 1, nothing done.

UpdateInfo.ini, in qnUpdate's folder:
  [UPDATEINFO]
  UPDATENAME=<file name of the client program to stop and replace>
  MAINNAME=<file name of the program to start at the end: the client, UPDATENAME,
            never qnUpdate itself>
  PUBLICKEY=<optional: 64 hex digits, the Ed25519 key updates are signed with>
  VERSION=<the release number of the signed update installed last>

An update folder is qnUpdate's folder with the downloads in it: each new file lies
beside the one it replaces under the same name with ".upd" appended (Main.exe.upd
beside Main.exe), and UpdateInfo.ini.upd, the new control file, lists the SHA-256
digest of each download in hex, keyed by the file it replaces:
  [UPDATEFILES]
  Main.exe=<64 hex digits: SHA-256 of Main.exe.upd>
With PUBLICKEY set, its [UPDATEINFO] also carries SIGNATURE=<128 hex digits>, an
Ed25519 signature (the README gives the signed text), and VERSION=<release number>,
which must be greater than the VERSION of UpdateInfo.ini, the list installed last:
an older signed update is never installed again. Without PUBLICKEY only the
digests are checked, and the run says so.

Names are plain file names of the folder: no folder part, no "..", no drive. A
download under one of qnUpdate's own names (qnUpdate.journal.upd,
qnUpdate.journal.tmp.upd, or a name ending in .qnbak.upd or .qnnew.upd) is never
installed: it is left where it lies and said so. A download must be a regular file, not a link, a
pipe or a device. MAINNAME and UPDATENAME may be links within the folder only.

Exit status: 0 the update is in place (or there was none) and MAINNAME was started
(or is empty); 1 the update was refused or failed: every file is as it was and the
client started again (or nothing started, when the folder could not be put back
or another run holds it); 2 a bad command line.
)";

} // namespace

int QnUpdateMain(int argc, char** argv)
{
    // argc counts the program name too, so a plain start has argc 1 and skips this block.
    if (argc > 1) {
        // Help is given only when it is the sole argument: with one more word argc is 3 and the
        // run is refused with status 2.
        if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        // Only the first argument is quoted, however many were given. The message goes to standard
        // error, while the requested help goes to standard output.
        std::fprintf(stderr, "qnUpdate: unknown argument \"%s\"; it takes none (see qnUpdate --help)\n", argv[1]);
        // Differs from EXIT_FAILED (1), so a caller can tell a bad command line from an update
        // that was refused or failed.
        return 2;
    }
    // Its message boxes go to the desktop when there is one; without, a box (already written to
    // standard error) is answered with its default button. The dialog, which ends itself, would
    // be cancelled rather than wait for a person.
    ShowBoxesOnDesktop(TRUE);
    // Set before StartApp because the update runs while the dialog initialises; a hook set later
    // would miss it. The request is ignored, so each one that reaches the hook gets the same 0.
    plat::SetModalHook([](const plat::ModalRequest&) { return 0; });
    plat::StartApp();
    return plat::StopApp();
}
