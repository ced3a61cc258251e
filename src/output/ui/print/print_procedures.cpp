/*
 * Binds the names that stored commands use to the print functions, filling one table of procedures
 * and one of forms. Each entry is a lambda that keeps a reference to the list window and asks it
 * for the installation or the report output when the command runs, not at registration, so the
 * window must outlive the entries. Arguments reach the lambdas by position, which is why ignored
 * ones still hold a place. The XFDF writers return paths that are then opened in the PDF reader,
 * and the look-ups return their result to the calling command.
 */
#include "output/ui/print/print_procedures.h"

#include "base/error.h"

#include "output/ui/dialogs/associate_print_dialog.h"
#include "output/ui/dialogs/declaration_print_dialog.h"
#include "output/ui/dialogs/period_dialogs.h"
#include "output/ui/print/print_dispatch.h"
#include "output/xfdf/return_forms.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace drf {

namespace {

/// An opening argument that must be a number: anything else, or nothing, counts as 0.
int numberOrZero(const Value& value)
{
    // The type is tested first, so number() is reached only for a numeric value. The fraction is
    // dropped: 12.7 gives 12, while the text "12" gives 0.
    return value.isNumber() ? static_cast<int>(value.number().truncated()) : 0;
}

/// A flag that is not a logical value, or is left out, counts as false.
bool flagOrFalse(const std::optional<Value>& value)
{
    // The order of the tests matters: the optional is checked before it is dereferenced, and the
    // type before logical() is read. The number 1 is not a logical value and so gives false.
    return value && value->isLogical() && value->logical();
}

/// Starts the PDF reader on each file that a writer wrote.
void openEach(explorer::ListWindow& window, const std::vector<std::filesystem::path>& files)
{
    // Files open in the order the writer returned them; an empty list opens nothing.
    for (const auto& file : files)
        window.openPdf(file);
}

void openIfWritten(explorer::ListWindow& window, const std::optional<std::filesystem::path>& file)
{
    // A writer that returns no path leaves the reader closed, and no message is shown from here.
    if (file)
        window.openPdf(*file);
}

/// The XFDF writers, for stored commands: each writes its files and opens them in the PDF reader.
void registerWriters(Procedures& procedures, explorer::ListWindow& window)
{
    // The lambdas below copy this local helper, which holds just a reference to the window, so it
    // stays usable after this function returns. The sources are read anew for each command instead
    // of being kept from registration.
    const auto sources = [&window](int propr) { return xfdf::readFormSources(window.installation(), propr); };
    procedures.add("PDF", [&window, sources](int propr, const std::string& form, int meuble,
                                             const std::optional<Value>& saved) {
        openIfWritten(window, xfdf::PDF(sources(propr), form, meuble, flagOrFalse(saved)));
    });
    procedures.add("PDF2072S", [&window, sources](int propr, const std::string& form, int meuble,
                                                  const std::optional<Value>& saved) {
        openIfWritten(window, xfdf::PDF2072S(sources(propr), form, meuble, flagOrFalse(saved)));
    });
    // The building and lot may be left out by the command; 0 then stands for them in the call to
    // the writer.
    procedures.add("PDF2072SAN1", [&window, sources](int propr, const std::string& form, int meuble, int mode,
                                                     std::optional<int> building, std::optional<int> lot) {
        // The test comes before the cast, so the enumeration passed on holds one of its two named
        // values, and before the sources are read, so a refused mode costs no file access.
        if (mode != static_cast<int>(xfdf::Annex1Mode::EveryAddress) &&
            mode != static_cast<int>(xfdf::Annex1Mode::OneAddress))
            return; // any other mode does nothing
        openEach(window, xfdf::PDF2072SAN1(sources(propr), form, meuble, static_cast<xfdf::Annex1Mode>(mode),
                                           building.value_or(0), lot.value_or(0)));
    });
    // This writer can return several files, hence openEach, whereas PDFassoc below takes the same
    // arguments and returns one file at most.
    procedures.add("PDF2072SAN2",
                   [&window, sources](int propr, const std::string& form, int associate, int meuble) {
                       openEach(window, xfdf::PDF2072SAN2(sources(propr), form, associate, meuble));
                   });
    procedures.add("PDFassoc",
                   [&window, sources](int propr, const std::string& form, int associate, int meuble) {
                       openIfWritten(window, xfdf::PDFassoc(sources(propr), form, associate, meuble));
                   });
}

} // namespace

void registerPrinting(Procedures& procedures, explorer::ListWindow& window)
{
    // The writers share one table with the names below, so a stored command can call a writer
    // directly or go through the dispatch.
    registerWriters(procedures, window);
    procedures.add("imprimpdf", [&window](int propr, int meuble, int mode) {
        imprimpdf(window, propr, meuble, static_cast<PdfMode>(mode));
    });
    procedures.add("imprimpdfassoc", [&window](int propr, int associate, int meuble) {
        imprimpdfassoc(window, propr, associate, meuble);
    });
    // The unnamed Value takes the place of the window argument. Removing it would shift the
    // arguments after it, such as the layout name of imprimreportdrfname. The report output is
    // asked from the window at each run.
    procedures.add("imprimreportdrf", [&window](int propr, int imm, int lot, const Value&) {
        imprimreportdrf(window, propr, imm, lot, window.reportOutput());
    });
    procedures.add("imprimreportdrfname",
                   [&window](int propr, int imm, int lot, const Value&, const std::string& layout) {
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
    // Here the ignored window argument stands between the two used ones. Only the owner part of
    // the sources is needed for the count.
    procedures.add("nblotdrf", [&window](int propr, const Value&, int meuble) {
        return xfdf::nblotdrf(xfdf::readFormSources(window.installation(), propr).owner, meuble);
    });
    // The result of the dialog goes back to the command that called it, as with the look-ups
    // above.
    procedures.add("frmchoix", [&window](const Value&) { return frmchoix(window); });
    procedures.add("frmchoix2", [&window](const Value&) { return frmchoix2(window); });
}

void registerPrintForms(Procedures& forms, explorer::ListWindow& window)
{
    // The parameters are taken as raw Values so that numberOrZero decides what a wrong type means:
    // propr 7 with an empty text for imm gives 7 and 0. The first four positions are ignored here;
    // propr is the fifth.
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
    // The positions are those of the form above, but the associate is read from the third one, and
    // the list ends with meuble, without a selection flag.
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
