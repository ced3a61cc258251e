#pragma once
/// The owner's accounts in the module's copy: the provisional bank of payments recorded without a
/// bank, the account numbers of fixed width built from a prefix and a code, and the owner's chart
/// of accounts `plan` built from them.
///
/// Prefixes come from the code list "CONVS", the row whose code is the account's class; without
/// that row the class itself is the prefix. An account is the prefix followed by the code padded
/// on the left with zeros to the width, keeping the code's last digits when it is too long; a
/// prefix as long as the width is the whole account.

#include "base/date.h"
#include "conversion/parameters.h"
#include "tables/installation.h"
#include "tables/release35_rows.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace drf::conversion {

/// Account option, element 34 of the parameters.
enum class AccountOption : int
{
    EightCharacters = 1,
    TenCharacters = 2,
    AsCopied = 3, ///< accounts left as copied, no chart
};

/// The account of `code` under `prefix` at `width`; a negative code pads with zeros only.
std::string accountNumber(std::string_view prefix, int code, int width);
/// The prefix of an account class: "CONVS" row `accountClass` trimmed, else the class itself.
std::string accountPrefix(const ConversionCodes& codes, int accountClass);

/// The provisional bank's code for an owner whose highest bank code is `highest` (0 for none):
/// the next hundred above it, 999 from 900 on, and the lowest code the owner leaves free once
/// 999 is taken.
int provisionalBankCode(const std::vector<int>& ownerBankCodes);

/// `verifbanq0`, for each owner of `compta` (its V35 rows, by owner): returns the owners'
/// `banqdefaut`, and adds the provisional bank "BANQUE PROVISOIRE" to the banks of each owner one
/// of whose payment slots of the period has an amount and no bank.
std::map<int, int> verifbanq0(const tables::Installation& installation, const ConversionCodes& codes,
                              const std::map<int, std::vector<tables::v35::Compta>>& compta,
                              const Period& period, int accountOption);

/// `correction_compte`: renumbers the owners' accounts, their tenants', banks' and suppliers', and
/// every nature's, then rebuilds each owner's chart of accounts; option 3 changes nothing.
void correction_compte(const tables::Installation& installation, const ConversionCodes& codes,
                       const std::set<int>& owners, int accountOption);

/// `copie_fournisseur`: gives every owner of the copy but owner 1 a copy of each of owner 1's
/// suppliers. Rows already there are not looked for.
void copie_fournisseur(const tables::Installation& installation);
/// `copie_banque`: the same for owner 1's banks, the provisional bank left out.
void copie_banque(const tables::Installation& installation);

} // namespace drf::conversion
