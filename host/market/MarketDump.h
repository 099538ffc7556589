// Printing what the simulated market answers: `market-dump kday SH600000 --count -20`.
#pragma once

#include "core/QuoteRecords.h"

#include <cstdint>
#include <cstdio>
#include <optional>

// Decoded records of one packet, one line each.
void PrintQuotePacket(const quote_packet_t* pPacket, std::FILE* out);
// The moment of a China time written YYYYMMDDhhmm, in milliseconds since 1970; nullopt for a
// time that does not exist.
std::optional<std::int64_t> MomentFromDigits(long long yyyymmddhhmm);
// Runs one request given on a command line (arguments after the program name) and prints the
// answer; 0 on success, 2 for a bad command line (with its usage on err).
int RunMarketDump(int argc, char** argv, std::FILE* out, std::FILE* err);
