// qnUpdate.journal, as an interrupted update leaves it: whatever it says, the recovery touches
// nothing outside the client's folder, and either finishes (the journal gone) or says why not
// and keeps the journal for the next run.
#include "platform/base/files.h"
#include "tests/fuzz/FuzzSupport.h"
#include "updater/UpdateTransaction.h"

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The folder's entries, sorted.
std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path root = fuzzsupport::Folder();
    const fs::path client = root / "client";
    fs::remove_all(client);
    fs::create_directories(client / "Folder.upd");
    // An installation in the middle of its update: originals, their second names, downloads.
    for (const char* name : {"Main.exe", "Main.exe.qnbak", "Main.exe.upd", "Data.dll", "Data.dll.upd",
                             "Readme.txt", "UpdateInfo.ini.upd"})
        fuzzsupport::WriteFile(std::string("client/") + name, name, std::char_traits<char>::length(name));
    fuzzsupport::WriteFile("beside.txt", "beside", 6);
    fuzzsupport::WriteFile("client/qnUpdate.journal", data, size);
    const std::set<std::string> outside = Listing(root);

    CFolderFiles files;
    FUZZ_CHECK(files.Open(plat::FromNativePath(client.string())));
    CUpdateTransaction transaction(files);
    CString strError;
    const BOOL bRecovered = transaction.Recover(strError);
    FUZZ_CHECK(Listing(root) == outside);
    FUZZ_CHECK(plat::ReadNativeFileBytes((root / "beside.txt").string()) == std::string("beside"));
    if (bRecovered) {
        FUZZ_CHECK(!transaction.HasJournal());
    } else {
        FUZZ_CHECK(!strError.IsEmpty());
        FUZZ_CHECK(transaction.HasJournal());
    }
    return 0;
}
