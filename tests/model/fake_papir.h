// Stand-ins for the security and customer above the model's records, and a
// cell writer that records the spreadsheet cells it gets.
#pragma once

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/excel_sink.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/security_view.h"

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace kursvang::testing {

// Answers come straight from the public fields and ignore the arguments, so person, dates and
// share type make no difference. The fields are not derived from each other: a test that sets
// first must also set firstDate and the counts if they are to agree.
class FakePapir : public TFrrBasis, public VaerdiPapirView {
public:
    KURSVANG_BUSINESS_CLASS(FakePapir)

    std::string GetFondskode() const override { return fondskode; }
    std::string GetNavn() const override { return navn; }
    std::string GetValutaKode() const override { return valutaKode; }
    bool ErAktie() const override { return aktie; }
    std::int32_t CountBevaegelser(std::int32_t) const override { return countAll; }
    std::int32_t CountBevaegelserPerson(TPersonNavn) const override { return countPerson; }
    double GetFoersteBevaegelsesDato(TPersonNavn) const override { return firstDate; }
    const TBevagelse* GetFoersteBevaegelse(TPersonNavn) const override { return first; }
    // Date and person are written even when the answer is false, so the caller gets negDato and
    // negPerson either way.
    bool CheckNegativBeholdning(std::uint8_t, TPersonNavn, TAktieType, double, double, double, double& d,
                                std::int32_t& p) const override {
        d = negDato;
        p = negPerson;
        return negative;
    }
    double FindNegativBeholdningsDato(TPersonNavn) const override { return negativeRunDate; }
    // One marker cell stands for the security's own cells, which shows where a caller places them
    // in the row.
    void WriteExcel(bool, TExcelSink& sink) const override { sink.AddText("[papir]"); }

    std::string fondskode = "DK0010244508";
    std::string navn = "Østjysk Vindkraft";
    std::string valutaKode = "DKK";
    bool aktie = true;
    std::int32_t countAll = 0;
    std::int32_t countPerson = 0;
    double firstDate = EncodeDate(2100, 12, 31);
    // Not owned; the movement must outlive its use through this object.
    const TBevagelse* first = nullptr;
    bool negative = false;
    double negDato = 0;
    std::int32_t negPerson = 0;
    double negativeRunDate = 0;
};

class FakeKunde : public TFrrBasis, public KundeView {
public:
    KURSVANG_BUSINESS_CLASS(FakeKunde)
    double GetStartDato() const override { return start; }
    double GetSlutDato() const override { return slut; }
    TBeskatning GetBeskatning() const override { return beskatning; }

    // By default the income year is the whole of 2016.
    double start = EncodeDate(2016, 1, 1);
    double slut = EncodeDate(2016, 12, 31);
    TBeskatning beskatning = bPerson;
};

// Text is kept as it is, while the other kinds get a prefix, so the number 5 ("num:5") differs
// from the text "5".
class RecordingSink : public TExcelSink {
public:
    void AddText(const std::string& text) override { cells.push_back(text); }
    void AddNumber(double value) override { cells.push_back("num:" + format(value)); }
    void AddDate(double date) override { cells.push_back("date:" + format(date)); }
    void AddDateTime(double dateTime) override { cells.push_back("datetime:" + format(dateTime)); }

    std::vector<std::string> cells;

private:
    static std::string format(double v) {
        std::ostringstream out;
        // A new stream takes the global locale, which could bring a decimal comma or digit
        // grouping; the classic one keeps the cells the same everywhere. With 12 significant
        // digits 0.1 gives "0.1", but 1e12 turns into "1e+12".
        out.imbue(std::locale::classic());
        out << std::setprecision(12) << v;
        return out.str();
    }
};

} // namespace kursvang::testing
