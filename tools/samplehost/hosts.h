#pragma once
/// Ready-made hosts: the demonstration host that the module installs, and the large host of the
/// benchmarks.

#include "samplehost/sample_host.h"

namespace drf::samplehost {

/// The lease-type code (`client.common`) of the demonstration's furnished letting.
inline constexpr int furnishedLease = 5;

/// A year of invented accounts that show everything the module does: a private owner with a
/// building, an isolated lot, housing benefit, a part payment and a loan; two companies, one with
/// three associates and VAT; a joint ownership; a furnished letting; an owner with nine addresses.
void buildDemonstration(SampleHost& host);

struct LargeHostSize
{
    int owners = 999;
    int ledgerLines = 1'000'000;
};

/// Owners alike, each with a building of four lots and an isolated lot, their tenants' monthly
/// rents and payments and the owner's invoices, until the ledger holds `ledgerLines` lines
/// (a few more when an entry ends past it).
void buildLargeHost(SampleHost& host, LargeHostSize size = {});

} // namespace drf::samplehost
