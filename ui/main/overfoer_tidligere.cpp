// The transfer from the same customer's file of an earlier year.

#include "kursvang/ui/main/overfoer_tidligere.h"

#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/services/system/about_info.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/earlier_year.h"
#include "kursvang/ui/session/path_parts.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QApplication>

namespace kursvang {

using namespace ui_paths;

namespace {

std::string hotline() {
    return std::string(
               " (Hvis denne besked opstår, er der sket en utilsigtet fejl, du bedes ringe til hotline "
               "på tlf. ") +
           services::kSupportTelefon + ").";
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

int KundeFilAar(const std::string& file) {
    const std::string ext = FileExtOnly(FileNameOnly(file));
    if (ext.empty() || ext[0] < '0' || ext[0] > '9')
        return 0;
    const int year = 2010 + (ext[0] - '0');
    // The digit names the year of this decade up to this program's year, else of the one before.
    return year <= 2016 ? year : year - 10;
}

bool OverfoerFraTidligereAar(TfTreeMain& window, TAnSetupObj& setup, const ChooseEarlierFile& choose) {
    if (ShowMessage("Ønsker du at overføre data fra tidligere år? Dette vil slette eventuelt nyoprettede og "
                    "redigerede data.",
                    MsgDlgType::Confirmation, mbYes | mbNo) != mrYes)
        return false;
    CustomerSession& session = window.Session();
    const std::string openFile = session.FileName();

    std::string source;
    int sourceYear = 0;
    bool found = false;
    if (IsKundelisteUsed()) {
        int offset = 0;
        found = FindEarlierYearFile(setup.GetDataSti(), openFile, offset, '1');
        if (found) {
            sourceYear = 2016 + offset;
            source = EarlierYearFile(setup.GetDataSti(), openFile, offset, '1');
        }
    } else {
        if (!choose)
            return false;
        source = choose(openFile);
        if (source.empty())
            return false;
        found = fileExists(source);
        sourceYear = KundeFilAar(source);
    }
    if (!found) {
        ShowMessage(
            "Kundefilen eksisterer ikke i et tidligere år med anlægsdata og kan derfor ikke overføres.",
            MsgDlgType::Error, mbOK);
        return false;
    }
    if (sourceYear > 0 && sourceYear < 2014)
        ShowMessage("Den kundefil du har valgt eksisterer ikke i indeværende år.\r\nDer bliver overført "
                    "stamdata fra " +
                        std::to_string(sourceYear) +
                        ".\r\nDu bør kontrollere de overførte stamdata grundigt!",
                    MsgDlgType::Warning, mbOK);
    try {
        std::unique_ptr<TKunde> read;
        bool notFound = false;
        {
            WaitCursor wait;
            read = session.Read(source, notFound, true, true);
        }
        if (notFound || !read) {
            // A file the reader refused has been reported by it.
            if (notFound)
                ShowMessage("Der er sket en fejl under indlæsning af gammel kundefil." + hotline(),
                            MsgDlgType::Error, mbOK);
            return false;
        }
        const bool person2 = window.WorkingKunde() && window.WorkingKunde()->PersonValgt == 1;
        // The people are those of the open file, not of the earlier year: they are in place before the
        // customer is set up, so that the panel and the caption show them from the start.
        if (fileExists(openFile))
            LoadKundeStamdata(openFile, *read, TKundeFilModel{});
        window.SetUpKunde(std::move(read));
        // The open file still holds what was open before: what was taken over is kept only by a save.
        session.MarkUnsaved();
        window.SelectPerson(person2);
        ShowMessage("Anlægsdata fra tidligere år er overført (fra kunden: " + fileNameOf(source) + ")",
                    MsgDlgType::Information, mbOK);
        return true;
    } catch (const std::exception&) {
        ShowMessage("De eksisterende anlægsdata kunne ikke overføres." + hotline(), MsgDlgType::Error, mbOK);
        return false;
    }
}

} // namespace kursvang
