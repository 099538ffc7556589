// Printing what the simulated market answers: `market-dump kday SH600000 --count -20`.
#pragma once

#include "core/QuoteRecords.h"

#include <cstdio>

// Decoded records of one packet, one line each.
void PrintQuotePacket(const quote_packet_t* pPacket, std::FILE* out);
// Runs one request given on a command line (arguments after the program name) and prints the
// answer; 0 on success, 2 for a bad command line (with its usage on err).
int RunMarketDump(int argc, char** argv, std::FILE* out, std::FILE* err);
