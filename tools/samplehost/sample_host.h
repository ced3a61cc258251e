#pragma once
/// The sample-host builder: invented accounts of the host program, booked in the entry shapes
/// that the host itself writes, then written out as a whole host Data folder.
///
///     SampleHost host;
///     auto call = host.tenant().callRent({{rent, 800.00_eur}, {provisions, 200.00_eur}});
///     call.pay(300.00_eur, "15/03/2011");
///     host.write(folder);
///
/// Owners, buildings, lots, tenants, suppliers and banks are made as they are first asked for;
/// every code and account follows from its place. Each booking numbers its entry within the
/// owner and its lines from 1; a call and its payments share the third party's account and a
/// matching key. Nothing here rounds an amount silently: a distribution rounds each lot's share
/// to the cent on its own, as the host does.
///
/// Tests, the demonstration host and the benchmarks all build their hosts with it.

#include "base/date.h"
#include "base/decimal.h"
#include "samplehost/natures.h"
#include "tables/host_rows.h"

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace drf::samplehost {

class SampleHost;

/// A date written "dd/mm/yyyy", or a date.
struct When
{
    When(Date d)
        : date(d)
    {}
    When(const char* french);
    When(std::string_view french);
    Date date;
};

/// One revenue of a call, with its VAT when it has some.
struct RevenueLine
{
    Revenue nature;
    Decimal amount;
    Decimal vat = {};
};

/// One charge of an invoice, with its VAT when it has some.
struct ChargeLine
{
    Charge nature;
    Decimal amount;
    Decimal vat = {};
};

/// How a rent call is booked beyond its lines.
struct RentOptions
{
    std::optional<When> date = {}; ///< the call date; the first day of the host's year by default
    Decimal housingBenefit = {};   ///< part of the rent paid by the housing-benefit payer
    std::string label = "Appel de loyer";
};

/// How a charge invoice is booked beyond its lines.
struct InvoiceOptions
{
    std::optional<When> date = {}; ///< the invoice date; the first day of the host's year by default
    int distributionKey = 0;       ///< 1 to 5: each charge line is shared among the building's lots
    std::optional<When> from = {}; ///< distribution period; the host's year by default
    std::optional<When> to = {};
    std::string label = "Facture";
};

/// A call or invoice, to be paid; a copy refers to the same entry.
class Bill
{
public:
    /// Books a payment of `amount` on `date`: the third party's line and the bank line, matched
    /// to the bill. A tenant pays on the credit of its account, the owner pays a supplier on the debit.
    Bill& pay(Decimal amount, When date, std::string_view label = "Règlement");
    /// The housing-benefit payer's payment of the benefit part, an entry of its own.
    Bill& payBenefit(When date, std::string_view label = "Règlement allocation logement");

    int owner() const { return owner_; }
    int entry() const { return entry_; } ///< `ecriture` of the call or invoice
    Decimal total() const { return total_; }
    const std::string& matchingKey() const { return matchingKey_; }

private:
    friend class SampleHost;
    friend class TenantRef;
    SampleHost* host_ = nullptr;
    int owner_ = 0;
    int entry_ = 0;
    tables::LineKind party_ = tables::LineKind::Tenant;
    int partyCode_ = 0;
    int imm_ = 0;
    int lot_ = 0;
    std::string account_;
    std::string matchingKey_;
    Decimal total_;
    Decimal benefit_;
    std::string benefitAccount_;
    std::string benefitKey_;
};

class TenantRef
{
public:
    /// Books a rent call (entry kind 1): the tenant's total on the debit, each revenue on the
    /// credit (followed by its VAT line), and with a housing benefit the benefit lines.
    Bill callRent(std::initializer_list<RevenueLine> lines, RentOptions options = {});
    /// Changes the tenant's record (dates, rate code, lease type, ...).
    TenantRef& with(const std::function<void(tables::Client&)>& change);
    TenantRef& leaves(When date);

    int owner() const { return owner_; }
    int code() const { return code_; }
    tables::Client& record() const;

private:
    friend class SampleHost;
    friend class LotRef;
    SampleHost* host_ = nullptr;
    int owner_ = 0;
    int code_ = 0;
};

class SupplierRef
{
public:
    int owner() const { return owner_; }
    int code() const { return code_; }

private:
    friend class SampleHost;
    friend class OwnerRef;
    friend class LotRef;
    friend class BuildingRef;
    SampleHost* host_ = nullptr;
    int owner_ = 0;
    int code_ = 0;
};

class LotRef
{
public:
    /// A new tenant of the lot, present from `entree` (empty: always).
    TenantRef tenant(std::string_view name = "", std::optional<When> entree = std::nullopt);
    /// Books a charge invoice of `supplier` on this lot (entry kind 0).
    Bill invoice(const SupplierRef& supplier, std::initializer_list<ChargeLine> lines,
                 const InvoiceOptions& options = {});
    /// Books a loan repayment on this lot (entry kind 6): the charges on the debit (capital,
    /// interest, insurance), the owner's bank on the credit. The lot's loan schedule, made by its
    /// first repayment, names `lender` as the lender.
    LotRef& repayLoan(const SupplierRef& lender, std::initializer_list<ChargeLine> lines, When date,
                      std::string_view label = "Échéance prêt");
    /// Changes the lot's record (rate code, type, share counts, ...).
    LotRef& with(const std::function<void(tables::Lot&)>& change);

    int owner() const { return owner_; }
    int imm() const { return imm_; }
    int code() const { return code_; }
    tables::Lot& record() const;

private:
    friend class SampleHost;
    friend class OwnerRef;
    friend class BuildingRef;
    SampleHost* host_ = nullptr;
    int owner_ = 0;
    int imm_ = 0;
    int code_ = 0;
};

class BuildingRef
{
public:
    /// A new lot of the building with its share counts under keys 1 to 5.
    LotRef lot(std::string_view name = "", std::initializer_list<Decimal> shares = {});
    /// A charge invoice on the building as a whole; with `distributionKey` shared among its lots.
    Bill invoice(const SupplierRef& supplier, std::initializer_list<ChargeLine> lines,
                 const InvoiceOptions& options = {});
    /// The building's own record (`general` 1).
    LotRef self() const;

    int owner() const { return owner_; }
    int imm() const { return imm_; }

private:
    friend class OwnerRef;
    SampleHost* host_ = nullptr;
    int owner_ = 0;
    int imm_ = 0;
};

class OwnerRef
{
public:
    /// A new building, with its own record.
    BuildingRef building(std::string_view name = "");
    /// A new isolated lot.
    LotRef lot(std::string_view name = "");
    SupplierRef supplier(std::string_view name = "");
    /// An associate holding `shares` of the company or joint ownership.
    OwnerRef& associate(std::string_view name, Decimal shares);
    /// Makes the owner a company (form 2072) with `shares` shares.
    OwnerRef& company(Decimal shares, int sci = 1);
    /// Makes the owner a joint ownership (form 2044 with associates).
    OwnerRef& jointOwnership(Decimal shares);
    OwnerRef& with(const std::function<void(tables::Propr&)>& change);

    int code() const { return code_; }
    tables::Propr& record() const;

private:
    friend class SampleHost;
    SampleHost* host_ = nullptr;
    int code_ = 0;
};

/// What `write` lays out.
struct WriteOptions
{
    /// False writes the owner table as a host that has not been upgraded yet: without `valnomp`
    /// and without the tags `sci` and `nosci`.
    bool upgradedOwnerTable = true;
};

class SampleHost
{
public:
    /// A host with the shared tables filled (natures, grouping codes, rates, titles, journals)
    /// and no owner; `year` is the year whose first day is the default booking date.
    explicit SampleHost(int year = 2011);

    /// A new owner.
    OwnerRef owner(std::string_view name = "");
    /// A new tenant on the first lot of the first owner, both made when missing.
    TenantRef tenant(std::string_view name = "");
    /// The first isolated lot of the first owner, made when missing.
    LotRef defaultLot();
    /// A supplier of the first owner, made when missing.
    SupplierRef defaultSupplier();

    /// Sets (or adds) a deduction rate.
    SampleHost& rate(int code, Decimal taux);

    /// Writes every host table into `folder` (created when missing; existing tables are replaced).
    void write(const std::filesystem::path& folder, WriteOptions options = {}) const;

    int year() const { return year_; }

    /// The rows booked so far. Change a record in place as you like; add rows only through the
    /// builder, which keeps an index of them.
    std::vector<tables::Propr> owners;
    std::vector<tables::Lot> lots;
    std::vector<tables::Client> tenants;
    std::vector<tables::Fourniss> suppliers;
    std::vector<tables::Banque> banks;
    std::vector<tables::Plan> accounts;
    std::vector<tables::Journaux> journals;
    std::vector<tables::Associndiv> associates;
    std::vector<tables::Nature> revenues;
    std::vector<tables::Nature> charges;
    std::vector<tables::Regroup> groupings;
    std::vector<tables::Reduc> rates;
    std::vector<tables::Civilite> titles;
    std::vector<tables::Mvtecr> ledger;
    std::vector<tables::Repartition> distribution;
    std::vector<tables::Echeancier> schedules;
    std::vector<tables::Annuite> instalments;

private:
    friend class Bill;
    friend class TenantRef;
    friend class LotRef;
    friend class BuildingRef;
    friend class OwnerRef;

    struct OwnerState
    {
        int nextEntry = 1;
        int nextMatching = 1;
        int nextImm = 1;
        int nextIsolatedLot = 1;
        int nextTenant = 1;
        int nextSupplier = 1;
        int nextAssociate = 1;
    };

    tables::Propr& ownerRecord(int owner);
    OwnerState& state(int owner);
    tables::Lot& lotRecord(int owner, int imm, int code);
    tables::Client& tenantRecord(int owner, int code);
    const tables::Fourniss& supplierRecord(int owner, int code) const;
    const tables::Banque& bankOf(int owner);
    std::string nextMatchingKey(int owner);
    int nextEntry(int owner);
    void addAccount(int owner, std::string code, std::string name);
    const tables::Nature& revenue(int code) const;
    const tables::Nature& charge(int code) const;
    /// The tenant of the lot present on `day`; 0 when none.
    int tenantOn(int owner, int imm, int lot, Date day) const;

    /// Appends the lines of one entry, numbering them from 1.
    void book(std::vector<tables::Mvtecr> lines);
    tables::Mvtecr line(int owner, int imm, int lot, std::string_view journal, int entry, Date date) const;
    Bill chargeInvoice(int owner, int imm, int lot, const SupplierRef& supplier,
                       std::initializer_list<ChargeLine> lines, const InvoiceOptions& options);
    void distribute(const tables::Mvtecr& chargeLine, Decimal vat, int key, Date from, Date to);
    /// Books a payment entry: the third party's line on `account` matched by `matchingKey`, and
    /// the bank line; `received` puts the third party on the credit.
    void payment(int owner, int imm, int lot, tables::LineKind party, int partyCode,
                 const std::string& account, const std::string& matchingKey, Decimal amount, bool received,
                 Date date, std::string_view label);

    /// Position of a row in its vector, by its codes packed into one key.
    using Positions = std::unordered_map<std::uint64_t, std::size_t>;
    static std::uint64_t keyOf(int a, int b = 0, int c = 0);
    void addLot(const tables::Lot& lot);

    int year_;
    std::vector<OwnerState> states_;
    Positions lotAt_;                                                            ///< (propr, imm, code)
    Positions tenantAt_;                                                         ///< (propr, code)
    Positions supplierAt_;                                                       ///< (propr, code)
    Positions bankAt_;                                                           ///< (propr)
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> lotsOfBuilding_; ///< (propr, imm)
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> tenantsOfLot_;   ///< (propr, imm, lot)
    std::unordered_set<std::string> accountNames_; ///< "propr/code" already in `accounts`
};

} // namespace drf::samplehost
