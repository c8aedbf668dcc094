// Every editable field of every window the snapshot tool knows takes a valid
// value typed key by key: the value is typed into the shown window, Tab
// leaves the field, and then the field shows the value in its picture and
// the window reads it back (the value its form keeps for the field, see
// kursvang/foundation_qt/form_fields.h). A form that writes a field back
// while it is typed (the cursor jumping to the end at every key) fails here.
//
// The samples are one table by kind of field, never by window: a field of a
// kind the table lacks fails, so that a new kind gets its sample.
#include "../foundation_qt/qt_test_env.h"
#include "every_window_support.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/form_fields.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "window_layout_check.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QValidator>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

using namespace kursvang;

namespace {

enum class Kind { Text, Code, Integer, Number, Date, Cpr, Time, DayMonth };

// One valid value per kind of field: what is typed and what the field then
// shows. A number is shown in the field's own picture (decimals, thousands
// points), so its shown text is worked out per field.
struct Sample {
    Kind kind;
    const char* name;
    QString typed;
    QString shown;
};

const Sample kSamples[] = {
    {Kind::Text, "tekst", QStringLiteral("Kursvang 7"), QStringLiteral("Kursvang 7")},
    {Kind::Code, "kode", QStringLiteral("dk0010244508"), QStringLiteral("DK0010244508")},
    {Kind::Integer, "heltal", QStringLiteral("2015"), QStringLiteral("2015")},
    {Kind::Number, "tal", QStringLiteral("1234,5"), {}},
    {Kind::Date, "dato", QStringLiteral("01042016"), QStringLiteral("01-04-2016")},
    {Kind::Cpr, "CPR-nummer", QStringLiteral("0101801234"), QStringLiteral("010180-1234")},
    {Kind::Time, "klokkeslæt", QStringLiteral("1015"), QStringLiteral("10:15")},
    {Kind::DayMonth, "dag og måned", QStringLiteral("1506"), QStringLiteral("15-06")},
};

// The kinds typed into so far.
std::set<Kind>& Reached() {
    static std::set<Kind> kinds;
    return kinds;
}

const Sample& SampleOf(Kind kind) {
    return *std::find_if(std::begin(kSamples), std::end(kSamples),
                         [&](const Sample& s) { return s.kind == kind; });
}

// A field to type into: the control the window knows (a combo box or the edit itself) and its edit.
struct Field {
    QWidget* control;
    QLineEdit* edit;
};

bool Acceptable(const QLineEdit* edit, QString text) {
    const QValidator* v = edit->validator();
    int pos = 0;
    return !v || v->validate(text, pos) == QValidator::Acceptable;
}

bool TypesCapitals(const QLineEdit* edit) {
    const auto* own = qobject_cast<const TPBEdit*>(edit);
    return edit->property(kUpperCaseTyping).toBool() || (own && own->UpperCase);
}

// The kind of a field, or a message naming what the table lacks.
std::optional<Kind> KindOf(const QLineEdit* edit, QString& why) {
    if (qobject_cast<const TDateEd*>(edit))
        return Kind::Date;
    if (qobject_cast<const TCPREdit*>(edit))
        return Kind::Cpr;
    if (qobject_cast<const TPBNumEdit*>(edit))
        return Kind::Number;
    const QString mask = edit->inputMask().section(QLatin1Char(';'), 0, 0);
    if (mask == QLatin1String("99-99-9999") || mask == QLatin1String("00-00-0000"))
        return Kind::Date;
    if (mask == QLatin1String("99:99") || mask == QLatin1String("90:00"))
        return Kind::Time;
    if (mask == QLatin1String("00-00") || mask == QLatin1String("99-99"))
        return Kind::DayMonth;
    if (!mask.isEmpty()) {
        why = QStringLiteral("no sample for the mask ") + mask;
        return std::nullopt;
    }
    if (TypesCapitals(edit))
        return Kind::Code;
    if (edit->property(kTakesDigits).toBool())
        return Kind::Integer;
    for (Kind k : {Kind::Text, Kind::Integer})
        if (Acceptable(edit, SampleOf(k).typed))
            return k;
    why = QStringLiteral("its validator takes no sample");
    return std::nullopt;
}

// What is typed into a number field and what it shows then: a value with
// as many digits as the field takes.
std::pair<QString, QString> NumberSample(const TPBNumEdit* edit) {
    const int whole = edit->Digits() >= 4 ? 1234 : edit->Digits() >= 2 ? 12 : 1;
    const bool half = edit->Decimals() > 0;
    const double value = whole + (half ? 0.5 : 0.0);
    const QString typed = QString::number(whole) + (half ? QStringLiteral(",5") : QString());
    return {typed, QString::fromStdString(FormatReal(0, edit->Decimals(), edit->ThousandSep, value))};
}

// What is typed to choose the first item of a combo box: the item's text,
// or, for an item of the price database that shows a code and a name
// ("CODE    (name)" or "name  (CODE)"), the one the box is for, in front.
QString ItemTyped(const QComboBox& combo) {
    return combo.itemText(0).section(QStringLiteral("  ("), 0, 0).trimmed();
}

bool InsideOtherControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

bool Typable(const QWidget* control, const QLineEdit* edit, const QWidget* window) {
    return control->isVisibleTo(window) && control->isEnabled() && !edit->isReadOnly() &&
           control->focusPolicy() != Qt::NoFocus;
}

std::vector<Field> EditableFields(QWidget* window) {
    std::vector<Field> fields;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable() && combo->lineEdit() && !InsideOtherControl(combo, window) &&
                Typable(combo, combo->lineEdit(), window))
                fields.push_back({combo, combo->lineEdit()});
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!InsideOtherControl(edit, window) && Typable(edit, edit, window))
                fields.push_back({edit, edit});
        }
    }
    return fields;
}

QString FieldName(const QWidget* w) {
    const QString name = w->objectName();
    return (name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name);
}

// Types `text` into the field as the user does: into it, everything
// selected and deleted, the keys one by one, then Tab.
void TypeInto(const Field& f, const QString& text) {
    f.edit->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClick(f.edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.edit, Qt::Key_Delete);
    QTest::keyClick(f.edit, Qt::Key_Home);
    QTest::keyClicks(f.edit, text);
    QTest::keyClick(f.edit, Qt::Key_Tab);
    QApplication::processEvents();
}

// Types a valid value into every editable field of the window, each read
// back at once; one line per field that fails.
class Typist {
public:
    explicit Typist(QWidget* window)
        : window_(window) {}

    std::vector<QString> Run() {
        window_->activateWindow();
        QApplication::processEvents();
        ForEveryTabPage(window_, [this] { typeAll(); });
        return problems_;
    }

private:
    void typeAll() {
        for (const Field& f : EditableFields(window_)) {
            if (!done_.insert(f.control).second)
                continue;
            // An earlier field's rule may have hidden or disabled this one.
            if (Typable(f.control, f.edit, window_))
                typeOne(f);
        }
    }

    void typeOne(const Field& f) {
        QString typed, shown;
        auto* combo = qobject_cast<QComboBox*>(f.control);
        if (combo && combo->count() > 0 && !combo->itemText(0).trimmed().isEmpty()) {
            // A choice among the combo box's items: its first item is valid,
            // typed as its code or name where the item shows both.
            shown = ItemTyped(*combo);
            typed = TypesCapitals(f.edit) ? shown.toLower() : shown;
        } else if (auto* number = qobject_cast<TPBNumEdit*>(f.edit)) {
            std::tie(typed, shown) = NumberSample(number);
            Reached().insert(Kind::Number);
        } else {
            QString why;
            const std::optional<Kind> kind = KindOf(f.edit, why);
            if (!kind) {
                report(f, why);
                return;
            }
            Reached().insert(*kind);
            typed = SampleOf(*kind).typed;
            shown = SampleOf(*kind).shown;
            if (f.edit->inputMask().isEmpty() && f.edit->maxLength() < typed.size()) {
                typed.truncate(f.edit->maxLength());
                shown.truncate(f.edit->maxLength());
            }
        }
        ScriptedUserInterface ui;
        {
            ScopedUserInterface scoped(ui);
            TypeInto(f, typed);
        }
        const QString now = combo ? combo->currentText() : f.edit->displayText();
        // A chosen item may show itself whole (a currency with its name).
        if (combo && now == combo->itemText(0))
            shown = now;
        if (now != shown)
            report(f, QStringLiteral("typed \"%1\", shows \"%2\", not \"%3\"").arg(typed, now, shown));
        const QString bound = BoundValue(f.control);
        if (bound != shown)
            report(
                f,
                QStringLiteral("typed \"%1\", the window reads \"%2\", not \"%3\"").arg(typed, bound, shown));
        for (const auto& m : ui.shown)
            report(f, QStringLiteral("typed \"%1\", got the message \"%2\"")
                          .arg(typed, QString::fromStdString(m.text)));
    }

    void report(const Field& f, const QString& what) {
        problems_.push_back(FieldName(f.control) + QLatin1String(": ") + what);
    }

    QWidget* window_;
    std::set<QWidget*> done_;
    std::vector<QString> problems_;
};

} // namespace

class EveryWindowTypingTest : public QObject {
    Q_OBJECT

private:
    test::OwnTemporaryFolder temp{QStringLiteral("kursvang-typing")};
    test::QtSettingsEnv env;

private slots:
    void initTestCase() {
        QVERIFY(temp.IsValid());
        test::ShowWindowsAsTheProgram();
        temp.Mark();
    }

    void everyFieldTakesWhatIsTyped_data() { test::AddWindowRows(); }

    void everyFieldTakesWhatIsTyped() {
        QFETCH(QString, entry);
        std::vector<QString> problems;
        const int shown = test::LookAtWindow(entry, [&](const SnapshotView& view) {
            // A dialog that a field's rule opens is answered at once.
            ScopedDialogRunner nested([](QDialog&) { return int(mrCancel); });
            const auto found = Typist(view.window).Run();
            problems.insert(problems.end(), found.begin(), found.end());
        });
        QCOMPARE(shown, 1);
        ++swept_;
        QString report;
        for (const QString& p : problems)
            report += QLatin1String("\n  ") + p;
        QVERIFY2(problems.empty(), qPrintable(entry + QLatin1String(":") + report));
    }

    void cleanupTestCase() {
        // A sweep over every window types a sample of each kind somewhere:
        // a kind no field is found for says that the look misses fields.
        if (swept_ == test::WindowCount())
            for (const Sample& s : kSamples)
                QVERIFY2(Reached().count(s.kind),
                         qPrintable(QStringLiteral("no field of the kind \"%1\" was typed into")
                                        .arg(QString::fromUtf8(s.name))));
        const QStringList left = temp.Left();
        QVERIFY2(left.isEmpty(),
                 qPrintable(QLatin1String("left in the temporary folder: ") + left.join(' ')));
    }

private:
    int swept_ = 0;
};

QTEST_MAIN(EveryWindowTypingTest)
#include "test_every_window_typing.moc"
