// market-dump: prints what the simulated market answers for one request.
#include "host/market/MarketDump.h"

int main(int argc, char** argv) { return RunMarketDump(argc - 1, argv + 1, stdout, stderr); }
