/*
 * Turns the command line into a HostOptions in one pass from left to right and holds the usage
 * text. The first bad argument ends the parse with a message on stderr and an empty result, so a
 * caller gets either a complete set of options or none. Where an option is repeated, the last one
 * counts. The default view is filled in only after the pass, because the mode can change up to the
 * last argument. File paths are stored as typed; FromLaunchDir resolves them in a separate call.
 */
#include "host/app/HostOptions.h"

#include "host/market/MarketDump.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Accepts a decimal number that fills the whole text and lies from lo to hi, both included; on
// failure *out keeps its value. "12x" fails because the conversion stops at the x, and an empty
// text because end has not moved.
bool ParseInt(const char* text, long long lo, long long hi, long long* out)
{
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno || !end || *end || end == text || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// YYYYMMDDhhmm in China time.
std::optional<std::int64_t> ParseMoment(const char* text)
{
    // The range check below would let a shorter number such as 20240102 through, so the length is
    // what asks for all twelve digits.
    if (std::strlen(text) != 12)
        return std::nullopt;
    long long v;
    if (!ParseInt(text, 0, 999999999999LL, &v))
        return std::nullopt;
    return MomentFromDigits(v);
}

} // namespace

std::string FromLaunchDir(const std::string& strPath, const std::string& strLaunchDir)
{
    // "a.png" with the directory "/tmp/run" becomes "/tmp/run/a.png". An empty path stays empty,
    // so an option that was not given does not turn into the directory itself.
    return strPath.empty() || strPath[0] == '/' || strLaunchDir.empty() ? strPath : strLaunchDir + "/" + strPath;
}

void PrintHostUsage()
{
    // One string literal, printed in one call; puts adds the last newline. The script part
    // describes what ParseHostScript accepts and the rest what ParseHostOptions accepts, defaults
    // included, so a change to either needs its line here.
    std::puts("usage: trellis-host [--snapshot FILE | --window | --script FILE | --dump REQUEST ...] [options]\n"
              "  --snapshot FILE   write a PNG of the host window (the default, trellis.png)\n"
              "  --window          show the host window and forward mouse and keys\n"
              "  --script FILE     run a tour of host messages, input and snapshots (below)\n"
              "  --dump ...        print what the market answers (see --dump with no request)\n"
              "  --view ID         ask for a view after start-up (with --stock SH600000); without it\n"
              "                    the window shows the real-time page of SH600000 (3030), or the\n"
              "                    --stock given; --view 0 asks for none\n"
              "  --seed N          seed of the simulated market\n"
              "  --at YYYYMMDDhhmm start the clock at that China time (default: in session)\n"
              "  --real-clock      run on the machine's clock\n"
              "  --size WxH        size of the host window (default 1280x800)\n"
              "  --settle MS       time given to the market's answers before a snapshot (1500)\n"
              "  --quiet           do not log the bus\n"
              "  --delivery-stats  say at the end how long the market's packets took to reach the window's\n"
              "                    thread (the median, the 99th percentile and the longest)\n"
              "  --own-stocks FILE keep the own stocks in FILE, read at start and written at each change\n"
              "                    (the window keeps them in OwnStocks.txt of the host's folder; snapshots\n"
              "                    and scripts start from the ten defaults without it)\n"
              "  --info-port N     local port of the information server (18631, which the data files\n"
              "                    name; 0 serves nothing)\n"
              "Relative FILE paths are taken from the directory the host was started in.\n"
              "\n"
              "The keyboard in the main window (the window's and the script's keys alike): typing a stock's\n"
              "code, the initials of its name (ZSYH) or a list code opens the keyboard fairy over the window's\n"
              "bottom right corner; Up, Down, PgUp and PgDn choose, Enter shows it (a stock on the page kind\n"
              "shown last, its real-time page at first), Backspace takes a character back, Esc or a click\n"
              "elsewhere closes it. List codes: F6 own stocks, 60 and 67 Shanghai and Shenzhen A shares, 68 B\n"
              "shares, 61 Shanghai A, 63 Shenzhen A, 611 STAR, 69 SME, 610 ChiNext, 612 and 613 Shanghai and\n"
              "Shenzhen B, 614 indices, 616 sector indices (the stock lists, 3070); 81 to 89, 810, 812 to 815\n"
              "the rankings (3100). Function keys: F1 ticks, F2 price table, F3 Shanghai index, F4 Shenzhen\n"
              "index, F5 minutes and K-line in turn, F6 own stocks, F8 the next K-line period of the page\n"
              "shown, F10 basic information; each of the stock shown last.\n"
              "\n"
              "A script has one command a line ('#' starts a comment). Points X Y are in the host window and\n"
              "reach whatever window lies there, pop-ups included; SHIFT+, CTRL+ or ALT+ before a key or a\n"
              "point's X holds those keys for the gesture (key CTRL+LEFT, click SHIFT+100 200):\n"
              "  view ID [STOCK]     view request 4113, with a stock (SH600000, SZ000001, BI500475) or none\n"
              "  text ID TEXT        view request 4113 with a text of up to 19 characters (text 3100 81)\n"
              "  request ID          view request 4114 with a request object (request 3130)\n"
              "  msg 4118 VALUE      colour change (1 normal, 2 rise and fall swapped); msg 4119, msg 4120\n"
              "  move X Y            the pointer moves there\n"
              "  click X Y, rclick X Y   a left or right click\n"
              "  dblclick X Y, rdblclick X Y   a left or right double click\n"
              "  drag X1 Y1 X2 Y2, rdrag X1 Y1 X2 Y2   press, move in steps, release (left or right button)\n"
              "  down X Y, up X Y, rdown X Y, rup X Y   one press or release, for longer gestures\n"
              "  wheel X Y N         N notches of the wheel (negative towards the user)\n"
              "  key KEY             press and release: A..Z, 0..9, F1..F12, ENTER, ESC, TAB, SPACE, BACK,\n"
              "                      DELETE, INSERT, LEFT, RIGHT, UP, DOWN, PGUP, PGDN, HOME, END, SHIFT, CTRL,\n"
              "                      ALT or a number\n"
              "  type TEXT           type letters and digits as the keyboard does (type 600036, then key ENTER)\n"
              "  answer N            answer of the next menu, dialog or box (0 cancels); without one it stays\n"
              "                      open while the script goes on, and is cancelled at the script's end\n"
              "  menu                print the open menu's items: id (> a submenu), text, checked, greyed\n"
              "  choose TEXT         pick the open menu's item with that text (a submenu opens)\n"
              "  wait MS             run the message loop for MS milliseconds\n"
              "  settle MS           run it until the market has answered everything (at most MS)\n"
              "  snapshot FILE       write a PNG of the host window, open menus and dialogs as they stand\n"
              "  destroy, create     host messages 4109 and 4108\n"
              "  external NAME ARGS...  the page's window.external call NAME (external AddSelfSelectStk 600000 1)");
}

std::optional<HostOptions> ParseHostOptions(int argc, char** argv, bool* pbHelp)
{
    HostOptions o;
    // Remembers that --view was there at all: nViewId is 0 both by default and after --view 0, and
    // only the first case gets the default view.
    bool bViewGiven = false;
    *pbHelp = false;
    // Has to run before ++i: it looks at the argument after i and names argv[i], still the option
    // itself, in its message. In the conditions below it stands first, so the || keeps argv[++i]
    // from being read when there is no value.
    const auto need = [&](int i) {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "trellis-host: %s needs a value\n", argv[i]);
            return false;
        }
        return true;
    };
    // An option with a value moves i on by itself, so the value is not taken for an option in the
    // next round.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long long v = 0;
        if (a == "--help" || a == "-h") {
            *pbHelp = true;
            // Help ends the parse at once, so nothing after it is checked; a bad argument before
            // it has already ended the parse without setting the flag.
            return std::nullopt;
        } else if (a == "--window") {
            // The mode options overwrite each other: "--snapshot a.png --window" opens the window,
            // with the file name kept but the mode changed.
            o.mode = HostOptions::Mode::Window;
        } else if (a == "--snapshot") {
            if (!need(i))
                return std::nullopt;
            o.mode = HostOptions::Mode::Snapshot;
            o.strSnapshot = argv[++i];
        } else if (a == "--script") {
            if (!need(i))
                return std::nullopt;
            o.mode = HostOptions::Mode::Script;
            o.strScript = argv[++i];
        } else if (a == "--dump") {
            o.mode = HostOptions::Mode::Dump;
            // All that follows belongs to the request, even words that look like options, so
            // --seed or --at have to come before --dump. With nothing after it the list is empty.
            o.dumpArgs.assign(argv + i + 1, argv + argc);
            return o;
        } else if (a == "--seed") {
            // The upper limit is INT64_MAX because ParseInt works in signed 64 bits; with negative
            // numbers refused, the cast to unsigned keeps the value.
            if (!need(i) || !ParseInt(argv[++i], 0, INT64_MAX, &v)) {
                std::fprintf(stderr, "trellis-host: bad --seed\n");
                return std::nullopt;
            }
            o.nSeed = static_cast<std::uint64_t>(v);
        } else if (a == "--at") {
            // Assigns and tests in one step: the empty optional of a moment that cannot be read
            // counts as false.
            if (!need(i) || !(o.startUtcMs = ParseMoment(argv[++i]))) {
                std::fprintf(stderr, "trellis-host: --at takes YYYYMMDDhhmm\n");
                return std::nullopt;
            }
        } else if (a == "--real-clock") {
            o.bRealClock = true;
        } else if (a == "--size") {
            int w = 0, h = 0;
            // Both numbers have to be read: "1280" yields one and is refused. The limits are
            // tested after that, when w and h hold the values given.
            if (!need(i) || std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 200 || h < 150 || w > 8192 ||
                h > 8192) {
                std::fprintf(stderr, "trellis-host: --size takes WxH (200x150 to 8192x8192)\n");
                return std::nullopt;
            }
            o.nWidth = w;
            o.nHeight = h;
        } else if (a == "--settle") {
            if (!need(i) || !ParseInt(argv[++i], 0, 600000, &v)) {
                std::fprintf(stderr, "trellis-host: bad --settle\n");
                return std::nullopt;
            }
            o.nSettleMs = static_cast<int>(v);
        } else if (a == "--view") {
            // 0 is a valid answer here and means that no view is asked for.
            if (!need(i) || !ParseInt(argv[++i], 0, 99999, &v)) {
                std::fprintf(stderr, "trellis-host: bad --view\n");
                return std::nullopt;
            }
            o.nViewId = static_cast<int>(v);
            bViewGiven = true;
        } else if (a == "--stock") {
            if (!need(i))
                return std::nullopt;
            o.strStock = argv[++i];
        } else if (a == "--own-stocks") {
            if (!need(i))
                return std::nullopt;
            o.strOwnStocks = argv[++i];
        } else if (a == "--quiet") {
            o.bQuiet = true;
        } else if (a == "--delivery-stats") {
            o.bDeliveryStats = true;
        } else if (a == "--info-port") {
            // The range is that of a port number, with 0 let through to turn the server off.
            if (!need(i) || !ParseInt(argv[++i], 0, 65535, &v)) {
                std::fprintf(stderr, "trellis-host: bad --info-port\n");
                return std::nullopt;
            }
            o.nInfoPort = static_cast<int>(v);
        } else {
            std::fprintf(stderr, "trellis-host: unknown argument %s (see --help)\n", a.c_str());
            return std::nullopt;
        }
    }
    // A snapshot or a window without a view shows a stock's real-time page, so that the first
    // picture is a page of the client instead of an empty dialog.
    if (!bViewGiven && (o.mode == HostOptions::Mode::Snapshot || o.mode == HostOptions::Mode::Window)) {
        // A stock given without a view is kept: "--stock SZ000001" shows view 3030 of SZ000001,
        // and no options at all show it for SH600000. A script without --view keeps view 0.
        o.nViewId = kDefaultViewId;
        if (o.strStock.empty())
            o.strStock = kDefaultStock;
    }
    return o;
}
