#pragma once
// The customer's derived records: a security's modified prices, taken from its yearly records, and a
// share's automatic change movements. A calculation hands them in with the security and only reads the
// customer, so the customer's calculation (OpdateretBeregning) brings up to date the records of the
// securities each question hands in, just before it asks: one share for one share's figures, every share
// for the gains, and so on. Nothing else is touched, so a question costs what its securities cost, not
// what the whole customer costs. A report run (UdskriftsKoersel) brings every security up to date once,
// when it is made.

namespace kursvang {

class TKunde;
class TVaerdiPapir;

class AfledteData {
public:
    explicit AfledteData(TKunde& kunde)
        : kunde_(kunde) {}

    // One security's.
    void Opdater(TVaerdiPapir& papir);
    // Every share's; every bond's with a movement; both.
    void OpdaterAktier();
    void OpdaterObligationer();
    void Opdater();
    // Before the share gains and the sale simulation: a customer without limits first brings its shares'
    // yearly records up to date for the limit check those run first (a failure is shown and passed over);
    // then every share's derived records, so that they follow the yearly records.
    void OpdaterFoerAvanceAktier();

private:
    TKunde& kunde_;
};

} // namespace kursvang
