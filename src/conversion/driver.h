#pragma once
/// `convertir`: converts one owner of a V35 host again into the module's copy, before each of its
/// computations.
///
/// The conversion first reads and checks all that it needs: the parameters of the code lists, the
/// deletion rules, the host's tables and the copy's. Anything missing refuses it with a message
/// before anything of the copy is touched. It then removes the owner's rows from the copy by the
/// rules, takes a fresh snapshot of the host's files, copies the owner's parties and the reference
/// tables, compresses the copy, renumbers the accounts and rebuilds the owner's chart, and runs the
/// steps that write the owner's entries, distribution rows, loan schedules and matching keys, in
/// a fixed order that fixes the entry numbers. The same host files converted again give the same
/// entries with the same numbers.
///
/// A conversion that fails part-way leaves the owner's rows of the copy incomplete; the next one
/// removes them by the rules and writes them again.

#include "base/date.h"
#include "base/feedback.h"
#include "tables/installation.h"

#include <vector>

namespace drf::conversion {

/// What one conversion is asked for.
struct ConversionRequest
{
    int propr = 0;         ///< the owner
    Period period;         ///< conversion period; an empty end, or an end before the start, takes every row
    bool honor = false;    ///< the owner's unpaid agent fees are taken as paid on their invoice date
    bool honorttc = false; ///< with `honor`, those fees are reported including VAT
    Date today;            ///< the day of the conversion, for the tenants' revision dates
};

/// `convertir`. The messages of the steps go to `feedback`; a refusal or a failure is an `Error`.
void convertir(const tables::Installation& installation, const ConversionRequest& request,
               Feedback& feedback);
/// `convertir` for several owners in one run, as the calculation of all owners asks for them
/// (`request.propr` is not read): each owner is converted as it would be alone, with the same
/// entries and numbers, but the snapshot, the reference tables and the compression are done once,
/// and each table of the copy is written once for all of them.
void convertOwners(const tables::Installation& installation, const std::vector<int>& owners,
                   const ConversionRequest& request, Feedback& feedback);

/// `modifstructmvtecr`: makes the ledger's matching key `lettrage` a text of 4 characters that may
/// not be null; a key that already has that form is left alone.
void modifstructmvtecr(const tables::Installation& installation);
/// `modifstructFONCIER4`: the same for the key of the ledger of paid amounts `foncier`.
void modifstructFONCIER4(const tables::Installation& installation);
/// `modifstructFONCIER2`: the key of `foncier` as a text of 2 characters, for older forms of it.
/// A key that a row holds longer is refused, and the table left as it was.
void modifstructFONCIER2(const tables::Installation& installation);

} // namespace drf::conversion
