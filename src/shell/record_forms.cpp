/*
 * Turns each form description into a procedure that opens a new `RecordForm` on the window that
 * registered it. The procedures keep references to the window and to the descriptions, so both
 * must last as long as the procedures can be called.
 */
#include "shell/record_forms.h"

#include "computation/ui/cerfa_editors.h"
#include "explorer/forms/metadata_editors.h"
#include "explorer/forms/record_form.h"
#include "output/ui/print/print_procedures.h"
#include "shell/main_window.h"

namespace drf::shell {

namespace {

void add(Procedures& forms, MainWindow& window, const explorer::FormDescription& description)
{
    forms.add(description.name, [&window, &description](const Value&, int numoption, int clenum,
                                                        bool modeajout, std::optional<int> owner,
                                                        std::optional<int> building, std::optional<int> lot) {
        // Ouvrir on a list without a selected row gives no key: there is nothing to open.
        if (clenum == 0 && !modeajout)
            return;
        // Built at each opening, so a form takes the colour file that is set at that moment.
        explorer::FormContext context{
            .window = window, .styleFile = window.installation().velmdrf / window.settings().ficcouleurs};
        // Created on the heap because the form stays open after this call returns; the pointer is
        // not kept here.
        auto* form = new explorer::RecordForm(description, context,
                                              {.numoption = numoption,
                                               .clenum = clenum,
                                               .modeajout = modeajout,
                                               .clenum1 = owner.value_or(0),
                                               .clenum2 = building.value_or(0),
                                               .clenum3 = lot.value_or(0)});
        form->show();
    });
}

} // namespace

void registerRecordForms(Procedures& forms, MainWindow& window)
{
    // Iterates by reference on purpose: `add` stores the address of each description, and a copy
    // local to the loop would leave it dangling.
    for (const auto& description : explorer::metadataEditors())
        add(forms, window, description);
    for (const auto& description : cerfaEditors())
        add(forms, window, description);
    registerPrintForms(forms, window);
}

} // namespace drf::shell
