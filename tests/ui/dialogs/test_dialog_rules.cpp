// The close check of the edit dialogs and the message dialog's geometry,
// without a window.
#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/ui/forms/close_check.h"
#include "kursvang/ui/forms/msg_dlg_layout.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kursvang;

namespace {

// Scripted steps that record what ran, in order.
struct Script {
    bool modified = false;
    int answer = mrCancel;
    std::string convertFailure; // raises EBusinessObjError
    // The validated levels are 0 and 1, so -1 lets both pass.
    int failLevel = -1;         // validation level that fails
    // With -1 the error is shown but no field gets the focus.
    std::int32_t failCode = -1;
    // Each step appends its name and a semicolon, so one string comparison checks which steps ran,
    // how often and in what order.
    std::string log;

    // The steps capture this and read the fields when they are called. The Script must therefore
    // outlive the check, and a test may still change its fields after steps() has returned.
    TCloseCheckSteps steps() {
        return {
            .hasObject = [] { return true; },
            .isModified = [this] { return modified; },
            .convert =
                [this] {
                    // Logged before the throw, so a refused conversion still shows that it was
                    // tried.
                    log += "convert;";
                    if (!convertFailure.empty())
                        throw EBusinessObjError(convertFailure);
                },
            .validate =
                [this](std::uint8_t level, std::int32_t& code, std::string& message) {
                    log += "validate" + std::to_string(level) + ";";
                    // The code and the message are filled in only on failure.
                    if (level == failLevel) {
                        code = failCode;
                        message = "Fejl i niveau " + std::to_string(level);
                        return false;
                    }
                    return true;
                },
            .ask =
                [this](const std::string& q) {
                    log += "ask;";
                    EXPECT_EQ(q, "Billedets data er ændrede. Skal ændringerne gemmes?");
                    return answer;
                },
            .showError = [this](const std::string& m) { log += "error(" + m + ");"; },
            .focusField = [this](std::int32_t c) { log += "focus" + std::to_string(c) + ";"; },
            .showWarnings =
                [this](const std::vector<std::uint8_t>& l) {
                    // Logs how many levels were handed over. After a successful validation there
                    // are two, hence "warnings2;".
                    log += "warnings" + std::to_string(l.size()) + ";";
                },
            .restoreSnapshot = [this] { log += "restore;"; },
        };
    }
};

// One row gives the way out of the dialog and the scripted answers, then the expected result of
// Run, the two flags afterwards and the exact log.
struct CloseCase {
    const char* name;
    bool ok; // closed by OK (else by Annuller, Escape or the close box)
    bool modified;
    int answer;
    std::string convertFailure;
    int failLevel;
    std::int32_t failCode;
    bool closes;
    bool acceptedAfter;
    bool restored;
    const char* log;
};

// Answering Yes when leaving without OK runs the same steps as OK and ends accepted. Answering No
// restores the object, and Cancel keeps the dialog open with the object untouched. After a failed
// validation or conversion the dialog stays open and Accepted is false, also when OK had set it.
const CloseCase kCloseCases[] = {
    {"cancel unchanged", false, false, mrCancel, "", -1, -1, true, false, false, ""},
    {"cancel changed, Cancel", false, true, mrCancel, "", -1, -1, false, false, false, "ask;"},
    {"cancel changed, No", false, true, mrNo, "", -1, -1, true, false, true, "ask;restore;"},
    {"cancel changed, Yes", false, true, mrYes, "", -1, -1, true, true, false,
     "ask;convert;validate0;validate1;warnings2;"},
    {"cancel changed, Yes, invalid", false, true, mrYes, "", 1, 13201, false, false, false,
     "ask;convert;validate0;validate1;error(Fejl i niveau 1);focus13201;"},
    {"ok unchanged", true, false, mrCancel, "", -1, -1, true, true, false,
     "convert;validate0;validate1;warnings2;"},
    {"ok changed asks nothing", true, true, mrCancel, "", -1, -1, true, true, false,
     "convert;validate0;validate1;warnings2;"},
    {"level 0 fails, level 1 skipped", true, false, mrCancel, "", 0, 13303, false, false, false,
     "convert;validate0;error(Fejl i niveau 0);focus13303;"},
    {"code -1 focuses nothing", true, false, mrCancel, "", 1, -1, false, false, false,
     "convert;validate0;validate1;error(Fejl i niveau 1);"},
    {"conversion refused", true, false, mrCancel, "Ugyldig dato", -1, -1, false, false, false,
     "convert;error(Ugyldig dato);"},
};

} // namespace

TEST(CloseCheck, Table) {
    for (const auto& c : kCloseCases) {
        // Adds the row's name to failure messages, since all rows share the same lines of code.
        SCOPED_TRACE(c.name);
        Script s;
        s.modified = c.modified;
        s.answer = c.answer;
        s.convertFailure = c.convertFailure;
        s.failLevel = c.failLevel;
        s.failCode = c.failCode;
        TCloseCheck check(s.steps());
        // Accepted is both input and result: it says beforehand whether OK was pressed and
        // afterwards whether the changes stand. With Yes it goes from false to true, and after a
        // failed OK from true to false.
        check.Accepted = c.ok;
        EXPECT_EQ(check.Run(), c.closes);
        EXPECT_EQ(check.Accepted, c.acceptedAfter);
        EXPECT_EQ(check.Restored, c.restored);
        EXPECT_EQ(s.log, c.log);
    }
}

TEST(CloseCheck, NoObjectIsAProgrammingError) {
    Script s;
    auto steps = s.steps();
    steps.hasObject = [] { return false; };
    TCloseCheck check(steps);
    try {
        check.Run();
        // Reached only if Run returned, which would mean the absent object went unnoticed.
        FAIL();
    } catch (const EfBusinessAnc& e) {
        EXPECT_STREQ(e.what(), "BusinessObj er ikke assigned");
    }
}

TEST(CloseCheck, FailedOkThenLeavingWithoutOkRestoresTheObject) {
    // OK wrote invalid values into the object; Annuller on an unchanged
    // dialog must not keep them.
    Script s;
    s.failLevel = 0;
    s.failCode = 5;
    TCloseCheck check(s.steps());
    check.Accepted = true;
    // The failed run sets Accepted back to false, so the next Run counts as leaving without OK.
    EXPECT_FALSE(check.Run());
    s.log.clear();
    // modified is false, so nothing is asked. The restore comes from the check remembering the
    // failed attempt, which is why the same TCloseCheck must be used for both runs.
    EXPECT_TRUE(check.Run());
    EXPECT_EQ(s.log, "restore;");
    EXPECT_TRUE(check.Restored);
}

TEST(CloseCheck, UnexpectedExceptionsPassOnAndSayWhere) {
    Script s;
    auto steps = s.steps();
    // Only EBusinessObjError is turned into an error message, as the table shows. Other exceptions
    // leave Run, and Where keeps the phase in which they were thrown.
    steps.convert = [] { throw std::runtime_error("boom"); };
    TCloseCheck check(steps);
    check.Accepted = true;
    EXPECT_THROW(check.Run(), std::runtime_error);
    EXPECT_EQ(check.Where(), TCloseCheck::Phase::Converting);
    // Fetched again to get back a convert that does not throw, otherwise the second check would
    // never reach validation.
    steps = s.steps();
    steps.validate = [](std::uint8_t, std::int32_t&, std::string&) -> bool { throw Exception("beregning"); };
    TCloseCheck second(steps);
    second.Accepted = true;
    EXPECT_THROW(second.Run(), Exception);
    EXPECT_EQ(second.Where(), TCloseCheck::Phase::Validating);
}

TEST(MsgDlgLayout, ButtonAndWindowWidths) {
    struct Case {
        int n, widest, width, minOuter, caption = 0;
    } cases[] = {
        {6, 40, 58, 486}, // 7 x 58 + 60 + 20
        {1, 10, 50, 320}, // never narrower than 50, nor than the design width
        {2, 80, 98, 334},      {11, 60, 78, 1066},
        {1, 10, 50, 410, 410}, // nor than its caption needs in the title bar
        {6, 40, 58, 486, 300},
    };
    // The button width is the widest caption plus 18, but at least 50. The outer widths fit (n +
    // 1) x width + 10n + 20: two buttons of 98 give 294 + 20 + 20 = 334, and eleven of 78 give 936
    // + 110 + 20 = 1066.
    for (const auto& c : cases) {
        TMsgDlgMeasures m;
        m.buttonCount = c.n;
        m.widestCaption = c.widest;
        // The caption only sets a minimum: 410 beats the design width of 320, while 300 changes
        // nothing against 486.
        m.captionNeeded = c.caption;
        m.iconWidth = m.iconHeight = 32;
        const auto l = LayoutMsgDlg(m);
        EXPECT_EQ(l.buttonWidth, c.width) << c.n;
        EXPECT_EQ(l.outerWidth, c.minOuter) << c.n;
        ASSERT_EQ(int(l.buttonLefts.size()), c.n);
        // Centred: equal margins (give or take the halving) and gaps of 8.
        const int right = l.buttonLefts.back() + l.buttonWidth;
        // Halving an odd remainder leaves the margins one pixel apart, so a difference of 1 is
        // allowed.
        EXPECT_LE(std::abs(l.buttonLefts.front() - (l.outerWidth - right)), 1) << c.n;
        for (int i = 1; i < c.n; ++i)
            EXPECT_EQ(l.buttonLefts[i] - l.buttonLefts[i - 1], c.width + 8);
    }
}

TEST(MsgDlgLayout, HeightsFollowTheTextAndTheIcon) {
    TMsgDlgMeasures m;
    m.buttonCount = 2;
    m.widestCaption = 30;
    m.iconWidth = m.iconHeight = 32;
    int measuredWidth = 0;
    // The height depends on where the text wraps, so the layout works out the width first and
    // passes it to this callback. Here that is 258.
    m.textHeight = [&](int w) {
        measuredWidth = w;
        return 13;
    };
    auto l = LayoutMsgDlg(m);
    EXPECT_EQ(measuredWidth, 320 - 32 - 30);
    // The icon's 32 plus 20. Without an icon the same rule gives the 20 checked at the end.
    EXPECT_EQ(l.label.left, 52);
    EXPECT_EQ(l.label.height, 32); // a short text is as high as the icon
    EXPECT_EQ(l.clientHeight, 32 + 55);
    EXPECT_EQ(l.buttonTop, l.clientHeight - 35);
    EXPECT_FALSE(l.checkBox);

    m.textHeight = [](int) { return 200; };
    m.checkBoxHeight = 17;
    l = LayoutMsgDlg(m);
    // The box adds its own height and a gap of 10, which moves the buttons down by 27, from 220 to
    // 247.
    EXPECT_EQ(l.clientHeight, 200 + 55 + 17 + 10);
    ASSERT_TRUE(l.checkBox);
    EXPECT_EQ(l.checkBox->width, 132);
    // The box ends 10 above the buttons, where the button row stood.
    EXPECT_EQ(l.checkBox->top, 200 + 55 - 35);
    EXPECT_EQ(l.checkBox->top + l.checkBox->height + 10, l.buttonTop);

    m.iconWidth = m.iconHeight = 0; // no icon: the text alone
    m.textHeight = [](int) { return 13; };
    // The same measures are used again, so the box must be removed or its 27 would still be in the
    // height. With the icon gone too, the text's 13 is no longer raised to 32.
    m.checkBoxHeight.reset();
    l = LayoutMsgDlg(m);
    EXPECT_EQ(l.label.left, 20);
    EXPECT_EQ(l.clientHeight, 13 + 55);
}
