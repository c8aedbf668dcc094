// The customer's record in a customer file.

#include "kursvang/model/kunde_record.h"

#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/strm_errors.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_factory.h"

#include <functional>
#include <string>

namespace kursvang {

// Writes only the newest layout: base part, master data, then six objects in the order
// KundeObjekterFor gives for versions from 670 up. A change to the order here needs a matching
// change in the read path. Despite the const parameter, the two sorts reorder the lists of the
// customer passed in, so the file holds them in sorted order.
void KundeRecord::Skriv(const TKunde& kunde, TStrmDskObj& s) {
    kunde.TFrrBasis::Save(s);
    WriteKundeStamdata(s, kunde);
    auto& k = const_cast<TKunde&>(kunde);
    k.SortAktier();
    k.SortObligationer();
    kunde.person1_->Save(s);
    kunde.person2_->Save(s);
    kunde.aktier_->Save(s);
    kunde.obligationer_->Save(s);
    kunde.undergrupper_->Save(s);
    kunde.granser_->Save(s);
}

// Reads what follows the base part, with v deciding both the fields and the order of the objects.
// Each object must be consumed even when it is not kept, because the next read starts where the
// last one ended.
void KundeRecord::laesObjekter(TStrmDskObj& s, int v) {
    TKunde& k = kunde_;
    ReadKundeStamdata(s, v, k);
    for (KundeObjekt o : KundeObjekterFor(v)) {
        switch (o) {
        case KundeObjekt::Person1:
            k.person1_ = s.ReadObj<TPerson>(12700);
            break;
        case KundeObjekt::Person2:
            k.person2_ = s.ReadObj<TPerson>(12700);
            break;
        case KundeObjekt::Aktier:
            k.aktier_ = s.ReadObj<TBusinessObjList>(9001);
            break;
        case KundeObjekt::Obligationer:
            k.obligationer_ = s.ReadObj<TBusinessObjList>(9001);
            break;
        case KundeObjekt::Undergrupper:
            k.undergrupper_ = s.ReadObj<TBusinessObjList>(9001);
            break;
        case KundeObjekt::AktieGranserPerson:
            k.granser_ = s.ReadObj<TAktieGranserPerson>(16800);
            break;
        case KundeObjekt::GranserAllOld: {
            // Versions below 200 hold the limits as an older type, so a new TAktieGranserPerson
            // owned by this customer is built and takes over the object just read.
            auto all = s.ReadObj<TAktieGranserAll>(14600);
            k.granser_ = MakeBusinessObj<TAktieGranserPerson>(&k);
            k.granser_->AddAktieGraenseAll(std::move(all));
            break;
        }
        case KundeObjekt::SkippedList:
            // Read only to move the stream past it; the list is dropped at once.
            s.ReadObj<TBusinessObjList>(9001).reset();
            break;
        case KundeObjekt::FremFortOld:
            k.gammelFremFortUndSkud_ = s.ReadNextID(16600);
            break;
        }
    }
    // Versions without Undergrupper in their order (below 360, and 400 to 409) leave undergrupper_
    // as it was before the call. It is dereferenced here all the same, so it must already be set.
    for (TBusinessObjList* l : {k.aktier_.get(), k.obligationer_.get(), k.undergrupper_.get()}) {
        l->OwnsItems = 1;
        l->KeepItemOwner = 1;
    }
}

namespace {

// The settings a read leaves behind serve later reads only: a settings store
// that cannot be written (a read-only or full disk, another user's folder)
// is no fault of the customer file, which is read all the same; the text log
// keeps what failed.
void skrivLaesIndstilling(const std::function<void()>& skriv) {
    // Only ERegistryException is swallowed. Any other standard exception goes on to Laes, which
    // reports it as a damaged file.
    try {
        skriv();
    } catch (const ERegistryException& e) {
        CurrentUserInterface().Log(std::string(e.what()) + " Kundefilen læses alligevel.");
    }
}

} // namespace

// Fills kunde_ in place, in the order Skriv wrote it. When this throws, the customer may be partly
// filled, so the caller must not go on using it.
void KundeRecord::Laes(TStrmDskObj& s) {
    TKunde& k = kunde_;
    const int v = AnlaegFilVersion();
    k.indlaestVersion_ = v;
    try {
        k.TFrrBasis::Load(s);
        skrivLaesIndstilling(
            [] { WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "IgnoreAktieSplit", false); });
        // Must come before laesObjekter, so that values from the file replace whatever Init sets,
        // not the other way round.
        k.Init(nullptr, 2);
        if (ReadAppInt(0, "Generel", "LastOpendFileVer", 0) == 0)
            skrivLaesIndstilling([v] { WriteIntToRegDB(0, GetRegDBPath("Generel"), "LastOpendFileVer", v); });
        laesObjekter(s, v);
    } catch (const ESDIdWrong&) {
        // These two types pass unchanged so that callers can tell them apart; they must be caught
        // ahead of std::exception, which would otherwise wrap them in a new message.
        throw;
    } catch (const EKundeFilBeskadiget&) {
        throw;
    } catch (const std::exception& e) {
        // A truncated or damaged record is refused whole: a half-read customer saved later would overwrite
        // the good file with less data.
        throw EKundeFilBeskadiget(std::string("Kundefilen er beskadiget og kan ikke indlæses (") + e.what() +
                                  ").");
    }
    // Runs outside the try block, so a failure in this step is not reported as a damaged file.
    efterIndlaesning(v);
}

void KundeRecord::efterIndlaesning(int v) {
    TKunde& k = kunde_;
    // Only 0 and 1 are accepted as the selected person; a stored 5, for example, becomes 0.
    if (k.PersonValgt > 1)
        k.PersonValgt = 0;
    k.SortAktier();
    k.SortObligationer();
    k.LinkChildren();
    k.Graenser().EfterIndlaesning();

    std::string linjer;
    auto tjek = [&linjer](const TBusinessObjList& list, const char* art) {
        for (std::int32_t i = 0; i < list.Count(); ++i) {
            // The cast is unchecked, so both lists may hold nothing but TVaerdiPapir objects. Each
            // paper adds at most one line to the warning.
            auto* p = static_cast<const TVaerdiPapir*>(list.GetItem(i));
            TPersonNavn person = pPerson1;
            if (p->HasBevaegelseUdenDato(person))
                linjer += std::string(art) + " med ISIN-koden: " + p->Fondskode +
                          ", bevægelse under person " + PersonNavnToStr(person) + "\r";
        }
    };
    tjek(k.Aktier(), "Aktie");
    tjek(k.Obligationer(), "Obligation");
    // Both lists share one message, and the load continues after it.
    if (!linjer.empty())
        ShowMessage(
            "Følgende værdipapirer er registreret med en ugyldig dato (30-12-1899),\r\ndette kan give "
            "beregningsfejl:\r\n\r\n" +
                linjer,
            MsgDlgType::Warning, mbOK);

    // Files of version 705 and 706 do store this flag, but the value read is discarded here; it is
    // kept from 707 on.
    if (v <= 706)
        k.StatusSkiftTjekket = 0;
    k.CheckPerson2Data();
}

void KundeRecord::BeregnHandelsrenterVedAabning() {
    TBusinessObjList& obligationer = kunde_.Obligationer();
    for (std::int32_t i = 0; i < obligationer.Count(); ++i) {
        auto* o = static_cast<TObligation*>(obligationer.GetItem(i));
        for (std::int32_t j = 0; j < o->CountBevaegelser(2); ++j) {
            auto* m = o->GetBevaegelse(j);
            // A locked movement keeps the interest it already has.
            if (m->LaasHandelsRente)
                continue;
            // Caught per movement: a failed calculation is shown, that movement keeps its old
            // interest, and the loop goes on with the next.
            try {
                m->HandelsRente = o->BeregnHandelsrente(m->GetNomBelob(), m->ValoerDato);
            } catch (const std::exception& e) {
                ShowBeregningFejl(e);
            }
        }
    }
}

// Laes does not call this; it is a separate step that works on the bonds Laes has put in the list.
void KundeRecord::AnvendKurserEfterIndlaesning() {
    TBusinessObjList& obligationer = kunde_.Obligationer();
    for (std::int32_t i = 0; i < obligationer.Count(); ++i)
        static_cast<TObligation*>(obligationer.GetItem(i))->OvertagKursdataNavn(kunde_.Kurser());
    kunde_.HentAutoKurser();
    kunde_.HentAutoValutaKurser();
}

} // namespace kursvang
