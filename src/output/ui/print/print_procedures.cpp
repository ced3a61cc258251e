#include "output/ui/print/print_procedures.h"

#include "output/ui/dialogs/associate_print_dialog.h"
#include "output/ui/dialogs/declaration_print_dialog.h"
#include "output/ui/dialogs/period_dialogs.h"
#include "output/ui/print/print_dispatch.h"
#include "output/xfdf/return_forms.h"

#include <optional>
#include <string>

namespace drf {

namespace {

/// An opening argument that must be a number: anything else, or nothing, counts as 0.
int numberOrZero(const Value& value)
{
    return value.isNumber() ? static_cast<int>(value.number().truncated()) : 0;
}

} // namespace

void registerPrinting(Procedures& procedures, explorer::ListWindow& window)
{
    procedures.add("imprimpdf", [&window](int propr, int meuble, int mode) {
        imprimpdf(window, propr, meuble, static_cast<PdfMode>(mode));
    });
    procedures.add("imprimpdfassoc", [&window](int propr, int associate, int meuble) {
        imprimpdfassoc(window, propr, associate, meuble);
    });
    procedures.add("imprimreportdrf", [&window](int propr, int imm, int lot, const Value&) {
        imprimreportdrf(window, propr, imm, lot, window.reportOutput());
    });
    procedures.add("imprimreportdrfname",
                   [&window](int propr, int imm, int lot, const Value&, std::string layout) {
                       imprimreportdrfname(window, propr, imm, lot, layout, window.reportOutput());
                   });
    procedures.add("imprimreportdrftaux", [&window](int propr, int imm, int lot) {
        imprimreportdrftaux(window, propr, imm, lot, window.reportOutput());
    });
    procedures.add("imprimreportdrfassoc", [&window](int propr, int associate) {
        imprimreportdrfassoc(window, propr, associate, window.reportOutput());
    });
    procedures.add("imprimreportdrftauxassoc", [&window](int propr, int associate) {
        imprimreportdrftauxassoc(window, propr, associate, window.reportOutput());
    });
    procedures.add("nomimm",
                   [&window](int propr, int imm) { return nomimm(window.installation(), propr, imm); });
    procedures.add("nomlot", [&window](int propr, int imm, int lot) {
        return nomlot(window.installation(), propr, imm, lot);
    });
    procedures.add("nomassoc", [&window](int propr, int associate) {
        return nomassoc(window.installation(), propr, associate);
    });
    procedures.add("Nometat", [&window](int propr) { return Nometat(window.installation(), propr); });
    procedures.add("nblotdrf", [&window](int propr, const Value&, int meuble) {
        return xfdf::nblotdrf(xfdf::readFormSources(window.installation(), propr).owner, meuble);
    });
    procedures.add("frmchoix", [&window](const Value&) { return frmchoix(window); });
    procedures.add("frmchoix2", [&window](const Value&) { return frmchoix2(window); });
}

void registerPrintForms(Procedures& forms, explorer::ListWindow& window)
{
    forms.add("frmimprimdrf",
              [&window](const Value&, const Value&, const Value&, const Value&, const Value& propr,
                        const Value& imm, const Value& lot, const Value& meuble, const Value& selection) {
                  frmimprimdrf(window, {.propr = numberOrZero(propr),
                                        .imm = numberOrZero(imm),
                                        .lot = numberOrZero(lot),
                                        .meuble = numberOrZero(meuble),
                                        .selection = selection.isLogical() && selection.logical(),
                                        .reportOutput = window.reportOutput()});
              });
    forms.add("frmimprimassoc",
              [&window](const Value&, const Value&, const Value& associate, const Value&, const Value& propr,
                        const Value&, const Value&, const Value& meuble) {
                  frmimprimassoc(window, {.associate = numberOrZero(associate),
                                          .propr = numberOrZero(propr),
                                          .meuble = numberOrZero(meuble),
                                          .reportOutput = window.reportOutput()});
              });
}

} // namespace drf
