/*
 * Builds a record form from its description and lets the user browse, edit, add, copy and delete
 * rows. The constructor opens the table, creates the controls, applies the style and then shows a
 * row or starts a new one. `key_` is the row on display, 0 for none, and `shown_` holds its values
 * as last read. Saving compares the controls with `shown_` and passes on only the differences, so
 * both must be renewed together. Saving, copying and deleting raise `lvrafraichir`, which decides
 * on closing whether the calling list is redrawn.
 */
#include "explorer/forms/record_form.h"

#include "base/error.h"
#include "base/text.h"
#include "explorer/bars/graphics.h"
#include "explorer/explorer_control.h"
#include "explorer/forms/colour_style.h"
#include "explorer/forms/record_source.h"
#include "explorer/list_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace drf::explorer {

namespace {

// The framework's messages.
constexpr std::string_view HMSG110 = "Aucun enregistrement à modifier.";
constexpr std::string_view HMSG111 = "Le code doit être renseigné.";
constexpr std::string_view HMSG112 = "Ce code existe déjà.";
constexpr std::string_view HMSG113 = "Confirmez-vous la suppression de cet enregistrement ?";
constexpr std::string_view rowGone = "Cet enregistrement a été supprimé entre-temps.";

constexpr int smallestHeight = 170;

// The length is passed along because a string view need not end in a zero byte.
QString qt(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The module and system folders take the description's file name as it is. In the host folder an
// empty name falls back to the calling list's table, and a name without extension gets one:
// "clients" becomes "clients.dbf".
std::filesystem::path tableFile(const FormDescription& description, ListWindow& window)
{
    const auto& installation = window.installation();
    switch (description.folder) {
    case FormFolder::ModuleData:
        return installation.velmdrfd / std::filesystem::path(description.table);
    case FormFolder::System:
        return installation.velmdrfs / std::filesystem::path(description.table);
    case FormFolder::HostData:
        break;
    }
    std::filesystem::path file(description.table.empty() ? std::string_view(window.state().list.tableopenname)
                                                         : description.table);
    if (!file.has_extension())
        file += ".dbf";
    return installation.velmdata / file;
}

/// A number as it is shown for editing: a decimal comma, no needless zeros.
QString numberText(std::string_view stored)
{
    // The digits stay as stored and only the point changes: "12.50" is shown as "12,50".
    auto text = qt(stored);
    text.replace('.', ',');
    return text;
}

// Compares values and not texts, so typed "12,5" matches stored "12.5", and an empty text counts
// as 0 on either side. Text that cannot be parsed equals nothing, so it is treated as a change.
bool sameNumber(const QString& typed, std::string_view stored)
{
    const auto a = Decimal::parseLocal(utf8(typed).empty() ? "0" : utf8(typed));
    const auto b = Decimal::parse(stored.empty() ? "0" : stored);
    return a && b && *a == *b;
}

} // namespace

// Ties a control to the field it was built for. It owns neither: the widget belongs to its Qt
// parent.
struct RecordForm::Bound
{
    // Points into the description or the arrays its spans refer to, so these must outlive the
    // form.
    const FormField* field;
    QWidget* widget;
};

RecordForm::RecordForm(const FormDescription& description, FormContext context, FormOpening opening)
    : QWidget(context.window.widget(), Qt::Window | Qt::WindowStaysOnTopHint)
    , description_(description)
    , context_(context)
    , opening_(opening)
{
    // Closing destroys the form, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(qt(description.name));
    setWindowTitle(qt(description.caption.empty() ? "Form" : description.caption));
    setWindowIcon(graphicsPicture(window().installation(), "ico/annexe.ico"));
    // Must come before `build`, which asks the table for field widths, and before `initspecific`,
    // which reads a row.
    source_ = std::make_unique<RecordSource>(tableFile(description, window()), std::string(description.order),
                                             xbase::OpenOptions{.lockWait = context_.lockWait});
    build();
    initstandard();
    initspecific();
    if (const auto* screen = QGuiApplication::primaryScreen()) {
        auto frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

RecordForm::~RecordForm() = default;

void RecordForm::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 2, 2);
    const auto fields = source_->fields();
    // A memo has no width in characters and yields 0. A field that the table lacks stops the
    // construction with an error.
    auto widthOf = [&fields](std::string_view name) {
        for (const auto& field : fields)
            if (equalsNoCase(field.name, name))
                return field.type == xbase::FieldType::Memo ? 0 : field.width;
        throw Error("Champ " + std::string(name) + " absent de la table du formulaire");
    };
    // A limit in the description wins and skips the lookup, so the table is asked only for line
    // fields without one.
    auto limitOf = [&](const FormField& field) {
        return field.limit > 0 ? field.limit : widthOf(field.field);
    };

    // Builds one scrollable page and adds its controls to `bound_`. With `withKeys` the key and
    // label boxes come first.
    auto addPage = [&](std::span<const FormField> pageFields, bool withKeys) {
        auto* container = new QWidget;
        container->setObjectName("Container1");
        auto* form = new QFormLayout(container);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        form->setLabelAlignment(Qt::AlignRight);
        // `field` has to stay a reference: its address is kept in `bound_` and must be that of the
        // description's own entry.
        auto add = [&](const FormField& field, const char* objectName) {
            auto* widget = buildField(field, container);
            // The cast holds because `buildField` returns a QLineEdit for this kind. The lower
            // bound of 1 keeps the box usable when the width is 0.
            if (field.kind == ControlKind::Line)
                static_cast<QLineEdit*>(widget)->setMaxLength(std::max(1, limitOf(field)));
            if (objectName != nullptr)
                widget->setObjectName(objectName);
            QLabel* label = field.label.empty() ? nullptr : new QLabel(qt(field.label), container);
            if (label != nullptr) {
                label->setBuddy(widget);
                form->addRow(label, widget);
            } else {
                form->addRow(widget);
            }
            bound_.push_back({&field, widget});
            return label;
        };
        if (withKeys) {
            keyLabel_ = add(description_.key, "Z_Code");
            if (keyLabel_ != nullptr) {
                keyLabel_->setObjectName("Label1");
                // Lets `eventFilter` see a double click on the caption, which unlocks the key of
                // an existing row.
                keyLabel_->installEventFilter(this);
            }
            if (auto* label = add(description_.label, "Z_libelle"))
                label->setObjectName("Label2");
        }
        for (const auto& field : pageFields)
            add(field, nullptr);
        // Fields start locked; `setEditing` opens them.
        container->setEnabled(false);
        containers_.push_back(container);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(container);
        return scroll;
    };

    if (description_.shape == FormShape::Paged) {
        pages_ = new QTabWidget(this);
        pages_->setObjectName("Pageframe1");
        auto* page1 = addPage(description_.fields, true);
        page1->setObjectName("Page1");
        pages_->addTab(page1, "Page1");
        if (!description_.memoPage.empty()) {
            auto* page2 = addPage(description_.memoPage, false);
            page2->setObjectName("Page2");
            pages_->addTab(page2, "MEMO");
        } else {
            // A single page needs no tab, though Ctrl+Shift+F12 brings the tab bar back.
            pages_->tabBar()->hide();
        }
        layout->addWidget(pages_, 1);
    } else {
        // Without key boxes `keyLabel_` is not set here, and `control` finds the key only if it is
        // among the listed fields.
        layout->addWidget(addPage(description_.fields, false), 1);
    }

    auto* foot = new QHBoxLayout;
    bar_ = new RecordBar(window().installation(), this);
    connect(bar_, &RecordBar::clicked, this,
            [this](int button) { window().guarded([&] { barClicked(button); }); });
    foot->addWidget(bar_);
    foot->addStretch();
    if (description_.hasCopy) {
        auto* copy = new QPushButton("Copier", this);
        copy->setObjectName("cmdCopier");
        copy->setAutoDefault(false);
        connect(copy, &QPushButton::clicked, this, [this] { window().guarded([this] { copyrecord(); }); });
        foot->addWidget(copy);
    }
    for (const auto& command : description_.commands) {
        auto* button = new QPushButton(qt(command.caption), this);
        button->setAutoDefault(false);
        // Copies the function pointer, so the handler does not depend on the loop variable.
        connect(button, &QPushButton::clicked, this,
                [this, run = command.run] { window().guarded([this, run] { run(*this); }); });
        foot->addWidget(button);
    }
    layout->addLayout(foot);
    setMinimumHeight(smallestHeight);
    // The form opens at least 560 wide and between 170 and 460 high. With a height hint of 700 it
    // opens at 460, and the scroll area gives access to the rest.
    resize(std::max(sizeHint().width(), 560), std::clamp(sizeHint().height(), smallestHeight, 460));
}

QWidget* RecordForm::buildField(const FormField& field, QWidget* parent)
{
    switch (field.kind) {
    case ControlKind::Number: {
        auto* box = new QLineEdit(parent);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(160);
        return box;
    }
    case ControlKind::Lines: {
        auto* box = new QPlainTextEdit(parent);
        // Tab moves on to the next control instead of entering a tab character.
        box->setTabChangesFocus(true);
        box->setMinimumHeight(60);
        return box;
    }
    case ControlKind::Choice: {
        auto* box = new QComboBox(parent);
        for (auto choice : field.choices)
            box->addItem(qt(choice));
        // A combo box selects its first item when it is filled. Index -1 undoes that and stands
        // for "no choice made", which `changedValues` leaves alone.
        box->setCurrentIndex(-1);
        return box;
    }
    case ControlKind::Line:
        break;
    }
    return new QLineEdit(parent);
}

void RecordForm::initstandard()
{
    ++window().state().list.formouvert;
    bar_->mepbarre(1, description_.navigation);
    // Has to follow `build`, since the style is applied to the child widgets that exist at this
    // moment.
    if (!context_.styleFile.empty() && std::filesystem::exists(context_.styleFile))
        applyColourStyle(*this, readColourStyle(context_.styleFile));
}

void RecordForm::initspecific()
{
    // A new row starts from empty stored values, so whatever the user fills in counts as a change,
    // and the form goes straight into editing.
    if (creating()) {
        shown_.clear();
        showValues(shown_);
        changerecord();
        return;
    }
    showRow(opening_.clenum);
    if (pages_ != nullptr && description_.shape == FormShape::Paged)
        pages_->setCurrentIndex(0);
}

std::optional<RecordValues> RecordForm::currentRow() const
{
    return source_->read(key_);
}

// Ignores case and returns null for a field without a control.
QWidget* RecordForm::control(std::string_view field) const
{
    for (const auto& bound : bound_)
        if (equalsNoCase(bound.field->field, field))
            return bound.widget;
    return nullptr;
}

// A null widget fails each cast, so a field without a control reads as an empty text.
QString RecordForm::shownValue(std::string_view field) const
{
    const auto* widget = control(field);
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(widget))
        return lines->toPlainText();
    if (const auto* choice = qobject_cast<const QComboBox*>(widget))
        return choice->currentText();
    return {};
}

// Makes `key` the current row. If it cannot be read, as with 0 after the last row is gone, the
// controls are cleared and `key_` becomes 0, which listeners also receive.
void RecordForm::showRow(int key)
{
    const auto values = source_->read(key);
    key_ = values ? key : 0;
    shown_ = values.value_or(RecordValues{});
    showValues(shown_);
    emit rowShown(key_);
}

void RecordForm::showValues(const RecordValues& values)
{
    for (const auto& bound : bound_) {
        // Row values are stored under lower-case names, while descriptions may use any case.
        const auto found = values.find(toLower(bound.field->field));
        const std::string_view value = found == values.end() ? std::string_view() : found->second;
        if (auto* line = qobject_cast<QLineEdit*>(bound.widget)) {
            line->setText(bound.field->kind == ControlKind::Number ? numberText(value) : qt(value));
            // Shows the start of a long text instead of its end.
            line->setCursorPosition(0);
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(bound.widget)) {
            lines->setPlainText(qt(value));
        } else if (auto* choice = qobject_cast<QComboBox*>(bound.widget)) {
            // A stored code that is not in the list gives index -1: a "RTF" row of `ztab` shows no
            // choice and keeps its type when saved.
            choice->setCurrentIndex(choice->findText(qt(trim(value)), Qt::MatchExactly));
        }
    }
}

// Collects the controls whose content differs from `shown_`, under lower-case field names. An
// untouched form gives an empty map.
RecordValues RecordForm::changedValues() const
{
    RecordValues changed;
    for (const auto& bound : bound_) {
        const std::string name = toLower(bound.field->field);
        const auto found = shown_.find(name);
        const std::string_view stored = found == shown_.end() ? std::string_view() : found->second;
        if (const auto* choice = qobject_cast<const QComboBox*>(bound.widget)) {
            if (choice->currentIndex() >= 0 && utf8(choice->currentText()) != trim(stored))
                changed[name] = utf8(choice->currentText());
            continue;
        }
        const QString typed = shownValue(bound.field->field);
        // Numbers are compared by value because they are shown with a comma: stored "3.5" appears
        // as "3,5" and must not count as edited.
        if (bound.field->kind == ControlKind::Number ? sameNumber(typed, stored) : utf8(typed) == stored)
            continue;
        changed[name] = utf8(typed);
    }
    return changed;
}

void RecordForm::setEditing(bool editing)
{
    editing_ = editing;
    bar_->mepbarre(editing ? 2 : 1, description_.navigation);
    // With `accescode` off, an existing row stays locked even in edit mode; a new row can still be
    // filled in.
    for (auto* container : containers_)
        container->setEnabled(editing && (creating() || description_.accescode));
}

void RecordForm::message(std::string_view text) const
{
    context_.window.feedback().monmessage(text);
}

void RecordForm::changerecord()
{
    if (!creating()) {
        if (key_ == 0) {
            message(HMSG110);
            return;
        }
        // Reads the row again so that editing starts from what the table holds now, not from what
        // was shown earlier. These values are also the baseline for finding changes.
        const auto fresh = source_->read(key_);
        if (!fresh) {
            showRow(0);
            message(rowGone);
            return;
        }
        shown_ = *fresh;
        showValues(shown_);
    }
    // Comes before the focus calls, because a widget in a disabled container cannot take the
    // focus.
    setEditing(true);
    auto* key = control(description_.key.field);
    auto* label = control(description_.label.field);
    // A flat form may have no key or label control, so it leaves before either pointer is used.
    if (description_.shape == FormShape::Flat) {
        if (!bound_.empty())
            bound_.front().widget->setFocus();
        return;
    }
    // The key can be typed only in a new row. In an existing one it is locked and the cursor goes
    // to the label.
    const bool keyFree = creating() && description_.accescode;
    key->setEnabled(keyFree);
    (keyFree ? key : label)->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(keyFree ? key : label))
        line->selectAll();
}

// Blanks alone count as empty, and for a numeric key so does any form of zero, such as "0" or
// "0,00".
bool RecordForm::keyIsEmpty() const
{
    const QString typed = shownValue(description_.key.field).trimmed();
    if (description_.key.kind == ControlKind::Number)
        return sameNumber(typed, "0");
    return typed.isEmpty();
}

// Reads the rows one after another and compares the keys as text without trailing blanks, so
// stored "AB  " matches typed "AB". Case matters.
bool RecordForm::keyIsDuplicate() const
{
    const std::string typed(trimRight(utf8(shownValue(description_.key.field))));
    const std::string name = toLower(description_.key.field);
    for (int other : source_->keys()) {
        // An existing row must not clash with itself; for a new row no other row is exempt.
        if (other == key_ && !creating())
            continue;
        const auto row = source_->read(other);
        if (row && row->contains(name) && trimRight(row->at(name)) == typed)
            return true;
    }
    return false;
}

// Checks the key, stores the changes and returns to browsing. It returns false and stays in edit
// mode, with the typed values kept, when a check or the table refuses.
bool RecordForm::updaterecord()
{
    auto& list = window().state().list;
    // Runs on each way out, so a refused save raises the flag as well.
    const auto flagged = qScopeGuard([&list] { list.lvrafraichir = true; });
    if (description_.shape == FormShape::Paged) {
        auto* key = control(description_.key.field);
        if (keyIsEmpty()) {
            message(HMSG111);
            key->setFocus();
            return false;
        }
        if (description_.testcleclass && keyIsDuplicate()) {
            message(HMSG112);
            // The key may be locked by `changerecord`; it is opened so that the user can correct
            // it.
            key->setEnabled(true);
            key->setFocus();
            return false;
        }
    }
    try {
        if (creating()) {
            key_ = source_->append(changedValues());
            // The row exists from here on. This is reset before `setEditing`, which treats new and
            // existing rows differently.
            opening_.modeajout = false;
        } else {
            source_->write(key_, changedValues());
        }
    } catch (const Error& error) {
        message(error.what());
        return false;
    }
    // Reads the row back, so the controls and `shown_` hold what the table really stored.
    showRow(key_);
    setEditing(false);
    return true;
}

void RecordForm::resetrecord()
{
    // Restores the values last read. A new row has none to return to.
    if (!creating())
        showValues(shown_);
    setEditing(false);
}

void RecordForm::deleterecord()
{
    if (creating() || key_ == 0)
        return;
    if (!window().feedback().confirm(HMSG113))
        return;
    window().state().list.lvrafraichir = true;
    // Taken before the deletion, while the row still has its neighbours in the list.
    const auto keys = source_->keys();
    const auto at = std::ranges::find(keys, key_);
    source_->markDeleted(key_);
    // Moves to the previous row, or to the next one when the first was deleted. With keys 3, 5, 8,
    // deleting 5 shows 3 and deleting 3 shows 5. A sole row leaves the form empty.
    if (at == keys.end() || at == keys.begin())
        showRow(keys.size() > 1 && at == keys.begin() ? *(at + 1) : 0);
    else
        showRow(*(at - 1));
}

void RecordForm::firstrecord()
{
    const auto keys = source_->keys();
    showRow(keys.empty() ? 0 : keys.front());
}

void RecordForm::lastrecord()
{
    const auto keys = source_->keys();
    showRow(keys.empty() ? 0 : keys.back());
}

void RecordForm::nextrecord()
{
    // The keys are fetched anew for each move, so rows added or deleted meanwhile are taken into
    // account. On the last row, or when the current one has left the list, the last row is shown.
    const auto keys = source_->keys();
    const auto at = std::ranges::find(keys, key_);
    if (at == keys.end() || at + 1 == keys.end())
        showRow(keys.empty() ? 0 : keys.back());
    else
        showRow(*(at + 1));
}

void RecordForm::previousrecord()
{
    const auto keys = source_->keys();
    const auto at = std::ranges::find(keys, key_);
    // A current row that is no longer listed leads to the last one; on the first row the form
    // stays there.
    if (at == keys.end())
        showRow(keys.empty() ? 0 : keys.back());
    else
        showRow(at == keys.begin() ? *at : *(at - 1));
}

void RecordForm::lvrefresh()
{
    auto& list = window().state().list;
    list.lvrafraichir = false;
    // Passes the present title back in, so the redrawn list keeps it.
    const std::string title = utf8(window().explorer().lvtitletext());
    window().LVMEPLIST(list.lvtabname, list.ecfiltre, title);
}

void RecordForm::frmclose()
{
    if (description_.redrawOnClose && window().state().list.lvrafraichir)
        lvrefresh();
    // Tells `closeEvent` that the form ends on purpose, so pending edits are not written.
    closing_ = true;
    close();
}

void RecordForm::copyrecord()
{
    // Pending edits are saved first, so the copy is made from the row as stored.
    if (!saveBeforeCommand())
        return;
    const auto row = currentRow();
    if (!row) {
        showRow(0);
        message(rowGone);
        return;
    }
    const auto fields = source_->fields();
    RecordValues copy;
    for (const auto& field : fields) {
        const std::string name = toLower(field.name);
        // Memos are left out, and so is `code_fic`. The lookup throws if the row lacks a field of
        // the table, so `read` has to deliver them all.
        if (field.type != xbase::FieldType::Memo && name != "code_fic")
            copy[name] = row->at(name);
    }
    // Applied after the loop, so that the rule replaces copied values. In `frmztab` the copy gets
    // "xxx" as `bname` and takes the text of `memo` along.
    const auto& rule = description_.copy;
    if (!rule.field.empty())
        copy[toLower(rule.field)] = std::string(rule.value);
    if (!rule.memo.empty())
        copy[toLower(rule.memo)] = row->at(toLower(rule.memo));
    const int key = source_->append(copy);
    window().state().list.lvrafraichir = true;
    showRow(key);
    // The copy is already a stored row, so it opens with its key locked until the caption is
    // double-clicked.
    changerecord();
}

bool RecordForm::saveBeforeCommand()
{
    if (editing_ && !updaterecord())
        return false;
    // Tested after the save, because saving a new row is what gives it a key.
    if (key_ == 0) {
        message(HMSG110);
        return false;
    }
    return true;
}

void RecordForm::barClicked(int button)
{
    switch (button) {
    case RecordBar::Modifier:
        changerecord();
        break;
    // The form closes afterwards, whether or not the deletion was confirmed.
    case RecordBar::Supprimer:
        deleterecord();
        frmclose();
        break;
    // The form stays open here, so the user sees the saved row or the reason for a refusal.
    case RecordBar::Valider:
        updaterecord();
        break;
    case RecordBar::Annuler:
        resetrecord();
        frmclose();
        break;
    case RecordBar::Fermer:
        frmclose();
        break;
    case RecordBar::First:
        firstrecord();
        break;
    case RecordBar::Previous:
        previousrecord();
        break;
    case RecordBar::Next:
        nextrecord();
        break;
    case RecordBar::Last:
        lastrecord();
        break;
    default:
        break;
    }
}

void RecordForm::closeEvent(QCloseEvent* event)
{
    // Reached with `closing_` unset when the window is closed other than through `frmclose`, such
    // as by its title bar. Edits to an existing row are then written, while an unfinished new row
    // is dropped.
    if (!closing_ && editing_ && !creating()) {
        try {
            source_->write(key_, changedValues());
        } catch (const Error& error) {
            message(error.what());
            // Keeps the window open, so that a failed write does not lose what was typed.
            event->ignore();
            return;
        }
    }
    event->accept();
}

void RecordForm::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers();
    if (event->key() == Qt::Key_F12 && modifiers.testFlag(Qt::ControlModifier) &&
        modifiers.testFlag(Qt::ShiftModifier) && pages_ != nullptr) {
        pages_->tabBar()->show();
        return;
    }
    // Works only while browsing, since Fermer is hidden in edit mode. The key is consumed in both
    // cases, so Escape does not discard an edit.
    if (event->key() == Qt::Key_Escape) {
        if (auto* fermer = bar_->button(RecordBar::Fermer); fermer->isVisible() && fermer->isEnabled())
            fermer->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RecordForm::eventFilter(QObject* watched, QEvent* event)
{
    // The enabled container shows that editing is on. A new row is left out because `changerecord`
    // has already settled its key box.
    if (watched == keyLabel_ && event->type() == QEvent::MouseButtonDblClick && !containers_.empty() &&
        containers_.front()->isEnabled() && !creating()) {
        auto* key = control(description_.key.field);
        key->setEnabled(true);
        key->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace drf::explorer
