#pragma once
/// The sample-host builder of the oldest host release (V35): invented owners, tenants, lots and
/// accounting rows in that release's own layout, written as the table files that such a host
/// keeps beside its executable.
///
///     Release35Host host;
///     auto tenant = host.owner("Durand").building("Les Tilleuls").lot("Appartement 1").tenant("Martin");
///     tenant.rent({.loyer = 500.00_eur, .charg = 50.00_eur}).pay(550.00_eur, "05/01/2011");
///     host.write(folder);
///
/// Codes follow from the order in which things are asked for: owners, buildings and lots per
/// owner, tenants per owner; banks and suppliers are one list for all owners, as V35 keeps them.
/// Every accounting row gets the next voucher number of the host unless it is given one. The
/// natures are the host's shared tables; `release35::` names those whose codes the conversion's
/// code lists give.

#include "base/date.h"
#include "base/decimal.h"
#include "samplehost/sample_host.h"
#include "tables/host_rows.h"
#include "tables/release35_rows.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace drf::samplehost {

/// The natures of the sample V35 hosts, as the installed code lists "CONVS" name them.
namespace release35 {
inline constexpr int rent = 1;         ///< "CONVS" 18: rent, grouping 101
inline constexpr int provisions = 2;   ///< "CONVS" 19: charge provisions, grouping 210
inline constexpr int taxRefund = 3;    ///< other amount 1, "CONVS" 20: property tax refunded, grouping 102
inline constexpr int otherRevenue = 4; ///< other amounts 2 to 4, "CONVS" 21 to 23, grouping 103
inline constexpr int feesBilled = 11;  ///< "CONVS" 24: agent fees billed to the tenant, grouping 310
inline constexpr int deposit = 6;      ///< "CONVS" 27: deposit, grouping 0
inline constexpr int depositCall = 7;  ///< "CONVS" 29: deposit call, grouping 0

inline constexpr int repairs = 1;              ///< repairs and upkeep, grouping 320
inline constexpr int nonDeductible = 2;        ///< "CONVS" 1: part of a recoverable invoice kept, grouping 0
inline constexpr int householdWaste = 3;       ///< "CONVS" 2: household-waste tax, grouping 330
inline constexpr int propertyTax = 4;          ///< "CONVS" 3: property tax, grouping 330
inline constexpr int propertyTaxWithWaste = 5; ///< "CONVS" 4: property tax with household waste, grouping 330
inline constexpr int loanInterest = 6;         ///< "CONVS" 5: loan interest, grouping 340
inline constexpr int loanCapital = 7;          ///< "CONVS" 6: loan capital, grouping 0
inline constexpr int coOwnershipInvoice = 8;   ///< "CONVS" 7: co-ownership invoice, grouping 380
inline constexpr int coOwnershipAdjustment = 9; ///< "CONVS" 8: co-ownership adjustment, grouping 390
inline constexpr int caretaker = 10;            ///< "CONVS" 9: caretaker's pay, grouping 310
inline constexpr int agentFees = 11;            ///< "CONVS" 24: agent fees, grouping 310
inline constexpr int insurance = 12;            ///< insurance premiums, grouping 350
inline constexpr int water = 13;                ///< water, recoverable, grouping 210
inline constexpr int recoverableCoOwnership =
    22; ///< "CONVS" 10: recoverable co-ownership charges, grouping 210
} // namespace release35

class Release35Host;

/// An accounting row of `compta`, to be paid; a copy refers to the same row.
class Release35Row
{
public:
    /// Records a payment in the row's first empty slot; bank 0 is a payment without a bank.
    Release35Row& pay(Decimal amount, When date, int bank = 0, std::string_view cheque = "");
    /// Changes the row's fields.
    Release35Row& with(const std::function<void(tables::v35::Compta&)>& change);

    tables::v35::Compta& record() const;
    int piece() const;

private:
    friend class Release35Host;
    friend class Release35Tenant;
    Release35Host* host_ = nullptr;
    std::size_t index_ = 0;
};

/// What a rent row calls; the totals `charges`, `montant_ht` and `ttc` follow from the parts.
struct RentCall
{
    Decimal loyer;                   ///< rent, excluding VAT
    Decimal charg;                   ///< charge provision
    std::array<Decimal, 4> autres{}; ///< other amounts 1 to 4
    Decimal tva;                     ///< VAT of the whole row
    Decimal tvacharg;                ///< the part of `tva` due on the charge amounts
    Decimal dtbail;                  ///< lease duty
    Decimal housingBenefit;          ///< the part paid by the housing-benefit payer, its own row
    std::optional<When> date = {};   ///< the call date; the first day of the host's year by default
    std::string libelle = "Loyer";
};

class Release35Tenant
{
public:
    /// A rent row (sense 2) with, when it has a housing benefit, the payer's isolated row.
    Release35Row rent(const RentCall& call);
    /// A revenue invoice other than a rent: `amount` excluding VAT and its VAT.
    Release35Row invoice(int nature, Decimal amount, Decimal vat = {}, std::optional<When> date = {},
                         std::string_view label = "Facture locataire");
    /// An isolated payment of the tenant (sense 1: the bank is debited).
    Release35Row payment(Decimal amount, When date, int bank = 0, int nature = release35::rent);
    /// The housing-benefit payer's row of a rent row, which follows it, when the rent has one.
    Release35Row benefitOf(const Release35Row& rent) const;
    Release35Tenant& with(const std::function<void(tables::Client&)>& change);

    int owner() const { return owner_; }
    int code() const { return code_; }
    tables::Client& record() const;

private:
    friend class Release35Lot;
    Release35Host* host_ = nullptr;
    int owner_ = 0;
    int code_ = 0;
    int imm_ = 0;
    int lot_ = 0;
};

/// What a supplier invoice holds beyond its nature and amounts.
struct SupplierInvoice
{
    Decimal charges;               ///< the recoverable part excluding VAT
    Decimal tvacharg;              ///< VAT of the recoverable part
    int repart = 0;                ///< distribution key: 0 none, 1 to 5 share key, 9 meters
    Decimal qte;                   ///< quantity distributed by meters
    int dc = 1;                    ///< 1 an invoice, 2 a credit note
    std::optional<When> date = {}; ///< the invoice date; the first day of the host's year by default
    std::string libelle = "Facture";
};

class Release35Lot
{
public:
    /// A new tenant of the lot, present from `entree` (empty: always).
    Release35Tenant tenant(std::string_view name = "", std::optional<When> entree = std::nullopt);
    /// A supplier invoice on the lot: `amount` excluding VAT and its VAT.
    Release35Row invoice(int supplier, int nature, Decimal amount, Decimal vat = {},
                         const SupplierInvoice& options = {});
    /// An isolated payment to a supplier (sense 2: the bank is credited).
    Release35Row supplierPayment(int supplier, int nature, Decimal amount, When date, int bank = 0);
    /// The lot's meter readings for the invoice of voucher `piece`.
    Release35Lot& reading(int piece, When from, Decimal first, When to, Decimal second, Decimal montht,
                          Decimal tva = {});
    /// A loan on the lot.
    Release35Lot& loan(const tables::v35::Remind1& loan);
    Release35Lot& with(const std::function<void(tables::Lot&)>& change);

    int owner() const { return owner_; }
    int imm() const { return imm_; }
    int code() const { return code_; }
    tables::Lot& record() const;

private:
    friend class Release35Building;
    friend class Release35Owner;
    Release35Host* host_ = nullptr;
    int owner_ = 0;
    int imm_ = 0;
    int code_ = 0;
};

class Release35Building
{
public:
    /// A new lot of the building with its share counts under keys 1 to 5; the building's totals grow.
    Release35Lot lot(std::string_view name = "", std::initializer_list<Decimal> shares = {});
    /// The building's own record (`general` 1), on which invoices of the whole building are booked.
    Release35Lot self() const;

    int owner() const { return owner_; }
    int imm() const { return imm_; }

private:
    friend class Release35Owner;
    Release35Host* host_ = nullptr;
    int owner_ = 0;
    int imm_ = 0;
};

class Release35Owner
{
public:
    Release35Building building(std::string_view name = "");
    /// A new isolated lot.
    Release35Lot lot(std::string_view name = "");
    /// Makes the owner a company (`sci` 1 or 2) with its row of `sci`.
    Release35Owner& company(Decimal parts, int sci = 1);
    /// Makes the owner a joint ownership (`sci` 4).
    Release35Owner& jointOwnership();
    /// An associate (`assoc`) holding `shares`.
    Release35Owner& associate(std::string_view name, Decimal shares);
    /// A joint owner (`indiv`) holding `shares`.
    Release35Owner& jointOwner(std::string_view name, Decimal shares);
    Release35Owner& with(const std::function<void(tables::Propr&)>& change);

    int code() const { return code_; }
    tables::Propr& record() const;

private:
    friend class Release35Host;
    Release35Host* host_ = nullptr;
    int code_ = 0;
};

/// Which optional tables `write` lays out.
struct Release35Tables
{
    bool loans = true;      ///< `remind1`
    bool associates = true; ///< `sci`, `assoc` and `indiv`
};

class Release35Host
{
public:
    /// A host with its shared tables filled (natures, grouping codes, titles, rates, movement
    /// types, a mandate) and one bank, code 1; `year` gives the default dates.
    explicit Release35Host(int year = 2011);

    Release35Owner owner(std::string_view name = "");
    /// A new supplier of the host's one list; returns its code.
    int supplier(std::string_view name = "");
    /// A new bank of the host's one list; returns its code.
    int bank(std::string_view name = "");
    /// Appends an accounting row; a `piece` of 0 takes the next voucher number.
    Release35Row add(tables::v35::Compta row);

    /// Writes every table into `folder`, and an empty `velm35.exe` beside them when asked.
    void write(const std::filesystem::path& folder, Release35Tables optional = {},
               bool executable = false) const;

    int year() const { return year_; }
    Date firstDay() const { return Date::fromYmd(year_, 1, 1); }

    std::vector<tables::Propr> owners;
    std::vector<tables::Lot> lots;
    std::vector<tables::Client> tenants;
    std::vector<tables::Fourniss> suppliers;
    std::vector<tables::Banque> banks;
    std::vector<tables::Nature> charges;
    std::vector<tables::Nature> revenues;
    std::vector<tables::Regroup> groupings;
    std::vector<tables::Reduc> rates;
    std::vector<tables::Civilite> titles;
    std::vector<tables::Mandat> mandates;
    std::vector<tables::Tva> vatRates;
    std::vector<tables::Indic> indices;
    std::vector<tables::Mvt> movements;
    std::vector<tables::v35::Compta> compta;
    std::vector<tables::v35::Remind1> loans;
    std::vector<tables::v35::Compteur> readings;
    std::vector<tables::v35::Sci> shareCounts;
    std::vector<tables::v35::Assoc> associates;
    std::vector<tables::v35::Assoc> jointOwners;

private:
    friend class Release35Row;
    friend class Release35Tenant;
    friend class Release35Lot;
    friend class Release35Building;
    friend class Release35Owner;

    struct OwnerState
    {
        int nextImm = 1;
        int nextIsolatedLot = 1;
        int nextTenant = 1;
        int nextAssociate = 1;
    };
    OwnerState& state(int owner);
    tables::Propr& ownerRecord(int owner);
    tables::Lot& lotRecord(int owner, int imm, int code);
    tables::Client& tenantRecord(int owner, int code);

    int year_;
    int nextPiece_ = 1;
    std::vector<OwnerState> states_;
};

/// How big `buildLargeRelease35Host` makes a host.
struct LargeRelease35Size
{
    int owners = 100;
    int comptaRows = 50'000;
    unsigned seed = 2011;
};

/// Owners of every kind with a building of four lots and an isolated lot, their tenants' rents
/// (some with housing benefit, some with the rental contribution, with or without the benefit,
/// some paid in two slots, some without a bank, some paid together with a deposit call of the same
/// notice, and every other owner's isolated lot let with VAT), other revenues, isolated payments,
/// and supplier invoices of every family (ordinary, split with and without VAT, distributed by
/// share key or by meter readings, credit notes); every third owner has a loan on the first flat
/// and its lender's instalment invoices. All drawn at random from `seed` until `compta` holds
/// `comptaRows` rows.
void buildLargeRelease35Host(Release35Host& host, LargeRelease35Size size = {});

} // namespace drf::samplehost
