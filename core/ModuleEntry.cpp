// The library's entry: the module object and the one exported function.
#include "core/TrellisApp.h"

namespace {

// Built when the library is loaded, destroyed when it unloads.
CTrellisApp theApp;

// Runs the module's start-up once the module object is built and its shutdown before the module
// object goes: a shared library has no other moment for them.
struct ModuleStart {
    ModuleStart() { plat::StartApp(); }
    ~ModuleStart() { plat::StopApp(); }
    ModuleStart(const ModuleStart&) = delete;
    ModuleStart& operator=(const ModuleStart&) = delete;
} theStart;

} // namespace

CTrellisApp* GetTrellisApp() { return &theApp; }

// The module object as the host's bus sees it; always the same pointer.
extern "C" __attribute__((visibility("default"))) IMsgCallBack* GetModule() { return &theApp; }
