#pragma once
/// Calculation services that run nothing: they record what the dialogs ask of them, report
/// invented owners to the dialog's progress and keep the automatic-calculation switch in memory.

#include "base/error.h"
#include "computation/ui/calculation_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace drf::testing {

/// What the progress panels and bar show at one moment of a run.
struct ProgressShown
{
    QString panel1;
    QString panel2;
    int value = 0;
    int maximum = 0;

    friend bool operator==(const ProgressShown&, const ProgressShown&) = default;
};

inline void PrintTo(const ProgressShown& p, std::ostream* out)
{
    *out << "{\"" << p.panel1.toStdString() << "\", \"" << p.panel2.toStdString() << "\", " << p.value << "/"
         << p.maximum << "}";
}

inline ProgressShown progressOf(const CalculationDialog& dialog)
{
    return {dialog.panel1()->text(), dialog.panel2()->text(), dialog.progressBar()->value(),
            dialog.progressBar()->maximum()};
}

class FakeServices : public CalculationServices
{
public:
    std::map<int, std::string> names{{7, "Martin"}, {12, "Bernard"}};
    std::vector<std::string> owners{"Martin", "Bernard", "Petit"};
    std::optional<Decimal> vali = Decimal(1); ///< the switch's number; nothing when its record is missing
    std::optional<std::string> failure;       ///< a run fails with this message

    std::vector<CalculationSettings> allOwnerRuns;
    std::vector<int> ownerRuns;
    std::vector<ProgressShown> progress; ///< after each report of a run over all owners
    int switchedOff = 0;
    bool busyPointer = false;
    /// Called during a run after each owner has been reported, with its rank from 1; a run of one
    /// owner calls it once.
    std::function<void(int rank)> afterOwner;

    std::string ownerName(int propr) override
    {
        auto found = names.find(propr);
        return found == names.end() ? std::string() : found->second;
    }

    void calculdrf(int propr, const CalculationSettings&) override
    {
        started();
        ownerRuns.push_back(propr);
        if (afterOwner)
            afterOwner(1);
    }

    void calculdrftspropr(const CalculationSettings& settings, Feedback& feedback) override
    {
        started();
        allOwnerRuns.push_back(settings);
        auto& dialog = dynamic_cast<CalculationDialog&>(feedback);
        feedback.progressStart(static_cast<int>(owners.size()));
        progress.push_back(progressOf(dialog));
        for (std::size_t i = 0; i < owners.size(); ++i) {
            feedback.progressStep(owners[i]);
            progress.push_back(progressOf(dialog));
            if (afterOwner)
                afterOwner(static_cast<int>(i) + 1);
        }
        feedback.progressEnd();
        progress.push_back(progressOf(dialog));
    }

    Decimal AUTOC() override { return vali.value_or(Decimal()); }
    void activerautoc() override
    {
        if (vali)
            vali = Decimal(1);
    }
    void desactiverautoc() override
    {
        ++switchedOff;
        if (vali)
            vali = Decimal(0);
    }

private:
    void started()
    {
        busyPointer =
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (failure)
            throw Error(*failure);
    }
};

} // namespace drf::testing
