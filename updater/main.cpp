// qnUpdate: finishes an update of the client's files (see --help).
#include "updater/qnUpdateApp.h"
#include "updater/qnUpdateMain.h"

namespace {

// The one application object.
CqnUpdateApp theApp;

} // namespace

int main(int argc, char** argv) { return QnUpdateMain(argc, argv); }
