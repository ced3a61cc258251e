#pragma once
/// Typed rows of the module's own tables in its Datadrf folder: the ledger of paid amounts, the
/// address columns of the declarations, and the form-line mapping of forms 2044 and 2072.

#include "base/date.h"
#include "base/decimal.h"
#include "tables/fixed_text.h"
#include "tables/host_rows.h"

#include <string>

namespace drf::tables {

/// `foncier`: one paid share of a called revenue or charge line (or a loan repayment line),
/// as the payment allocation of the last calculation of its owner left it.
struct Foncier
{
    int propr = 0;          ///< owner code
    int imm = 0;            ///< building; 0 for an isolated lot
    int lot = 0;            ///< lot
    int ecriture = 0;       ///< entry of the called line (loan repayment: the repayment entry)
    int ligne = 0;          ///< nature line within that entry
    int regltecr = 0;       ///< entry of the payment line (loan repayment: the repayment entry)
    int regltligne = 0;     ///< line of the payment line (loan repayment: its bank line)
    Date regltdate;         ///< date of the payment (loan repayment: of the entry)
    LedgerLabel regltlibel; ///< label of the payment line
    Decimal regltmt;        ///< signed amount of the payment line
    Decimal total;          ///< called total of the payment's matching group
    int code = 0;           ///< tenant; 0 when none
    Date date;              ///< date of the called nature line
    LedgerLabel libel;      ///< label of the called nature line
    Decimal appht;          ///< called amount excluding VAT
    Decimal apptva;         ///< called VAT
    Decimal appttc;         ///< called amount including VAT
    Decimal ht;             ///< paid amount excluding VAT: what the form lines sum
    Decimal tva;            ///< paid VAT
    Decimal ttc;            ///< paid amount including VAT
    int typnature = 0;      ///< 1 revenue, 2 charge
    int nnature = 0;        ///< revenue or charge nature code
    int regroup = 0;        ///< grouping code of the nature, the key of the form mapping
    int crl = 0;            ///< 6 = rental-income contribution due, 0 = not
    Decimal taux;           ///< deduction rate in percent: the tenant's when above 0, else the lot's
    VoucherText piece;      ///< voucher of the payment line
    MatchingKey lettrage;   ///< matching key of the group (4 characters in the table); blank for loans
    int meuble = 0;         ///< furnished-letting code of the calculation when the tenant has it, else 0
};

/// `cmodeselect`: one address of an owner's declaration put into one address column.
struct Cmodeselect
{
    int propr = 0; ///< owner code
    int imm = 0;   ///< building; 0 for an isolated lot
    int lot = 0;   ///< code of the isolated lot, or of the building's own record
    int col = 0;   ///< address column, 1 to 8
};

/// `cerfa`: one line of form 2044 or 2072.
struct Cerfa
{
    int code_fic = 0;   ///< record identifier
    std::string cerfa;  ///< form code: "2044" or "2072"
    std::string ordre;  ///< line identifier within the form; lines run in ascending order
    std::string groupe; ///< "A": shown and printed; otherwise an intermediate line
    std::string type;   ///< kind of line: "R" codes, "P" deduction, "C" combination, "F" per dwelling
    std::string rub;    ///< line number printed on the form
    std::string srub;   ///< sub-line marker completing `rub`
    std::string texte;  ///< caption
    int ncol = 0;       ///< number of columns, for the report layouts
    std::string t;      ///< display attribute, for the report layouts
    std::string bold;   ///< bold marker, for the report layouts
    std::string calcul; ///< formula; for a line of kind "F" the amount per dwelling
    Decimal coeff;      ///< multiplier of the line's result when not 0
};

/// `cerfar`: one grouping code summed into a line of kind "R".
struct Cerfar
{
    int code_fic = 0;    ///< record identifier
    std::string cerfa;   ///< form code of the line
    std::string ordre;   ///< identifier of the line
    int groupe = 0;      ///< grouping code, compared with `foncier.regroup`
    int crl = 0;         ///< contribution flag, compared with `foncier.crl`
    std::string special; ///< tag copied from the formula
};

/// `cerfap` (terms of a line of kind "P") and `cerfac` (of a line of kind "C"): one layout.
struct CerfaTerm
{
    int code_fic = 0;    ///< record identifier
    std::string cerfa;   ///< form code of the line that receives the term
    std::string ordre;   ///< identifier of the line that receives the term
    std::string ccerfa;  ///< form code of the line taken in
    std::string cordre;  ///< identifier of the line taken in
    int sens = 0;        ///< 0 added; any other value subtracted
    int crl = 0;         ///< copied from the formula
    std::string special; ///< copied from the formula
};

} // namespace drf::tables
