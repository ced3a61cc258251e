#pragma once
/// Typed rows of the tables of the oldest host release (V35), and of the tables of the module's
/// copy of such a host that only its conversion fills.
///
/// A V35 host keeps its tables beside its executable, in a layout of its own. Its owners, tenants,
/// lots, banks, suppliers and natures share their field names with the newer layout and are read
/// through the rows of `host_rows.h`; the rows here are those whose layout is its own: the
/// accounting rows `compta`, the loans `remind1`, the meter readings `compteur`, the share counts
/// `sci` and the associates `assoc` and joint owners `indiv`. Field widths are the host's own; the
/// layouts give those of the sample hosts that we write.

#include "base/date.h"
#include "base/decimal.h"

#include <array>
#include <optional>
#include <string>

namespace drf::tables {

namespace v35 {

/// `cf` of an accounting row: whose row it is.
enum class PartySide : int
{
    Tenant = 1,   ///< a tenant's invoice, call or payment (revenues)
    Supplier = 2, ///< a supplier's invoice or payment (charges)
};

/// `reglt` of an isolated payment row, one with no invoice; any other value is an invoice or call.
constexpr int isolatedPayment = 9;

/// One of the three payment slots of an accounting row.
struct PaymentSlot
{
    int number = 1;     ///< 1, 2 or 3
    Date date;          ///< `dat2`, `dat22`, `dat23`: payment date
    Decimal amount;     ///< `mreglt`, `mreglt2`, `mreglt3`: amount paid
    int mvt = 0;        ///< `mvt`, `mvt2`, `mvt3`: movement type
    int bank = 0;       ///< `banq`, `banq2`, `banq3`: bank code, 0 when none
    Decimal statement;  ///< `banqn`, `banqn2`, `banqn3`: bank-statement number
    int pointage = 0;   ///< `pointage`, `pointag2`, `pointag3`: reconciliation mark
    std::string cheque; ///< `numchq`, `numchq2`, `numchq3`: cheque number

    /// A slot that holds a payment: an amount above 0.
    bool paid() const { return amount > Decimal{}; }
};

/// `compta`: one accounting row, an invoice, a call or an isolated payment, with three payment slots.
struct Compta
{
    int code_fic = 0;     ///< record identifier of our own sample tables; V35 files have none
    int propr = 0;        ///< owner
    int imm = 0;          ///< building; 0 for an isolated lot
    int lot = 0;          ///< lot
    int piece = 0;        ///< voucher number, shared by an invoice and its payments
    int cf = 0;           ///< party side (`PartySide`)
    int reglt = 0;        ///< 9 = isolated payment; anything else an invoice or call
    int codcf = 0;        ///< tenant code (cf 1) or supplier code (cf 2)
    int codcharg = 0;     ///< revenue nature (cf 1) or charge nature (cf 2)
    std::string libelle;  ///< label
    Date dat3;            ///< invoice or call date
    int dc = 0;           ///< sense: 1 debit, 2 credit (of the nature, or of the bank on a payment)
    Decimal montant_ht;   ///< amount excluding VAT
    Decimal tva;          ///< VAT amount
    Decimal ttc;          ///< amount including VAT
    Decimal charges;      ///< supplier invoice: recoverable part; rent: provision and other amounts
    Decimal tvacharg;     ///< VAT of the recoverable part, or of a rent's charge amounts
    int repart = 0;       ///< distribution key: 0 none, 1 to 5 share key, 9 meters
    Decimal qte;          ///< quantity distributed by meters
    Decimal loyer;        ///< rent of a rent row
    Decimal charg;        ///< charge provision of a rent row
    Decimal autre1;       ///< other amount 1 of a rent row
    Decimal autre2;       ///< other amount 2
    Decimal autre3;       ///< other amount 3
    Decimal autre4;       ///< other amount 4
    std::string libautr1; ///< label of other amount 1
    std::string libautr2; ///< label of other amount 2
    std::string libautr3; ///< label of other amount 3
    std::string libautr4; ///< label of other amount 4
    int ch1 = 0;          ///< 1 when other amount 1 is an agent fee
    int ch4 = 0;          ///< 1 when other amount 2 is the rental contribution
    Decimal dtbail;       ///< lease duty of a rent row
    int apl = 0;          ///< housing-benefit code; above 0 when a benefit payer pays part of the rent

    Date dat2;           ///< slot 1: payment date
    Decimal mreglt;      ///< slot 1: amount
    int mvt = 0;         ///< slot 1: movement type
    int banq = 0;        ///< slot 1: bank
    Decimal banqn;       ///< slot 1: bank-statement number
    int pointage = 0;    ///< slot 1: reconciliation mark
    std::string numchq;  ///< slot 1: cheque number
    Date dat22;          ///< slot 2: payment date
    Decimal mreglt2;     ///< slot 2: amount
    int mvt2 = 0;        ///< slot 2: movement type
    int banq2 = 0;       ///< slot 2: bank
    Decimal banqn2;      ///< slot 2: bank-statement number
    int pointag2 = 0;    ///< slot 2: reconciliation mark
    std::string numchq2; ///< slot 2: cheque number
    Date dat23;          ///< slot 3: payment date
    Decimal mreglt3;     ///< slot 3: amount
    int mvt3 = 0;        ///< slot 3: movement type
    int banq3 = 0;       ///< slot 3: bank
    Decimal banqn3;      ///< slot 3: bank-statement number
    int pointag3 = 0;    ///< slot 3: reconciliation mark
    std::string numchq3; ///< slot 3: cheque number

    bool isIsolatedPayment() const { return reglt == isolatedPayment; }
    /// Slot 1, 2 or 3, under the names of the first slot.
    PaymentSlot slot(int number) const;
    /// Writes slot 1, 2 or 3 back into its fields.
    void setSlot(const PaymentSlot& slot);
    /// The three slots, in the order 1, 2, 3.
    std::array<PaymentSlot, 3> paymentSlots() const { return {slot(1), slot(2), slot(3)}; }
};

/// `remind1`: a loan.
struct Remind1
{
    int code_fic = 0;    ///< record identifier of our own sample tables
    int codpropr = 0;    ///< owner
    int imm = 0;         ///< building
    int lot = 0;         ///< lot
    int codfourn = 0;    ///< lender, a supplier code
    int banq = 0;        ///< bank
    int type = 0;        ///< periodicity code, a code of the list "EMPR"
    int reglt = 0;       ///< payment method
    int jourda = 0;      ///< day of the first instalment
    int mois = 0;        ///< month of the first instalment
    int annee = 0;       ///< year of the first instalment
    int periode = 0;     ///< number of instalments; 0 = not converted
    Decimal taux;        ///< annual interest rate, percent
    Decimal montant;     ///< amount borrowed, VAT included
    Decimal tva;         ///< VAT included in `montant`
    Decimal mensualite;  ///< amount of one instalment
    std::string libelle; ///< label
};

/// `compteur` of a V35 host: the meter readings of one lot for one supplier invoice.
struct Compteur
{
    int code_fic = 0; ///< record identifier of our own sample tables
    int propr = 0;    ///< owner
    int imm = 0;      ///< building
    int lot = 0;      ///< lot
    int general = 0;  ///< 0 on a lot's row, the only rows read
    int piece = 0;    ///< voucher number of the distributed supplier invoice
    Date crdat1;      ///< previous reading: date
    Decimal consom1;  ///< previous reading: value
    Date crdat2;      ///< new reading: date
    Decimal consom2;  ///< new reading: value
    int dc = 0;       ///< sense, as in `compta`
    Decimal montht;   ///< the lot's share of the invoice, excluding VAT
    Decimal tva;      ///< the lot's share of the VAT
};

/// `sci`: the share count of a company owner.
struct Sci
{
    int code_fic = 0; ///< record identifier of our own sample tables
    int propr = 0;    ///< owner
    Decimal parts;    ///< number of shares
};

/// `assoc` (associates of a company) and `indiv` (joint owners): one layout.
struct Assoc
{
    int code_fic = 0;    ///< record identifier of our own sample tables
    int code = 0;        ///< associate code
    int mandat = 0;      ///< the owner
    std::string nom;     ///< name
    std::string pnom;    ///< first name
    int tit = 0;         ///< title
    std::string respons; ///< representative
    std::string tel;     ///< telephone
    std::string fax;     ///< fax
    std::string email;   ///< e-mail address
    std::string adr1;    ///< address line 1
    std::string adr2;    ///< address line 2
    std::string adr3;    ///< address line 3
    int codp = 0;        ///< postcode
    std::string ville;   ///< town
    std::string sadr1;   ///< department of birth
    std::string sville;  ///< town of birth
    Date date;           ///< date of birth
    Decimal coeffn;      ///< shares held
    std::string notes;   ///< notes
};

} // namespace v35

/// `tcompteur`: a meter type of the module's copy.
struct Tcompteur
{
    int code_fic = 0;    ///< record identifier
    std::string code;    ///< meter type, the charge's name
    std::string libelle; ///< "Compteur " and the type
};

/// `compteur` of the module's copy (open as `compteur41` while a conversion runs): a meter of a lot.
struct Compteur41
{
    int code_fic = 0;      ///< record identifier
    int propr = 0;         ///< owner
    int imm = 0;           ///< building
    int lot = 0;           ///< lot
    std::string reference; ///< meter reference
    std::string type;      ///< meter type, key of `tcompteur`
};

/// `histocompteur`: one reading of a meter.
struct Histocompteur
{
    int code_fic = 0;      ///< record identifier
    int propr = 0;         ///< owner
    int imm = 0;           ///< building
    int lot = 0;           ///< lot
    std::string reference; ///< meter reference
    std::string type;      ///< meter type
    Date date;             ///< reading date
    Decimal compteur;      ///< reading
};

/// `mandat`: a management mandate, copied whole from a V35 host.
struct Mandat
{
    int code_fic = 0; ///< record identifier
    int code = 0;     ///< mandate code
    std::string nom;  ///< name
};

/// `tva`: a VAT rate, copied whole from a V35 host.
struct Tva
{
    int code_fic = 0; ///< record identifier
    int code = 0;     ///< rate code
    Decimal taux;     ///< rate, percent
    std::string nom;  ///< name
};

/// `indic`: a value of a rent index, copied whole from a V35 host.
struct Indic
{
    int code_fic = 0; ///< record identifier
    int code = 0;     ///< index code
    Date date;        ///< date of the value
    Decimal valeur;   ///< value
};

/// `mvt`: a movement type of payments, copied whole from a V35 host.
struct Mvt
{
    int code_fic = 0; ///< record identifier
    int code = 0;     ///< movement type
    std::string nom;  ///< name
};

/// `suppr`: a deletion rule of the module's copy of a V35 host (System folder).
struct Suppr
{
    int code_fic = 0;       ///< record identifier
    int type = 0;           ///< 1 tenant, 2 entry-linked, 3 supplier, 4 bank, 5 owner
    bool active = false;    ///< only active rules are applied by the deletions
    std::string table;      ///< a table of the copy, by bare name
    std::string champ;      ///< the field compared with the party, owner or entry number
    std::string alias;      ///< the name that `conditions` may give the table
    std::string conditions; ///< an extra condition over the table's fields; blank = none
};

} // namespace drf::tables
