/*
 * Gives converted records their account numbers and builds the owners' charts of accounts from
 * them. A number is a prefix, taken from the conversion codes or from the account class itself,
 * followed by the zero-padded record code. `correction_compte` renumbers table after table, keeps
 * the updated rows in memory and derives each chart from those rows, so the renumbering has to
 * come first. `verifbanq0` picks a default bank code per owner, and the two copy functions spread
 * owner 1's suppliers and banks to the other owners. Each table is written in a transaction of its
 * own.
 */
#include "conversion/accounts.h"

#include "base/text.h"
#include "conversion/table_files.h"
#include "tables/layouts.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace drf::conversion {

namespace {

namespace v35 = tables::v35;

constexpr std::string_view provisionalName = "BANQUE PROVISOIRE";

// Any option other than eight characters counts as ten. `correction_compte` rejects unknown
// options before it comes here, while `verifbanq0` passes its option on unchecked.
int widthOf(int accountOption)
{
    return accountOption == static_cast<int>(AccountOption::EightCharacters) ? 8 : 10;
}

/// Record numbers and rows of the live records of an open table that `keep` selects.
template <class Row, class Keep>
std::vector<std::pair<std::uint32_t, Row>> records(const xbase::Table& table, tables::FieldNames names,
                                                   Keep keep)
{
    tables::Binding<Row> binding(table, tables::layoutOf<Row>(), names);
    std::vector<std::pair<std::uint32_t, Row>> rows;
    xbase::RecordReader reader(table);
    // The rows are collected completely before the function returns, so `renumber` can update the
    // table without a reader still moving through it.
    while (auto record = reader.next()) {
        if (record->deleted())
            continue;
        auto row = binding.read(*record);
        if (keep(row))
            rows.emplace_back(record->recno(), std::move(row));
    }
    return rows;
}

/// Sets `field` of each selected row to the account that `account(row)` gives.
template <class Row, class Account, class Keep>
std::vector<Row> renumber(const tables::Installation& installation, std::string_view name,
                          tables::FieldNames read, Keep keep, Account account)
{
    auto table = openTable(installation.velmdata, name);
    std::vector<Row> rows;
    xbase::Transaction transaction({&table});
    for (auto& [recno, row] : records<Row>(table, read, keep)) {
        // `account` changes the row in place and tells whether it has to be written; `read` names
        // the fields for reading and for writing back.
        if (account(row))
            tables::updateRow(table, recno, row, read);
        // Unchanged rows are returned as well, because the chart needs an entry for them too.
        rows.push_back(row);
    }
    transaction.commit();
    return rows;
}

/// Sets an account; true when that changes it. The natures, shared by all owners, keep their
/// accounts from one conversion to the next, and a record left as it is is not written again.
bool assign(std::string& account, std::string value)
{
    if (account == value)
        return false;
    account = std::move(value);
    return true;
}

std::string name(std::string_view text)
{
    return std::string(trim(text));
}

/// The tenant's deposit account: the deposit prefix and zeros, cut to leave room for the last
/// five characters of the tenant's account.
std::string depositAccount(std::string_view prefix, std::string_view tenantAccount)
{
    // With prefix 165, tenant account 4110000012 gives the tail 00012 and five characters of
    // 1650000000, so 1650000012. The eight-character 41100012 leaves room for three and gives
    // 16500012. An account of five characters or fewer comes back unchanged, without the prefix.
    auto account = trim(tenantAccount);
    auto tail = account.size() >= 5 ? account.substr(account.size() - 5) : account;
    auto head = std::string(prefix) + "0000000";
    auto keep = account.size() > 5 ? account.size() - 5 : 0;
    return head.substr(0, std::min(keep, head.size())) + std::string(tail);
}

/// The chart of one owner, in account order.
std::vector<tables::Plan> chartOf(const ConversionCodes& codes, const tables::Propr& owner,
                                  const std::vector<tables::Client>& allTenants,
                                  const std::vector<tables::Fourniss>& allSuppliers,
                                  const std::vector<tables::Banque>& allBanks,
                                  const std::vector<tables::Nature>& natures)
{
    const int propr = owner.code;
    // Works for any row type with a `propr` field and returns a filtered copy, leaving the shared
    // lists intact for the next owner.
    auto own = [propr](const auto& rows) {
        std::remove_cvref_t<decltype(rows)> kept;
        std::ranges::copy_if(rows, std::back_inserter(kept),
                             [propr](const auto& r) { return r.propr == propr; });
        return kept;
    };
    auto tenants = own(allTenants);
    auto suppliers = own(allSuppliers);
    auto banks = own(allBanks);
    // The set sorts by account text, then by label, and drops an entry only when both are equal.
    // One account with two different labels therefore yields two rows.
    std::set<std::pair<std::string, std::string>> chart;
    auto add = [&](std::string_view account, std::string label) {
        chart.emplace(name(account), std::move(label));
    };
    add(owner.compt1, "Propriétaire " + name(owner.nom));
    add(owner.tva1, "TVA Déductible");
    add(owner.tva2, "TVA Collectée");
    add(owner.tva3, "TVA à verser");
    add(owner.crl, "CRL");
    auto deposit = accountPrefix(codes, 165);
    for (const auto& t : tenants) {
        add(t.compt1, "Locataire " + name(t.nom));
        add(t.caf, "CAF Locataire " + name(t.nom));
        // Built from the tenant's account as already renumbered, so both accounts end in the same
        // five characters.
        add(depositAccount(deposit, t.compt1), "GARANTIE Locataire " + name(t.nom));
    }
    for (const auto& s : suppliers)
        add(s.compta, "Fournisseur " + name(s.nom));
    for (const auto& b : banks)
        add(b.compta, "Banque " + name(b.nom));
    // Natures carry no owner and go into every chart unfiltered.
    for (const auto& n : natures)
        add(n.compta, name(n.nom));

    std::vector<tables::Plan> rows;
    rows.reserve(chart.size());
    for (const auto& [account, label] : chart)
        rows.push_back({.propr = propr, .code = account, .nom = label});
    return rows;
}

} // namespace

// Prefix 411, code 12 and width 10 leave room for seven digits and give 4110000012. A code longer
// than the room keeps its last digits: 123456 at width 8 becomes 41123456. A negative code stands
// for no code and leaves zeros, so 4456 at width 8 gives 44560000.
std::string accountNumber(std::string_view prefix, int code, int width)
{
    auto room = width - static_cast<int>(prefix.size());
    // A prefix that already fills or exceeds the width is returned whole, not cut.
    if (room <= 0)
        return std::string(prefix);
    auto padded = "0000000000" + (code < 0 ? std::string() : std::to_string(code));
    // `padded` holds at least ten characters, so capping the room at 10 keeps the subtraction from
    // going below zero.
    return std::string(prefix) + padded.substr(padded.size() - static_cast<std::size_t>(std::min(room, 10)));
}

// An entry under `CONVS` replaces the class number; without one, class 411 simply gives the prefix
// 411.
std::string accountPrefix(const ConversionCodes& codes, int accountClass)
{
    if (codes.find("CONVS", accountClass))
        return codes.trimmedText("CONVS", accountClass);
    return std::to_string(accountClass);
}

// Takes the first multiple of 100 above the highest code in use: 1, 5 and 120 give 200, and an
// owner without banks gets 100. From 900 to 998 the answer is 999. Above that the smallest free
// code from 1 is taken, so 1, 2 and 999 give 3.
int provisionalBankCode(const std::vector<int>& ownerBankCodes)
{
    int highest = ownerBankCodes.empty() ? 1 : std::ranges::max(ownerBankCodes);
    for (int hundred = 100; hundred <= 900; hundred += 100)
        if (hundred > highest)
            return hundred;
    if (highest < 999)
        return 999;
    std::set<int> taken(ownerBankCodes.begin(), ownerBankCodes.end());
    int code = 1;
    while (taken.contains(code))
        ++code;
    return code;
}

std::map<int, int> verifbanq0(const tables::Installation& installation, const ConversionCodes& codes,
                              const std::map<int, std::vector<v35::Compta>>& compta, const Period& period,
                              int accountOption)
{
    auto table = openTable(installation.velmdata, "banque");
    std::map<int, std::vector<int>> bankCodes;
    // Just the banks of owners present in `compta` matter, as no other owner gets a default code.
    for (const auto& [recno, bank] :
         records<tables::Banque>(table, {"propr", "code"}, [&](auto& b) { return compta.contains(b.propr); }))
        bankCodes[bank.propr].push_back(bank.code);

    std::map<int, int> banqdefaut;
    std::vector<tables::Banque> provisional;
    for (const auto& [propr, rows] : compta) {
        // True when at least one payment slot has a date inside the period and a non-zero amount
        // but bank 0. Such a payment needs a bank to belong to.
        bool unbanked = std::ranges::any_of(rows, [&](const v35::Compta& row) {
            return std::ranges::any_of(row.paymentSlots(), [&](const v35::PaymentSlot& slot) {
                return !slot.date.isEmpty() && !slot.amount.isZero() && slot.bank == 0 &&
                       inConversionPeriod(period, slot.date);
            });
        });
        // Indexing creates an empty list for an owner without banks, which `provisionalBankCode`
        // accepts.
        int code = provisionalBankCode(bankCodes[propr]);
        // Returned for each owner in `compta`, also when no provisional bank is added, so a code
        // in this map need not exist in the bank table.
        banqdefaut[propr] = code;
        if (unbanked)
            provisional.push_back(
                {.propr = propr,
                 .code = code,
                 .intit = std::string(provisionalName),
                 .nom = std::string(provisionalName),
                 .notes = "Cette banque a été crée par la conversion.",
                 .compta = accountNumber(accountPrefix(codes, 512), code, widthOf(accountOption))});
    }
    if (!provisional.empty()) {
        xbase::Transaction transaction({&table});
        tables::appendAll<tables::Banque>(table, provisional);
        transaction.commit();
    }
    return banqdefaut;
}

void correction_compte(const tables::Installation& installation, const ConversionCodes& codes,
                       const std::set<int>& owners, int accountOption)
{
    // With any other option nothing is touched: the accounts and the existing charts stay as they
    // are.
    if (accountOption != static_cast<int>(AccountOption::EightCharacters) &&
        accountOption != static_cast<int>(AccountOption::TenCharacters))
        return;
    const int width = widthOf(accountOption);
    auto account = [&](int accountClass, int code) {
        return accountNumber(accountPrefix(codes, accountClass), code, width);
    };
    auto ofOwner = [&owners](const auto& row) { return owners.contains(row.propr); };
    auto every = [](const auto&) { return true; };

    auto ownerRows = renumber<tables::Propr>(
        installation, "propr", {"code", "nom", "compt1", "tva1", "tva2", "tva3", "crl"},
        [&owners](const tables::Propr& p) { return owners.contains(p.code); },
        [&](tables::Propr& p) {
            p.compt1 = account(412, p.code);
            // The code -1 asks for the prefix followed by zeros alone, so these accounts are the
            // same for all owners, unlike `compt1`, which carries the owner's code.
            p.tva1 = account(4456, -1);
            p.tva2 = account(4457, -1);
            p.tva3 = account(4455, -1);
            p.crl = account(4458, -1);
            return true;
        });
    auto tenants = renumber<tables::Client>(installation, "client", {"propr", "code", "nom", "compt1", "caf"},
                                            ofOwner, [&](tables::Client& c) {
                                                c.compt1 = account(411, c.code);
                                                // Uses the tenant's code under another class, so
                                                // both accounts of a tenant end alike.
                                                c.caf = account(467, c.code);
                                                return true;
                                            });
    auto banks = renumber<tables::Banque>(installation, "banque", {"propr", "code", "nom", "compta"}, ofOwner,
                                          [&](tables::Banque& b) {
                                              b.compta = account(512, b.code);
                                              return true;
                                          });
    auto revenues =
        renumber<tables::Nature>(installation, "revenus", {"code", "nom", "compta"}, every,
                                 [&](tables::Nature& n) { return assign(n.compta, account(706, n.code)); });
    auto charges =
        renumber<tables::Nature>(installation, "charg", {"code", "nom", "compta"}, every,
                                 [&](tables::Nature& n) { return assign(n.compta, account(611, n.code)); });
    auto suppliers = renumber<tables::Fourniss>(installation, "fourniss", {"propr", "code", "nom", "compta"},
                                                ofOwner, [&](tables::Fourniss& f) {
                                                    f.compta = account(401, f.code);
                                                    return true;
                                                });
    // The order of joining does not matter, since the chart sorts its entries.
    auto natures = charges;
    natures.insert(natures.end(), revenues.begin(), revenues.end());

    // The owners' charts, rebuilt whole; an owner without a record has none.
    auto plan = openTable(installation.velmdata, "plan");
    // Deleting the old rows and appending the new ones share one transaction, so a failure in
    // between does not leave the owners without a chart.
    xbase::Transaction transaction({&plan});
    std::vector<std::uint32_t> old;
    for (const auto& [recno, row] : records<tables::Plan>(plan, {"propr"}, ofOwner))
        old.push_back(recno);
    plan.setDeleted(old, true);
    std::set<int> charted;
    for (const auto& owner : ownerRows)
        if (charted.insert(owner.code).second)
            tables::appendAll<tables::Plan>(plan, chartOf(codes, owner, tenants, suppliers, banks, natures));
    transaction.commit();
}

namespace {

/// Appends, for every owner of the copy but owner 1, in table order, a copy of each of owner 1's
/// rows of `name` that `keep` selects.
void copyFirstOwners(const tables::Installation& installation, std::string_view name,
                     const std::function<bool(const xbase::RecordView&)>& keep)
{
    std::vector<int> others;
    for (const auto& p : tables::readFile<tables::Propr>(tablePath(installation.velmdata, "propr"), {"code"}))
        if (p.code != 1)
            others.push_back(p.code);
    auto table = openTable(installation.velmdata, name);
    int owner = table.requireField("propr");
    // Owner 1's rows are read into buffers before the first append, so the reader does not run
    // into the copies. With owners 1, 2 and 3 and two selected rows, four rows are added.
    std::vector<xbase::RecordBuffer> firsts;
    xbase::RecordReader reader(table);
    while (auto record = reader.next())
        if (!record->deleted() && record->integer(owner) == 1 && keep(*record))
            firsts.push_back(table.read(record->recno()));
    if (firsts.empty() || others.empty())
        return;
    int key = table.requireField("code_fic");
    xbase::Transaction transaction({&table});
    for (int other : others)
        for (const auto& first : firsts) {
            auto copy = table.blank();
            for (int f = 0; f < static_cast<int>(table.fields().size()); ++f) {
                const auto& field = table.fields()[static_cast<std::size_t>(f)];
                // The key and the system fields keep the values of the blank record instead of
                // repeating those of the source row.
                if (f == key || field.system)
                    continue;
                // The raw bytes of a memo field point into the memo file, so the content is copied
                // instead.
                if (field.type == xbase::FieldType::Memo)
                    copy.setMemo(f, first.view().memo(f));
                else
                    copy.setRaw(f, first.view().raw(f));
            }
            // Must follow the loop, which has just copied owner 1's number into this field.
            copy.setInteger(owner, other);
            table.append(copy);
        }
    transaction.commit();
}

} // namespace

void copie_fournisseur(const tables::Installation& installation)
{
    copyFirstOwners(installation, "fourniss", [](const xbase::RecordView&) { return true; });
}

void copie_banque(const tables::Installation& installation)
{
    // Leaves out the bank that `verifbanq0` adds, since that one is made for a single owner's
    // payments. It is recognised by its trimmed name; a table without a `nom` field has all of
    // owner 1's rows copied.
    copyFirstOwners(installation, "banque", [](const xbase::RecordView& bank) {
        auto field = bank.table().fieldIndex("nom");
        return !field || trim(bank.text(*field)) != provisionalName;
    });
}

} // namespace drf::conversion
