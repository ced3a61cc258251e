/*
 * Runs the declaration calculation from a modal dialog, for one owner or for all, and shows its
 * progress. The constructor lays out the widgets and then fills them. `calculate` hands the shown
 * settings to the services and, for a run over all owners, passes the dialog itself as the
 * `Feedback`, whose progress calls end in `majprogress`. An exception is stored in `failure_` and
 * the dialog closes, so that the opening functions can rethrow it once `exec` has returned. The
 * automatic variant adds a timed wait and an application-wide event filter, steered by `open_`,
 * `escaped_` and `running_`.
 */
#include "computation/ui/calculation_dialog.h"

#include "explorer/bars/graphics.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace drf {

namespace {

constexpr std::string_view ownersText = "Propriétaires";
constexpr std::string_view ownersDoneText = "Propriétaires traités";
constexpr std::string_view escapePrompt = "Appuyer sur Echap pour annuler...";
constexpr std::string_view waitingText = "Chargement de toutes les déclarations en cours... Patienter...";
constexpr std::string_view runningText = "Chargement en cours... Patienter...";
constexpr std::string_view finishedText = "Chargement Terminé.";
constexpr std::string_view showDetailsText = "Voir Détails";
constexpr std::string_view hideDetailsText = "Sans Détail";

QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString dateText(Date date)
{
    return date.isEmpty() ? QString() : QString::fromStdString(date.french());
}

// `sample` is measured, not displayed: it sets the minimum width in the field's own font.
// `ClickFocus` keeps the field out of the Tab order while its text can still be selected with the
// mouse.
QLineEdit* shownValue(QWidget* parent, const QString& sample)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(sample) + 16);
    return field;
}

/// The busy pointer for as long as it lives.
class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// To be called after `exec` has returned: the exception then travels up the caller's stack rather
// than through Qt's event handling, which does not support it.
void rethrowFailure(const CalculationDialog& dialog)
{
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
}

} // namespace

// `context` is copied, but its services, messages and installation are references and must outlive
// the dialog. `build` has to come before `fill`, which writes into the widgets it creates.
CalculationDialog::CalculationDialog(const CalculationContext& context, int propr, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , context_(context)
    , propr_(propr)
{
    setWindowTitle("Calcul des déclarations");
    build();
    fill();
    validate_->setFocus();
}

CalculationDialog::~CalculationDialog() = default;

void CalculationDialog::build()
{
    auto* layout = new QVBoxLayout(this);
    // The fixed-size constraint ties the window to its size hint, so it grows and shrinks with the
    // details panel.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    message_ = new QLabel(qt("La déclaration sera calculée pour : "), this);
    layout->addWidget(message_);
    layout->addWidget(buildOwnerRow());
    details_ = buildDetails();
    details_->hide();
    layout->addWidget(details_);
    layout->addWidget(buildButtons());
    layout->addWidget(buildStatusBar());
}

QWidget* CalculationDialog::buildOwnerRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    ownerCode_ = shownValue(row, "0000");
    ownerCode_->setMaximumWidth(ownerCode_->minimumWidth());
    ownerName_ = shownValue(row, qt("Tous les propriétaires  "));
    layout->addWidget(new QLabel(qt("Propriétaire"), row));
    layout->addWidget(ownerCode_);
    layout->addWidget(ownerName_, 1);
    return row;
}

QWidget* CalculationDialog::buildDetails()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(qt("Détails des paramètres de traitement"), panel);
    auto font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    grid->addWidget(heading, 0, 0, 1, 3);

    const QString date = "00/00/00000";
    taxYear_ = shownValue(panel, "000000");
    conversionStart_ = shownValue(panel, date);
    conversionEnd_ = shownValue(panel, date);
    fiscalStart_ = shownValue(panel, date);
    fiscalEnd_ = shownValue(panel, date);
    furnishedCode_ = shownValue(panel, "000000");
    grid->addWidget(new QLabel(qt("Année"), panel), 1, 0);
    grid->addWidget(taxYear_, 1, 1);
    grid->addWidget(new QLabel(qt("Conversion"), panel), 2, 0);
    grid->addWidget(conversionStart_, 2, 1);
    grid->addWidget(conversionEnd_, 2, 2);
    grid->addWidget(new QLabel(qt("Fiscalité"), panel), 3, 0);
    grid->addWidget(fiscalStart_, 3, 1);
    grid->addWidget(fiscalEnd_, 3, 2);
    grid->addWidget(new QLabel(qt("Code meublé"), panel), 4, 0);
    grid->addWidget(furnishedCode_, 4, 1);

    honor_ = new QCheckBox(qt("Tenir compte des honoraires mandataires (Velmora 3.5)"), panel);
    honorttc_ = new QCheckBox(qt("Reporter les montants TTC des honoraires (Velmora 3.5)"), panel);
    grid->addWidget(new QLabel(qt("Intégrer "), panel), 5, 0);
    grid->addWidget(honor_, 5, 1, 1, 2);
    grid->addWidget(new QLabel(qt("Intégrer "), panel), 6, 0);
    grid->addWidget(honorttc_, 6, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    return panel;
}

QWidget* CalculationDialog::buildButtons()
{
    buttons_ = new QWidget(this);
    auto* layout = new QHBoxLayout(buttons_);
    layout->setContentsMargins(0, 0, 0, 0);
    detailsButton_ = new QPushButton(explorer::graphicsPicture(installation(), "dernier16.bmp"),
                                     qt(showDetailsText), buttons_);
    validate_ =
        new QPushButton(explorer::graphicsPicture(installation(), "valider16.bmp"), qt("Valider"), buttons_);
    cancel_ =
        new QPushButton(explorer::graphicsPicture(installation(), "annuler16.bmp"), qt("Annuler"), buttons_);
    // A focused auto-default button would take over the Enter key; with this off, Enter validates
    // even when the focus is on one of these two.
    detailsButton_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    validate_->setDefault(true);
    layout->addWidget(detailsButton_);
    layout->addStretch(1);
    layout->addWidget(validate_);
    layout->addWidget(cancel_);
    connect(detailsButton_, &QPushButton::clicked, this, &CalculationDialog::toggleDetails);
    connect(validate_, &QPushButton::clicked, this, &CalculationDialog::validate);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return buttons_;
}

QStatusBar* CalculationDialog::buildStatusBar()
{
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    panel1_ = new QLabel(status_);
    panel1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel1_->setMinimumWidth(panel1_->fontMetrics().horizontalAdvance(QString(10, '0')));
    panel2_ = new QLabel(status_);
    progress_ = new QProgressBar(status_);
    progress_->setEnabled(false);
    status_->addWidget(panel1_);
    status_->addWidget(panel2_, 1);
    status_->addPermanentWidget(progress_);
    return status_;
}

/// The owner and the settings as the dialog opens; the check boxes start from the settings too.
void CalculationDialog::fill()
{
    const auto& s = context_.settings;
    // Padded with zeros to three digits: 7 shows as 007, and 0, meaning all owners, as 000.
    ownerCode_->setText(QString("%1").arg(propr_, 3, 10, QChar('0')));
    ownerName_->setText(propr_ == 0 ? qt("Tous les propriétaires")
                                    : QString::fromStdString(services().ownerName(propr_)));
    taxYear_->setText(QString::number(s.annee));
    conversionStart_->setText(dateText(s.conversion.from));
    conversionEnd_->setText(dateText(s.conversion.to));
    fiscalStart_->setText(dateText(s.fiscal.from));
    fiscalEnd_->setText(dateText(s.fiscal.to));
    furnishedCode_->setText(QString::number(s.vmeuble));
    honor_->setChecked(s.honor);
    honorttc_->setChecked(s.honorttc);
}

void CalculationDialog::toggleDetails()
{
    // `isHidden` reports the panel's own state, whereas `isVisible` would also be false while the
    // dialog itself is not shown.
    const bool show = details_->isHidden();
    details_->setVisible(show);
    detailsButton_->setText(qt(show ? hideDetailsText : showDetailsText));
    detailsButton_->setIcon(
        explorer::graphicsPicture(installation(), show ? "premier16.bmp" : "dernier16.bmp"));
    // The new caption changes the button's width. Activating the inner layout first and the outer
    // one next applies the new sizes at once instead of at a later event.
    buttons_->layout()->activate();
    layout()->activate();
}

void CalculationDialog::validate()
{
    if (!calculate())
        return;
    context_.messages.monmessage(calculationDone);
    accept();
}

CalculationSettings CalculationDialog::shownSettings() const
{
    // A copy is changed, so the settings in `context_` stay as they were and a box ticked here
    // counts for this dialog's run alone.
    auto settings = context_.settings;
    settings.honor = honor_->isChecked();
    settings.honorttc = honorttc_->isChecked();
    return settings;
}

bool CalculationDialog::calculate()
{
    try {
        // Scoped to the try block, so unwinding restores the pointer before the handler runs.
        BusyPointer busy;
        // Owner 0 selects the run over all owners, the one that gets this dialog as feedback; a
        // single owner runs without progress calls.
        if (propr_ == 0)
            services().calculdrftspropr(shownSettings(), *this);
        else
            services().calculdrf(propr_, shownSettings());
        return true;
    } catch (...) {
        failWith(std::current_exception());
        return false;
    }
}

void CalculationDialog::failWith(std::exception_ptr failure)
{
    keepFailure(std::move(failure));
    reject();
}

void CalculationDialog::keepFailure(std::exception_ptr failure)
{
    // The first error wins: if switching off on Escape fails and the run then fails too, the
    // caller gets the Escape error.
    if (!failure_)
        failure_ = std::move(failure);
}

// With three owners, mode 0 sets the range 0 to 3, three calls with mode 1 take the bar to 3, and
// mode 2 changes just the texts. The bar advances by one per call, whatever `number` is.
void CalculationDialog::majprogress(int mode, int number, const QString& text)
{
    panel1_->setText(QString("%1").arg(number, 10));
    panel2_->setText(text);
    if (mode == 0) {
        progress_->setEnabled(true);
        // An empty range would make the bar a busy indicator; with no owner it stays empty.
        progress_->setRange(0, std::max(number, 1));
        progress_->setValue(0);
    } else if (mode == 1) {
        progress_->setValue(progress_->value() + 1);
    }
    repaintProgress();
}

/// The run leaves no time for queued paints, so the panels draw at once.
void CalculationDialog::repaintProgress()
{
    panel1_->repaint();
    panel2_->repaint();
    progress_->repaint();
}

// This and the next two methods pass straight on to the main window, so a run that knows just the
// dialog can still show messages and get an answer.
void CalculationDialog::monmessage(std::string_view text)
{
    context_.messages.monmessage(text);
}

void CalculationDialog::notice(std::string_view text)
{
    context_.messages.notice(text);
}

bool CalculationDialog::confirm(std::string_view text)
{
    return context_.messages.confirm(text);
}

void CalculationDialog::progressStart(int total)
{
    ownersDone_ = 0;
    majprogress(0, total, qt(ownersText));
}

void CalculationDialog::progressStep(std::string_view name)
{
    // Counted and drawn first, so the owner's name is on screen before `betweenOwners` lets the
    // automatic dialog handle events.
    ++ownersDone_;
    majprogress(1, ownersDone_, qt(name));
    betweenOwners();
}

void CalculationDialog::progressEnd()
{
    majprogress(2, ownersDone_, qt(ownersDoneText));
}

void timerWait(QObject* owner, std::chrono::milliseconds wait, std::function<void()> fire)
{
    // `owner` is the timer's context object: Qt drops the call when it is destroyed, so a callback
    // that captured the dialog does not run on a dead one.
    QTimer::singleShot(wait, owner, std::move(fire));
}

AutomaticCalculationDialog::AutomaticCalculationDialog(const CalculationContext& context, int propr,
                                                       QWidget* parent, const WaitStarter& startWait)
    : CalculationDialog(context, propr, parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString(installation().hcopyright + " - " + installation().happli));
    buttons()->hide();
    messageLabel()->setText(qt(waitingText));
    majprogress(0, 1, qt(escapePrompt));
    progressBar()->hide();
    qApp->installEventFilter(this);
    startWait(this, wait, [this] { waitOver(); });
}

AutomaticCalculationDialog::~AutomaticCalculationDialog()
{
    // Covers a dialog destroyed without going through `done`; removing the filter a second time
    // has no effect.
    stopWatching();
}

// `accept`, `reject` and the close box end here, so this one place removes the filter and makes a
// late `waitOver` return at once.
void AutomaticCalculationDialog::done(int result)
{
    stopWatching();
    open_ = false;
    QDialog::done(result);
}

void AutomaticCalculationDialog::stopWatching()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

/// Escape anywhere switches the automatic calculation off; while a run goes on, no other input
/// reaches any window.
bool AutomaticCalculationDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Tested before the blocking below, which would otherwise swallow Escape during a run.
    // Consuming the key also keeps `QDialog` from closing on it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        quitterautoc();
        return true;
    }
    if (running_ && event->isInputEvent())
        return true;
    return QDialog::eventFilter(watched, event);
}

void AutomaticCalculationDialog::closeEvent(QCloseEvent* event)
{
    // A close request is not an input event and so passes the filter; refusing it keeps the dialog
    // open until the run under way returns.
    if (running_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void AutomaticCalculationDialog::quitterautoc()
{
    // Set even if the switch-off fails. Without an error the waiting dialog stays open, and
    // `waitOver` closes it.
    escaped_ = true;
    try {
        services().desactiverautoc();
    } catch (...) {
        // During a run the error is just kept, since closing must wait until `calculate` is back;
        // `run` looks at it afterwards.
        if (running_)
            keepFailure(std::current_exception());
        else
            failWith(std::current_exception());
    }
}

void AutomaticCalculationDialog::betweenOwners()
{
    // Lets Qt deliver the events queued during the computation, Escape among them; `eventFilter`
    // discards other input.
    QCoreApplication::processEvents();
}

void AutomaticCalculationDialog::waitOver()
{
    if (!open_)
        return;
    if (escaped_) {
        reject();
        return;
    }
    try {
        // The switch is read when the wait ends, not when the dialog opens; any value but 1 leaves
        // the dialog open with no run.
        if (services().AUTOC() != Decimal(1))
            return;
    } catch (...) {
        failWith(std::current_exception());
        return;
    }
    run();
}

void AutomaticCalculationDialog::run()
{
    progressBar()->show();
    messageLabel()->setText(qt(runningText));
    // Drawn now because `calculate` blocks the event loop.
    repaint();
    running_ = true;
    const bool calculated = calculate();
    // A run of one owner has no step between owners: an Escape pressed during it counts here.
    betweenOwners();
    // Cleared after the events above, so that clicks made during the run are discarded rather than
    // delivered.
    running_ = false;
    if (!calculated)
        return;
    // The run succeeded but switching off on Escape did not: the dialog closes as rejected,
    // without the finished text.
    if (failure()) {
        reject();
        return;
    }
    messageLabel()->setText(qt(finishedText));
    accept();
}

void frmcalcul(QWidget* mainWindow, const CalculationContext& context, int propr)
{
    CalculationDialog dialog(context, propr, mainWindow);
    dialog.exec();
    rethrowFailure(dialog);
}

void frmcalculauto(QWidget* mainWindow, const CalculationContext& context, int propr,
                   const WaitStarter& startWait)
{
    AutomaticCalculationDialog dialog(context, propr, mainWindow, startWait);
    dialog.exec();
    rethrowFailure(dialog);
}

void switchAutoCalculation(QWidget* mainWindow, const CalculationContext& context,
                           const std::function<void()>& majmenuautoc, const WaitStarter& startWait)
{
    auto& services = context.services;
    if (services.AUTOC() == Decimal(0))
        services.activerautoc();
    else
        services.desactiverautoc();
    try {
        if (services.AUTOC() == Decimal(1))
            frmcalculauto(mainWindow, context, 0, startWait);
    } catch (...) {
        // The menu is refreshed even so, because Escape may have changed the switch before the
        // failure; the original error then goes on to the caller.
        majmenuautoc();
        throw;
    }
    majmenuautoc();
}

void startupCalculation(QWidget* mainWindow, const CalculationContext& context,
                        const std::function<void()>& majmenuautoc, const WaitStarter& startWait)
{
    if (context.services.AUTOC() != Decimal(1))
        return;
    // Escape can turn the switch off during this call, hence the menu refresh after it.
    frmcalculauto(mainWindow, context, 0, startWait);
    majmenuautoc();
}

} // namespace drf
