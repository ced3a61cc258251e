#pragma once
/// Typed rows of the host's tables, the tables that the rental-management program keeps in its
/// data folder and that the module reads in place.
///
/// A row holds the fields that some part of the module reads or writes; the host's tables have
/// more, which we never touch. Widths are the host's: the layouts in `host_layouts.cpp` give the
/// widths that our own sample hosts use. Codes are shown with three digits (owner, building, lot,
/// bank, associate) or five positions (tenant, supplier). `code_fic` is every table's record
/// identifier, assigned by the table when a row is appended.
///
/// The ledger `mvtecr` is read by the million, so its row has no heap part: texts are `FixedText`.

#include "base/date.h"
#include "base/decimal.h"
#include "tables/fixed_text.h"

#include <string>

namespace drf::tables {

/// Text types shared by the ledger and the ledger of paid amounts, so that rows copy across.
using JournalCode = FixedText<8>;  ///< journal code (a key)
using AccountCode = FixedText<20>; ///< account number (a key)
using LedgerLabel = FixedText<60>; ///< label of a ledger line (cut to fit)
using MatchingKey = FixedText<12>; ///< `lettrage` (a key)
using VoucherText = FixedText<20>; ///< voucher or cheque number (cut to fit)
using ShortCode = FixedText<12>;   ///< statement number, meter type (keys)

/// `sci`: the kind of owner.
enum class OwnerKind
{
    Private,        ///< any other value: form 2044
    Company,        ///< 1 or 2: form 2072
    JointOwnership, ///< 4: form 2044, with associates
};

/// `propr`: an owner.
struct Propr
{
    int code_fic = 0;    ///< record identifier
    int code = 0;        ///< owner code, three digits
    std::string nom;     ///< name
    std::string pnom;    ///< first name
    int tit = 0;         ///< title, key of `civilite`
    std::string adr1;    ///< address line 1
    std::string adr2;    ///< address line 2
    std::string adr3;    ///< address line 3
    int codp = 0;        ///< postcode, five digits
    std::string ville;   ///< town
    int sci = 0;         ///< kind of owner: 1 or 2 company, 4 joint ownership, else private
    int tva = 0;         ///< 0 = not subject to VAT
    std::string matric;  ///< company registration number
    Decimal nbparts;     ///< number of shares of a company or joint ownership (3 decimals)
    Decimal valnomp;     ///< nominal value of one share; added by the owner-table upgrade
    std::string respons; ///< manager of the company
    std::string sadr1;   ///< registered office, address line 1
    std::string sadr2;   ///< registered office, address line 2
    std::string sadr3;   ///< registered office, address line 3
    int scodp = 0;       ///< registered office, postcode
    std::string sville;  ///< registered office, town
    int mandat = 0;      ///< mandate of the owner
    std::string compt1;  ///< owner's account
    std::string tva1;    ///< account of deductible VAT
    std::string tva2;    ///< account of collected VAT
    std::string tva3;    ///< account of VAT to pay
    std::string crl;     ///< account of the rental-income contribution

    OwnerKind kind() const
    {
        if (sci == 1 || sci == 2)
            return OwnerKind::Company;
        return sci == 4 ? OwnerKind::JointOwnership : OwnerKind::Private;
    }
    /// The form of the owner's return: "2072" for a company, else "2044".
    std::string_view formCode() const { return kind() == OwnerKind::Company ? "2072" : "2044"; }
};

/// `lot`: a lot, or a building's own record (`general` 1).
struct Lot
{
    int code_fic = 0;  ///< record identifier; the share-count editor finds its row by it
    int propr = 0;     ///< owner
    int imm = 0;       ///< building, three digits; 0 for an isolated lot
    int code = 0;      ///< lot, three digits
    int general = 0;   ///< 1 = the building's own record, 0 = a lot
    std::string nom;   ///< name of the lot, or of the building on its own record
    std::string adr1;  ///< address line 1
    std::string adr2;  ///< address line 2
    std::string adr3;  ///< address line 3
    int codp = 0;      ///< postcode, five digits
    std::string ville; ///< town
    int reduc = 0;     ///< deduction-rate code, key of `reduc`
    Date achatd;       ///< purchase date
    Date achevd;       ///< completion date
    int typ = 0;       ///< lot type, a code of the list "TYPL"
    Decimal nbmill1;   ///< share count under distribution key 1
    Decimal nbmill2;   ///< share count under distribution key 2
    Decimal nbmill3;   ///< share count under distribution key 3
    Decimal nbmill4;   ///< share count under distribution key 4
    Decimal nbmill5;   ///< share count under distribution key 5
    Decimal base1;     ///< on the building's own record: total of key 1
    Decimal base2;     ///< on the building's own record: total of key 2
    Decimal base3;     ///< on the building's own record: total of key 3
    Decimal base4;     ///< on the building's own record: total of key 4
    Decimal base5;     ///< on the building's own record: total of key 5

    bool isBuildingRecord() const { return general == 1; }
    bool isIsolated() const { return imm == 0; }
    /// Share count under key 1 to 5; 0 for any other key.
    Decimal nbmill(int key) const;
    /// Building total of key 1 to 5; 0 for any other key.
    Decimal base(int key) const;
};

/// `client`: a tenant, the letting of one lot.
struct Client
{
    int code_fic = 0;    ///< record identifier
    int propr = 0;       ///< owner
    int imm = 0;         ///< building of the letting
    int lot = 0;         ///< lot of the letting
    int code = 0;        ///< tenant code within the owner, five positions
    std::string nom;     ///< name
    Date entree;         ///< start of occupation; empty = since always
    Date sortie;         ///< end of occupation; empty = current tenant
    int tvaon = 0;       ///< tax option of the letting: 6 = the rental-income contribution applies
    int ch1 = 0;         ///< the tenant's deduction-rate code, key of `reduc`
    int common = 0;      ///< lease-type code; a furnished letting is recognised by it
    std::string compt1;  ///< tenant's account
    std::string caf;     ///< account of the tenant's housing-benefit payer
    std::string titre;   ///< title
    std::string adr1;    ///< address line 1
    std::string adr2;    ///< address line 2
    std::string adr3;    ///< address line 3
    int codp = 0;        ///< postcode
    std::string ville;   ///< town
    int adress2 = 0;     ///< which address the rent notices go to
    Date dateb;          ///< lease start date
    int frequ = 0;       ///< rent revision step, in years
    Date revision;       ///< next rent revision date
    int ch4 = 0;         ///< 1 when the second other amount is the rental-income contribution
    Decimal autre2;      ///< second other amount of the rent
    Decimal mtcrl;       ///< rental-income contribution amount
    int codelo = 0;      ///< rent nature of the lease
    int codepr = 0;      ///< charge-provision nature of the lease
    int code1 = 0;       ///< nature of other amount 1
    int code2 = 0;       ///< nature of other amount 2
    int code3 = 0;       ///< nature of other amount 3
    int code4 = 0;       ///< nature of other amount 4
    std::string libello; ///< rent label
    std::string libelpr; ///< charge-provision label

    /// Present on `day`: an empty start or end leaves that side open.
    bool presentOn(Date day) const
    {
        return (entree.isEmpty() || entree <= day) && (sortie.isEmpty() || day <= sortie);
    }
};

/// `fourniss`: a supplier.
struct Fourniss
{
    int code_fic = 0;   ///< record identifier
    int propr = 0;      ///< owner
    int code = 0;       ///< supplier code, five positions
    std::string nom;    ///< name
    std::string adr1;   ///< address line 1
    std::string adr2;   ///< address line 2
    std::string adr3;   ///< address line 3
    int codp = 0;       ///< postcode
    std::string ville;  ///< town
    std::string compta; ///< supplier account
};

/// `banque`: a bank account of an owner.
struct Banque
{
    int code_fic = 0;   ///< record identifier
    int propr = 0;      ///< owner
    int code = 0;       ///< bank code, three digits
    std::string intit;  ///< title
    std::string nom;    ///< name
    std::string notes;  ///< notes
    std::string compta; ///< bank account
};

/// `plan`: an account of an owner's chart.
struct Plan
{
    int code_fic = 0; ///< record identifier
    int propr = 0;    ///< owner
    std::string code; ///< account number
    std::string nom;  ///< account name
};

/// `journaux`: a journal, shared by all owners.
struct Journaux
{
    int code_fic = 0; ///< record identifier
    std::string code; ///< journal code
    std::string nom;  ///< name
};

/// `associndiv`: an associate of a company or joint ownership.
struct Associndiv
{
    int code_fic = 0;       ///< record identifier
    int code = 0;           ///< associate code, three digits
    int propr = 0;          ///< the company or joint ownership
    std::string nom;        ///< name
    std::string pnom;       ///< first name
    int tit = 0;            ///< title, key of `civilite`
    std::string respons;    ///< representative
    std::string tel;        ///< telephone
    std::string fax;        ///< fax
    std::string email;      ///< e-mail address
    std::string adr1;       ///< address line 1
    std::string adr2;       ///< address line 2
    std::string adr3;       ///< address line 3
    int codp = 0;           ///< postcode
    std::string ville;      ///< town
    std::string naissdep;   ///< department of birth
    std::string naissville; ///< town of birth
    Date naissdate;         ///< date of birth
    Decimal quotepart;      ///< shares held; the part of the owner's amounts is quotepart / nbparts
    std::string notes;      ///< notes
};

/// `charg` (charge natures) and `revenus` (revenue natures): one layout, shared by all owners.
struct Nature
{
    int code_fic = 0;   ///< record identifier
    int code = 0;       ///< nature code
    std::string nom;    ///< name
    int regroup = 0;    ///< grouping code, key of `regroup` and of the form mapping
    std::string compta; ///< account
    std::string journ;  ///< journal
};

/// `regroup`: a grouping code of natures.
struct Regroup
{
    int code_fic = 0; ///< record identifier
    int code = 0;     ///< grouping code, three digits
    std::string nom;  ///< name
};

/// `reduc`: a deduction rate.
struct Reduc
{
    int code_fic = 0; ///< record identifier
    int code = 0;     ///< rate code
    Decimal taux;     ///< rate, percent (2 decimals)
};

/// `civilite`: a title (Monsieur, Madame, ...).
struct Civilite
{
    int code_fic = 0; ///< record identifier
    int code = 0;     ///< title code
    std::string nom;  ///< title
};

/// `typtiers` of a ledger line: what the line is.
enum class LineKind : int
{
    Nature = 0,       ///< a revenue or charge of an invoice, call or loan repayment
    Tenant = 1,       ///< tenant line, and the housing-benefit lines of a rent call
    Supplier = 2,     ///< supplier line
    Bank = 3,         ///< bank line
    TenantLike = 5,   ///< third party treated as a tenant by the payment allocation
    Contribution = 8, ///< rental-income contribution line of a rent call
    Vat = 9,          ///< VAT line, linked to its nature line by `refligne`
};

/// `typnature` of a ledger line.
enum class NatureKind : int
{
    Call = 0,        ///< third party's line of an invoice or call
    Revenue = 1,     ///< revenue nature line and its VAT line
    Charge = 2,      ///< charge nature line and its VAT line
    Payment = 3,     ///< third party's line and bank line of a payment
    PaymentLike = 4, ///< treated as a payment by the payment allocation
};

/// `complt` of a ledger line: the kind of entry.
enum class EntryKind : int
{
    ChargeInvoice = 0,  ///< charge invoice
    RentInvoice = 1,    ///< rent or revenue invoice
    Payment = 3,        ///< payment
    MatchedAnnuity = 4, ///< instalment entry matched to a loan annuity
    LoanRepayment = 6,  ///< loan repayment, taken whole by the payment allocation
};

/// `nnature` values on the tenant lines of a rent call.
namespace rent_line {
constexpr int tenantTotal = 10;     ///< the tenant's total, on the debit
constexpr int benefitCredited = 11; ///< the housing benefit credited to the tenant
constexpr int benefitPayer = 21;    ///< the line on the housing-benefit account
} // namespace rent_line

/// `mvtecr`: one line of an entry of the ledger; key (propr, ecriture, ligne).
/// Its members keep the table's column order, which the lines spelt out field by field follow.
// NOLINTNEXTLINE(clang-analyzer-optin.performance.Padding): in the table's column order
struct Mvtecr
{
    int code_fic = 0;     ///< record identifier
    int propr = 0;        ///< owner
    int imm = 0;          ///< building; 0 for an isolated lot
    int lot = 0;          ///< lot
    JournalCode journal;  ///< journal code
    int ecriture = 0;     ///< entry number within the owner
    int ligne = 0;        ///< line number within the entry
    Date date;            ///< date of the entry (invoice, call or payment date)
    int typtiers = 0;     ///< kind of line (`LineKind`)
    int code = 0;         ///< third party: tenant, supplier or bank; 0 on nature lines
    AccountCode compte;   ///< account
    LedgerLabel libel;    ///< label
    Decimal mtdebt;       ///< debit (2 decimals)
    Decimal mtcrdt;       ///< credit (2 decimals)
    MatchingKey lettrage; ///< matching key: lines of one (propr, compte, lettrage) settle each other
    int pointage = 0;     ///< reconciliation mark
    ShortCode rapproch;   ///< bank-statement number
    VoucherText piece;    ///< voucher
    int typnature = 0;    ///< kind of nature (`NatureKind`)
    int nnature = 0;      ///< nature code, movement type or rent-line role
    int complt = 0;       ///< kind of entry (`EntryKind`)
    Decimal repbase;      ///< rent line: housing-benefit part; distributed charge: distribution base
    Decimal taux;         ///< VAT or contribution rate of the line, percent
    int refligne = 0;     ///< line number of the linked VAT line, or of the linked nature line
    int groupe = 0;       ///< group, 0
    int piecev35 = 0;     ///< voucher number of the converted older entry
    int reptyp = 0;       ///< distribution: 0 none, 1 to 5 by share-count key, 9 by meters
    Date repdeb;          ///< distribution period start
    Date repfin;          ///< distribution period end
    ShortCode tcompteur;  ///< meter type of a line distributed by meters
    Date reguldeb;        ///< regularisation period start
    Date regulfin;        ///< regularisation period end

    LineKind lineKind() const { return static_cast<LineKind>(typtiers); }
    NatureKind natureKind() const { return static_cast<NatureKind>(typnature); }
    EntryKind entryKind() const { return static_cast<EntryKind>(complt); }
};

/// `repartition`: the share of one lot in a distributed ledger line, joined on (propr, ecriture, ligne).
struct Repartition
{
    int code_fic = 0;  ///< record identifier
    int propr = 0;     ///< owner
    int imm = 0;       ///< building
    int lot = 0;       ///< lot
    int code = 0;      ///< tenant of the lot on the invoice date; 0 none
    Date repdeb;       ///< distribution period start
    Date repfin;       ///< distribution period end
    Date c1date;       ///< first meter reading: date
    Decimal c1releve;  ///< first meter reading: value
    Date c2date;       ///< second meter reading: date
    Decimal c2releve;  ///< second meter reading: value
    Decimal quotepart; ///< share count of the lot, or consumption for meters
    Decimal mtdebtht;  ///< share excluding VAT, on the debit
    Decimal mtcrdtht;  ///< share excluding VAT, on the credit
    int ecriture = 0;  ///< entry of the distributed line
    int ligne = 0;     ///< the distributed line
    Decimal mtdebtva;  ///< VAT share, on the debit
    Decimal mtcrdtva;  ///< VAT share, on the credit
};

/// `echeancier`: a loan schedule.
struct Echeancier
{
    int code_fic = 0;       ///< record identifier
    int propr = 0;          ///< owner
    int imm = 0;            ///< building
    int lot = 0;            ///< lot
    int tiers = 0;          ///< lender, a supplier code
    int code = 0;           ///< bank
    int typannuite = 0;     ///< kind of instalment
    int banqmvt = 0;        ///< movement type of the bank lines
    Date debut;             ///< first due date
    Date fin;               ///< last due date
    int nbannuite = 0;      ///< number of instalments
    int echeancier = 0;     ///< schedule number within the owner
    Decimal tauxint;        ///< interest rate
    Decimal tauxassur;      ///< insurance rate
    Decimal totalttc;       ///< total including VAT
    Decimal totaltva;       ///< total VAT
    Decimal mtannuite;      ///< amount of one instalment
    std::string libelgen;   ///< general label
    std::string libelregl;  ///< label of the payments
    int nnaturecap = 0;     ///< charge nature of the capital
    int nnatureint = 0;     ///< charge nature of the interest
    int nnatureass = 0;     ///< charge nature of the insurance
    std::string libelcap;   ///< label of the capital
    std::string libelint;   ///< label of the interest
    std::string libelassur; ///< label of the insurance
};

/// `annuite`: one instalment of a loan schedule.
struct Annuite
{
    int code_fic = 0;   ///< record identifier
    int propr = 0;      ///< owner
    int imm = 0;        ///< building
    int lot = 0;        ///< lot
    int echeancier = 0; ///< schedule number
    int annuite = 0;    ///< instalment number
    Date date;          ///< due date
    Date dateregl;      ///< payment date
    int ecriture = 0;   ///< the ledger entry matched to it
    Decimal tauxint;    ///< interest rate
    Decimal tauxassur;  ///< insurance rate
    Decimal mtcapdebut; ///< capital at start
    Decimal mtamortis;  ///< amortisation
    Decimal mtinteret;  ///< interest
    Decimal mtassur;    ///< insurance
    Decimal mtcapfin;   ///< capital at end
    Decimal tvaamortis; ///< VAT on the amortisation
    Decimal tvainteret; ///< VAT on the interest
    Decimal tvaassur;   ///< VAT on the insurance
    int code = 0;       ///< bank
};

} // namespace drf::tables
