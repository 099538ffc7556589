// The PNG printer: printer DCs, documents and pages.
#include "platform/gdi/PrintApi.h"

#include "platform/base/cstring.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/PrintJob.h"

#include <string>

using namespace plat;

namespace {

// A4 portrait at 150 dots per inch; sizes in millimetres for HORZSIZE and VERTSIZE.
constexpr int kDpi = 150;
// These follow from the paper size: 210 / 25.4 * 150 is 1240.2 and 297 / 25.4 * 150 is 1753.9,
// each rounded to the nearest pixel. Change them together with kDpi and the millimetre sizes.
constexpr int kPageWidth = 1240;
constexpr int kPageHeight = 1754;
constexpr int kPaperWidthMm = 210;
constexpr int kPaperHeightMm = 297;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// Null for a DC of another kind, so callers turn that case and a bad handle into SP_ERROR with one
// test. The DC keeps ownership of the job.
PrintJob* JobOf(DeviceContext& dc) { return dc.kind == DcKind::Printer ? dc.printJob.get() : nullptr; }

// Page n of "folder/name.ext" is "folder/name-n.ext".
std::filesystem::path PagePath(const std::filesystem::path& output, int nPage)
{
    std::filesystem::path page = output;
    page.replace_filename(output.stem().string() + "-" + std::to_string(nPage) + output.extension().string());
    return page;
}

} // namespace

namespace plat {

int PrinterDeviceCaps(const DeviceContext&, int index)
{
    switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return kPaperWidthMm;
    case VERTSIZE: return kPaperHeightMm;
    case HORZRES:
    case PHYSICALWIDTH: return kPageWidth;
    case VERTRES:
    case PHYSICALHEIGHT: return kPageHeight;
    // No unprintable margin: the printable area equals the physical page.
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    default: return 0;
    }
}

} // namespace plat

HDC CreateDCW(LPCWSTR, LPCWSTR lpszDevice, LPCWSTR, const void*)
{
    if (lpszDevice && CString(lpszDevice) != kPrinterName) {
        TRACE(L"CreateDC: no printer %s\n", lpszDevice);
        return nullptr;
    }
    auto dc = std::make_unique<DeviceContext>(DcKind::Printer);
    dc->printJob = std::make_shared<PrintJob>();
    dc->printJob->page.Resize(kPageWidth, kPageHeight, kWhite);
    // The DC draws straight into the job's page. StartPage resizes that same Surface object rather
    // than replacing it, so this pointer stays valid while the job lives.
    dc->pSurface = &dc->printJob->page;
    dc->visible = Region(RECT{0, 0, kPageWidth, kPageHeight});
    return AddDc(std::move(dc));
}

int StartDocW(HDC hdc, const DOCINFOW* pDocInfo)
{
    DcRef dc(hdc);
    PrintJob* job = dc ? JobOf(*dc) : nullptr;
    if (!job || job->bInDoc)
        return SP_ERROR;
    job->bInDoc = true;
    // Restarting the count makes each document's first page number 1.
    job->nPagesEnded = 0;
    job->output.clear();
    if (pDocInfo && pDocInfo->lpszOutput && *pDocInfo->lpszOutput)
        job->output = ToNativePath(pDocInfo->lpszOutput);
    return 1;
}

int StartPage(HDC hdc)
{
    DcRef dc(hdc);
    PrintJob* job = dc ? JobOf(*dc) : nullptr;
    if (!job || !job->bInDoc)
        return SP_ERROR;
    // Starting a page again without EndPage wipes what was drawn and leaves the page number alone.
    job->page.Resize(kPageWidth, kPageHeight, kWhite);
    job->bInPage = true;
    return 1;
}

int EndPage(HDC hdc)
{
    DcRef dc(hdc);
    PrintJob* job = dc ? JobOf(*dc) : nullptr;
    if (!job || !job->bInPage)
        return SP_ERROR;
    job->bInPage = false;
    // Counted before writing, so the first page gets suffix 1 and a page whose write fails still
    // uses up its number.
    ++job->nPagesEnded;
    if (job->output.empty())
        return 1;
    return WritePng(job->page, PagePath(job->output, job->nPagesEnded)) ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    DcRef dc(hdc);
    PrintJob* job = dc ? JobOf(*dc) : nullptr;
    if (!job || !job->bInDoc)
        return SP_ERROR;
    // A page left open is finished as if EndPage had been called, so its drawing is written too.
    if (job->bInPage)
        EndPage(hdc);
    job->bInDoc = false;
    return 1;
}

int AbortDoc(HDC hdc)
{
    DcRef dc(hdc);
    PrintJob* job = dc ? JobOf(*dc) : nullptr;
    if (!job || !job->bInDoc)
        return SP_ERROR;
    // EndPage tests only bInPage, so both flags must be cleared; otherwise a later EndPage would
    // still write the aborted page. Pages already written stay on disk.
    job->bInDoc = false;
    job->bInPage = false;
    return 1;
}
