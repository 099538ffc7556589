// The stock-data archive: any bytes load into an indicator set and a period list without a
// fault, and what loads whole stores to bytes that load back to the same bytes.
#include "indicators/TechniqueSet.h"
#include "outside/tallybase/SPArchive.h"
#include "outside/tallybase/SPDWordArray.h"
#include "outside/tallybase/SPFile.h"
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"

#include <optional>
#include <string>

namespace {

std::wstring WinPath(const std::string& native) { return plat::FromNativePath(native).GetString(); }

// Loads the file into the object; TRUE when the archive read what it asked for.
template <typename T>
bool Load(T& object, const std::string& native, int nBufSize)
{
    CSPFile file;
    FUZZ_CHECK(file.Open(WinPath(native).c_str(), CSPFile::modeRead));
    CSPArchive ar(&file, CSPArchive::load, nBufSize);
    object.Serialize(ar);
    return ar.IsOk();
}

template <typename T>
std::optional<std::string> Store(T& object, const std::string& name)
{
    const std::string native = (fuzzsupport::Folder() / name).string();
    CSPFile file;
    FUZZ_CHECK(file.Open(WinPath(native).c_str(), CSPFile::modeCreate | CSPFile::modeWrite));
    {
        CSPArchive ar(&file, CSPArchive::store);
        object.Serialize(ar);
        ar.Close();
        FUZZ_CHECK(ar.IsOk());
    }
    file.Close();
    return plat::ReadNativeFileBytes(native);
}

// Load, store, load again, store again: the two stored texts are the same.
template <typename T>
void RoundTrip(const std::string& native, int nBufSize)
{
    T first;
    if (!Load(first, native, nBufSize))
        return;
    const auto bytes = Store(first, "stored.bin");
    FUZZ_CHECK(bytes);
    T second;
    FUZZ_CHECK(Load(second, (fuzzsupport::Folder() / "stored.bin").string(), 4096));
    FUZZ_CHECK(Store(second, "again.bin") == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string native = fuzzsupport::WriteFile("profile.set", data, size);
    const int nBufSize = size > 0 ? 1 + data[0] % 64 : 7; // small buffers cross every refill
    RoundTrip<CTechniqueSet>(native, nBufSize);
    RoundTrip<CSPDWordArray>(native, nBufSize);
    return 0;
}
