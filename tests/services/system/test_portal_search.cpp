// The portal search's address and run, and the about box's texts.
#include "kursvang/services/system/about_info.h"
#include "kursvang/services/system/portal_search.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kursvang::services;

namespace {

// A search with fixed settings whose dialog and browser are replaced by callbacks: opened collects
// the addresses that would be opened, asked counts the dialogs. The callbacks hold this object's
// address, so a SearchRun must not be copied or moved once built.
struct SearchRun {
    TSearchOstrim search;
    std::vector<std::string> opened;
    int asked = 0;
    SearchRun() {
        search.BaseAddress = "http://portal.test";
        search.ProgramId = 4;
        search.Aargang = 2016;
        search.Version = "1.20";
        search.OsMajor = 6;
        search.OsMinor = 1;
        search.OpenAddress = [this](const std::string& a) { opened.push_back(a); };
    }
    // The dialog answers with the given choice.
    void Answer(TPerspective p, std::string word, bool exclude) {
        search.AskSearch = [this, p, word, exclude](TSearchOstrim& s) {
            ++asked;
            s.Perspective = p;
            s.ValgtSoegeord = word;
            s.EkskluderEksterne = exclude;
            return true;
        };
    }
};

} // namespace

TEST(PortalSearch, AddressTable) {
    // One dialog answer and the whole address it must give. The placeholder and an empty word both
    // leave out searchvalue, and perspectiveAlt leaves out searchfilter. extSource is the opposite
    // of exclude. With resultsPage another page is opened, and action is called searchaction
    // there.
    struct Case {
        TPerspective perspective;
        std::string word;
        bool exclude;
        bool resultsPage;
        std::string expected;
    } cases[] = {
        {TPerspective::perspectiveAlt, kSoegeordPlaceholder, false, false,
         "http://portal.test/"
         "contentredirect.aspx?action=search&extSource=True&programId=4&aargang=2016&ver=1.20"
         "&mami=6.1"},
        {TPerspective::perspectiveJura, "aktier", true, false,
         "http://portal.test/contentredirect.aspx?action=search&searchvalue=aktier&searchfilter=perspective05"
         "&extSource=False&programId=4&aargang=2016&ver=1.20&mami=6.1"},
        {TPerspective::perspectiveSkat, "", false, true,
         "http://portal.test/Soegeresultat.aspx?searchaction=search&searchfilter=perspective01&extSource=True"
         "&programId=4&aargang=2016&ver=1.20&mami=6.1"},
        {TPerspective::perspectiveMoms, "a&b=c #æ", false, false,
         "http://portal.test/contentredirect.aspx?action=search&searchvalue=a%26b%3Dc%20%23%C3%A6"
         "&searchfilter=perspective02&extSource=True&programId=4&aargang=2016&ver=1.20&mami=6.1"},
    };
    for (const auto& c : cases) {
        SearchRun run;
        // Set before Execute, which builds the address and opens it in the same call.
        run.search.ResultsPage = c.resultsPage;
        run.Answer(c.perspective, c.word, c.exclude);
        EXPECT_TRUE(run.search.Execute());
        ASSERT_EQ(run.opened.size(), 1u) << c.word;
        EXPECT_EQ(run.opened[0], c.expected);
    }
}

TEST(PortalSearch, SearchWordCannotAddParameters) {
    SearchRun run;
    // The word tries to end its own parameter and add others. Encoded, its & becomes %26, =
    // becomes %3D and # becomes %23, so it stays one value and the real extSource=True still
    // follows it.
    run.Answer(TPerspective::perspectiveAlt, "x&extSource=False&programId=9#frag", false);
    ASSERT_TRUE(run.search.Execute());
    const std::string& a = run.opened.at(0);
    EXPECT_EQ(a.find('#'), std::string::npos);
    EXPECT_NE(a.find("&extSource=True"), std::string::npos);
    EXPECT_EQ(a.find("&extSource=False"), std::string::npos);
    EXPECT_EQ(a.find("programId=9"), std::string::npos);
}

TEST(PortalSearch, PresetWordOpensWithoutTheDialog) {
    SearchRun run;
    run.Answer(TPerspective::perspectiveAlt, "ignored", false);
    // A word set beforehand replaces the dialog: the prepared answer must not be used, and the
    // word is copied to ValgtSoegeord as if it had been chosen. No perspective was chosen either,
    // so extSource comes directly after the word.
    run.search.Soegeord = "udbytte";
    EXPECT_TRUE(run.search.Execute());
    EXPECT_EQ(run.asked, 0);
    EXPECT_EQ(run.search.ValgtSoegeord, "udbytte");
    ASSERT_EQ(run.opened.size(), 1u);
    EXPECT_NE(run.opened[0].find("&searchvalue=udbytte&extSource=True"), std::string::npos);
}

TEST(PortalSearch, CancelledOrWithoutPortalNothingOpens) {
    SearchRun run;
    // A dialog that answers false ends the run, and Execute returns false.
    run.search.AskSearch = [](TSearchOstrim&) { return false; };
    EXPECT_FALSE(run.search.Execute());
    SearchRun none;
    // Without a base address even a preset word opens nothing.
    none.search.BaseAddress.clear();
    none.search.Soegeord = "x";
    EXPECT_FALSE(none.search.Execute());
    EXPECT_TRUE(run.opened.empty());
    EXPECT_TRUE(none.opened.empty());
}

TEST(PortalSearch, OptionalPartsLeftOutWhenEmpty) {
    SearchRun run;
    // Zero means not set for the program and the year, and a version of blanks counts as empty.
    // The system version has no such case here and stays in the address. The preset word is needed
    // because this run has no dialog to ask.
    run.search.ProgramId = 0;
    run.search.Aargang = 0;
    run.search.Version = "  ";
    run.search.Soegeord = "x";
    run.search.Execute();
    // at() throws if nothing was opened, so a failed Execute also fails the test.
    EXPECT_EQ(run.opened.at(0),
              "http://portal.test/contentredirect.aspx?action=search&searchvalue=x&extSource=True&mami=6.1");
}

TEST(PortalSearch, PerspectiveCaptionsAndFilters) {
    const char* captions[] = {"Søg i alt", "Skat", "Moms og afgifter", "Regnskab og Revision",
                              "Generel jura"};
    // The last filter is perspective05, not 04, so the text cannot be worked out from the
    // position. Both arrays follow the order of TPerspective and must have kPerspectiveCount
    // elements, or the loop reads past their end.
    const char* filters[] = {"", "perspective01", "perspective02", "perspective03", "perspective05"};
    for (int i = 0; i < kPerspectiveCount; ++i) {
        EXPECT_EQ(PerspectiveCaption(static_cast<TPerspective>(i)), captions[i]);
        EXPECT_EQ(PerspectiveFilter(static_cast<TPerspective>(i)), filters[i]);
    }
}

TEST(PortalSearch, BaseAddressSetting) {
    // An empty result means no portal is set, and blanks alone count as nothing.
    EXPECT_FALSE(NormalisePortalBase(""));
    EXPECT_FALSE(NormalisePortalBase("   "));
    EXPECT_EQ(NormalisePortalBase("portal.test"), "http://portal.test");
    EXPECT_EQ(NormalisePortalBase(" https://portal.test:8443/ "), "https://portal.test:8443");
    EXPECT_EQ(NormalisePortalBase("HTTP://portal.test/sub"), "HTTP://portal.test/sub");
    // Nothing but a web address reaches the browser.
    EXPECT_FALSE(NormalisePortalBase("file:///etc/passwd"));
    EXPECT_FALSE(NormalisePortalBase("javascript://x"));
    // A scheme without a host is refused, and so is a blank inside the address. A query is refused
    // as well, since the page name and its own query are added after the base.
    EXPECT_FALSE(NormalisePortalBase("http://"));
    EXPECT_FALSE(NormalisePortalBase("http://host/a b"));
    EXPECT_FALSE(NormalisePortalBase("http://host/?x=1"));
}

TEST(AboutInfo, CopyrightYears) {
    // A range is written only when the first year is known and differs from the last; 0 stands for
    // an unknown first year.
    EXPECT_EQ(CopyrightYears(1999, 2016), "1999-2016");
    EXPECT_EQ(CopyrightYears(0, 2016), "2016");
    EXPECT_EQ(CopyrightYears(2016, 2016), "2016");
    EXPECT_EQ(CopyrightNotice(1999, 2016), "Copyright © 1999-2016 Ostrim Zendrup");
}

TEST(AboutInfo, CaptionVersionAndAddresses) {
    TAboutInfo info;
    // These two are the defaults of a new TAboutInfo, so they are checked before any field is set.
    EXPECT_EQ(info.Position, 4);
    EXPECT_EQ(info.FontName, "MS Sans Serif");
    info.ProgramName = "Kursvang 2016";
    info.Version = "1.20 (build 1.22)";
    EXPECT_EQ(AboutCaption(info), "Om Kursvang 2016...");
    EXPECT_EQ(AboutVersionText(info), "Version 1.20 (build 1.22)");
    // The build part appears only when Build is set. The version text is passed on as it is, so a
    // build mentioned inside it does not stop the second one from being added.
    info.Build = "22";
    EXPECT_EQ(AboutVersionText(info), "Version 1.20 (build 1.22) build 22");
    // The prefixes are put in front of the plain texts without any other change.
    EXPECT_EQ(MailAddress("support@ostrim-zendrup.dk"), "mailto:support@ostrim-zendrup.dk");
    EXPECT_EQ(WebAddress("www.ostrim-zendrup.dk"), "http://www.ostrim-zendrup.dk");
}
