#pragma once
// For the tests of the gains and note reports: a library stand-in that
// answers sales lines, total-overview and note records per ISIN and can fail
// for one ISIN, and readers of what a report left in the section builder.

#include "kursvang/print/section_report.h"
#include "model2_fixtures.h"

#include <map>
#include <new>
#include <string>
#include <vector>

namespace kursvang::testing {

class ScriptKalkyle : public test::FakeKalkyle {
public:
    std::map<std::string, TDekTotalOvsOutput> totalOvs;
    std::map<std::string, TDekRegnskabNoteVPOutput> note;
    /// The per-security calculations of this ISIN fail.
    std::string failIsin;

    /// Adds a sales line of a share (type 0) or bond (type 1) for the person.
    void AddSalgsLinie(int type, int person, const std::string& isin, const TDekSalgLinie& line) {
        const std::string count =
            "CountSalgsLinier(" + std::to_string(person) + "," + std::to_string(type) + "," + isin + ")";
        const int n = counts[count]++;
        salgsLinier["ModtagSalgsLinier(" + std::to_string(person) + "," + std::to_string(n) + "," +
                    std::to_string(type) + "," + isin + ")"] = line;
    }

    void OverFoerTAktieRec(std::int32_t row, const TDekAktieRec& r) override {
        FakeKalkyle::OverFoerTAktieRec(row, r);
        current_ = r.AktFond;
    }
    void OverFoerTObligationRec(std::int32_t row, const TDekObligationRec& r) override {
        FakeKalkyle::OverFoerTObligationRec(row, r);
        current_ = r.FondsKode;
    }
    void BeregnTotalOvsAktie(std::int32_t person, TDekTotalOvsOutput& out) override {
        FakeKalkyle::BeregnTotalOvsAktie(person, out);
        failIf();
        out = totalOvs[current_];
    }
    void BeregnTotalOvsObligation(std::int32_t person, TDekTotalOvsOutput& out) override {
        FakeKalkyle::BeregnTotalOvsObligation(person, out);
        failIf();
        out = totalOvs[current_];
    }
    void BeregnNoteRegnskabAktie(std::int32_t person, std::int32_t a, std::int32_t b, std::int32_t c,
                                 TDekRegnskabNoteVPOutput& out) override {
        FakeKalkyle::BeregnNoteRegnskabAktie(person, a, b, c, out);
        failIf();
        out = note[current_];
    }
    void BeregnNoteRegnskabObligation(std::int32_t person, std::int32_t a, std::int32_t b, std::int32_t c,
                                      TDekRegnskabNoteVPOutput& out) override {
        FakeKalkyle::BeregnNoteRegnskabObligation(person, a, b, c, out);
        failIf();
        out = note[current_];
    }

private:
    void failIf() const {
        if (!failIsin.empty() && current_ == failIsin)
            throw std::bad_alloc();
    }
    std::string current_;
};

/// A world like the model tests' one, with the scripted library behind the bridge.
struct ReportWorld {
    ReportWorld() { testSettingsDir(); }

    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    ScriptKalkyle fake;
    TXMLLog log;
    std::vector<std::unique_ptr<KundensBeregning>> beregninger;

    /// Makes the calculation of a customer of the test over the scripted library.
    void Bind(TKunde& kunde) { beregninger.push_back(NyBeregning(kunde, fake, log)); }
};

/// "ddmmyyyy" of a date, as the library's records carry dates.
inline void PutDato(char (&out)[9], int y, int m, int d) {
    std::snprintf(out, sizeof out, "%02d%02d%04d", d, m, y);
}

inline TDekSalgLinie SalgsLinie(int beskatning, double nom, double salg, double anskf, double avance,
                                double udbytte = 0, double nedslag = 0) {
    TDekSalgLinie l{};
    l.Beskatning = beskatning;
    l.NomSalg = nom;
    PutDato(l.BevDato, 2016, 5, 2);
    PutDato(l.KursDato, 2016, 5, 2);
    l.Kurs = 350;
    l.SalgsSum = salg;
    l.AnskfSum = anskf;
    l.SkattefriUdbytte = udbytte;
    l.Nedslag = nedslag;
    l.Avance = avance;
    return l;
}

/// One body row as the report left it.
struct BodyRow {
    std::string layout;
    std::vector<std::string> texts;
};

/// The body rows in order (blank sections and table-head copies left out), without the blank
/// texts the builder pads a row with up to its layout's cell count.
inline std::vector<BodyRow> BodyRows(const print::THiPrintNT& b) {
    std::vector<BodyRow> rows;
    for (const auto& s : b.Body()) {
        const auto* section = dynamic_cast<const print::TSection*>(s.get());
        if (!section || section->TableHead)
            continue;
        std::vector<std::string> texts = section->Texts;
        while (!texts.empty() && !texts.back().empty() &&
               texts.back().find_first_not_of(' ') == std::string::npos)
            texts.pop_back();
        rows.push_back({section->DefName, texts});
    }
    return rows;
}

/// The rows of one layout.
inline std::vector<BodyRow> RowsOf(const print::THiPrintNT& b, const std::string& layout) {
    std::vector<BodyRow> out;
    for (BodyRow& r : BodyRows(b))
        if (r.layout == layout)
            out.push_back(std::move(r));
    return out;
}

/// Block starts and stops that the body and the pending marks hold.
inline std::pair<int, int> BlockMarkCounts(const print::THiPrintNT& b) {
    int starts = 0, stops = 0;
    auto count = [&](const std::vector<std::uint8_t>& marks) {
        for (std::uint8_t m : marks)
            (m == 1 ? starts : stops)++;
    };
    for (const auto& s : b.Body())
        count(s->BlockMarks);
    count(b.PendingMarks());
    return {starts, stops};
}

} // namespace kursvang::testing
